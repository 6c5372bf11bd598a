// The small tree operations of filter preparation, also used by the filter
// optimiser and the SQL engine to move columns to the left of comparisons
// and to reorder AND operands.
#include <utility>

#include "engine/files/expr/filter_prep.h"

namespace engine {

bool EndsWithWildcard(std::string_view text, char wildcard) {
  if (text.empty() || text.front() == wildcard) return false;
  const std::size_t first = text.find(wildcard);
  if (first == std::string_view::npos) return false;
  return text.find_first_not_of(wildcard, first) == std::string_view::npos;
}

void MirrorComparisonOperator(TExpToken& node) {
  switch (node.OpCode) {
    case opGreater:
      node.OpCode = opLess;
      break;
    case opLess:
      node.OpCode = opGreater;
      break;
    case opGreaterOrEqual:
      node.OpCode = opLessOrEqual;
      break;
    case opLessOrEqual:
      node.OpCode = opGreaterOrEqual;
      break;
    default:
      break;
  }
}

void SwapOperands(TExpToken& node) { std::swap(node.Left, node.Right); }

void ReverseComparison(TExpToken& node) {
  MirrorComparisonOperator(node);
  SwapOperands(node);
}

namespace {

// The link of `parent` that holds `child`; nullptr when none does.
TExpToken** SlotOf(TExpToken* parent, const TExpToken* child) {
  if (parent == nullptr) return nullptr;
  if (parent->Left == child) return &parent->Left;
  if (parent->Right == child) return &parent->Right;
  if (parent->Third == child) return &parent->Third;
  for (TExpToken*& argument : parent->Arguments)
    if (argument == child) return &argument;
  return nullptr;
}

// Whether `node` lies below `ancestor` (by the Parent links).
bool IsBelow(const TExpToken* node, const TExpToken* ancestor) {
  for (int steps = 0; node != nullptr && steps <= kMaxExpressionDepth * 4; node = node->Parent, ++steps)
    if (node->Parent == ancestor) return true;
  return false;
}

}  // namespace

void ExchangeTreeNodes(TExpToken& a, TExpToken& b) {
  // A node cannot change places with its own subtree.
  if (&a == &b || IsBelow(&a, &b) || IsBelow(&b, &a)) return;
  TExpToken* a_parent = a.Parent;
  TExpToken* b_parent = b.Parent;
  TExpToken** a_slot = SlotOf(a_parent, &a);
  TExpToken** b_slot = SlotOf(b_parent, &b);
  if (a_slot == nullptr || b_slot == nullptr) return;
  *a_slot = &b;
  *b_slot = &a;
  a.Parent = b_parent;
  b.Parent = a_parent;
}

bool IsUpperFunctionNode(const TExpToken* node) {
  return node != nullptr && node->Kind == ekFunction && node->OpCode == opUpper;
}

bool IsCaseFunctionOfColumnNode(const TExpToken* node) {
  return node != nullptr && node->Kind == ekFunction && (node->OpCode == opUpper || node->OpCode == opLower) &&
         node->ArgumentCount() == 1 && node->Arguments[0] != nullptr && node->Arguments[0]->Kind == ekColumn;
}

}  // namespace engine
