/*
 * Evaluates one operator node on operand tokens that already hold their values. Each operand is
 * read through a view; comparisons reduce the two views to an order of -1, 0, 1 or unordered, and
 * the operator is then tested against that order. NULL flags are settled before the order is
 * taken, so the ordering step sees stored values only. A type pair without an order travels back
 * as an empty optional, and the evaluator then leaves the result token untouched. Arithmetic is
 * handed on, while prefix comparisons share the NULL and fallback logic of ordinary ones.
 */
#include "engine/files/expr/operators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/files/expr/operators_arithmetic.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/operators_numeric.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {

using namespace expr_values;

namespace {

// The order of two values: -1, 0 or 1, or kUnordered when they cannot be
// ordered (NaN, a collation that cannot be loaded): then = is False, <> True
// and every ordering comparison False.
constexpr int kUnordered = 2;

// Tests equality last instead of assuming it: a NaN fails all three tests and so ends as
// kUnordered rather than as equal.
template <class T>
int Sign(T a, T b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return a == b ? 0 : kUnordered;
}

// The left size sets how many bytes count, capped at 65535 because the length is passed on as 16
// bits; a negative size counts as 0. Both sides are copied into zero-filled buffers, so neither is
// read past its capacity. With a left size of 4 and a right capacity of 2, the last two right
// bytes compare as 0.
int CompareBytesSafely(const TOperand& left, const TOperand& right) {
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(left.size, 0)), 65535);
  std::vector<std::uint8_t> a(length, 0);
  std::vector<std::uint8_t> b(length, 0);
  std::memcpy(a.data(), left.data, std::min(length, left.capacity));
  std::memcpy(b.data(), right.data, std::min(length, right.capacity));
  return CompareBytes(a.data(), b.data(), static_cast<std::uint16_t>(length), false);
}

// The day number is widened before the product, so the multiplication runs in long double and
// cannot overflow an integer.
long double MillisecondsOfDate(const TOperand& value) {
  return static_cast<long double>(IntegerOf(value)) * kMSecsPerDay;
}

// nullopt: a pair the type rules reject.
std::optional<int> OrderOf(const TOperand& left, const TOperand& right, std::uint16_t sort_id,
                           std::uint16_t language_id) {
  const std::uint8_t l = left.type;
  const std::uint8_t r = right.type;
  if (IsTextType(l) && IsTextType(r)) {
    const int c = CompareTextLocale(language_id, sort_id, TextOf(left), false, 0, TextOf(right));
    return c == kCompareFailed ? kUnordered : c;
  }
  // Must stay ahead of the general number branch, so that two integers are compared as integers
  // and never pass through NumberOf.
  if (IsIntegerTypeCode(l) && IsIntegerTypeCode(r)) return Sign(IntegerOf(left), IntegerOf(right));
  const bool l_number = IsIntegerTypeCode(l) || l == dtFloat || l == dtBcd;
  const bool r_number = IsIntegerTypeCode(r) || r == dtFloat || r == dtBcd;
  if (l_number && r_number) {
    if (l == dtBcd || r == dtBcd) {
      // Currency against currency, or against the other value times 10,000;
      // exact for integers, in long double for floats.
      const auto lc = l == dtBcd ? CurrencyOf(left) : std::nullopt;
      const auto rc = r == dtBcd ? CurrencyOf(right) : std::nullopt;
      // A BCD of 2.5 against the integer 3 compares 25000 with 30000 and gives -1. The 128-bit
      // type leaves room for any 64-bit integer times 10,000. A float on either side, or a BCD
      // that yields no currency value, drops to the NumberOf comparison below.
      if ((l != dtBcd || lc) && (r != dtBcd || rc) && l != dtFloat && r != dtFloat) {
        const __int128 a = lc ? static_cast<__int128>(*lc) : static_cast<__int128>(IntegerOf(left)) * 10000;
        const __int128 b = rc ? static_cast<__int128>(*rc) : static_cast<__int128>(IntegerOf(right)) * 10000;
        return Sign(a, b);
      }
    }
    return Sign(NumberOf(left), NumberOf(right));
  }
  switch (l) {
    case dtDate:
      if (r == dtDate) return Sign(IntegerOf(left), IntegerOf(right));
      // A date stands for the first millisecond of its day, so it equals a timestamp at midnight
      // and is less than one later that day.
      if (r == dtTimeStamp) return Sign(MillisecondsOfDate(left), static_cast<long double>(FloatOf(right)));
      break;
    case dtTimeStamp:
      if (r == dtTimeStamp) return Sign(FloatOf(left), FloatOf(right));
      if (r == dtDate) return Sign(static_cast<long double>(FloatOf(left)), MillisecondsOfDate(right));
      break;
    case dtTime:
      if (r == dtTime) return Sign(IntegerOf(left), IntegerOf(right));
      break;
    case dtBoolean:
      // Reduced to 0 or 1 first, so two different non-zero stored values still count as equal.
      if (r == dtBoolean) return Sign(IntegerOf(left) != 0 ? 1 : 0, IntegerOf(right) != 0 ? 1 : 0);
      break;
    case dtBytes:
      if (r == dtBytes) return CompareBytesSafely(left, right);
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Matches the exact values -1, 0 and 1, so whatever supplies the order has to keep to them or to
// kUnordered.
bool ComparisonHolds(TExpOperator op, int order) {
  if (order == kUnordered) return op == opNotEqual;
  switch (op) {
    case opEqual:
      return order == 0;
    case opNotEqual:
      return order != 0;
    case opGreater:
      return order == 1;
    case opLess:
      return order == -1;
    case opGreaterOrEqual:
      return order == 0 || order == 1;
    case opLessOrEqual:
      return order == -1 || order == 0;
    default:
      return false;
  }
}

}  // namespace

std::optional<bool> expr_values::CompareOperands(TExpOperator op, const TOperand& left, const TOperand& right,
                                                 std::uint16_t sort_id, std::uint16_t language_id) {
  if (left.null != right.null) {
    // Exactly one NULL: only <> holds, whatever the types.
    return op == opNotEqual;
  }
  // Two NULLs under an ordering operator go on to the value comparison: if both store zero the
  // order is 0, so <= and >= hold while < and > do not.
  if (left.null && (op == opEqual || op == opNotEqual)) return op == opEqual;
  // Neither NULL, or both NULL under an ordering comparison: the stored
  // values are compared. A NULL constant stands for the zero value.
  const TOperand other = right.type == dtNone ? ZeroOf(left) : right;
  const TOperand self = left.type == dtNone ? ZeroOf(right) : left;
  const std::optional<int> order = OrderOf(self, other, sort_id, language_id);
  if (!order) return std::nullopt;
  return ComparisonHolds(op, *order);
}

namespace {

void EvaluateComparison(TExpOperator op, const TOperand& left, const TOperand& right, std::uint16_t sort_id,
                        std::uint16_t language_id, TExpToken& result) {
  // Tests whether there is an answer, not whether it is True; a False answer is stored as well.
  if (const std::optional<bool> holds = CompareOperands(op, left, right, sort_id, language_id)) {
    SetBooleanResult(result, *holds);
  }
}

}  // namespace

void EvaluateBinaryOperator(TExpOperator op, const TExpToken& left, const TExpToken& right, std::uint16_t sort_id,
                            std::uint16_t language_id, TExpToken& result) {
  const TOperand l = ViewOf(left);
  const TOperand r = ViewOf(right);
  switch (op) {
    case opEqual:
    case opNotEqual:
    case opGreater:
    case opLess:
    case opGreaterOrEqual:
    case opLessOrEqual:
      EvaluateComparison(op, l, r, sort_id, language_id, result);
      return;
    case opAnd:
      // The NULL flag is not consulted: a NULL operand that stores 0 acts as False, so NULL OR
      // True gives True.
      SetBooleanResult(result, IntegerOf(l) != 0 && IntegerOf(r) != 0);
      return;
    case opOr:
      SetBooleanResult(result, IntegerOf(l) != 0 || IntegerOf(r) != 0);
      return;
    case opAdd:
    case opSubtract:
    case opMultiply:
    case opDivide:
      expr_arithmetic::EvaluateArithmetic(op, l, r, result);
      return;
    default:
      return;
  }
}

void EvaluateUnaryOperator(TExpOperator op, const TExpToken& operand, TExpToken& result) {
  const TOperand value = ViewOf(operand);
  switch (op) {
    case opNot:
      SetBooleanResult(result, ReadAs<std::uint16_t>(value) == 0);
      return;
    case opIsNull:
      SetBooleanResult(result, value.null);
      return;
    case opIsNotNull:
      SetBooleanResult(result, !value.null);
      return;
    case opNegate:
      expr_arithmetic::EvaluateNegate(value, result);
      return;
    case opPositive: {
      const std::int32_t size = std::max(operand.DataSize, 0);
      EnsureSize(result, size);
      const std::size_t bytes = std::min(static_cast<std::size_t>(size), operand.Value.size());
      // The whole result is cleared before the copy, so bytes beyond the operand's buffer read as
      // zero and not as leftovers. An operand of size 8 with 4 buffered bytes gives those 4
      // followed by zeros.
      std::memset(result.ValueData(), 0, static_cast<std::size_t>(result.DataSize));
      if (bytes > 0) std::memcpy(result.ValueData(), operand.ValueData(), bytes);
      result.IsNull = operand.IsNull;
      return;
    }
    default:
      return;
  }
}

std::optional<bool> expr_values::ComparePrefix(TExpOperator op, std::int32_t partial_length,
                                               bool case_insensitive, std::uint16_t sort_id,
                                               std::uint16_t language_id, const TOperand& left,
                                               const TOperand& right) {
  if (op != opEqual && op != opNotEqual) return std::nullopt;
  // Equal NULL flags here mean both are NULL, so = gives True and <> False; with one NULL the
  // answers are reversed.
  if (left.null || right.null) return (left.null == right.null) == (op == opEqual);
  if (!IsTextType(left.type) || !IsTextType(right.type)) {
    return CompareOperands(op, left, right, sort_id, language_id);
  }
  // A negative length becomes 0, which compares whole texts. With length 2, 'abc' and 'abd' are
  // equal; with 0 they differ.
  const int c = CompareTextLocale(language_id, sort_id, TextOf(left), case_insensitive,
                                  static_cast<std::size_t>(std::max(partial_length, 0)), TextOf(right));
  // Every non-zero outcome counts as unequal, so = is False and <> True.
  return (c == 0) == (op == opEqual);
}

// Takes the right operand before the left, unlike EvaluateBinaryOperator; the call below restores
// the order. Mixing them up would matter for Bytes, where the left size decides the length
// compared.
void EvaluatePrefixComparison(TExpOperator op, std::int32_t partial_length, bool case_insensitive,
                              std::uint16_t sort_id, std::uint16_t language_id, TExpToken& result,
                              const TExpToken& right, const TExpToken& left) {
  if (const std::optional<bool> holds = ComparePrefix(op, partial_length, case_insensitive, sort_id,
                                                      language_id, ViewOf(left), ViewOf(right))) {
    SetBooleanResult(result, *holds);
  }
}

}  // namespace engine
