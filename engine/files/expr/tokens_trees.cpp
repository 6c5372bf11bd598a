// Whole-tree operations: copy, release, comparison, column search, depth,
// aggregate names and value assignment with conversion. None of them
// recurses, so trees of any depth are safe.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/files/expr/convert.h"
#include "engine/files/expr/tokens.h"
#include "engine/files/text/collation.h"

namespace engine {

// ---- Copy ---------------------------------------------------------------------

namespace {

// A pooled node holding the fields of `source` and no links of its own
// (argument entries kept in number, all empty).
TExpTokenPtr CopyNodeOnly(const TExpToken& source) {
  TExpTokenPtr node = NewExpToken();
  node->Assign(source);
  node->Left = nullptr;
  node->Right = nullptr;
  node->Third = nullptr;
  std::fill(node->Arguments.begin(), node->Arguments.end(), nullptr);
  return node;
}

}  // namespace

TExpTokenPtr CopyExpressionTree(const TExpToken* root) {
  if (root == nullptr) return nullptr;
  TExpTokenPtr result = CopyNodeOnly(*root);
  // Every copy is linked into `result` as soon as it exists, so a failure
  // part-way releases exactly the nodes made so far.
  std::vector<std::pair<const TExpToken*, TExpToken*>> pending;
  pending.emplace_back(root, result.get());
  while (!pending.empty()) {
    auto [source, copy] = pending.back();
    pending.pop_back();
    if (source->Left != nullptr) {
      copy->Left = CopyNodeOnly(*source->Left).release();
      pending.emplace_back(source->Left, copy->Left);
    }
    if (source->Right != nullptr) {
      copy->Right = CopyNodeOnly(*source->Right).release();
      pending.emplace_back(source->Right, copy->Right);
    }
    for (std::size_t i = 0; i < source->Arguments.size(); ++i) {
      if (source->Arguments[i] == nullptr) continue;
      copy->Arguments[i] = CopyNodeOnly(*source->Arguments[i]).release();
      pending.emplace_back(source->Arguments[i], copy->Arguments[i]);
    }
  }
  return result;
}

// ---- Release --------------------------------------------------------------------

void FreeExpressionTree(TExpToken*& root) noexcept {
  // The nodes still to release are chained through their Parent links (no
  // longer needed), so releasing allocates nothing and cannot fail.
  TExpToken* pending = root;
  root = nullptr;
  if (pending != nullptr) pending->Parent = nullptr;
  auto push = [&pending](TExpToken*& link) {
    if (link == nullptr) return;
    link->Parent = pending;
    pending = link;
    link = nullptr;
  };
  while (pending != nullptr) {
    TExpToken* node = pending;
    pending = node->Parent;
    push(node->Left);
    push(node->Right);
    push(node->Third);
    for (TExpToken*& argument : node->Arguments) push(argument);
    node->Arguments.clear();
    node->Parent = nullptr;
    ReleaseExpToken(node);
  }
}

void FreeExpressionTree(TExpTokenPtr& root) noexcept { root.reset(); }

// ---- Comparison -------------------------------------------------------------------

bool SameExpressionTree(const TExpToken* first, const TExpToken* second) {
  std::vector<std::pair<const TExpToken*, const TExpToken*>> pending;
  pending.emplace_back(first, second);
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (a == nullptr || b == nullptr) {
      if (a != b) return false;
      continue;
    }
    if (!a->SameNode(*b) || a->Arguments.size() != b->Arguments.size()) return false;
    // Pushed in reverse so that the comparison runs Left, Right, arguments.
    for (std::size_t i = a->Arguments.size(); i-- > 0;) pending.emplace_back(a->Arguments[i], b->Arguments[i]);
    pending.emplace_back(a->Right, b->Right);
    pending.emplace_back(a->Left, b->Left);
  }
  return true;
}

// ---- Search -----------------------------------------------------------------------

const TExpToken* FindColumnToken(const TExpToken* root) {
  return FindExpressionNode(root, [](const TExpToken& node) { return node.Kind == ekColumn; });
}

TExpToken* FindColumnToken(TExpToken* root) {
  return const_cast<TExpToken*>(FindColumnToken(static_cast<const TExpToken*>(root)));
}

int ExpressionDepth(const TExpToken* root) {
  int deepest = 0;
  std::vector<std::pair<const TExpToken*, int>> pending;
  if (root != nullptr) pending.emplace_back(root, 1);
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const TExpToken* child : {node->Left, node->Right, node->Third}) {
      if (child != nullptr) pending.emplace_back(child, depth + 1);
    }
    for (const TExpToken* argument : node->Arguments) {
      if (argument != nullptr) pending.emplace_back(argument, depth + 1);
    }
  }
  return deepest;
}

std::uint8_t AggregateCode(std::string_view name) {
  std::string word(name);
  UpperCaseLocale(0, 0, word);
  if (word == "SUM") return opSum;
  if (word == "RUNSUM") return opRunSum;
  if (word == "COUNT") return opCount;
  if (word == "MIN") return opMin;
  if (word == "MAX") return opMax;
  if (word == "AVG") return opAvg;
  return opNone;
}

// ---- Value assignment ---------------------------------------------------------------

namespace {

// Value bytes of the fixed-size types; 0 for sized ones.
std::int32_t NaturalSize(std::uint8_t type) { return FixedValueSize(type); }

// The bytes a source holds, never beyond its buffer.
std::size_t HeldBytes(const TExpToken& token) {
  return std::min(static_cast<std::size_t>(std::max(token.DataSize, 0)), token.Value.size());
}

// Texts and blobs: moved whole, without the conversion's work buffer.
void AssignTextOrBlob(TExpToken& target, const TExpToken& source) {
  const std::size_t held = HeldBytes(source);
  if (target.DataType == dtString) {
    // A text source ends at its terminator, a blob at its size.
    std::size_t length = held;
    if (source.DataType != dtBlob) {
      const void* zero = std::memchr(source.ValueData(), 0, held);
      if (zero != nullptr) length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - source.ValueData());
    }
    // The target's declared size bounds it; no declared size takes all.
    if (target.DataSize > 0) {
      length = std::min(length, static_cast<std::size_t>(target.DataSize - 1));
    } else {
      target.DataSize = static_cast<std::int32_t>(length + 1);
    }
    if (target.ValueCapacity() < target.DataSize) target.SetValueCapacity(target.DataSize);
    std::uint8_t* value = target.ValueData();
    if (length > 0) std::memmove(value, source.ValueData(), length);
    std::memset(value + length, 0, static_cast<std::size_t>(target.DataSize) - length);
  } else {
    // A blob target becomes the source's bytes and size.
    const auto size = static_cast<std::int32_t>(held);
    target.DataSize = size;
    if (target.ValueCapacity() < size) target.SetValueCapacity(size);
    if (held > 0) std::memmove(target.ValueData(), source.ValueData(), held);
  }
  target.IsNull = 0;
}

}  // namespace

void AssignTokenValue(TExpToken& target, const TExpToken& source) {
  if (source.IsNull != 0) {
    target.IsNull = 1;
    return;
  }
  const bool source_text = source.DataType == dtString || source.DataType == dtBlob;
  const bool target_text = target.DataType == dtString || target.DataType == dtBlob;
  if (source.DataType == dtBlob || target.DataType == dtBlob || (source_text && target_text)) {
    AssignTextOrBlob(target, source);
    return;
  }

  if (target.DataSize <= 0) target.DataSize = NaturalSize(target.DataType);
  if (target.ValueCapacity() < target.DataSize) target.SetValueCapacity(target.DataSize);

  TConvertBuffer work{};
  std::size_t source_size = std::min(HeldBytes(source), kConvertBufferSize);
  std::memcpy(work.data(), source.ValueData(), source_size);
  if (source.DataType == dtString && source_size == kConvertBufferSize) work[kConvertBufferSize - 1] = 0;
  const auto target_size =
      static_cast<std::size_t>(std::min<std::int32_t>(target.DataSize, static_cast<std::int32_t>(kConvertBufferSize)));
  const TConvertResult result =
      ConvertValue(static_cast<TEngineDataType>(source.DataType), static_cast<std::uint8_t>(source_size), source.Scale,
                   static_cast<TEngineDataType>(target.DataType), static_cast<std::uint8_t>(target_size), target.Scale,
                   work);
  std::uint8_t* value = target.ValueData();
  const auto target_bytes = static_cast<std::size_t>(std::max(target.DataSize, 0));
  if (result == crFailed) {
    std::memset(value, 0, target_bytes);
    target.IsNull = 1;
    return;
  }
  std::memcpy(value, work.data(), target_size);
  std::memset(value + target_size, 0, target_bytes - target_size);
  if (target.DataType == dtString && target_size > 0) value[target_size - 1] = 0;
  target.IsNull = 0;
}

}  // namespace engine
