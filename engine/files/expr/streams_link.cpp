// Linking function and predicate arguments into Left, Right and Third for
// the older stream form, which carries no argument lists.
//
// Every node is linked after its arguments (reverse stream order), so a
// nested function has its own arguments on its links before it takes a
// place in its parent's layout. Each node is checked before it is changed,
// and every argument moves from the list to exactly one link, so a refused
// tree is still a well-formed tree to release.
#include <vector>

#include "engine/files/expr/streams_internal.h"
#include "engine/files/expr/tokens.h"

namespace engine {

namespace {

using expr_stream::SignalStreamError;

enum TLinkLayout {
  layoutNone,        // the list stays: only an empty list can be carried
  layoutLeft,        // Left = a0
  layoutChain3,      // Left = a0, Right = a1, a1.Right = a2
  layoutReplace,     // Left = a2, Right = a0, a0.Right = a1
  layoutSwapped,     // Left = a1, Right = a0
  layoutIf,          // Left = a0, Right = a1, Third = a2
  layoutPair,        // Left = a0, Right = a1
  layoutList,        // Left = a0, node.Right = a1, a1.Right = a2, ...
  layoutUnknown,
};

TLinkLayout LayoutOf(std::uint8_t code) {
  switch (code) {
    case opSum: case opRunSum: case opCount: case opMin: case opMax: case opAvg:
    case opUpper: case opLower: case opLength: case opAbs:
    case opExtractYear: case opExtractMonth: case opExtractWeek: case opExtractDay: case opExtractDayOfWeek:
    case opExtractDayOfYear: case opExtractHour: case opExtractMinute: case opExtractSecond:
      return layoutLeft;
    case opSubstring: case opBetween: case opNotBetween: case opCast:
      return layoutChain3;
    case opReplace:
      return layoutReplace;
    case opPos: case opOccurs: case opTrimLeading: case opTrimTrailing: case opTrimBoth:
      return layoutSwapped;
    case opIf:
      return layoutIf;
    case opRound: case opLike: case opNotLike: case opInSelect: case opNotInSelect:
      return layoutPair;
    case opIn: case opNotIn:
      return layoutList;
    case opCoalesce: case opIfNull: case opTextSearch: case opTextOccurs: case opLastAutoInc: case opIdentCurrent:
      return layoutNone;
    default:
      return layoutUnknown;
  }
}

[[noreturn]] void Refuse(const TExpToken& node, std::string_view table) {
  std::string detail = "The older stream form cannot carry the arguments of '" + node.Text + "'";
  SignalStreamError(table, detail);
}

void LinkNode(TExpToken& node, std::string_view table) {
  std::vector<TExpToken*>& a = node.Arguments;
  std::size_t count = a.size();
  while (count > 0 && a[count - 1] == nullptr) --count;
  if (count == 0) {
    a.clear();
    return;
  }
  auto arg = [&](std::size_t i) { return i < count ? a[i] : nullptr; };
  auto free_right = [](const TExpToken* x) { return x == nullptr || x->Right == nullptr; };
  if (node.Left != nullptr || node.Right != nullptr || node.Third != nullptr) Refuse(node, table);
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] == nullptr) Refuse(node, table);  // a gap cannot be told apart in links
  }
  // Check first; change only when the whole layout fits.
  switch (LayoutOf(node.OpCode)) {
    case layoutLeft:
      if (count > 1) Refuse(node, table);
      node.Left = arg(0);
      break;
    case layoutChain3:
      if (count > 3 || (count == 3 && !free_right(arg(1)))) Refuse(node, table);
      node.Left = arg(0);
      node.Right = arg(1);
      if (count == 3) arg(1)->Right = arg(2);
      break;
    case layoutReplace:
      if (count > 3 || (count >= 2 && !free_right(arg(0)))) Refuse(node, table);
      node.Left = arg(2);
      node.Right = arg(0);
      if (count >= 2) arg(0)->Right = arg(1);
      break;
    case layoutSwapped:
      if (count > 2) Refuse(node, table);
      node.Left = arg(1);
      node.Right = arg(0);
      break;
    case layoutIf:
      if (count > 3) Refuse(node, table);
      node.Left = arg(0);
      node.Right = arg(1);
      node.Third = arg(2);
      break;
    case layoutPair:
      if (count > 2) Refuse(node, table);
      node.Left = arg(0);
      node.Right = arg(1);
      break;
    case layoutList: {
      // Every value but the last carries the next one on its Right.
      for (std::size_t i = 1; i + 1 < count; ++i) {
        if (!free_right(arg(i))) Refuse(node, table);
      }
      node.Left = arg(0);
      TExpToken* chain = &node;
      for (std::size_t i = 1; i < count; ++i) {
        chain->Right = arg(i);
        chain = arg(i);
      }
      break;
    }
    case layoutNone:
    case layoutUnknown:
      Refuse(node, table);
  }
  a.clear();
}

}  // namespace

void LinkExpressionArguments(TExpToken* root, std::string_view table) {
  if (root == nullptr) return;
  // Stream order of the tree as it is now; linking runs from the end, so
  // every node comes after all of its descendants.
  std::vector<TExpToken*> order;
  std::vector<std::pair<TExpToken*, int>> pending;
  pending.emplace_back(root, 1);
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxExpressionDepth) SignalStreamError(table, "The expression is nested too deeply to be sent");
    order.push_back(node);
    for (std::size_t i = node->Arguments.size(); i-- > 0;) {
      if (node->Arguments[i] != nullptr) pending.emplace_back(node->Arguments[i], depth + 1);
    }
    if (node->Third != nullptr) pending.emplace_back(node->Third, depth + 1);
    if (node->Right != nullptr) pending.emplace_back(node->Right, depth + 1);
    if (node->Left != nullptr) pending.emplace_back(node->Left, depth + 1);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TExpToken& node = **it;
    if (node.Kind == ekFunction || node.Kind == ekPredicate) {
      LinkNode(node, table);
    } else if (!node.Arguments.empty()) {
      for (const TExpToken* argument : node.Arguments) {
        if (argument != nullptr) Refuse(node, table);
      }
      node.Arguments.clear();
    }
  }
}

}  // namespace engine
