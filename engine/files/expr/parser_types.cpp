// SQL data type words (CAST(x AS type), column types of CREATE and ALTER):
// the word sets the node's DataType and SubType, size arguments become the
// node's arguments 1 and 2.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/files/expr/parser.h"

namespace engine {

namespace {

// Blob subtype of a binary blob.
constexpr std::uint8_t kBlobBinarySubType = 23;

// The kind decides which parentheses ReadDataType looks for: after a kNone word it reads none and
// leaves a following parenthesis to the caller.
enum class TSizeArguments : std::uint8_t {
  kNone,       // no arguments
  kPrecision,  // optional (precision) or (precision, scale)
  kLength,     // (length), required
  kBlob,       // optional (size, blob type), both required
};

struct TDataTypeWord {
  const char* word;
  std::uint8_t data_type;
  std::uint8_t sub_type;
  TSizeArguments arguments;
};

// Where words share a data type, sub_type can still separate them: MONEY is dtFloat with stMoney,
// AUTOINC is dtInteger with stAutoInc. The array size must equal the number of rows, or the search
// in ReadDataType would meet null words.
constexpr std::array<TDataTypeWord, 28> kDataTypeWords = {{
    {"SMALLINT", dtSmallInt, stNone, TSizeArguments::kNone},
    {"WORD", dtWord, stNone, TSizeArguments::kNone},
    {"INTEGER", dtInteger, stNone, TSizeArguments::kNone},
    {"INT", dtInteger, stNone, TSizeArguments::kNone},
    {"LARGEINT", dtLargeInt, stNone, TSizeArguments::kNone},
    {"AUTOINC", dtInteger, stAutoInc, TSizeArguments::kNone},
    {"DECIMAL", dtBcd, stNone, TSizeArguments::kPrecision},
    {"NUMERIC", dtBcd, stNone, TSizeArguments::kPrecision},
    {"FLOAT", dtFloat, stNone, TSizeArguments::kPrecision},
    {"MONEY", dtFloat, stMoney, TSizeArguments::kNone},
    {"CHARACTER", dtString, stNone, TSizeArguments::kLength},
    {"CHAR", dtString, stNone, TSizeArguments::kLength},
    {"VARCHAR", dtString, stNone, TSizeArguments::kLength},
    {"BYTES", dtBytes, stNone, TSizeArguments::kLength},
    {"VARBYTES", dtBytes, stNone, TSizeArguments::kLength},
    {"BINARY", dtBytes, stNone, TSizeArguments::kLength},
    {"VARBINARY", dtBytes, stNone, TSizeArguments::kLength},
    {"DATE", dtDate, stNone, TSizeArguments::kNone},
    {"TIME", dtTime, stNone, TSizeArguments::kNone},
    {"TIMESTAMP", dtTimeStamp, stNone, TSizeArguments::kNone},
    {"BOOLEAN", dtBoolean, stNone, TSizeArguments::kNone},
    {"BOOL", dtBoolean, stNone, TSizeArguments::kNone},
    {"BIT", dtBoolean, stNone, TSizeArguments::kNone},
    {"BLOB", dtBlob, kBlobBinarySubType, TSizeArguments::kBlob},
    {"LONGVARBINARY", dtBlob, kBlobBinarySubType, TSizeArguments::kNone},
    {"LONGVARCHAR", dtBlob, stMemo, TSizeArguments::kNone},
    {"MEMO", dtBlob, stMemo, TSizeArguments::kNone},
    {"GRAPHIC", dtBlob, stGraphic, TSizeArguments::kNone},
}};

}  // namespace

// Reads one size as a Primary: VARCHAR(10) and VARCHAR((5 + 5)) parse, but VARCHAR(5 + 5) fails at
// the plus sign. The depth is returned because ReplaceArgument receives only the node, and the
// caller still has to count it.
int TExpressionParser::DataTypeArgument(TExpToken& node, std::size_t index, TParseFlags flags) {
  TParsed argument = Primary(flags);
  // The node above the argument counts too.
  if (argument.depth >= kMaxExpressionDepth) RaiseTooDeep();
  const int depth = argument.depth;
  node.ReplaceArgument(index, std::move(argument.node));
  return depth;
}

// Returns false only when the type word is missing and allow_missing is set; node and current
// token are then unchanged. argument_depth is raised, never lowered, so the caller must initialise
// it and afterwards note it on its own node, as CAST does.
bool TExpressionParser::ReadDataType(TExpToken& node, TParseFlags flags, bool allow_missing,
                                     int& argument_depth) {
  const TDataTypeWord* found = nullptr;
  for (const TDataTypeWord& candidate : kDataTypeWords) {
    if (TokenIsKeyword(candidate.word)) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) {
    if (allow_missing) return false;
    RaiseFound("SQL data type keyword expected, instead found '");
  }
  const std::string word = found->word;
  node.DataType = found->data_type;
  node.SubType = found->sub_type;
  NextToken();

  const std::string comma = "Comma expected after first " + word + " argument, instead found '";
  const std::string closer =
      "Right parentheses expected after " + word + " data type arguments, instead found '";
  auto argument = [&](std::size_t index) {
    argument_depth = std::max(argument_depth, DataTypeArgument(node, index, flags));
  };
  switch (found->arguments) {
    case TSizeArguments::kNone:
      break;
    case TSizeArguments::kPrecision:
      if (!TokenIs('(')) break;
      NextToken();
      argument(1);
      // A precision alone ends here: DECIMAL(10) fills argument 1 and does not touch argument 2,
      // while DECIMAL(10, 2) fills both.
      if (TokenIs(')')) {
        NextToken();
        break;
      }
      Expect(',', comma);
      argument(2);
      Expect(')', closer);
      break;
    case TSizeArguments::kLength:
      // Unlike the precision, the length cannot be left out: a bare VARCHAR is an error.
      Expect('(', "Left parentheses expected after " + word + " data type, instead found '");
      argument(1);
      Expect(')', closer);
      break;
    case TSizeArguments::kBlob:
      // A plain BLOB keeps the binary subtype from the table. Once a parenthesis is opened both
      // arguments are needed, so BLOB(1024) fails for want of a comma.
      if (!TokenIs('(')) break;
      node.SubType = stNone;  // the type check takes it from the blob type argument
      NextToken();
      argument(1);
      Expect(',', comma);
      argument(2);
      Expect(')', closer);
      break;
  }
  return true;
}

}  // namespace engine
