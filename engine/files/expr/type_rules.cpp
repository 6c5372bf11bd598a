/*
 * Decides from types and subtypes alone which operands an operator accepts and what it yields.
 * BinaryOperandTypesCompatible turns the operator into a column of a table and RightAccepted looks
 * up the left type's row; SetBinaryResultAttributes then joins the result type, subtype and size
 * rules and writes them into the node. That second step does not repeat the test, so a pair that
 * was not accepted first can end up with type dtNone. CheckTypeArguments is a separate path that
 * sizes CAST targets and table columns and raises through SignalTypeError. The functions share no
 * state.
 */
#include "engine/files/expr/type_rules.h"

#include <algorithm>
#include <string>

namespace engine {

bool IsIntegerType(TEngineDataType type) {
  return type == dtSmallInt || type == dtInteger || type == dtWord || type == dtLargeInt;
}

bool IsNumberType(TEngineDataType type) { return IsIntegerType(type) || type == dtFloat || type == dtBcd; }

bool IsMemoType(TEngineDataType type, TEngineSubType subtype) { return type == dtBlob && subtype == stMemo; }

bool IsStringOrMemoType(TEngineDataType type, TEngineSubType subtype) {
  return type == dtString || IsMemoType(type, subtype);
}

bool IsDateTimeType(TEngineDataType type) { return type == dtDate || type == dtTime || type == dtTimeStamp; }

namespace {

bool IsComparison(TExpOperator op) {
  switch (op) {
    case opEqual:
    case opNotEqual:
    case opGreater:
    case opLess:
    case opGreaterOrEqual:
    case opLessOrEqual:
      return true;
    default:
      return false;
  }
}

bool IsEquality(TExpOperator op) { return op == opEqual || op == opNotEqual; }

bool IsArithmetic(TExpOperator op) {
  return op == opAdd || op == opSubtract || op == opMultiply || op == opDivide;
}

// The operator column of the compatibility table.
enum class TColumn : std::uint8_t { kEquality, kOrdering, kAdd, kSubtract, kMultiplyDivide, kNone };

// Equality is tested first because IsComparison is also true for = and <>. In the other order both
// would land in kOrdering, and Boolean and Bytes, which accept only kEquality, could no longer be
// compared at all.
TColumn ColumnOf(TExpOperator op) {
  if (IsEquality(op)) return TColumn::kEquality;
  if (IsComparison(op)) return TColumn::kOrdering;
  switch (op) {
    case opAdd:
      return TColumn::kAdd;
    case opSubtract:
      return TColumn::kSubtract;
    case opMultiply:
    case opDivide:
      return TColumn::kMultiplyDivide;
    default:
      return TColumn::kNone;
  }
}

// The right operand types accepted for a left operand of this type.
bool RightAccepted(TColumn column, TEngineDataType left, TEngineSubType left_subtype, TEngineSubType right_subtype,
                   TEngineDataType right) {
  // dtNone on the right stands for the NULL constant. As a left type it has no case below and
  // falls to the default, so NULL = 1 is refused while 1 = NULL is accepted.
  const bool null = right == dtNone;
  switch (left) {
    case dtString:
      return (column == TColumn::kEquality || column == TColumn::kOrdering || column == TColumn::kAdd) &&
             (null || IsStringOrMemoType(right, right_subtype));
    case dtBlob:
      if (left_subtype == stMemo) {
        return (column == TColumn::kEquality || column == TColumn::kOrdering || column == TColumn::kAdd) &&
               (null || IsStringOrMemoType(right, right_subtype));
      }
      // A Blob that is not a memo meets nothing but NULL, so even two such Blobs of the same
      // subtype cannot be compared.
      return (column == TColumn::kEquality || column == TColumn::kOrdering || column == TColumn::kAdd) && null;
    case dtBoolean:
      return column == TColumn::kEquality && (null || right == dtBoolean);
    case dtSmallInt:
    case dtInteger:
    case dtWord:
    case dtLargeInt:
      if (column == TColumn::kNone) return false;
      if (null || IsNumberType(right)) return true;
      // Integer plus a date, time or timestamp is accepted in either order, but subtraction only
      // with the integer on the right: 1 + date passes, 1 - date does not. Float and BCD are never
      // added to a date.
      return column == TColumn::kAdd && IsDateTimeType(right);
    case dtFloat:
    case dtBcd:
      return column != TColumn::kNone && (null || IsNumberType(right));
    case dtDate:
      switch (column) {
        case TColumn::kEquality:
        case TColumn::kOrdering:
          return null || right == dtDate || right == dtTimeStamp;
        case TColumn::kAdd:
          return null || IsIntegerType(right);
        case TColumn::kSubtract:
          return null || right == dtDate || IsIntegerType(right);
        default:
          return false;
      }
    case dtTime:
      switch (column) {
        case TColumn::kEquality:
        case TColumn::kOrdering:
          return null || right == dtTime;
        case TColumn::kAdd:
          return null || IsIntegerType(right);
        case TColumn::kSubtract:
          return null || right == dtTime || IsIntegerType(right);
        default:
          return false;
      }
    case dtTimeStamp:
      switch (column) {
        case TColumn::kEquality:
        case TColumn::kOrdering:
          return null || right == dtDate || right == dtTimeStamp;
        case TColumn::kAdd:
          return null || IsIntegerType(right);
        case TColumn::kSubtract:
          // Not symmetric: TimeStamp - Date is accepted here, but the Date row has no TimeStamp
          // under kSubtract. A pair added to this table needs a matching result in
          // BinaryResultType, or its node gets type dtNone.
          return null || IsDateTimeType(right) || IsIntegerType(right);
        default:
          return false;
      }
    case dtBytes:
      return column == TColumn::kEquality && (null || right == dtBytes);
    default:
      return false;  // NULL, VarBytes and anything unlisted
  }
}

}  // namespace

bool UnaryOperandTypeValid(TExpOperator op, TEngineDataType operand) {
  switch (op) {
    case opNot:
    case opIsNull:
    case opIsNotNull:
      return operand == dtBoolean;
    case opPositive:
      // Word is the one type that takes a plus sign but no minus; the remaining types are shared
      // with opNegate through the fallthrough.
      if (operand == dtWord) return true;
      [[fallthrough]];
    case opNegate:
      switch (operand) {
        case dtNone:
        case dtDate:
        case dtSmallInt:
        case dtInteger:
        case dtFloat:
        case dtBcd:
        case dtTime:
        case dtTimeStamp:
        case dtLargeInt:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

TEngineDataType UnaryResultType(TExpOperator op, TEngineDataType operand) {
  switch (op) {
    case opNot:
    case opIsNull:
    case opIsNotNull:
      return dtBoolean;
    case opNegate:
    case opPositive:
      return operand;
    default:
      return dtNone;
  }
}

TEngineSubType UnaryResultSubType(TExpOperator op, TEngineSubType operand) {
  switch (op) {
    case opNegate:
    case opPositive:
      return operand;
    default:
      return stNone;
  }
}

// The right type comes last, after both subtypes. The two subtypes have the same C++ type, so
// swapping them compiles without complaint and gives wrong answers for memos. AND and OR are
// settled before the table, since ColumnOf maps them to kNone, which is refused.
bool BinaryOperandTypesCompatible(TExpOperator op, TEngineDataType left, TEngineSubType left_subtype,
                                  TEngineSubType right_subtype, TEngineDataType right) {
  if (op == opAnd || op == opOr) return left == dtBoolean && (right == dtNone || right == dtBoolean);
  const TColumn column = ColumnOf(op);
  if (column == TColumn::kNone) return false;
  return RightAccepted(column, left, left_subtype, right_subtype, right);
}

TEngineDataType BinaryResultType(TExpOperator op, TEngineDataType left, TEngineDataType right) {
  if (IsComparison(op) || op == opAnd || op == opOr) return dtBoolean;
  if (!IsArithmetic(op)) return dtNone;
  // Must come before the number and date rules, which know nothing of dtNone: Date + NULL is a
  // Date, and Integer / NULL stays Integer although Integer / Integer is Float.
  if (right == dtNone) return left;

  if (op == opAdd && (left == dtString || left == dtBlob) && (right == dtString || right == dtBlob)) {
    return left == dtString && right == dtString ? dtString : dtBlob;
  }
  if (IsNumberType(left) && IsNumberType(right)) {
    // The order of these tests is the precedence: Float wins over BCD, and BCD over the integers.
    // Division is tested after both, so BCD / Integer stays BCD while Integer / Integer becomes
    // Float. What remains is widened to at least Integer: SmallInt + Word gives Integer.
    if (left == dtFloat || right == dtFloat) return dtFloat;
    if (left == dtBcd || right == dtBcd) return dtBcd;
    if (op == opDivide) return dtFloat;
    return left == dtLargeInt || right == dtLargeInt ? dtLargeInt : dtInteger;
  }
  if (op == opAdd) {
    if (IsIntegerType(left) && IsDateTimeType(right)) return right;
    if (IsDateTimeType(left) && IsIntegerType(right)) return left;
    return dtNone;
  }
  if (op == opSubtract) {
    if (IsDateTimeType(left) && IsIntegerType(right)) return left;
    if (left == dtDate && right == dtDate) return dtInteger;
    if (left == dtTime && right == dtTime) return dtInteger;
    // Differences of two dates or times are Integers, except that two TimeStamps give a Float.
    if (left == dtTimeStamp && (right == dtDate || right == dtTime)) return dtInteger;
    if (left == dtTimeStamp && right == dtTimeStamp) return dtFloat;
  }
  return dtNone;
}

TEngineSubType BinaryResultSubType(TExpOperator op, TEngineDataType left, TEngineSubType left_subtype,
                                   TEngineSubType right_subtype, TEngineDataType right) {
  switch (op) {
    case opAdd:
      if ((left == dtString || left == dtBlob) && (right == dtString || right == dtBlob) &&
          (IsMemoType(left, left_subtype) || IsMemoType(right, right_subtype))) {
        return stMemo;
      }
      // A sum that is not a memo concatenation follows the same Money rule as a product, where
      // either side may bring the subtype.
      [[fallthrough]];
    case opMultiply:
      if (left_subtype == stMoney && IsNumberType(left) && IsNumberType(right)) return stMoney;
      if (right_subtype == stMoney && IsNumberType(right) && IsNumberType(left)) return stMoney;
      return stNone;
    case opSubtract:
    case opDivide:
      // Only the left operand counts here: Money / Integer stays Money, Integer / Money does not.
      if (left_subtype == stMoney && IsNumberType(left) && IsNumberType(right)) return stMoney;
      return stNone;
    default:
      return stNone;
  }
}

int FixedTypeSize(TEngineDataType type) { return type == dtBlob ? 8 : FixedValueSize(type); }

void SetBinaryResultAttributes(TExpToken& node, const TExpToken& left, const TExpToken& right) {
  const auto op = static_cast<TExpOperator>(node.OpCode);
  const auto left_type = static_cast<TEngineDataType>(left.DataType);
  const auto right_type = static_cast<TEngineDataType>(right.DataType);
  const auto left_subtype = static_cast<TEngineSubType>(left.SubType);
  const auto right_subtype = static_cast<TEngineSubType>(right.SubType);
  const TEngineDataType type = BinaryResultType(op, left_type, right_type);
  node.DataType = type;
  node.SubType = BinaryResultSubType(op, left_type, left_subtype, right_subtype, right_type);
  const auto is_text = [](TEngineDataType t) { return t == dtString || t == dtBlob; };
  if (op == opAdd && is_text(left_type) && is_text(right_type)) {
    // A String's size counts its terminator, so one of the two is dropped: sizes 4 and 3, for
    // three and two characters, give 6, which is five characters and one terminator.
    node.SetDataSize(left.DataSize + right.DataSize - 1);
    node.Scale = 0;
    return;
  }
  int size = FixedTypeSize(type);
  // A type without a fixed size (a text or bytes value met by a NULL right
  // operand) keeps the left operand's size.
  if (size == 0 && type != dtNone) size = left.DataSize;
  node.SetDataSize(size);
  // The larger scale is kept for every BCD result, products and quotients included: scales 2 and 4
  // give 4. Other result types get 0, so no old scale stays on the node when it is computed again.
  node.Scale = type == dtBcd ? std::max(left.Scale, right.Scale) : 0;
}

bool CastTypesCompatible(TEngineDataType target, TEngineDataType source) {
  if (source == dtNone) return true;
  switch (target) {
    case dtString:
    case dtBlob:
    case dtBytes:
    case dtVarBytes:
      return true;
    default:
      break;
  }
  // Blob is left out on purpose of the test: a Blob source, memo or not, reaches only the four
  // targets accepted above and fails for every target below.
  const bool raw = source == dtString || source == dtBytes || source == dtVarBytes;
  switch (target) {
    case dtDate:
      return raw || source == dtDate || source == dtTimeStamp;
    case dtTime:
      return raw || source == dtTime || source == dtTimeStamp;
    case dtTimeStamp:
      return raw || IsDateTimeType(source);
    case dtBoolean:
      return raw || source == dtBoolean || source == dtSmallInt || source == dtInteger || source == dtBcd ||
             source == dtWord || source == dtLargeInt;
    // Boolean is accepted as a source for SmallInt and Word but not for the wider numbers below,
    // although Integer and LargeInt may be cast to Boolean.
    case dtSmallInt:
    case dtWord:
      return raw || source == dtBoolean || IsNumberType(source);
    case dtInteger:
    case dtFloat:
    case dtBcd:
    case dtLargeInt:
      return raw || IsNumberType(source);
    default:
      return false;
  }
}

void SignalTypeError(const TTypeErrorContext& context, std::string_view message) {
  // Context texts are short strings.
  SignalEngineError(context.error_code, {.database = context.database.substr(0, 255),
                                         .table = context.table.substr(0, 255),
                                         .detail = message.substr(0, 255)});
}

namespace {

// The clause is appended directly, so messages passed here end in "in " with the space.
// SignalTypeError cuts the joined text at 255 characters, so an overlong one loses the end of its
// clause first.
[[noreturn]] void Fail(const TTypeErrorContext& context, std::string_view message) {
  std::string text(message);
  text += context.clause;
  SignalTypeError(context, text);
}

// The value of a size argument when it is an Integer constant.
bool IntegerArgument(const TExpToken* argument, std::int32_t& value) {
  // A missing argument is reported like one of the wrong kind, so callers for which it is optional
  // test for null first. Parameters and other integer types, such as a LargeInt constant, are
  // refused too. On false, value is left as it was.
  if (argument == nullptr || argument->Kind != ekConstant || argument->IsParameter || argument->IsNull ||
      argument->DataType != dtInteger) {
    return false;
  }
  value = argument->IntegerValue();
  return true;
}

int OperandSize(const TExpToken& node) {
  const TExpToken* operand = node.GetArgument(0);
  return operand != nullptr ? operand->DataSize : 0;
}

// CHAR (size counts the terminator), BYTES and VARBYTES.
void SizeLengthType(const TTypeErrorContext& context, TExpToken& node, bool terminated) {
  const TExpToken* length_argument = node.GetArgument(1);
  int size = 0;
  if (length_argument != nullptr) {
    std::int32_t length = 0;
    if (!IntegerArgument(length_argument, length)) Fail(context, "Length argument must be an integer in ");
    if (length < 1 || length > kMaxCastLength) {
      Fail(context, "Length argument must be an integer greater than 0 and less than or equal to 250 in ");
    }
    // CHAR(10) gets 11 bytes and BYTES(10) gets 10; the limit applies to the length as written, so
    // CHAR(250) is allowed and takes 251.
    size = terminated ? length + 1 : length;
  } else {
    size = OperandSize(node);
    // Without a length the operand's size is used, and it must pass the same limits for BYTES and
    // VARBYTES. A table column has no operand, so its size is 0 and leaving out the length raises.
    if (!terminated && (size < 1 || size > kMaxCastLength)) {
      Fail(context, "Length argument must be an integer greater than 0 and less than or equal to 250 in ");
    }
  }
  node.SetDataSize(size);
  node.Scale = 0;
}

}  // namespace

void CheckTypeArguments(const TTypeErrorContext& context, TExpToken& node) {
  const auto type = static_cast<TEngineDataType>(node.DataType);
  switch (type) {
    case dtString:
      SizeLengthType(context, node, true);
      return;
    case dtBytes:
    case dtVarBytes:
      SizeLengthType(context, node, false);
      return;
    case dtBcd: {
      node.SetDataSize(34);
      node.Scale = 0;
      // The scale is read only when both arguments are present: BCD(10, 2) gets scale 2, BCD(10)
      // keeps 0. The first argument's value is not examined, and the size stays 34 either way.
      if (node.GetArgument(1) != nullptr && node.GetArgument(2) != nullptr) {
        std::int32_t scale = 0;
        if (!IntegerArgument(node.GetArgument(2), scale)) Fail(context, "Scale argument must be an integer in ");
        // The range test must precede the cast to std::uint8_t below, which would turn -1 into
        // 255.
        if (scale < 0 || scale > kMaxCastBcdScale) {
          std::string text =
              "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0 for the "
              "BCD data type ";
          text += context.clause;
          SignalTypeError(context, text);
        }
        node.Scale = static_cast<std::uint8_t>(scale);
      }
      return;
    }
    case dtBlob: {
      node.SetDataSize(OperandSize(node));
      node.Scale = 0;
      // A subtype already set by the parser is kept and the arguments are not read. Otherwise both
      // are required; the first must be an Integer constant, but its value has no effect on the
      // node.
      if (node.SubType == stNone) {
        std::int32_t ignored = 0;
        if (!IntegerArgument(node.GetArgument(1), ignored)) {
          Fail(context, "First BLOB type argument must be an integer in ");
        }
        std::int32_t blob_type = 0;
        if (!IntegerArgument(node.GetArgument(2), blob_type)) Fail(context, "BLOB type argument must be an integer in ");
        if (blob_type != 1 && blob_type != 2 && blob_type != 3 && blob_type != 5 && blob_type != 7) {
          Fail(context, "BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in ");
        }
        // Maps the accepted values 1, 2, 3, 5 and 7 to subtypes 22, 23, 24, 26 and 28, so it
        // depends on the numbering of TEngineSubType. The test above keeps 4 and 6 from producing
        // 25 and 27.
        node.SubType = static_cast<std::uint8_t>(21 + blob_type);
      }
      return;
    }
    default:
      // Types that take no size arguments ignore any that are given.
      node.SetDataSize(FixedTypeSize(type));
      node.Scale = 0;
      return;
  }
}

}  // namespace engine
