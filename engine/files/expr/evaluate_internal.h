// The tree walker behind EvaluateExpression, split over evaluate.cpp (nodes,
// operators, predicates) and evaluate_functions.cpp (functions).
#pragma once

#include <cstdint>

#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/tokens.h"

namespace engine::expr_evaluate {

class TEvaluator {
 public:
  TEvaluator(const std::uint8_t* record, TExprRecordSource* source, std::uint16_t language_id,
             std::uint16_t sort_id)
      : record_(record), source_(source), language_id_(language_id), sort_id_(sort_id) {}

  // The value of `node`; `depth` is the node's nesting (1 for the root).
  TExpTokenPtr Evaluate(const TExpToken& node, int depth);

 private:
  void EvaluateBinary(const TExpToken& node, TExpToken& result, int depth);
  void EvaluateAndOr(const TExpToken& node, TExpToken& result, int depth);
  void EvaluatePartial(const TExpToken& node, TExpToken& result, int depth);
  void EvaluateColumn(const TExpToken& node, TExpToken& result);
  void EvaluatePredicate(const TExpToken& node, TExpToken& result, int depth);
  bool InList(const TExpToken& node, int depth);
  bool Between(const TExpToken& node, int depth);
  bool InSubSelect(const TExpToken& node, int depth);
  void EvaluateFunction(const TExpToken& node, TExpToken& result, int depth);
  void TextFunction(const TExpToken& node, TExpToken& result, int depth);
  void ExtractFunction(const TExpToken& node, TExpToken& result, int depth);
  void ChoiceFunction(const TExpToken& node, TExpToken& result, int depth);
  void NumberFunction(const TExpToken& node, TExpToken& result, int depth);
  void TableFunction(const TExpToken& node, TExpToken& result, int depth);

  // The value of argument `index`; nullptr when the node has none there.
  TExpTokenPtr Argument(const TExpToken& node, std::size_t index, int depth);
  // `left op right` into a fresh Boolean token: its truth.
  bool Compare(std::uint8_t op, const TExpToken& left, const TExpToken& right);

  const std::uint8_t* record_;
  TExprRecordSource* source_;
  std::uint16_t language_id_;
  std::uint16_t sort_id_;
};

// A pooled token holding a copy of `node`'s fields but none of its children.
TExpTokenPtr CopyNodeAlone(const TExpToken& node);

}  // namespace engine::expr_evaluate
