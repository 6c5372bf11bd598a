// The type check of functions and aggregates, and the common type of IF,
// COALESCE and IFNULL.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/files/expr/type_check.h"
#include "engine/files/expr/type_check_internal.h"

namespace engine::type_check_detail {
namespace {

// Types function nodes, one switch case per function. A case checks its arguments through
// CheckArgument, which walks their subtrees, then tests the types they came out with and finally
// writes the result type on the node. The resolve flag given to each argument decides whether a
// quoted text may name a column: main values mostly inherit the caller's flag, while search texts,
// positions and counts get false and stay literal. IF, COALESCE and IFNULL leave their result to
// CheckCommon, which reads argument types and therefore runs after the arguments are checked.
// Boolean results that can stand alone as conditions pass through ApplyBooleanWrap last.
std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// All four attributes are written each time; the defaults clear a subtype or scale left on the
// node from before.
void SetResult(TExpToken& node, TEngineDataType type, std::int32_t size, TEngineSubType subtype = stNone,
               std::uint8_t scale = 0) {
  node.DataType = type;
  node.SubType = subtype;
  node.SetDataSize(size);
  node.Scale = scale;
}

// String-valued functions give a memo when their text argument is one.
void SetTextResult(TExpToken& node, const TExpToken& text_argument) {
  if (IsMemoType(TypeOf(text_argument), SubTypeOf(text_argument))) {
    SetResult(node, dtBlob, text_argument.DataSize, stMemo);
  } else {
    SetResult(node, dtString, text_argument.DataSize);
  }
}

void CopyType(TExpToken& node, const TExpToken& source) {
  SetResult(node, TypeOf(source), source.DataSize, SubTypeOf(source), source.Scale);
}

}  // namespace

void TTypeChecker::CheckFunction(TExpToken& node, bool resolve, int depth) {
  const auto op = static_cast<TExpOperator>(node.OpCode);
  switch (op) {
    case opSum:
    case opRunSum: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      const TEngineDataType type = TypeOf(value);
      if (!IsNumberType(type)) Fail(Upper(node.Text) + " aggregate function must contain a numeric expression in ");
      // A sum can outgrow the type of its values, so the narrow integers widen: dtSmallInt and
      // dtWord give a 4-byte dtInteger, dtInteger gives an 8-byte dtLargeInt. Other number types
      // keep their own type, size and scale.
      if (type == dtSmallInt || type == dtWord) {
        SetResult(node, dtInteger, 4);
      } else if (type == dtInteger) {
        SetResult(node, dtLargeInt, 8);
      } else {
        CopyType(node, value);
      }
      return;
    }
    case opCount: {
      // The argument is checked for its own errors, but its type is not restricted.
      CheckArgument(node, 0, resolve, depth);
      SetResult(node, dtInteger, 4);
      return;
    }
    case opMin:
    case opMax:
    case opAvg: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      const TEngineDataType type = TypeOf(value);
      if (!IsNumberType(type) && !IsDateTimeType(type)) {
        Fail(Upper(node.Text) +
             " aggregate function must contain a numeric, date, time, or timestamp expression in ");
      }
      // The average of integers need not be whole: 1 and 2 give 1.5, so the result is an 8-byte
      // float. Dates, times and non-integer numbers keep the argument's type.
      if (op == opAvg && IsIntegerType(type)) {
        SetResult(node, dtFloat, 8);
      } else {
        CopyType(node, value);
        // The result is an ordinary number, not an auto-increment column, so that subtype is not
        // passed on.
        if (node.SubType == stAutoInc) node.SubType = stNone;
      }
      return;
    }
    case opUpper:
    case opLower: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (!IsStringOrMemo(value)) {
        Fail(std::string("Type mismatch between ") + (op == opUpper ? "UPPER" : "LOWER") +
             " function and function argument in ");
      }
      SetTextResult(node, value);
      return;
    }
    case opSubstring: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (!IsStringOrMemo(value)) Fail("Expression argument of SUBSTRING function must be a string or memo in ");
      TExpToken& from = CheckArgument(node, 1, false, depth);
      // The type must be exactly dtInteger; other integer types such as dtSmallInt are refused
      // here. The same holds for the optional FOR argument.
      if (from.DataType != dtInteger) Fail("FROM argument of SUBSTRING function must be an integer value in ");
      if (node.GetArgument(2) != nullptr) {
        TExpToken& count = CheckArgument(node, 2, false, depth);
        if (count.DataType != dtInteger) Fail("FOR argument of SUBSTRING function must be an integer value in ");
      }
      SetTextResult(node, value);
      return;
    }
    case opReplace: {
      // The arguments are stored as search text, replacement, then the text to work on. The last
      // is checked first, so its error is the one reported when several are wrong.
      TExpToken& value = CheckArgument(node, 2, resolve, depth);
      if (!IsStringOrMemo(value)) Fail("IN argument of REPLACE function must be a string or memo in ");
      TExpToken& search = CheckArgument(node, 0, false, depth);
      if (search.DataType != dtString) Fail("Type mismatch between REPLACE function and search string argument in ");
      TExpToken& replacement = CheckArgument(node, 1, false, depth);
      if (replacement.DataType != dtString) {
        Fail("Type mismatch between REPLACE function and replacement string argument in ");
      }
      SetTextResult(node, value);
      return;
    }
    case opPos:
    case opOccurs: {
      const std::string name = op == opPos ? "POS" : "OCCURS";
      // Argument 0 is the search text and argument 1 the text searched, which is checked first.
      TExpToken& value = CheckArgument(node, 1, resolve, depth);
      if (!IsStringOrMemo(value)) Fail("Type mismatch between " + name + " function and IN argument in ");
      TExpToken& search = CheckArgument(node, 0, false, depth);
      if (search.DataType != dtString) {
        Fail("Type mismatch between " + name + " function and search string argument in ");
      }
      SetResult(node, dtInteger, 4);
      return;
    }
    case opTrimLeading:
    case opTrimTrailing:
    case opTrimBoth: {
      TExpToken& value = CheckArgument(node, 1, resolve, depth);
      if (!IsStringOrMemo(value)) Fail("FROM argument of TRIM function must be a string or memo in ");
      TExpToken& character = CheckArgument(node, 0, false, depth);
      // A single character has DataSize 2 here, so a longer text is refused, as is a column or any
      // other expression that is not a string constant.
      if (!IsStringConstant(character) || character.DataSize != 2) {
        Fail("Trim character argument of TRIM function must be a single character constant in ");
      }
      SetTextResult(node, value);
      return;
    }
    case opLength: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (!IsStringOrMemo(value)) Fail("Type mismatch between LENGTH function and function argument in ");
      SetResult(node, dtInteger, 4);
      return;
    }
    case opCast: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      // The node's own type is the target of the cast and is already set when the check begins. A
      // NULL constant fits every target, so it skips the compatibility test.
      if (!IsNullConstant(value) && !CastTypesCompatible(TypeOf(node), TypeOf(value))) {
        std::string message = "Type mismatch between ";
        message += KindWord(value);
        message += " '" + value.Text + "' and AS argument in ";
        Fail(message);
      }
      // The size arguments are read as they are, not checked as values.
      for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
        // These arguments do not pass through Check, which would have set the link. It must be in
        // place before ApplyBooleanWrap, since WrapBooleanAsComparison redirects only children
        // whose Parent is this node.
        if (TExpToken* argument = node.GetArgument(i)) argument->Parent = &node;
      }
      CheckTypeArguments(settings().ErrorContext(), node);
      ApplyBooleanWrap(node, depth);
      return;
    }
    case opExtractYear:
    case opExtractMonth:
    case opExtractWeek:
    case opExtractDay:
    case opExtractDayOfWeek:
    case opExtractDayOfYear:
    case opExtractHour:
    case opExtractMinute:
    case opExtractSecond: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (IsStringConstant(value)) {
        // The text is tried as a date, then a time, then a timestamp, stopping at the first that
        // reads. A failed try leaves the text intact for the next one. If none fits, the constant
        // is still a string and the type test below raises.
        if (!ConvertStringConstant(value, dtDate, 4) && !ConvertStringConstant(value, dtTime, 4)) {
          ConvertStringConstant(value, dtTimeStamp, 8);
        }
      }
      if (!IsDateTimeType(TypeOf(value))) Fail("FROM argument of EXTRACT function must be a date, time, or timestamp in ");
      SetResult(node, dtInteger, 4);
      return;
    }
    case opIf: {
      TExpToken& condition = CheckArgument(node, 0, resolve, depth);
      if (condition.DataType != dtBoolean) Fail("First expression argument of IF function must be a boolean type in ");
      // Both results are checked with resolve on, whatever the caller asked for, so a quoted text
      // that names a column becomes that column. The condition keeps the caller's flag and,
      // starting at index 1, takes no part in the common type.
      CheckArgument(node, 1, true, depth);
      CheckArgument(node, 2, true, depth);
      CheckCommon("IF", node, 1, depth);
      return;
    }
    case opCoalesce: {
      // Without this test an empty list would reach CheckCommon and be reported as having only
      // NULL values.
      if (node.ArgumentCount() == 0) Fail("Missing argument of " + node.Text + " in ");
      // Resolve is off, so a quoted text stays a text even when a column has the same name.
      for (std::size_t i = 0; i < node.ArgumentCount(); ++i) CheckArgument(node, i, false, depth);
      CheckCommon("COALESCE", node, 0, depth);
      return;
    }
    case opIfNull: {
      // This is the value tested for NULL. CheckCommon starts after it, so its type need not match
      // the two results.
      CheckArgument(node, 0, resolve, depth);
      CheckArgument(node, 1, true, depth);
      CheckArgument(node, 2, true, depth);
      CheckCommon("IFNULL", node, 1, depth);
      return;
    }
    case opAbs: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (!IsNumberType(TypeOf(value))) {
        Fail("Expression argument of ABS function must be an integer, floating-point, or BCD type in ");
      }
      CopyType(node, value);
      return;
    }
    case opRound: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (value.DataType != dtFloat && value.DataType != dtBcd) {
        Fail("Expression argument of ROUND function must be a floating-point or BCD type in ");
      }
      if (node.GetArgument(1) != nullptr) {
        TExpToken& places = CheckArgument(node, 1, false, depth);
        // The number is read during the check, so it must be a literal: a parameter, a column or a
        // computed value is refused. The type test also has to come before IntegerValue().
        if (places.Kind != ekConstant || places.IsParameter != 0 || places.IsNull != 0 ||
            places.DataType != dtInteger) {
          Fail("Decimal places argument of ROUND function must be an integer constant in ");
        }
        const std::int32_t count = places.IntegerValue();
        // Both ends are allowed: 0 and 32 pass, 33 is refused.
        if (count < 0 || count > 32) {
          Fail("Decimal places argument of ROUND function must be an integer constant between 0 and 32 in ");
        }
      }
      CopyType(node, value);
      return;
    }
    case opTextSearch:
    case opTextOccurs: {
      const std::string name = op == opTextSearch ? "TEXTSEARCH" : "TEXTOCCURS";
      TExpToken& text = CheckArgument(node, 0, false, depth);
      if (!IsStringOrMemo(text)) Fail("Type mismatch between " + name + " function and search text function argument in ");
      if (text.Kind != ekConstant || text.IsParameter != 0) {
        Fail(name + " search text function argument must be a string constant in ");
      }
      TExpToken& column = CheckArgument(node, 1, resolve, depth);
      // The kind is tested after the argument is checked, so a quoted text that resolved to a
      // column is accepted, while a function over a column is not.
      if (column.Kind != ekColumn) Fail(name + " function column argument must be a valid column name in ");
      if (!IsStringOrMemo(column)) Fail("Type mismatch between " + name + " function and column function argument in ");
      if (op == opTextSearch) {
        SetResult(node, dtBoolean, 2);
        // Only TEXTSEARCH gives a Boolean and can be a condition by itself. After this call the
        // node may be an "=" comparison with the function one level down.
        ApplyBooleanWrap(node, depth);
      } else {
        SetResult(node, dtInteger, 4);
      }
      return;
    }
    case opLastAutoInc:
    case opIdentCurrent: {
      const std::string name = op == opLastAutoInc ? "LASTAUTOINC" : "IDENT_CURRENT";
      TExpToken& table = CheckArgument(node, 0, false, depth);
      if (table.DataType != dtString) {
        Fail("Type mismatch between " + name + " function and table name function argument in ");
      }
      // The table name is read below while checking, so it must be a literal.
      if (table.Kind != ekConstant || table.IsParameter != 0) {
        Fail(name + " table name function argument must be a string constant in ");
      }
      if (settings().query != nullptr) {
        TSourceTable& source = settings().query->AddSourceTable();
        // The node keeps a pointer to the query's new source entry, so that entry must stay in
        // place as long as the tree is used. Each check of such a node adds another entry.
        node.ColumnSource = &source;
        source.SetTableName(table.StringValue());
      }
      SetResult(node, dtInteger, 4);
      return;
    }
    default:
      Fail("Unknown or unexpected function '" + node.Text + "' found in ");
  }
}

// Reads only what the arguments already carry, so they must have been checked before.
void TTypeChecker::CheckCommon(std::string_view name, TExpToken& node, std::size_t first, int depth) {
  // The values from `first` on that are not the NULL constant: a NULL
  // constant fits any type, so it takes no part in the type.
  std::vector<const TExpToken*> values;
  bool blob = false;
  std::int32_t largest_size = 0;
  std::uint8_t largest_scale = 0;
  for (std::size_t i = first; i < node.ArgumentCount(); ++i) {
    const TExpToken* argument = node.GetArgument(i);
    if (argument == nullptr) continue;
    if (argument->DataType == dtBlob) blob = true;
    // Sizes and scales are gathered from NULL constants too, and a blob argument counts even if it
    // is NULL; only the choice of type passes over them.
    largest_size = std::max(largest_size, argument->DataSize);
    largest_scale = std::max(largest_scale, argument->Scale);
    if (!IsNullConstant(*argument)) values.push_back(argument);
  }
  if (values.empty()) {
    FailText("At least one of the " + std::string(name) + " expression arguments in " +
             std::string(settings().clause) + " must be a non-NULL value");
  }
  // Each value is compared with the one before it: for three values, the first with the second and
  // the second with the third. A single value needs no comparison.
  for (std::size_t i = 1; i < values.size(); ++i) {
    const TExpToken& a = *values[i - 1];
    const TExpToken& b = *values[i];
    if (!BinaryOperandTypesCompatible(opEqual, TypeOf(a), SubTypeOf(a), SubTypeOf(b), TypeOf(b))) {
      Fail("Type mismatch between " + std::string(name) + " expression arguments in ");
    }
  }
  // The list cannot be empty here, because the test above has already raised in that case.
  const TExpToken& model = *values.front();
  node.DataType = model.DataType;
  node.SubType = model.SubType;
  // The result has to hold whichever text is chosen: arguments with DataSize 11 and 31 give 31. If
  // the first value is no string, or a blob is among the arguments, the size and scale of that
  // first value are used.
  if (model.DataType == dtString && !blob) {
    node.SetDataSize(largest_size);
    node.Scale = largest_scale;
  } else {
    node.SetDataSize(model.DataSize);
    node.Scale = model.Scale;
  }
  // Comes last because it reads the DataType just set and, for a Boolean result, may move the
  // whole function below a new "=".
  ApplyBooleanWrap(node, depth);
}

}  // namespace engine::type_check_detail
