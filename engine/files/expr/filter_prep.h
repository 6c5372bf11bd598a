// Filter tree preparation: the copy of a typed filter expression that the
// cursor filters evaluate per record and the filter optimiser answers
// through indexes.
//
// PrepareFilterTree computes every operand that does not depend on the
// record once and converts it to the type of the value it is compared with,
// turns string comparisons with a trailing wildcard into partial
// comparisons (ekPartialCompare: only the leading PartialLength characters
// compared), and flags comparisons of UPPER(column) with UPPER(...) as
// case-insensitive. Shape of a prepared tree:
//   - a comparison, LIKE, IN or BETWEEN whose other operands hold no column
//     has them as constants of exactly the tested side's data type, subtype,
//     size and scale (texts stay texts, NULL stays NULL);
//   - = and <> against a text constant are ordinary comparisons or partial
//     comparisons with PartialLength (0: all) and CaseInsensitive;
//   - LIKE 'prefix%' (one run of % at the end, no _) is a partial comparison
//     (= for LIKE, <> for NOT LIKE) with the prefix as its constant;
//   - function arguments without columns are constants.
// Callers move the column of each comparison to the left first; only the
// right-hand side of a comparison is folded.
//
// Folding never changes what a comparison means. A bound that falls between
// two values of the tested type moves to the value that keeps the meaning
// (Integer >= 5.5 becomes >= 6, > 5.5 becomes > 5, < 5.5 becomes < 6,
// <= 5.5 becomes <= 5; a Date against a timestamp inside the day likewise);
// = with such a bound is the constant False and <> the constant True; a bound
// beyond the type's range gives the constant answer (False, True) or, where
// every value passes, the test "tested value <> NULL". IN lists drop the
// elements that cannot match (an empty list gives the constant answer) and
// BETWEEN bounds move as >= and <= do.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/tokens.h"

namespace engine {

// A new prepared tree; `tree` is left as it is. `source`, the sort and the
// language ids are handed to EvaluateExpression for folding.
// `no_partial_compare`: a trailing * is an ordinary character.
// `case_insensitive`: = and <> against a text ignore case.
// Errors of folding pass through (the partly built copy is released).
// Trees nested deeper than kMaxExpressionDepth raise 10051.
TExpTokenPtr PrepareFilterTree(const TExpToken& tree, TExprRecordSource* source, bool no_partial_compare,
                               bool case_insensitive, std::uint16_t sort_id, std::uint16_t language_id);

// How a folded constant answers the comparison it serves.
enum class TFoldOutcome : std::uint8_t {
  Value,        // compare with the folded value
  AlwaysTrue,   // the comparison holds for every record
  AlwaysFalse,  // it holds for none
  NotNull,      // it holds exactly for the records where the tested side is
                // not NULL; the folded value is then the type's extreme
                // (smallest for > and >=, largest for < and <=)
};

struct TFoldedOperand {
  TExpTokenPtr value;
  TFoldOutcome outcome = TFoldOutcome::Value;
};

// `operand` evaluated once (no record) and converted to the type of
// `column_side` for the comparison `op` (opEqual ... opLessOrEqual). NULL
// values, texts and values of the column side's type come back as they
// are; so does a value that has no conversion to the column side's type.
TFoldedOperand FoldConstantOperand(const TExpToken& column_side, const TExpToken& operand, TExpOperator op,
                                   TExprRecordSource* source, std::uint16_t sort_id, std::uint16_t language_id);

// The conversion behind folding: gives `value` the column side's DataType,
// SubType, DataSize, Scale and converted value where the comparison `op`
// keeps its meaning that way, and answers the outcome. A pair without a
// conversion leaves `value` as it is (outcome Value).
TFoldOutcome ConvertToOperandType(TExpToken& value, const TExpToken& column_side, TExpOperator op);

// True when the text does not begin with the wildcard and its first wildcard
// starts a run of wildcards that reaches the end: 'ab*' and 'ab**' yes;
// 'a*b', 'a*b*', '*ab' and '' no.
bool EndsWithWildcard(std::string_view text, char wildcard);

// > and < exchange, >= and <= exchange; every other code stays.
void MirrorComparisonOperator(TExpToken& node);
// Exchanges Left and Right.
void SwapOperands(TExpToken& node);
// Mirror, then swap: a < b becomes b > a.
void ReverseComparison(TExpToken& node);
// `a` takes `b`'s place under b's parent and `b` takes a's place under a's
// parent (as the same operand, left, right or argument, that the other
// was); Parent links follow. Nodes without a parent stay where they are.
void ExchangeTreeNodes(TExpToken& a, TExpToken& b);

// UPPER(...) (IsUpperFunctionToken) and UPPER or LOWER of exactly one
// column (IsCaseFunctionOfColumn).
bool IsUpperFunctionNode(const TExpToken* node);
bool IsCaseFunctionOfColumnNode(const TExpToken* node);

}  // namespace engine
