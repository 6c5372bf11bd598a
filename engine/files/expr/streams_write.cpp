// Writing expression trees in the plain and the linked stream forms.
//
// The layout is pre-order: a node's record, then its Left subtree, its Right
// subtree, then its arguments (plain) or its Third subtree (linked). So a
// node's position is the sum of the record sizes of the nodes before it in
// that order, and the writer needs one walk to list the nodes and one pass
// to place and write them; nothing recurses.
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/expr/streams_internal.h"
#include "engine/files/expr/tokens.h"

namespace engine {

namespace expr_stream {

// Turns an expression tree into one contiguous buffer, either in the plain form with argument
// lists or in the linked form with Third. ListNodes walks the tree with its own stack, checks each
// node and measures its record; WriteTree adds the sizes up to positions, stores them as offsets
// in the parents and then copies the records out. Offsets must be complete before the first record
// is written, because a parent precedes its children yet holds their positions. The linked form
// first moves the arguments of a copied tree into links. Refusals are raised as
// ENGINE_INVALIDFILTER.
void SignalStreamError(std::string_view table, std::string_view detail) {
  SignalEngineError(ENGINE_INVALIDFILTER, {.table = table, .detail = detail});
}

}  // namespace expr_stream

namespace {

using expr_stream::SignalStreamError;

// Tells which offset of the parent announces the node. Arguments after the first have no offset of
// their own, since they follow one another in the stream.
enum TSlot : std::uint8_t { slotRoot, slotLeft, slotRight, slotThird, slotFirstArgument, slotOtherArgument };

struct TPlacedNode {
  TExpToken* node;
  std::size_t parent;  // index into the list; unused for the root
  TSlot slot;
  int depth;
  // 64 bits wide, so that the sum can pass the 32-bit limit and be refused rather than overflow.
  std::int64_t record_size = 0;
  std::int64_t position = 0;
};

// Arguments actually written: up to the last filled entry.
std::size_t WrittenArgumentCount(const TExpToken& node, std::string_view table) {
  std::size_t count = node.Arguments.size();
  while (count > 0 && node.Arguments[count - 1] == nullptr) --count;
  // The stream holds only a count and the first argument's position, so a gap cannot be expressed:
  // {a, b, null} is written as two arguments, {a, null, c} is refused.
  for (std::size_t i = 0; i < count; ++i) {
    if (node.Arguments[i] == nullptr) {
      SignalStreamError(table, "An expression node with an empty argument cannot be sent");
    }
  }
  return count;
}

std::int64_t RecordSize(const TExpToken& node, bool linked, std::string_view table) {
  // The reader refuses column names above the same 255 bytes.
  if (node.ColumnName.size() > 255) SignalStreamError(table, "A column name longer than 255 characters cannot be sent");
  // WriteRecord copies DataSize bytes from the value buffer, so a larger size would read past its
  // end.
  if (node.DataSize < 0 || node.DataSize > node.ValueCapacity()) {
    SignalStreamError(table, "An expression value whose size does not fit its buffer cannot be sent");
  }
  // The fixed part has to equal what WriteRecord puts out besides text, column name and value,
  // length prefixes included; positions and the buffer size both rest on it.
  const std::int64_t fixed = linked ? kLinkedRecordFixedSize : kPlainRecordFixedSize;
  return fixed + static_cast<std::int64_t>(node.Text.size()) + static_cast<std::int64_t>(node.ColumnName.size()) +
         node.DataSize;
}

// The nodes in stream order, with their parents and depths.
std::vector<TPlacedNode> ListNodes(TExpToken* root, bool linked, std::string_view table) {
  std::vector<TPlacedNode> list;
  std::vector<TPlacedNode> pending;
  pending.push_back({root, 0, slotRoot, 1});
  while (!pending.empty()) {
    // Taken by value, because the entry is removed next and the pushes below may move the vector.
    TPlacedNode entry = pending.back();
    pending.pop_back();
    if (entry.depth > kMaxExpressionDepth) SignalStreamError(table, "The expression is nested too deeply to be sent");
    TExpToken& node = *entry.node;
    // The place this node is about to get in the list; its children name their parent by it, which
    // stays valid when the list grows.
    const std::size_t index = list.size();
    const std::size_t arguments = WrittenArgumentCount(node, table);
    if (linked && arguments > 0) {
      SignalStreamError(table, "The expression holds a function whose arguments the older stream form cannot carry");
    }
    // Plain records have no field for Third, so the subtree would be lost silently.
    if (!linked && node.Third != nullptr) {
      SignalStreamError(table, "A linked expression tree cannot be sent in the plain stream form");
    }
    entry.record_size = RecordSize(node, linked, table);
    list.push_back(entry);
    // Pushed in reverse of the stream order.
    const int depth = entry.depth + 1;
    if (linked) {
      if (node.Third != nullptr) pending.push_back({node.Third, index, slotThird, depth});
    } else {
      // Runs from the last argument down to 0, so that argument 0 comes off the stack first.
      for (std::size_t i = arguments; i-- > 0;) {
        pending.push_back({node.Arguments[i], index, i == 0 ? slotFirstArgument : slotOtherArgument, depth});
      }
    }
    // Left is pushed last and therefore listed next, with its whole subtree before Right.
    if (node.Right != nullptr) pending.push_back({node.Right, index, slotRight, depth});
    if (node.Left != nullptr) pending.push_back({node.Left, index, slotLeft, depth});
  }
  return list;
}

// Writes without a bounds check; it relies on RecordSize having counted the same bytes.
class TRecordWriter {
 public:
  TRecordWriter(TEngineBuffer& buffer, std::int64_t position) : out_(buffer.data() + position) {}

  void Bytes(const void* data, std::size_t size) {
    const auto length = static_cast<std::int32_t>(size);
    std::memcpy(out_, &length, 4);
    out_ += 4;
    if (size > 0) std::memcpy(out_, data, size);
    out_ += size;
  }
  template <class T>
  void Number(T value) {
    // The width comes from the member's type: a 2-byte number takes 6 bytes with its prefix.
    // Changing a member's type changes the stream, and the reader then refuses the length.
    Bytes(&value, sizeof(T));
  }

 private:
  std::uint8_t* out_;
};

void WriteRecord(const TExpToken& node, bool linked, std::int32_t argument_count, TEngineBuffer& buffer,
                 std::int64_t position) {
  TRecordWriter writer(buffer, position);
  writer.Bytes(node.Text.data(), node.Text.size());
  writer.Number(node.Kind);
  writer.Number(node.OpCode);
  writer.Number(node.OptimizeLevel);
  writer.Bytes(node.ColumnName.data(), node.ColumnName.size());
  writer.Number(node.FieldNumber);
  writer.Number(node.DataSize);
  writer.Bytes(node.ValueData(), static_cast<std::size_t>(node.DataSize));
  writer.Number(node.IsNull);
  writer.Number(node.PartialLength);
  writer.Number(node.CaseInsensitive);
  writer.Number(node.DataType);
  writer.Number(node.SubType);
  writer.Number(node.Scale);
  writer.Number(node.LeftOffset);
  writer.Number(node.RightOffset);
  // The two forms differ only here, at the end of the record: one offset for Third, or the
  // argument count and the first argument's offset.
  if (linked) {
    writer.Number(node.ThirdOffset);
  } else {
    writer.Number(argument_count);
    writer.Number(node.ArgumentsOffset);
  }
}

std::int32_t WriteTree(TExpToken* root, TEngineBuffer& buffer, bool linked, std::string_view table) {
  if (root == nullptr) {
    FreeMemAndNil(buffer);
    return 0;
  }
  std::vector<TPlacedNode> list = ListNodes(root, linked, table);
  std::int64_t total = 0;
  for (TPlacedNode& entry : list) {
    // Records of 107, 108 and 111 bytes get the positions 0, 107 and 215, and the total is 326.
    entry.position = total;
    total += entry.record_size;
    // Checked at each step, so every position fits the 32-bit casts below.
    if (total > std::numeric_limits<std::int32_t>::max()) SignalStreamError(table, "The expression is too large to be sent");
  }
  for (TPlacedNode& entry : list) {
    // Cleared first, since offsets left from an earlier write would announce children the node no
    // longer has.
    entry.node->LeftOffset = entry.node->RightOffset = entry.node->ThirdOffset = entry.node->ArgumentsOffset = 0;
    entry.node->WritePosition = static_cast<std::int32_t>(entry.position);
  }
  for (const TPlacedNode& entry : list) {
    // The root has no parent; its parent index 0 would point back at itself.
    if (entry.slot == slotRoot) continue;
    TExpToken& parent = *list[entry.parent].node;
    const auto position = static_cast<std::int32_t>(entry.position);
    switch (entry.slot) {
      case slotLeft: parent.LeftOffset = position; break;
      case slotRight: parent.RightOffset = position; break;
      case slotThird: parent.ThirdOffset = position; break;
      case slotFirstArgument: parent.ArgumentsOffset = position; break;
      default: break;
    }
  }
  TEngineBuffer out(static_cast<std::size_t>(total), 0);
  for (const TPlacedNode& entry : list) {
    const auto arguments = static_cast<std::int32_t>(linked ? 0 : WrittenArgumentCount(*entry.node, table));
    WriteRecord(*entry.node, linked, arguments, out, entry.position);
  }
  // The caller's buffer changes only now, so a refused tree leaves its old content in place.
  buffer.swap(out);
  return static_cast<std::int32_t>(total);
}

}  // namespace

// The tree is not const because its offsets and WritePosition are overwritten, though its shape
// stays the same.
std::int32_t WriteExpressionTree(TExpToken* root, TEngineBuffer& buffer, std::string_view table) {
  return WriteTree(root, buffer, false, table);
}

std::int32_t WriteLinkedExpressionTree(const TExpToken* root, TEngineBuffer& buffer, std::string_view table) {
  if (root == nullptr) {
    FreeMemAndNil(buffer);
    return 0;
  }
  // The linking rewrites the tree it is given: it works on a copy, released
  // on every path.
  TExpTokenPtr copy = CopyExpressionTree(root);
  // Must precede WriteTree, which refuses linked nodes that still have arguments.
  LinkExpressionArguments(copy.get(), table);
  return WriteTree(copy.get(), buffer, true, table);
}

}  // namespace engine
