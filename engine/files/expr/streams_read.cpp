// Reading a plain-form expression stream back into a tree. The stream comes
// from outside the process, so every length, offset and count is checked
// against the buffer and the record layout before it is used.
#include <cstring>
#include <vector>

#include "engine/files/expr/streams_internal.h"
#include "engine/files/expr/tokens.h"

namespace engine {

namespace {

using expr_stream::SignalStreamError;

// Rebuilds an expression tree from its plain-form bytes without recursion. A bounds-checked reader
// takes length-prefixed fields, ReadRecord turns one record into a node without children and
// checks that its kind, operator code and child offsets agree, and ReadExpressionTree keeps a
// stack of frames that attach Left, then Right, then the arguments. Fields have to be read in the
// order WriteRecord writes them. The reading position is the shared state: a child is accepted
// only where its announced offset equals it. A failed check raises, and the caller's tree is
// replaced only after the whole tree has been read.
class TStreamReader {
 public:
  TStreamReader(const std::uint8_t* data, std::size_t size, std::string_view table)
      : data_(data), size_(size), table_(table) {}

  std::size_t Position() const { return position_; }
  // Cannot wrap below zero: position_ moves only by amounts first checked against this count.
  std::size_t Remaining() const { return size_ - position_; }

  // The byte reported is where reading stands, not where the bad field began: a negative length at
  // byte 0 is reported at byte 4, after its prefix.
  [[noreturn]] void Fail(std::string_view what) const {
    std::string detail = "Invalid expression stream at byte " + std::to_string(position_) + ": ";
    detail += what;
    SignalStreamError(table_, detail);
  }

  // The length of the next field, checked against the bytes left.
  std::size_t Length() {
    if (Remaining() < 4) Fail("field length past the end");
    std::int32_t length;
    // Copied rather than read through a cast pointer because fields have no alignment; the bytes
    // are taken in the machine's own order, as the writer stores them.
    std::memcpy(&length, data_ + position_, 4);
    position_ += 4;
    if (length < 0) Fail("negative field length");
    if (static_cast<std::size_t>(length) > Remaining()) Fail("field past the end");
    return static_cast<std::size_t>(length);
  }

  template <class T>
  T Number(const char* field) {
    // The stored length must match T exactly, so a 4-byte field where two bytes are expected is
    // refused instead of being cut.
    if (Length() != sizeof(T)) Fail(std::string("wrong length of ") + field);
    T value;
    std::memcpy(&value, data_ + position_, sizeof(T));
    position_ += sizeof(T);
    return value;
  }

  void Text(std::string& text, std::size_t limit, const char* field) {
    const std::size_t length = Length();
    if (length > limit) Fail(std::string(field) + " too long");
    text.assign(reinterpret_cast<const char*>(data_ + position_), length);
    position_ += length;
  }

  void Value(TExpToken& node) {
    const std::size_t length = Length();
    // The size is in the stream twice, as DataSize and as this field's prefix. DataSize must
    // already be read and known not to be negative when this is called.
    if (length != static_cast<std::size_t>(node.DataSize)) Fail("value length differs from its size");
    // Grows only: a node keeps room for the values the evaluator works in.
    if (length > 0) {
      node.SetValueCapacity(static_cast<std::int32_t>(length));
      std::memcpy(node.ValueData(), data_ + position_, length);
    }
    position_ += length;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::string_view table_;
  std::size_t position_ = 0;
};

bool KnownKind(std::uint8_t kind) {
  switch (kind) {
    case ekUnaryOperator:
    case ekBinaryOperator:
    case ekPartialCompare:
    case ekColumn:
    case ekConstant:
    case ekSubSelect:
    case ekFunction:
    case ekPredicate:
      return true;
    default:
      return false;
  }
}

// One node record; the children are read by the caller.
TExpTokenPtr ReadRecord(TStreamReader& in, std::int32_t& argument_count) {
  const std::size_t start = in.Position();
  TExpTokenPtr node = NewExpToken();
  // The limit is the largest size_t, so the text is bounded only by the bytes left.
  in.Text(node->Text, static_cast<std::size_t>(-1), "text");
  node->Kind = in.Number<std::uint8_t>("kind");
  node->OpCode = in.Number<std::uint8_t>("operator");
  node->OptimizeLevel = in.Number<std::uint8_t>("optimize level");
  in.Text(node->ColumnName, 255, "column name");
  node->FieldNumber = in.Number<std::uint16_t>("field number");
  node->DataSize = in.Number<std::int32_t>("value size");
  // Has to come before Value, which converts DataSize to an unsigned size.
  if (node->DataSize < 0) in.Fail("negative value size");
  in.Value(*node);
  node->IsNull = in.Number<std::uint8_t>("null flag");
  node->PartialLength = in.Number<std::int32_t>("partial length");
  node->CaseInsensitive = in.Number<std::uint8_t>("case flag");
  node->DataType = in.Number<std::uint8_t>("data type");
  node->SubType = in.Number<std::uint8_t>("subtype");
  node->Scale = in.Number<std::uint8_t>("scale");
  node->LeftOffset = in.Number<std::int32_t>("left offset");
  node->RightOffset = in.Number<std::int32_t>("right offset");
  argument_count = in.Number<std::int32_t>("argument count");
  node->ArgumentsOffset = in.Number<std::int32_t>("arguments offset");
  // The offset of the record's first byte, taken before any field moved the position.
  node->ReadPosition = static_cast<std::int32_t>(start);

  if (!KnownKind(node->Kind)) in.Fail("unknown node kind");
  const bool operation = node->Kind == ekUnaryOperator || node->Kind == ekBinaryOperator ||
                         node->Kind == ekPartialCompare || node->Kind == ekFunction || node->Kind == ekPredicate;
  if (operation && !IsExpOperator(node->OpCode)) in.Fail("unknown operator code");
  if (argument_count < 0) in.Fail("negative argument count");
  // Every argument takes at least one record.
  if (static_cast<std::size_t>(argument_count) > in.Remaining() / kPlainRecordFixedSize) in.Fail("argument count past the end");
  // Offset 0 can stand for "no child" because the root's record occupies position 0, so no child
  // ever starts there.
  if ((argument_count > 0) != (node->ArgumentsOffset != 0)) in.Fail("argument count and offset disagree");
  const bool has_left = node->LeftOffset != 0;
  const bool has_right = node->RightOffset != 0;
  // Operators carry their operands on Left and Right; functions and predicates carry theirs in the
  // argument list only, which may be empty. Columns, constants and sub-selects are leaves. A unary
  // operator with a right offset, for example, is refused.
  bool shape = false;
  switch (node->Kind) {
    case ekUnaryOperator: shape = has_left && !has_right && argument_count == 0; break;
    case ekBinaryOperator:
    case ekPartialCompare: shape = has_left && has_right && argument_count == 0; break;
    case ekFunction:
    case ekPredicate: shape = !has_left && !has_right; break;
    default: shape = !has_left && !has_right && argument_count == 0; break;
  }
  if (!shape) in.Fail("children do not match the node kind");
  // Full size with null entries from the start: ReadExpressionTree keeps pointers to these
  // entries, and the list is not resized while the children are being filled in.
  node->Arguments.assign(static_cast<std::size_t>(argument_count), nullptr);
  return node;
}

// One node whose children are still being read. The node is not owned here; it belongs to the tree
// under root.
struct TFrame {
  TExpToken* node;
  std::int32_t argument_count;
  int depth;
  int stage = 0;  // 0 Left next, 1 Right next, 2 arguments
  std::int32_t next_argument = 0;
};

}  // namespace

// Returns the number of bytes the tree took, which may be less than size; bytes after the tree are
// not looked at. A null buffer gives 0 and leaves the caller's tree as it was.
std::int32_t ReadExpressionTree(const std::uint8_t* buffer, std::size_t size, TExpTokenPtr& tree,
                                std::string_view table) {
  if (buffer == nullptr) return 0;
  TStreamReader in(buffer, size, table);
  std::int32_t count = 0;
  TExpTokenPtr root = ReadRecord(in, count);
  std::vector<TFrame> frames;
  frames.push_back({root.get(), count, 1});
  while (!frames.empty()) {
    // This reference is dead once push_back below grows the vector, so the stage and argument
    // counters are advanced before that point and the depth is copied out.
    TFrame& frame = frames.back();
    TExpToken& node = *frame.node;
    // The child to read next and the offset that announced it.
    TExpToken** slot = nullptr;
    std::int32_t announced = 0;
    // For a binary operator the frame is visited four times: it reads Left, then Right, finds no
    // arguments and is popped on the third visit at stage 2, unless a child frame above it has to
    // finish first.
    if (frame.stage == 0) {
      frame.stage = 1;
      if (node.LeftOffset != 0) {
        slot = &node.Left;
        announced = node.LeftOffset;
      }
    } else if (frame.stage == 1) {
      frame.stage = 2;
      if (node.RightOffset != 0) {
        slot = &node.Right;
        announced = node.RightOffset;
      }
    } else if (frame.next_argument < frame.argument_count) {
      slot = &node.Arguments[static_cast<std::size_t>(frame.next_argument)];
      // Only the first argument's position is announced; the rest follow.
      announced = frame.next_argument == 0 ? node.ArgumentsOffset : static_cast<std::int32_t>(in.Position());
      ++frame.next_argument;
    } else {
      frames.pop_back();
      continue;
    }
    // An absent child only moves the stage on; the same frame is looked at again.
    if (slot == nullptr) continue;
    // The layout is pre-order: a child starts exactly where the reading stands.
    if (announced < 0 || static_cast<std::size_t>(announced) != in.Position()) in.Fail("child offset out of place");
    const int depth = frame.depth + 1;
    // Tested before the child is read, so the limit also bounds the frame stack.
    if (depth > kMaxExpressionDepth) in.Fail("nested too deeply");
    TExpTokenPtr child = ReadRecord(in, count);
    *slot = child.release();  // owned by the tree from here on
    frames.push_back({*slot, count, depth});
  }
  // Reached only when every frame is done. On an earlier failure root releases the part already
  // built.
  tree = std::move(root);
  return static_cast<std::int32_t>(in.Position());
}

}  // namespace engine
