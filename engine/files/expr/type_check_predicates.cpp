// The type check of LIKE, BETWEEN and IN (with a list or a sub-select) and
// their NOT forms.
#include <algorithm>
#include <string>

#include "engine/files/expr/type_check.h"
#include "engine/files/expr/type_check_internal.h"

namespace engine::type_check_detail {
namespace {

// The empty result for any other code is what CheckPredicate tests before its switch, so a new
// predicate code needs a name here or it is refused there as an unknown symbol.
std::string_view PredicateName(std::uint8_t op) {
  switch (op) {
    case opLike:
      return "LIKE";
    case opNotLike:
      return "NOT LIKE";
    case opBetween:
      return "BETWEEN";
    case opNotBetween:
      return "NOT BETWEEN";
    case opIn:
    case opInSelect:
      return "IN";
    case opNotIn:
    case opNotInSelect:
      return "NOT IN";
    default:
      return "";
  }
}

}  // namespace

void TTypeChecker::CheckPredicate(TExpToken& node, bool resolve, int depth) {
  const std::string name(PredicateName(node.OpCode));
  if (name.empty()) Fail("Unknown or unexpected symbol '" + node.Text + "' in ");
  const auto mismatch = [&](const TExpToken& argument) {
    Fail("Type mismatch between " + name + " operator and expression '" + argument.Text + "' in ");
  };

  switch (node.OpCode) {
    case opLike:
    case opNotLike: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      if (!IsStringOrMemo(value)) mismatch(value);
      // The resolve flag is off here, so a string constant stays text, while one standing as the
      // value may become a column. The type must be String itself: a memo passes as the value but
      // not as the pattern.
      TExpToken& pattern = CheckArgument(node, 1, false, depth);
      if (pattern.DataType != dtString) mismatch(pattern);
      break;
    }
    case opInSelect:
    case opNotInSelect: {
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      TExpToken& select = CheckArgument(node, 1, resolve, depth);
      if (!BinaryOperandTypesCompatible(opEqual, TypeOf(value), SubTypeOf(value), SubTypeOf(select),
                                        TypeOf(select))) {
        mismatch(select);
      }
      break;
    }
    default: {  // IN and NOT IN with a list, BETWEEN and NOT BETWEEN
      TExpToken& value = CheckArgument(node, 0, resolve, depth);
      const std::size_t needed = node.OpCode == opBetween || node.OpCode == opNotBetween ? 3 : 2;
      // Taking the larger count makes the loop reach an argument that is not there, so that
      // CheckArgument raises for it: IN with only its value still runs i = 1, and BETWEEN with one
      // bound runs i = 2.
      const std::size_t count = std::max(node.ArgumentCount(), needed);
      for (std::size_t i = 1; i < count; ++i) {
        TExpToken& argument = CheckArgument(node, i, false, depth);
        // The text must be converted before the compatibility test, because a Date, Time or
        // TimeStamp on the left accepts no String on the right. A NULL constant is not converted
        // and passes that test as it stands.
        if (IsDateTimeType(TypeOf(value)) && IsStringConstant(argument)) ConvertDateTimeOperand(argument, value);
        if (!BinaryOperandTypesCompatible(opEqual, TypeOf(value), SubTypeOf(value), SubTypeOf(argument),
                                          TypeOf(argument))) {
          mismatch(argument);
        }
      }
      break;
    }
  }
  node.DataType = dtBoolean;
  node.SubType = stNone;
  node.SetDataSize(2);
  node.Scale = 0;
}

}  // namespace engine::type_check_detail
