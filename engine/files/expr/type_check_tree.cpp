// Questions asked of checked trees. None recurses: any depth is safe.
#include <vector>

#include "engine/files/expr/type_check.h"

namespace engine {
namespace {

const TExpToken* SkipNots(const TExpToken* node) {
  while (node != nullptr && node->Kind == ekUnaryOperator && node->OpCode == opNot) node = node->Left;
  return node;
}

bool IsAggregateCode(std::uint8_t op) { return op >= opSum && op <= opAvg; }

// Visits the subtree depth first until `found` answers true for a node.
template <typename Found>
bool SearchTree(const TExpToken* root, Found found) {
  std::vector<const TExpToken*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const TExpToken* node = pending.back();
    pending.pop_back();
    if (found(*node)) return true;
    switch (node->Kind) {
      case ekUnaryOperator:
        if (node->Left != nullptr) pending.push_back(node->Left);
        break;
      case ekBinaryOperator:
      case ekPartialCompare:
        if (node->Right != nullptr) pending.push_back(node->Right);
        if (node->Left != nullptr) pending.push_back(node->Left);
        break;
      case ekFunction:
      case ekPredicate:
        for (auto it = node->Arguments.rbegin(); it != node->Arguments.rend(); ++it) {
          if (*it != nullptr) pending.push_back(*it);
        }
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool ContainsOrOperator(const TExpToken* node) {
  node = SkipNots(node);
  return node != nullptr && node->Kind == ekBinaryOperator && node->OpCode == opOr;
}

bool ContainsAndOperator(const TExpToken* node) {
  node = SkipNots(node);
  return node != nullptr && node->Kind == ekBinaryOperator && node->OpCode == opAnd;
}

bool HasNotAncestor(const TExpToken* node) {
  while (node != nullptr) {
    if (node->Kind == ekUnaryOperator) return node->OpCode == opNot;
    if (node->Kind != ekBinaryOperator) return false;
    node = node->Parent;
  }
  return false;
}

bool ExpressionReferencesColumn(const TExpToken* node) {
  return SearchTree(node, [](const TExpToken& n) { return n.Kind == ekColumn; });
}

bool ContainsAggregate(const TExpToken* node) {
  return SearchTree(node, [](const TExpToken& n) { return n.Kind == ekFunction && IsAggregateCode(n.OpCode); });
}

}  // namespace engine
