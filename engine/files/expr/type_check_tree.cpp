// Questions asked of checked trees. None recurses: any depth is safe.
#include <vector>

#include "engine/files/expr/type_check.h"

namespace engine {
namespace {

const TExpToken* SkipNots(const TExpToken* node) {
  while (node != nullptr && node->Kind == ekUnaryOperator && node->OpCode == opNot) node = node->Left;
  return node;
}

// Relies on the aggregate codes standing together in the enum: one placed outside opSum to opAvg
// is missed, and any other code placed between them counts as an aggregate.
bool IsAggregateCode(std::uint8_t op) { return op >= opSum && op <= opAvg; }

// Whether `found` answers true for some node of the subtree.
template <typename Found>
bool SearchTree(const TExpToken* root, Found found) {
  return FindExpressionNode(root, found) != nullptr;
}

}  // namespace

// Only the topmost operator below leading NOTs counts: NOT (a OR b) gives true, (a OR b) AND c
// gives false.
bool ContainsOrOperator(const TExpToken* node) {
  node = SkipNots(node);
  return node != nullptr && node->Kind == ekBinaryOperator && node->OpCode == opOr;
}

bool ContainsAndOperator(const TExpToken* node) {
  node = SkipNots(node);
  return node != nullptr && node->Kind == ekBinaryOperator && node->OpCode == opAnd;
}

// The starting node is tested too. Binary operators are climbed through, the first unary operator
// decides, and any other kind ends the climb with false: in NOT (a AND b), starting at the AND
// gives true, starting at column a gives false.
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
