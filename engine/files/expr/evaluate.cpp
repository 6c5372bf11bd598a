/*
 * Computes a tree bottom-up: a node is copied without its children, its operands are evaluated
 * into tokens of their own, and the operator, predicate or function then writes its value into the
 * copy. TEvaluator::Evaluate picks the path by node kind, and the helpers come back to it with
 * depth + 1, which keeps the recursion bounded. Record, record source and collation ids are fixed
 * when the evaluator is built and shared by its methods. A helper that finds an operand missing
 * mostly returns early and leaves the copied node as the result.
 */
#include "engine/files/expr/evaluate.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/files/expr/evaluate_internal.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/type_rules.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace expr_evaluate {

using namespace expr_values;

// The token stays a raw pointer until its links are cleared, so neither the caller nor the release
// on the error path meets pointers that Assign took from the source tree. Until TExpTokenPtr takes
// over, a throw has to return the token by hand.
TExpTokenPtr CopyNodeAlone(const TExpToken& node) {
  TExpToken* raw = NewExpTokenRaw();
  const auto unlink = [raw] {
    raw->Left = nullptr;
    raw->Right = nullptr;
    raw->Third = nullptr;
    raw->Parent = nullptr;
    raw->Arguments.clear();
  };
  try {
    raw->Assign(node);
  } catch (...) {
    unlink();
    ReleaseExpToken(raw);
    throw;
  }
  unlink();
  return TExpTokenPtr(raw);
}

TExpTokenPtr TEvaluator::Argument(const TExpToken& node, std::size_t index, int depth) {
  const TExpToken* argument = node.GetArgument(index);
  if (argument == nullptr) return nullptr;
  return Evaluate(*argument, depth + 1);
}

bool TEvaluator::Compare(std::uint8_t op, const TExpToken& left, const TExpToken& right) {
  TExpTokenPtr test = NewExpToken();
  test->DataType = dtBoolean;
  test->SetDataSize(2);
  EvaluateBinaryOperator(static_cast<TExpOperator>(op), left, right, sort_id_, language_id_, *test);
  return IntegerOf(ViewOf(*test)) != 0;
}

TExpTokenPtr TEvaluator::Evaluate(const TExpToken& node, int depth) {
  // The root has depth 1, so a tree of exactly kMaxExpressionDepth levels still passes and the
  // next level raises.
  if (depth > kMaxExpressionDepth)
    SignalEngineError(ENGINE_INVALIDFILTER, {.detail = "Expression nested too deeply to be evaluated"});
  TExpTokenPtr result = CopyNodeAlone(node);
  // A computed result presents itself as a constant, whatever kind of node it came from.
  std::uint8_t kind = ekConstant;
  switch (node.Kind) {
    case ekUnaryOperator: {
      if (node.Left == nullptr) break;
      const TExpTokenPtr operand = Evaluate(*node.Left, depth + 1);
      EvaluateUnaryOperator(static_cast<TExpOperator>(node.OpCode), *operand, *result);
      break;
    }
    case ekBinaryOperator:
      if (node.OpCode == opAnd || node.OpCode == opOr) {
        EvaluateAndOr(node, *result, depth);
      } else {
        EvaluateBinary(node, *result, depth);
      }
      break;
    case ekPartialCompare:
      EvaluatePartial(node, *result, depth);
      break;
    case ekColumn:
      EvaluateColumn(node, *result);
      break;
    case ekSubSelect:
      // The sub-select is not run here. Its token goes on as a column, which InSubSelect needs as
      // the right side of its condition.
      kind = ekColumn;
      break;
    case ekFunction:
      EvaluateFunction(node, *result, depth);
      break;
    case ekPredicate:
      EvaluatePredicate(node, *result, depth);
      break;
    // A constant needs no work: the copy already carries its value.
    default:
      break;
  }
  result->Kind = kind;
  return result;
}

void TEvaluator::EvaluateBinary(const TExpToken& node, TExpToken& result, int depth) {
  if (node.Left == nullptr || node.Right == nullptr) return;
  const TExpTokenPtr left = Evaluate(*node.Left, depth + 1);
  const TExpTokenPtr right = Evaluate(*node.Right, depth + 1);
  // Sized again from the actual operands: a concatenation follows the
  // values it joins.
  SetBinaryResultAttributes(result, *left, *right);
  EvaluateBinaryOperator(static_cast<TExpOperator>(node.OpCode), *left, *right, sort_id_, language_id_, result);
}

void TEvaluator::EvaluateAndOr(const TExpToken& node, TExpToken& result, int depth) {
  if (node.Left == nullptr || node.Right == nullptr) return;
  // The right operand first: when it decides, the left one is never
  // evaluated (nor its columns read).
  const TExpTokenPtr right = Evaluate(*node.Right, depth + 1);
  const bool right_true = ReadAs<std::uint16_t>(ViewOf(*right)) != 0;
  // False AND x is False and True OR x is True without looking at x. Past these two lines the
  // right operand is True for AND and False for OR, so the left one decides.
  if (node.OpCode == opAnd && !right_true) return SetBooleanResult(result, false);
  if (node.OpCode == opOr && right_true) return SetBooleanResult(result, true);
  const TExpTokenPtr left = Evaluate(*node.Left, depth + 1);
  EvaluateBinaryOperator(static_cast<TExpOperator>(node.OpCode), *left, *right, sort_id_, language_id_, result);
}

void TEvaluator::EvaluatePartial(const TExpToken& node, TExpToken& result, int depth) {
  if (node.Left == nullptr || node.Right == nullptr) return;
  const TExpTokenPtr left = Evaluate(*node.Left, depth + 1);
  const TExpTokenPtr right = Evaluate(*node.Right, depth + 1);
  const auto op = static_cast<TExpOperator>(node.OpCode);
  // For text the right operand, the constant that filter preparation may have shortened, goes in
  // ahead of the tested left value. Other types fall back to the plain comparison and ignore
  // PartialLength.
  if (IsTextType(left->DataType)) {
    EvaluatePrefixComparison(op, node.PartialLength, node.CaseInsensitive != 0, sort_id_, language_id_, result,
                             *right, *left);
  } else {
    EvaluateBinaryOperator(op, *left, *right, sort_id_, language_id_, result);
  }
}

void TEvaluator::EvaluateColumn(const TExpToken& node, TExpToken& result) {
  // With a source even a column made from a string constant goes to ReadColumn; FromStringConstant
  // counts only without one.
  if (source_ != nullptr) {
    source_->ReadColumn(record_, result);
    return;
  }
  if (node.FromStringConstant != 0) return;
  std::string message = "Internal error: Column '";
  message.append(node.ColumnName).append("'").append(" specified illegally");
  SignalEngineError(ENGINE_SQLPARSE, {.detail = message});
}

void TEvaluator::EvaluatePredicate(const TExpToken& node, TExpToken& result, int depth) {
  bool holds = false;
  switch (node.OpCode) {
    case opLike:
    case opNotLike: {
      const TExpTokenPtr value = Argument(node, 0, depth);
      const TExpTokenPtr pattern = Argument(node, 1, depth);
      const bool like = value && pattern && value->IsNull == 0 && pattern->IsNull == 0 &&
                        LikeMatch(language_id_, sort_id_, TextOf(*value), TextOf(*pattern));
      // A NULL value or pattern makes the match False, so NOT LIKE answers True for it.
      holds = node.OpCode == opLike ? like : !like;
      break;
    }
    case opIn:
    case opNotIn:
      // Comparing with the positive op code negates where needed: no match under NOT IN gives
      // false == false, which is True. BETWEEN and IN (SELECT) below work the same way.
      holds = InList(node, depth) == (node.OpCode == opIn);
      break;
    case opBetween:
    case opNotBetween:
      holds = Between(node, depth) == (node.OpCode == opBetween);
      break;
    case opInSelect:
    case opNotInSelect:
      holds = InSubSelect(node, depth) == (node.OpCode == opInSelect);
      break;
    default:
      return;
  }
  SetBooleanResult(result, holds);
}

bool TEvaluator::InList(const TExpToken& node, int depth) {
  const TExpTokenPtr value = Argument(node, 0, depth);
  if (!value) return false;
  // The tested value is evaluated once, and the first equal element ends the loop, so later
  // elements are not evaluated.
  for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
    const TExpTokenPtr element = Argument(node, i, depth);
    if (element && Compare(opEqual, *value, *element)) return true;
  }
  return false;
}

// Both ends are included. The low bound has its own scope, so its token is released before the
// high bound is evaluated, and a failed low test skips the high bound: 7 BETWEEN 10 AND 20 stops
// at 7 >= 10.
bool TEvaluator::Between(const TExpToken& node, int depth) {
  const TExpTokenPtr value = Argument(node, 0, depth);
  if (!value) return false;
  {
    const TExpTokenPtr low = Argument(node, 1, depth);
    if (!low || !Compare(opGreaterOrEqual, *value, *low)) return false;
  }
  const TExpTokenPtr high = Argument(node, 2, depth);
  return high && Compare(opLessOrEqual, *value, *high);
}

bool TEvaluator::InSubSelect(const TExpToken& node, int depth) {
  TExpTokenPtr value = Argument(node, 0, depth);
  TExpTokenPtr column = Argument(node, 1, depth);
  if (!value || !column || source_ == nullptr || column->SubQuery == nullptr) return false;
  // Bound before the column token is moved into the condition, since `column` is empty afterwards.
  TDataQuery& query = *column->SubQuery;
  TExpTokenPtr condition = NewExpToken();
  condition->Kind = ekBinaryOperator;
  condition->OpCode = opEqual;
  condition->Text.assign(1, '=');
  condition->DataType = dtBoolean;
  condition->SetDataSize(2);
  condition->SetLeft(std::move(value));
  condition->SetRight(std::move(column));
  // The condition holds this record's tested value, so the filter is installed anew for each
  // evaluation. The condition is a local and outlives the count taken below.
  TExprRecordSource* cursor = source_->ApplySubSelectFilter(query, *condition);
  return cursor != nullptr && cursor->GetRecordCount() != 0;
}

}  // namespace expr_evaluate

// Remembers the running count instead of resetting it, so watches may overlap without disturbing
// one another.
TUnfitResultWatch::TUnfitResultWatch() : start_(expr_values::UnfitResultCount()) {}

bool TUnfitResultWatch::Seen() const { return expr_values::UnfitResultCount() != start_; }

TExpTokenPtr EvaluateExpression(const TExpToken& tree, const std::uint8_t* record, TExprRecordSource* source,
                                std::uint16_t language_id, std::uint16_t sort_id) {
  expr_evaluate::TEvaluator evaluator(record, source, language_id, sort_id);
  return evaluator.Evaluate(tree, 1);
}

}  // namespace engine
