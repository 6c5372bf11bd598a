// The arithmetic operators on evaluated operands (+ - * / and unary minus).
#pragma once

#include "engine/files/expr/operators_internal.h"

namespace engine::expr_arithmetic {

// `left op right` into `result` (type, size and scale already set).
void EvaluateArithmetic(TExpOperator op, const expr_values::TOperand& left, const expr_values::TOperand& right,
                        TExpToken& result);
// Unary minus: NULL stays NULL; a value whose negation does not fit its type
// gives NULL.
void EvaluateNegate(const expr_values::TOperand& operand, TExpToken& result);

}  // namespace engine::expr_arithmetic
