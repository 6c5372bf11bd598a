// Function keywords of a primary: the aggregates (SUM, RUNSUM, COUNT, MIN,
// MAX, AVG, always taken as aggregates) and every built-in function
// with its own argument syntax (SUBSTRING(s FROM i FOR n), CAST(x AS type),
// IF(c THEN a ELSE b) ...).
#include <array>
#include <string>
#include <utility>

#include "engine/files/expr/parser.h"

namespace engine {

namespace {

// Turns a function call found where a primary may stand into one ekFunction node. TryFunction
// tests for an aggregate first, then looks the word up in kFunctions, where the form picks the
// argument syntax; TRIM and EXTRACT finish in their own methods, which take the half-built node
// and hand it back. The parser's current token is the shared state: each step starts on the token
// it needs and moves past what it has used. Arguments are attached in written order, and those
// before a separator such as IN come from Additive or Primary, which leave that word unread.
enum class TForm : std::uint8_t {
  kOneArgument,  // F(x), x additive
  kOnePrimary,   // F(x), x primary
  kSubstring,    // SUBSTRING(s FROM i [FOR n])
  kReplace,      // REPLACE(a WITH b IN s)
  kInAdditive,   // F(a IN s)
  kInPrimary,    // F(t IN col), col primary
  kCast,         // CAST(x AS type)
  kTrim,         // TRIM(LEADING|TRAILING|BOTH c FROM s)
  kExtract,      // EXTRACT(part FROM d)
  kRound,        // ROUND(x [TO n])
  kIf,           // IF(c THEN a ELSE b)
  kIfNull,       // IFNULL(x THEN a ELSE b)
  kCoalesce,     // COALESCE(a, b, ...)
};

struct TFunctionKeyword {
  const char* word;
  TForm form;
  std::uint8_t op;
  std::uint8_t data_type;  // set by the parser; dtNone: left to the type check
};

// The array size must equal the number of rows: a larger one would leave rows with a null word to
// compare. opNone marks words whose code depends on the keyword after the parenthesis. For CAST
// and ROUND the dtNone is replaced during parsing, by the type word and by the type of the value.
constexpr std::array<TFunctionKeyword, 19> kFunctions = {{
    {"LOWER", TForm::kOneArgument, opLower, dtString},
    {"UPPER", TForm::kOneArgument, opUpper, dtString},
    {"LENGTH", TForm::kOneArgument, opLength, dtInteger},
    {"SUBSTRING", TForm::kSubstring, opSubstring, dtString},
    {"REPLACE", TForm::kReplace, opReplace, dtString},
    {"POS", TForm::kInAdditive, opPos, dtInteger},
    {"OCCURS", TForm::kInAdditive, opOccurs, dtInteger},
    {"CAST", TForm::kCast, opCast, dtNone},
    {"TRIM", TForm::kTrim, opNone, dtString},
    {"EXTRACT", TForm::kExtract, opNone, dtInteger},
    {"ABS", TForm::kOneArgument, opAbs, dtNone},
    {"ROUND", TForm::kRound, opRound, dtNone},
    {"IF", TForm::kIf, opIf, dtNone},
    {"IFNULL", TForm::kIfNull, opIfNull, dtNone},
    {"COALESCE", TForm::kCoalesce, opCoalesce, dtNone},
    {"TEXTSEARCH", TForm::kInPrimary, opTextSearch, dtBoolean},
    {"TEXTOCCURS", TForm::kInPrimary, opTextOccurs, dtWord},
    {"LASTAUTOINC", TForm::kOnePrimary, opLastAutoInc, dtInteger},
    {"IDENT_CURRENT", TForm::kOnePrimary, opIdentCurrent, dtInteger},
}};

// The order is tied to the op codes, since ExtractFunction adds the index to opExtractYear: DAY at
// index 3 becomes opExtractYear + 3. A part added or moved here needs the matching change among
// the op codes.
constexpr std::array<const char*, 9> kExtractParts = {"YEAR",      "MONTH", "WEEK",   "DAY",   "DAYOFWEEK",
                                                      "DAYOFYEAR", "HOUR",  "MINUTE", "SECOND"};

std::string ArgumentCloser(const std::string& word) {
  return "Right parentheses expected after " + word + " function argument, instead found '";
}
std::string ArgumentsCloser(const std::string& word) {
  return "Right parentheses expected after " + word + " function arguments, instead found '";
}

}  // namespace

// Returns false with the current token untouched when the word is no function, so
// IdentifierOrKeyword can go on to constants and columns. After a match the call must be complete
// or an error is raised, and result is assigned only at the end. A bare LENGTH is therefore never
// a column, while [LENGTH] is one, because NameOrString handles it.
bool TExpressionParser::TryFunction(TParseFlags flags, TParsed& result) {
  if (AggregateCode(GetTokenText()) != 0) {
    result = Aggregate(flags);
    return true;
  }
  const TFunctionKeyword* keyword = nullptr;
  for (const TFunctionKeyword& candidate : kFunctions) {
    if (TokenIsKeyword(candidate.word)) {
      keyword = &candidate;
      break;
    }
  }
  if (keyword == nullptr) return false;

  const std::string word = keyword->word;
  TParsed node = NewNode(ekFunction, keyword->op, GetTokenText());
  node.node->DataType = keyword->data_type;
  NextToken();
  Expect('(', "Left parentheses expected after " + word + " keyword, instead found '");

  switch (keyword->form) {
    case TForm::kOneArgument:
      AttachArgument(node, Additive(flags));
      Expect(')', ArgumentCloser(word));
      break;
    case TForm::kOnePrimary:
      AttachArgument(node, Primary(flags));
      Expect(')', ArgumentCloser(word));
      break;
    case TForm::kSubstring:
      AttachArgument(node, Additive(flags));
      ExpectKeyword("FROM", "FROM keyword expected after first SUBSTRING function argument, instead found '");
      AttachArgument(node, Additive(flags));
      if (TokenIsKeyword("FOR")) {
        NextToken();
        AttachArgument(node, Additive(flags));
      }
      Expect(')', ArgumentsCloser(word));
      break;
    case TForm::kReplace:
      AttachArgument(node, Additive(flags));
      ExpectKeyword("WITH", "WITH keyword expected after first REPLACE function argument, instead found '");
      AttachArgument(node, Additive(flags));
      ExpectKeyword("IN", "IN keyword expected after second REPLACE function argument, instead found '");
      AttachArgument(node, Additive(flags));
      Expect(')', ArgumentsCloser(word));
      break;
    case TForm::kInAdditive:
    case TForm::kInPrimary: {
      // Additive, not Expression, because Comparison would take IN as the start of a predicate: in
      // POS('a' IN s) the first argument must end after 'a'.
      AttachArgument(node, Additive(flags));
      ExpectKeyword("IN", "IN keyword expected after first " + word + " function argument, instead found '");
      AttachArgument(node, keyword->form == TForm::kInPrimary ? Primary(flags) : Additive(flags));
      Expect(')', keyword->form == TForm::kInPrimary ? ArgumentCloser(word) : ArgumentsCloser(word));
      break;
    }
    case TForm::kCast: {
      AttachArgument(node, Additive(flags));
      ExpectKeyword("AS", "AS keyword expected after first CAST function argument, instead found '");
      // ReadDataType puts the sizes into the node without AttachArgument, so their depth comes
      // back in argument_depth and is noted separately. CAST(x AS DECIMAL(10, 2)) gives x as
      // argument 0, 10 as argument 1 and 2 as argument 2.
      int argument_depth = 0;
      ReadDataType(*node.node, flags, false, argument_depth);
      NoteChildDepth(node, argument_depth);
      Expect(')', ArgumentsCloser(word));
      break;
    }
    case TForm::kTrim:
      node = TrimFunction(flags, std::move(node));
      break;
    case TForm::kExtract:
      node = ExtractFunction(flags, std::move(node));
      break;
    case TForm::kRound: {
      TParsed value = Additive(flags);
      // Type, size and scale are copied first, because value gives up its node in the move below.
      node.node->DataType = value.node->DataType;
      node.node->SetDataSize(value.node->DataSize);
      node.node->Scale = value.node->Scale;
      AttachArgument(node, std::move(value));
      if (TokenIsKeyword("TO")) {
        NextToken();
        // Primary takes no sign, so a negative count has to be written in parentheses, as in
        // ROUND(x TO (-2)).
        AttachArgument(node, Primary(flags));
      }
      Expect(')', ArgumentsCloser(word));
      break;
    }
    case TForm::kIf:
    case TForm::kIfNull: {
      const bool is_if = keyword->form == TForm::kIf;
      // A condition such as IF(a LIKE b THEN ...) is accepted even where the caller's flags forbid
      // extended predicates; the extra flag covers this argument only. Sub-selects still depend on
      // the caller's pfSubSelects.
      AttachArgument(node, Expression(is_if ? flags | pfExtendedPredicates : flags));
      // A comma may replace THEN and, independently, ELSE: IF(c, a, b) and IF(c THEN a, b) give
      // the same node.
      if (!TokenIsKeyword("THEN") && !TokenIs(',')) {
        RaiseFound("THEN keyword or comma expected after first " + word +
                   " function argument, instead found '");
      }
      NextToken();
      AttachArgument(node, Additive(flags));
      if (!TokenIsKeyword("ELSE") && !TokenIs(',')) {
        RaiseFound("ELSE keyword or comma expected after second " + word +
                   " function argument, instead found '");
      }
      NextToken();
      AttachArgument(node, Additive(flags));
      Expect(')', ArgumentsCloser(word));
      break;
    }
    case TForm::kCoalesce:
      AttachArgument(node, Additive(flags));
      while (TokenIs(',')) {
        NextToken();
        AttachArgument(node, Additive(flags));
      }
      Expect(')', "Expected right parentheses after COALESCE expression arguments, instead found '");
      break;
  }
  result = std::move(node);
  return true;
}

// COUNT(*) goes through Additive down to Primary, which accepts the star only if flags hold
// pfAllColumns. The word is copied before NextToken because the later messages still need it.
TExpressionParser::TParsed TExpressionParser::Aggregate(TParseFlags flags) {
  if ((flags & pfAggregates) == 0) RaiseParseError("Aggregate functions are not allowed in " + ErrorWhere());
  const std::string word = GetTokenText();
  TParsed node = NewNode(ekFunction, AggregateCode(word), word);
  NextToken();
  if (!TokenIs('(')) {
    RaiseParseError("Left parentheses expected after aggregate function '" + word + "', instead found " +
                    QuotedToken() + " in " + ErrorWhere());
  }
  NextToken();
  AttachArgument(node, Additive(flags));
  if (!TokenIs(')')) {
    RaiseParseError("Right parentheses expected after aggregate " + word +
                    " function argument, instead found " + QuotedToken() + " in " + ErrorWhere());
  }
  NextToken();
  return node;
}

// Entered after the left parenthesis, with OpCode still opNone until the side keyword sets it. The
// characters to strip become argument 0 and the string argument 1. The first is a Primary, so
// TRIM(BOTH 'a' || 'b' FROM s) fails at the first bar.
TExpressionParser::TParsed TExpressionParser::TrimFunction(TParseFlags flags, TParsed node) {
  if (TokenIsKeyword("LEADING")) {
    node.node->OpCode = opTrimLeading;
  } else if (TokenIsKeyword("TRAILING")) {
    node.node->OpCode = opTrimTrailing;
  } else if (TokenIsKeyword("BOTH")) {
    node.node->OpCode = opTrimBoth;
  } else {
    RaiseFound("LEADING, TRAILING, or BOTH keyword expected after TRIM keyword, instead found '");
  }
  NextToken();
  AttachArgument(node, Primary(flags));
  ExpectKeyword("FROM", "FROM keyword expected after second TRIM function argument, instead found '");
  AttachArgument(node, Additive(flags));
  Expect(')', ArgumentsCloser("TRIM"));
  return node;
}

TExpressionParser::TParsed TExpressionParser::ExtractFunction(TParseFlags flags, TParsed node) {
  std::uint8_t op = opNone;
  for (std::size_t i = 0; i < kExtractParts.size(); ++i) {
    // The words all differ, so at most one matches and the loop needs no break. For an unknown
    // part op stays opNone, which the test below turns into an error.
    if (TokenIsKeyword(kExtractParts[i])) op = static_cast<std::uint8_t>(opExtractYear + i);
  }
  if (op == opNone) {
    RaiseFound(
        "YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, or SECOND keyword expected after "
        "EXTRACT "
        "keyword, instead found '");
  }
  node.node->OpCode = op;
  NextToken();
  ExpectKeyword("FROM", "FROM keyword expected after second EXTRACT function argument, instead found '");
  AttachArgument(node, Additive(flags));
  Expect(')', ArgumentsCloser("EXTRACT"));
  return node;
}

}  // namespace engine
