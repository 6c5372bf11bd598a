// Operator evaluation: one comparison, AND, OR or arithmetic operator on two
// evaluated operand tokens, the unary operators, and the prefix comparison of
// prepared filters. The expression evaluator calls these for every operator
// node and for the element tests of IN and BETWEEN.
//
// Logic is two-valued: every comparison answers True or False, AND, OR and
// NOT look only at the stored 16-bit truth value, arithmetic propagates NULL.
//
// NULL rules of the comparisons (L left, R right operand):
//   =          both NULL: True; one NULL: False; else compare
//   <>         both NULL: False; one NULL: True; else compare
//   < > <= >=  one NULL: False (every type); both NULL: the stored values
//              (zeros, empty texts) are compared
// A NULL constant on the right (type dtNone) takes part only through these
// rules. + with a text operand concatenates whatever the NULL flags say (a
// NULL text is empty); other arithmetic with a NULL operand gives NULL.
//
// Arithmetic never wraps: a result that does not fit its type (Integer,
// LargeInt, currency, a BCD's digits, a date or time count) is NULL, and so
// is a division by zero (integer 0, float 0.0, or a BCD worth 0). BCD
// arithmetic runs on currency values (ten-thousandths) and rounds half away
// from zero to whole ten-thousandths before the result is encoded with the
// result token's scale.
//
// Texts compare by the table's collation (CompareTextLocale), case-sensitive,
// whole values, no blanks trimmed. Booleans compare as truth values, Bytes
// byte by byte over the left operand's size. Operators never raise; a type
// pair the type rules reject leaves the result's value as it was.
#pragma once

#include <cstdint>

#include "engine/files/expr/tokens.h"

namespace engine {

// Computes `left op right` into `result`, whose DataType, SubType, DataSize
// and Scale SetBinaryResultAttributes has set. The value buffer of `result`
// grows when a result needs more (a long concatenation keeps its full size).
// Sets `result`'s IsNull. Booleans are stored as 0 or 1.
void EvaluateBinaryOperator(TExpOperator op, const TExpToken& left, const TExpToken& right, std::uint16_t sort_id,
                            std::uint16_t language_id, TExpToken& result);

// opNot (True when the stored value is 0, so NOT of a NULL Boolean is True),
// opNegate (NULL stays NULL; a negation that does not fit gives NULL),
// opPositive (a copy) and the tests opIsNull and opIsNotNull. `result` has
// the attributes of the unary node (type and size as the type rules give).
void EvaluateUnaryOperator(TExpOperator op, const TExpToken& operand, TExpToken& result);

// The comparison of a partial-compare node (opEqual or opNotEqual): the NULL
// rules of = and <>; otherwise, for two texts (String or memo), the first
// `partial_length` characters (0: the whole texts), ignoring case when
// `case_insensitive`. Other operand types fall back to
// EvaluateBinaryOperator.
void EvaluatePrefixComparison(TExpOperator op, std::int32_t partial_length, bool case_insensitive,
                              std::uint16_t sort_id, std::uint16_t language_id, TExpToken& result,
                              const TExpToken& right, const TExpToken& left);

// The comparison codes opEqual to opLessOrEqual.
constexpr bool IsComparisonOperator(std::uint8_t op) { return op >= opEqual && op <= opLessOrEqual; }

}  // namespace engine
