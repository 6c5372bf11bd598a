/*
 * Computes + - * / and unary minus on operands that are already evaluated, writing into a token
 * whose DataType and Scale the caller has set. EvaluateArithmetic chooses one path by operand
 * type, in a fixed order: text joined by +, then NULL, dates and times, float, currency and
 * finally integers. Exact paths work in 128-bit integers and leave the range check to the end,
 * where a value that does not fit becomes NULL. A combination without a rule returns without
 * writing, so the token keeps what it held before the call.
 */
#include "engine/files/expr/operators_arithmetic.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/files/expr/operators_numeric.h"

namespace engine::expr_arithmetic {

using namespace expr_values;
using expr_numeric::FitInteger;
using expr_numeric::RoundedDivide;
using expr_numeric::TWide;

namespace {

bool IsDateTimeCode(std::uint8_t type) { return type == dtDate || type == dtTime || type == dtTimeStamp; }

// A NULL text contributes nothing; the result is NULL only when it is empty
// (the engine keeps no empty texts).
void Concatenate(const TOperand& left, const TOperand& right, TExpToken& result) {
  std::string text;
  if (!left.null) text.assign(TextOf(left));
  if (!right.null) text.append(TextOf(right));
  SetTextResult(result, text);
  // SetTextResult clears IsNull, so the NULL mark has to be set after it.
  if (text.empty()) result.IsNull = 1;
}

// A count of days or milliseconds added to a date or time: a LargeInt must
// fit in 32 bits.
std::optional<std::int32_t> DayOrTimeCount(const TOperand& value) {
  return FitInteger<std::int32_t>(IntegerOf(value));
}

// Splits a finite timestamp into its day and, when time_of_day is not null, the milliseconds
// within that day. The arithmetic below serves stamps that TrySplitTimeStamp refuses. It uses
// floor, not truncation, so that a negative stamp belongs to the earlier day and its remainder is
// not negative.
std::int64_t DayOfTimeStamp(double stamp, std::int64_t* time_of_day) {
  TEngineDate date = 0;
  TEngineTime time = 0;
  if (TrySplitTimeStamp(stamp, date, time)) {
    if (time_of_day != nullptr) *time_of_day = time;
    return date;
  }
  const double day = std::floor(stamp / kMSecsPerDay);
  if (time_of_day != nullptr) *time_of_day = static_cast<std::int64_t>(std::llround(stamp - day * kMSecsPerDay));
  return static_cast<std::int64_t>(day);
}

// Handles two shapes: a moment shifted by an integer count, and the difference of two moments.
// Multiplication and division leave the result untouched.
void DateTimeArithmetic(TExpOperator op, const TOperand& left, const TOperand& right, TExpToken& result) {
  const bool add = op == opAdd;
  if (op != opAdd && op != opSubtract) return;
  // An integer on the left of + counts forward from the date or time on the
  // right.
  const TOperand& moment = IsDateTimeCode(left.type) ? left : right;
  // When both sides are dates or times, the left one is the moment and the right one fails the
  // integer test below, which leads on to the differences.
  const TOperand& other = IsDateTimeCode(left.type) ? right : left;
  // An integer minus a date or time has no rule, so the result stays as it was.
  if (!IsDateTimeCode(left.type) && !add) return;

  if (IsIntegerTypeCode(other.type)) {
    const auto count = DayOrTimeCount(other);
    if (!count) {
      NoteUnfitResult();
      return SetNullResult(result);
    }
    // A timestamp is a double in milliseconds, so the count is taken as days and scaled: 2 shifts
    // it by 172,800,000. For a Date or Time the count is added in the value's own unit, days or
    // milliseconds.
    if (moment.type == dtTimeStamp) {
      const double shift = static_cast<double>(*count) * kMSecsPerDay;
      return SetDoubleResult(result, FloatOf(moment) + (add ? shift : -shift));
    }
    const TWide base = IntegerOf(moment);
    return SetIntegralResult(result, add ? base + *count : base - *count);
  }
  // Only subtraction with a date or time on the left gets past this point.
  if (add) return;
  switch (left.type) {
    case dtDate:
      if (right.type == dtDate) return SetIntegralResult(result, TWide(IntegerOf(left)) - IntegerOf(right));
      return;
    case dtTime:
      if (right.type == dtTime) return SetIntegralResult(result, TWide(IntegerOf(left)) - IntegerOf(right));
      return;
    case dtTimeStamp: {
      const double stamp = FloatOf(left);
      if (right.type == dtTimeStamp) return SetDoubleResult(result, stamp - FloatOf(right));
      // Converting an infinity or NaN to an integer day is undefined, so it must be stopped before
      // DayOfTimeStamp. The timestamp difference above stays in double and needs no such check.
      if (!std::isfinite(stamp)) {
        NoteUnfitResult();
        return SetNullResult(result);
      }
      std::int64_t time_of_day = 0;
      const std::int64_t day = DayOfTimeStamp(stamp, &time_of_day);
      // Subtracting a Date compares whole days and ignores the time of day; subtracting a Time
      // compares times of day and ignores the day, so it can be negative.
      if (right.type == dtDate) return SetIntegralResult(result, TWide(day) - IntegerOf(right));
      if (right.type == dtTime) return SetIntegralResult(result, TWide(time_of_day) - IntegerOf(right));
      return;
    }
    default:
      return;
  }
}

// Used as soon as one side is a Float, so a LargeInt above 2^53 may lose its lowest digits here.
// Division by zero, negative zero included, gives NULL without counting as an unfit result.
void FloatArithmetic(TExpOperator op, const TOperand& left, const TOperand& right, TExpToken& result) {
  const double a = static_cast<double>(NumberOf(left));
  const double b = static_cast<double>(NumberOf(right));
  switch (op) {
    case opAdd:
      return SetDoubleResult(result, a + b);
    case opSubtract:
      return SetDoubleResult(result, a - b);
    case opMultiply:
      return SetDoubleResult(result, a * b);
    case opDivide:
      if (b == 0.0) return SetNullResult(result);
      return SetDoubleResult(result, a / b);
    default:
      return;
  }
}

// Works in ten-thousandths, with at least one BCD operand; an integer operand enters as its plain
// value. The products stay exact because 128 bits hold even 2^63 times 2^63.
void CurrencyArithmetic(TExpOperator op, const TOperand& left, const TOperand& right, TExpToken& result) {
  const bool left_bcd = left.type == dtBcd;
  const bool right_bcd = right.type == dtBcd;
  std::optional<TCurrency> lc = left_bcd ? CurrencyOf(left) : std::optional<TCurrency>(IntegerOf(left));
  std::optional<TCurrency> rc = right_bcd ? CurrencyOf(right) : std::optional<TCurrency>(IntegerOf(right));
  const int scale = result.Scale;
  if (!lc || !rc) {
    NoteUnfitResult();
    return SetNullResult(result);
  }
  const TWide a = *lc;
  const TWide b = *rc;
  const TWide unit = expr_numeric::kCurrencyUnit;
  // Integers take part as currency (times 10,000) in sums and differences.
  const TWide as = left_bcd ? a : a * unit;
  const TWide bs = right_bcd ? b : b * unit;
  TWide value = 0;
  switch (op) {
    case opAdd:
      value = as + bs;
      break;
    case opSubtract:
      value = as - bs;
      break;
    // Two currencies carry the factor 10,000 twice, so one is divided out: 1.5 * 2.5 is 15000 *
    // 25000 / 10000 = 37500, or 3.75. With an integer on one side the product is already in
    // ten-thousandths.
    case opMultiply:
      value = left_bcd && right_bcd ? RoundedDivide(a * b, unit) : a * b;
      break;
    case opDivide:
      if (b == 0) return SetNullResult(result);
      // The dividend is scaled so that the quotient ends in ten-thousandths. 3.75 / 1.5 is 37500 *
      // 10000 / 15000 = 25000; the integer 3 / 1.5 needs the unit twice, 300000000 / 15000 =
      // 20000; 10.0 / 3 needs none, 100000 / 3 = 33333.
      if (left_bcd && right_bcd) {
        value = RoundedDivide(a * unit, b);
      } else if (right_bcd) {
        value = RoundedDivide(a * unit * unit, b);
      } else {
        value = RoundedDivide(a, b);
      }
      break;
    default:
      return;
  }
  SetCurrencyResult(result, FitInteger<TCurrency>(value), scale);
}

void IntegerArithmetic(TExpOperator op, const TOperand& left, const TOperand& right, TExpToken& result) {
  const TWide a = IntegerOf(left);
  const TWide b = IntegerOf(right);
  switch (op) {
    case opAdd:
      return SetIntegralResult(result, a + b);
    case opSubtract:
      return SetIntegralResult(result, a - b);
    case opMultiply:
      return SetIntegralResult(result, a * b);
    case opDivide:
      if (b == 0) return SetNullResult(result);
      // Division of integers keeps its fraction: 7 / 2 gives 3.5.
      return SetDoubleResult(result, static_cast<double>(static_cast<long double>(IntegerOf(left)) /
                                                         static_cast<long double>(IntegerOf(right))));
    default:
      return;
  }
}

}  // namespace

void EvaluateArithmetic(TExpOperator op, const TOperand& left, const TOperand& right, TExpToken& result) {
  // Has to come before the NULL test: text + NULL gives the text, while the other operators give
  // NULL.
  if (op == opAdd && (IsTextType(left.type) || IsTextType(right.type))) return Concatenate(left, right, result);
  if (left.null || right.null) return SetNullResult(result);
  if (IsDateTimeCode(left.type) || IsDateTimeCode(right.type)) return DateTimeArithmetic(op, left, right, result);
  const auto is_number = [](std::uint8_t t) { return IsIntegerTypeCode(t) || t == dtFloat || t == dtBcd; };
  if (!is_number(left.type) || !is_number(right.type)) return;
  // Float is tested before BCD, so a Float with a BCD is calculated in double, not in currency.
  if (left.type == dtFloat || right.type == dtFloat) return FloatArithmetic(op, left, right, result);
  if (left.type == dtBcd || right.type == dtBcd) return CurrencyArithmetic(op, left, right, result);
  IntegerArithmetic(op, left, right, result);
}

void EvaluateNegate(const TOperand& operand, TExpToken& result) {
  if (operand.null) return SetNullResult(result);
  switch (operand.type) {
    case dtDate:
    case dtTime:
    case dtSmallInt:
    case dtInteger:
    case dtWord:
    case dtLargeInt:
      // Widened before negating, so the lowest LargeInt does not overflow; 32768 from a SmallInt
      // of -32768 is then refused by the range check when the result is a SmallInt too.
      return SetIntegralResult(result, -TWide(IntegerOf(operand)));
    case dtFloat:
    case dtTimeStamp:
      return SetDoubleResult(result, -FloatOf(operand));
    case dtBcd: {
      const auto currency = CurrencyOf(operand);
      if (!currency) return SetNullResult(result);
      // The scale comes from the operand here, not from the result token.
      return SetCurrencyResult(result, FitInteger<TCurrency>(-TWide(*currency)), operand.scale);
    }
    default:
      return;
  }
}

}  // namespace engine::expr_arithmetic
