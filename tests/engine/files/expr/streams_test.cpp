/*
 * Checks how expression trees are turned into byte streams and back, in a plain form that is
 * written and read, and a linked form that is only written here. Two helpers work apart from the
 * engine's own code: a decoder that takes a written stream to pieces record by record, and an
 * encoder that builds streams by hand so that a single field can be broken. The plain tests write
 * a tree, inspect the bytes, read them back and compare, then feed the reader cut, damaged and
 * random bytes. The linked tests turn the decoded records into a short text picture of the links
 * and compare it with the expected layout. Refusals are checked through the error code that a call
 * raises.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/expr/tokens.h"
#include "tests/engine/files/expr/tokens_test_support.h"

namespace engine {
namespace {

using namespace token_test;

// ---- The tests' own decoder of one node record ----------------------------------

struct TRecord {
  // The record covers the bytes from position up to, but not including, end. With no gaps between
  // records, end is also where the next record starts, which is how All steps through a stream.
  std::size_t position = 0;
  std::size_t end = 0;
  std::string text;
  std::uint8_t kind = 0, op = 0, optimize = 0;
  std::string column;
  std::uint16_t field = 0;
  std::int32_t size = 0;
  std::string value;
  std::uint8_t is_null = 0;
  std::int32_t partial = 0;
  std::uint8_t case_flag = 0, type = 0, subtype = 0, scale = 0;
  std::int32_t left = 0, right = 0;
  std::int32_t count = 0, arguments = 0;  // plain form
  std::int32_t third = 0;                 // linked form
};

// Works without the engine's reader, so a mistake that the writer and the reader share still shows
// up here. Malformed input raises std::runtime_error, which RaisedCode does not catch, so it can't
// be mistaken for an engine refusal.
class TDecoder {
 public:
  explicit TDecoder(const TEngineBuffer& buffer) : buffer_(buffer) {}

  // Sets the cursor first, so records can be read in any order, for instance by following a link.
  // The order of the statements below is the order of the fields in the stream; moving one makes
  // the later fields decode from the wrong bytes.
  TRecord Record(std::size_t position, bool linked) {
    at_ = position;
    TRecord r;
    r.position = position;
    r.text = Field();
    r.kind = Byte();
    r.op = Byte();
    r.optimize = Byte();
    r.column = Field();
    r.field = Fixed<std::uint16_t>();
    r.size = Fixed<std::int32_t>();
    r.value = Field();
    r.is_null = Byte();
    r.partial = Fixed<std::int32_t>();
    r.case_flag = Byte();
    r.type = Byte();
    r.subtype = Byte();
    r.scale = Byte();
    r.left = Fixed<std::int32_t>();
    r.right = Fixed<std::int32_t>();
    // The two forms agree up to the right link. The linked form then ends with one 4-byte link
    // where the plain form has a count and an offset, so reading with the wrong flag puts end, and
    // each record after it, out of step.
    if (linked) {
      r.third = Fixed<std::int32_t>();
    } else {
      r.count = Fixed<std::int32_t>();
      r.arguments = Fixed<std::int32_t>();
    }
    r.end = at_;
    return r;
  }

  // Every record of a stream, read one after the other.
  std::map<std::size_t, TRecord> All(bool linked) {
    // The key is the offset at which a record starts, so a link can be checked by looking it up:
    // an offset into the middle of a record finds nothing. Each pass consumes at least the length
    // prefixes, so the loop ends, and leftover bytes too short for a record raise an error.
    std::map<std::size_t, TRecord> records;
    std::size_t position = 0;
    while (position < buffer_.size()) {
      TRecord r = Record(position, linked);
      position = r.end;
      records.emplace(r.position, r);
    }
    return records;
  }

 private:
  // A field is a signed 32-bit length in the machine's byte order, followed by that many bytes.
  // The length is copied out with memcpy because variable-length fields leave the cursor at
  // unaligned positions.
  std::string Field() {
    std::int32_t length;
    Need(4);
    std::memcpy(&length, buffer_.data() + at_, 4);
    at_ += 4;
    // Must come before the cast to an unsigned size. With the cursor at 4, a length of -1 would
    // become the largest size_t, the sum in Need would wrap round to 3, and the bounds check would
    // pass.
    if (length < 0) throw std::runtime_error("negative length");
    Need(static_cast<std::size_t>(length));
    std::string bytes(reinterpret_cast<const char*>(buffer_.data() + at_), static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return bytes;
  }
  template <class T>
  T Fixed() {
    const std::string bytes = Field();
    // Numbers carry a length prefix too, and it has to equal the width of the type. A field that
    // is written wider or narrower than expected is therefore reported here and not decoded as a
    // wrong number.
    if (bytes.size() != sizeof(T)) throw std::runtime_error("fixed field of the wrong length");
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  std::uint8_t Byte() { return Fixed<std::uint8_t>(); }
  void Need(std::size_t bytes) const {
    if (at_ + bytes > buffer_.size()) throw std::runtime_error("past the end");
  }

  // Only a reference is held, so the buffer must outlive the decoder and must not be rewritten
  // between two calls whose offsets are meant to match.
  const TEngineBuffer& buffer_;
  std::size_t at_ = 0;
};

// ---- The tests' own encoder, for hand-made (and broken) streams -----------------

struct TRawRecord {
  std::string text = "x";
  std::uint8_t kind = ekConstant, op = 0;
  std::string column;
  // The integer 5 with its low byte first. The explicit length of 4 is needed because the literal
  // contains zero bytes; built from the pointer alone, the string would stop after one byte.
  std::string value = std::string("\x05\0\0\0", 4);
  // Kept apart from the length of value so that a test can make the two disagree. A test that
  // empties value has to set this to 0 as well, or the record becomes malformed by accident.
  std::int32_t size = 4;
  std::int32_t left = 0, right = 0, count = 0, arguments = 0;
  // Overrides of a single field's length: {field number 1..18, length}.
  int bad_field = 0;
  // Used only when bad_field names a field. Numbering starts at 1, so the default of 0 matches
  // none and the lengths are written truthfully.
  std::int32_t bad_length = 0;
};

// An override changes only the length prefix; the data that follows keeps its real size. With
// field 2 and length 2, for example, the prefix announces two bytes while one is written, so
// whoever trusts the prefix runs into the next field.
void PutField(TEngineBuffer& out, int number, const TRawRecord& r, const void* data, std::size_t size) {
  std::int32_t length = static_cast<std::int32_t>(size);
  if (number == r.bad_field) length = r.bad_length;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&length);
  out.insert(out.end(), bytes, bytes + 4);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

template <class T>
void PutNumber(TEngineBuffer& out, int number, const TRawRecord& r, T value) {
  PutField(out, number, r, &value, sizeof(T));
}

// The numbers 1 to 18 follow the order in which TDecoder::Record reads the plain form, and
// bad_field refers to them. Fields that TRawRecord does not hold are written as zero, except the
// type, which is an integer.
void Encode(TEngineBuffer& out, const TRawRecord& r) {
  PutField(out, 1, r, r.text.data(), r.text.size());
  PutNumber<std::uint8_t>(out, 2, r, r.kind);
  PutNumber<std::uint8_t>(out, 3, r, r.op);
  PutNumber<std::uint8_t>(out, 4, r, 0);
  PutField(out, 5, r, r.column.data(), r.column.size());
  PutNumber<std::uint16_t>(out, 6, r, 0);
  PutNumber<std::int32_t>(out, 7, r, r.size);
  PutField(out, 8, r, r.value.data(), r.value.size());
  PutNumber<std::uint8_t>(out, 9, r, 0);
  PutNumber<std::int32_t>(out, 10, r, 0);
  PutNumber<std::uint8_t>(out, 11, r, 0);
  PutNumber<std::uint8_t>(out, 12, r, dtInteger);
  PutNumber<std::uint8_t>(out, 13, r, 0);
  PutNumber<std::uint8_t>(out, 14, r, 0);
  PutNumber<std::int32_t>(out, 15, r, r.left);
  PutNumber<std::int32_t>(out, 16, r, r.right);
  PutNumber<std::int32_t>(out, 17, r, r.count);
  PutNumber<std::int32_t>(out, 18, r, r.arguments);
}

// Gives the length of a record before it is encoded, so that a link to the record behind it can be
// filled in first. The default record takes 106 fixed bytes, 1 for the text and 4 for the value,
// 111 in all. A false bad_length does not alter this, since the real data is still written.
std::size_t RawSize(const TRawRecord& r) {
  return kPlainRecordFixedSize + r.text.size() + r.column.size() + r.value.size();
}

// The code a call raised, 0 when it raised nothing.
template <class F>
TEngineErrorCode RaisedCode(F&& call) {
  // Only engine errors become a code. An exception of another type passes through and fails the
  // test, so a stray standard library exception does not count as a proper refusal.
  try {
    call();
  } catch (const EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// ---- Plain form -------------------------------------------------------------------

TEST(ExpressionStreams, SingleConstantRecord) {
  TExpTokenPtr five = Int(5);
  ASSERT_EQ(five->Text, "5");
  TEngineBuffer buffer;
  // The 18 length prefixes take 72 bytes and the fixed-width fields 34. The text adds 1, the empty
  // column name 0 and the integer value 4, which makes 111.
  ASSERT_EQ(WriteExpressionTree(five.get(), buffer), 111);
  ASSERT_EQ(buffer.size(), 111u);
  const TRecord r = TDecoder(buffer).Record(0, false);
  EXPECT_EQ(r.end, 111u);
  EXPECT_EQ(r.text, "5");
  EXPECT_EQ(r.kind, ekConstant);
  EXPECT_EQ(r.size, 4);
  EXPECT_EQ(r.value, std::string("\x05\0\0\0", 4));
  EXPECT_EQ(r.type, dtInteger);
  // Offset 0 can stand for "no child" because the root record starts there, and the root is
  // nobody's child.
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.arguments, 0);
}

TEST(ExpressionStreams, ChildrenFollowTheirParent) {
  TExpTokenPtr tree = Binary(opEqual, Column("A"), Int(1));
  // Set before writing so that the length of the root record is known: the fixed part plus this
  // one character, 107 bytes. The left child is then expected at offset 107.
  tree->Text = "=";
  TEngineBuffer buffer;
  const std::int32_t total = WriteExpressionTree(tree.get(), buffer);
  TDecoder decoder(buffer);
  const TRecord root = decoder.Record(0, false);
  const TRecord column = decoder.Record(root.end, false);
  const TRecord constant = decoder.Record(column.end, false);
  EXPECT_EQ(root.end, static_cast<std::size_t>(kPlainRecordFixedSize + 1));
  EXPECT_EQ(static_cast<std::size_t>(root.left), root.end);
  EXPECT_EQ(static_cast<std::size_t>(root.right), column.end);
  EXPECT_EQ(column.column, "A");
  EXPECT_EQ(constant.end, static_cast<std::size_t>(total));
  EXPECT_EQ(tree->LeftOffset, root.left);  // the writer leaves the offsets on the nodes
  EXPECT_EQ(tree->RightOffset, root.right);
}

TEST(ExpressionStreams, ArgumentsFollowLeftAndRight) {
  TExpTokenPtr tree = Call(ekPredicate, opIn, Column("X"), Int(1), Str("two"));
  TEngineBuffer buffer;
  WriteExpressionTree(tree.get(), buffer);
  const auto records = TDecoder(buffer).All(false);
  ASSERT_EQ(records.size(), 4u);
  const TRecord& root = records.at(0);
  EXPECT_EQ(root.count, 3);
  // The operands of IN sit in the argument list and not in Left and Right, so no child record
  // comes between the root and its first argument. The offset names only that first argument,
  // while the count says how many there are.
  EXPECT_EQ(static_cast<std::size_t>(root.arguments), root.end);
  EXPECT_EQ(records.at(static_cast<std::size_t>(root.arguments)).column, "X");
}

// Goes through both links and the argument list, skips empty entries, and stops at the first node
// with a name. RandomTreesRoundTrip uses the answer to predict whether a tree can survive the
// stream unchanged.
bool HasTableName(const TExpToken* node) {
  if (node == nullptr) return false;
  if (!node->TableName.empty() || HasTableName(node->Left) || HasTableName(node->Right)) return true;
  for (const TExpToken* argument : node->Arguments) {
    if (HasTableName(argument)) return true;
  }
  return false;
}

// Changes the tree in place along the same links that HasTableName follows, so that function
// returns false afterwards.
void ClearTableNames(TExpToken* node) {
  if (node == nullptr) return;
  node->TableName.clear();
  ClearTableNames(node->Left);
  ClearTableNames(node->Right);
  for (TExpToken* argument : node->Arguments) ClearTableNames(argument);
}

TEST(ExpressionStreams, RandomTreesRoundTrip) {
  TRandomTrees trees(2024);
  for (int round = 0; round < 150; ++round) {
    TExpTokenPtr tree = trees.Make(trees.Pick(1, 7));
    TEngineBuffer buffer;
    const std::int32_t written = WriteExpressionTree(tree.get(), buffer);
    ASSERT_EQ(static_cast<std::size_t>(written), buffer.size());

    // Every offset names the start of a record, and the records tile the buffer.
    const auto records = TDecoder(buffer).All(false);
    for (const auto& [position, r] : records) {
      // Zero means an absent link and is let through. Any other offset has to be the exact start
      // of a decoded record; lying somewhere inside the buffer is not enough.
      for (std::int32_t offset : {r.left, r.right, r.arguments}) {
        ASSERT_TRUE(offset == 0 || records.count(static_cast<std::size_t>(offset)) == 1) << round;
      }
    }

    TExpTokenPtr back;
    ASSERT_EQ(ReadExpressionTree(buffer.data(), buffer.size(), back), written);
    // Apart from the correlation names, which do not travel, the trees agree
    // and write the same bytes again.
    const bool named = HasTableName(tree.get());
    EXPECT_EQ(SameExpressionTree(tree.get(), back.get()), !named) << round;
    ClearTableNames(tree.get());
    ASSERT_TRUE(SameExpressionTree(tree.get(), back.get())) << round;
    TEngineBuffer again;
    WriteExpressionTree(back.get(), again);
    ASSERT_EQ(again, buffer) << round;
  }
}

TEST(ExpressionStreams, OnlyTheRecordFieldsTravel) {
  TExpTokenPtr tree = Column("KM");
  tree->TableName = "VEHICULOS";
  tree->IsParameter = 1;
  tree->EstimatedCount = 40;
  tree->AndDepth = 3;
  tree->FromStringConstant = 1;
  tree->FieldNumber = 7;
  tree->DataType = dtInteger;
  TEngineBuffer buffer;
  WriteExpressionTree(tree.get(), buffer);
  TExpTokenPtr back;
  ReadExpressionTree(buffer.data(), buffer.size(), back);
  EXPECT_TRUE(back->TableName.empty());
  EXPECT_EQ(back->IsParameter, 0);
  // Shows only that 40 does not come through, without fixing the starting value. That value
  // depends on how a node was made: NewExpToken gives -1, a directly constructed node has 0.
  EXPECT_NE(back->EstimatedCount, 40);
  EXPECT_EQ(back->AndDepth, 0);
  EXPECT_EQ(back->FromStringConstant, 0);
  EXPECT_EQ(back->FieldNumber, 7);
  EXPECT_EQ(back->DataType, dtInteger);
  EXPECT_EQ(back->ColumnName, "KM");
}

TEST(ExpressionStreams, NilTreesAndBuffers) {
  // Starts with ten bytes of old content, so the check for emptiness shows that the writer clears
  // the buffer even when there is no tree to write.
  TEngineBuffer buffer(10, 1);
  EXPECT_EQ(WriteExpressionTree(nullptr, buffer), 0);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(WriteLinkedExpressionTree(nullptr, buffer), 0);
  TExpTokenPtr kept = Int(3);
  TExpToken* const address = kept.get();
  // A null pointer with length 0 stands for a nil tree: the result is 0, and the tree already held
  // by the caller stays in place. A valid pointer with length 0 is an error instead, as
  // TruncatedAndGarbageStreamsNeverCrash checks.
  EXPECT_EQ(ReadExpressionTree(nullptr, 0, kept), 0);
  EXPECT_EQ(kept.get(), address);
}

TEST(ExpressionStreams, WriterRefusesWhatTheFormCannotCarry) {
  struct Case {
    const char* what;
    TExpTokenPtr (*make)();
  };
  const Case cases[] = {
      {"column name over 255", [] { return Column(std::string(256, 'N')); }},
      {"empty argument before a filled one", [] {
         auto node = Call(ekFunction, opCoalesce, Int(1));
         // Storing an empty entry at index 2 stretches the list to three, and the next line fills
         // that entry. The list is then 1, empty, 3, with a hole that the stream has no way to
         // express.
         node->SetArgument(2, nullptr);
         node->ReplaceArgument(2, Int(3));
         return node;
       }},
      {"value size beyond its buffer", [] {
         auto node = Int(1);
         // Set directly because SetDataSize would enlarge the buffer to fit. A new node has room
         // for 256 bytes, so 257 claims one byte more than there is.
         node->DataSize = 257;
         return node;
       }},
      {"negative value size", [] {
         auto node = Int(1);
         node->DataSize = -1;
         return node;
       }},
      {"nested deeper than the limit", [] {
         auto node = Int(1);
         // The constant is level one and the loop wraps it kMaxExpressionDepth times, which makes
         // the tree exactly one level too deep.
         for (int i = 1; i <= kMaxExpressionDepth; ++i) node = Unary(opNot, std::move(node));
         return node;
       }},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree = c.make();
    TEngineBuffer buffer;
    EXPECT_EQ(RaisedCode([&] { WriteExpressionTree(tree.get(), buffer); }), ENGINE_INVALIDFILTER) << c.what;
  }
}

TEST(ExpressionStreams, TrailingEmptyArgumentsAreNotWritten) {
  TExpTokenPtr tree = Call(ekFunction, opCoalesce, Column("A"), Int(2));
  // Stretches the list to four entries, the last two of them empty. Empty entries at the end are
  // dropped, so two are written and two come back, whereas a hole before a filled entry is
  // refused.
  tree->SetArgument(3, nullptr);
  TEngineBuffer buffer;
  WriteExpressionTree(tree.get(), buffer);
  EXPECT_EQ(TDecoder(buffer).Record(0, false).count, 2);
  TExpTokenPtr back;
  ReadExpressionTree(buffer.data(), buffer.size(), back);
  EXPECT_EQ(back->ArgumentCount(), 2u);
}

TEST(ExpressionStreams, DepthLimitOnBothSides) {
  auto chain = [](int depth) {
    TExpTokenPtr node = Int(1);
    // Starts at 1 because the constant already counts as a level: chain(3) is two operators over a
    // constant.
    for (int i = 1; i < depth; ++i) node = Unary(opNot, std::move(node));
    return node;
  };
  TExpTokenPtr deepest = chain(kMaxExpressionDepth);
  TEngineBuffer buffer;
  WriteExpressionTree(deepest.get(), buffer);
  TExpTokenPtr back;
  ReadExpressionTree(buffer.data(), buffer.size(), back);
  EXPECT_EQ(ExpressionDepth(back.get()), kMaxExpressionDepth);

  // One level more, made by hand: the reader refuses it.
  TEngineBuffer deeper;
  // Made up of levels - 1 operator records and one closing constant. It has to be encoded by hand
  // because the writer refuses a tree of this depth.
  const int levels = kMaxExpressionDepth + 1;
  TRawRecord not_node;
  not_node.kind = ekUnaryOperator;
  not_node.op = opNot;
  not_node.value.clear();
  not_node.size = 0;
  for (int i = 0; i + 1 < levels; ++i) {
    // The child starts right behind this record, so its offset is the present size plus the length
    // of the record about to be added. Each operator record takes 107 bytes, which gives links of
    // 107, 214, 321 and so on. It must be worked out before Encode makes the buffer longer.
    not_node.left = static_cast<std::int32_t>(deeper.size() + RawSize(not_node));
    Encode(deeper, not_node);
  }
  Encode(deeper, TRawRecord{});
  TExpTokenPtr none;
  EXPECT_EQ(RaisedCode([&] { ReadExpressionTree(deeper.data(), deeper.size(), none); }), ENGINE_INVALIDFILTER);
  EXPECT_EQ(none, nullptr);
}

TEST(ExpressionStreams, MalformedRecordsAreRefused) {
  // A function with two arguments, made by hand; each case breaks one thing.
  auto make = [](auto&& change) {
    TRawRecord root, first, second;
    root.kind = ekFunction;
    root.op = opCoalesce;
    root.value.clear();
    root.size = 0;
    root.count = 2;
    change(root, first, second);
    // Runs after the change, so the offset fits a root whose length was altered. It is filled in
    // only while still 0, which lets a case keep its own wrong offset. For the unchanged stream it
    // is 107, with the second argument at 218 and the end at 329.
    if (root.arguments == 0 && root.count > 0) root.arguments = static_cast<std::int32_t>(RawSize(root));
    TEngineBuffer out;
    Encode(out, root);
    Encode(out, first);
    Encode(out, second);
    return out;
  };
  // The unchanged stream has to be read without error first. Otherwise the refusals below could
  // come from a mistake in the hand-made records and would prove nothing about the changes.
  const TEngineBuffer good = make([](TRawRecord&, TRawRecord&, TRawRecord&) {});
  TExpTokenPtr tree;
  ASSERT_EQ(ReadExpressionTree(good.data(), good.size(), tree), static_cast<std::int32_t>(good.size()));
  ASSERT_EQ(tree->ArgumentCount(), 2u);
  EXPECT_EQ(tree->GetArgument(1)->IntegerValue(), 5);

  struct Case {
    const char* what;
    void (*change)(TRawRecord&, TRawRecord&, TRawRecord&);
  };
  // In the callbacks r is the root, a its first argument and b its second. Each case tries to
  // leave the rest consistent: the negative value size also sets the length prefix to -4, so size
  // and prefix agree and only the sign is wrong. A count of 3 makes the reader look for a record
  // at 329, where the stream ends.
  const Case cases[] = {
      {"unknown kind", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.kind = 7; }},
      {"unknown operator", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.op = 13; }},
      {"kind field of 2 bytes", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.bad_field = 2, a.bad_length = 2; }},
      {"negative text length", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.bad_field = 1, a.bad_length = -1; }},
      {"text longer than the buffer",
       [](TRawRecord&, TRawRecord&, TRawRecord& b) { b.bad_field = 1, b.bad_length = 1 << 30; }},
      {"column name of 256", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.kind = ekColumn, a.column.assign(256, 'C'); }},
      {"value length differs from the size", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.size = 3; }},
      {"negative value size", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.size = -4, a.bad_field = 8, a.bad_length = -4; }},
      {"argument count past the end", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.count = 1000000; }},
      {"negative argument count", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.count = -2, r.arguments = 1; }},
      {"arguments without an offset", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.arguments = -1; }},
      {"argument offset out of place", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.arguments = 7; }},
      {"more arguments than records", [](TRawRecord& r, TRawRecord&, TRawRecord&) { r.count = 3; }},
      {"a constant with a child", [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.left = 500; }},
      {"a binary operator without its right operand",
       [](TRawRecord&, TRawRecord& a, TRawRecord&) { a.kind = ekBinaryOperator, a.op = opAdd, a.left = 1; }},
  };
  for (const Case& c : cases) {
    const TEngineBuffer bad = make(c.change);
    TExpTokenPtr kept = Int(9);
    // The read is given a variable that already holds a tree. The same address afterwards shows
    // that a refused stream neither replaces nor empties what the caller had.
    TExpToken* const address = kept.get();
    EXPECT_EQ(RaisedCode([&] { ReadExpressionTree(bad.data(), bad.size(), kept); }), ENGINE_INVALIDFILTER) << c.what;
    EXPECT_EQ(kept.get(), address) << c.what;
  }
}

TEST(ExpressionStreams, TruncatedAndGarbageStreamsNeverCrash) {
  TRandomTrees trees(99);
  // A fixed seed makes std::mt19937 yield the same numbers in each run, so a failing round can be
  // repeated. Adding or removing a call to random changes all the damage that follows it.
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    TExpTokenPtr tree = trees.Make(5);
    TEngineBuffer buffer;
    WriteExpressionTree(tree.get(), buffer);
    // Every cut of the stream lacks part of the tree.
    for (std::size_t cut = 1; cut < buffer.size(); cut += 1 + cut / 64) {
      // Cuts up to 64 bytes are all tried; after that the step widens with the length, to 2 at 64
      // and 11 at 640. This covers the first fields closely without making long streams slow. The
      // empty cut is left out here and checked on its own further down.
      TEngineBuffer part(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(cut));
      TExpTokenPtr back;
      ASSERT_EQ(RaisedCode([&] { ReadExpressionTree(part.data(), part.size(), back); }), ENGINE_INVALIDFILTER)
          << round << " cut " << cut;
    }
    // Damaged bytes either read as some well-formed tree or are refused.
    for (int damage = 0; damage < 200; ++damage) {
      TEngineBuffer bad = buffer;
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        const std::size_t at = random() % bad.size();
        if (random() % 2 == 0) {
          bad[at] = static_cast<std::uint8_t>(random());
        } else if (at + 4 <= bad.size()) {
          // Writes a whole 32-bit value at once, since a change to a single byte seldom yields -1
          // or the largest integer in a length or an offset. Near the end of the buffer the write
          // is skipped, so a round may change nothing, and a successful read is then the right
          // result.
          const std::int32_t values[] = {-1, 0, 1, 0x7FFFFFFF, static_cast<std::int32_t>(random())};
          std::memcpy(bad.data() + at, &values[random() % 5], 4);
        }
      }
      TExpTokenPtr back;
      const TEngineErrorCode code = RaisedCode([&] { ReadExpressionTree(bad.data(), bad.size(), back); });
      if (code == 0) {
        ASSERT_NE(back, nullptr);
        TEngineBuffer again;
        WriteExpressionTree(back.get(), again);  // a tree read is a tree that writes
      } else {
        ASSERT_EQ(code, ENGINE_INVALIDFILTER);
      }
    }
  }
  // An empty stream is not a nil one.
  const std::uint8_t nothing = 0;
  TExpTokenPtr empty;
  EXPECT_EQ(RaisedCode([&] { ReadExpressionTree(&nothing, 0, empty); }), ENGINE_INVALIDFILTER);
  for (int round = 0; round < 300; ++round) {
    TEngineBuffer noise(random() % 400);
    // About two thirds of the bytes are kept between 0 and 3. Fully random bytes would mostly form
    // huge or negative lengths and be refused at the first field, while small ones let some
    // streams get further into a record.
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : random() % 4);
    TExpTokenPtr back;
    const TEngineErrorCode code = RaisedCode([&] { ReadExpressionTree(noise.data(), noise.size(), back); });
    ASSERT_TRUE(code == 0 || code == ENGINE_INVALIDFILTER);
  }
}

// ---- Linked form ------------------------------------------------------------------

// A linked stream decoded into a picture: Text, then [Left Right] or
// [Left Right Third], "-" for an absent link.
std::string Picture(const std::map<std::size_t, TRecord>& records, std::size_t position) {
  // at() throws when the offset is not the start of a record, so a wrong link fails the test
  // instead of yielding a misleading picture.
  const TRecord& r = records.at(position);
  if (r.left == 0 && r.right == 0 && r.third == 0) return r.text;
  auto link = [&](std::int32_t offset) {
    return offset == 0 ? std::string("-") : Picture(records, static_cast<std::size_t>(offset));
  };
  std::string picture = r.text + "[" + link(r.left) + " " + link(r.right);
  // The third link is shown only when present, so two entries in brackets mean that it is absent.
  // "SUM[K -]" has K on the left and nothing on the right; "IF[C 1 2]" fills all three.
  if (r.third != 0) picture += " " + link(r.third);
  return picture + "]";
}

// Takes the node over and hands it back, so it can wrap a call inside a larger expression. The
// text matters because Picture prints nothing else of a node.
TExpTokenPtr Named(TExpTokenPtr node, const char* text) {
  node->Text = text;
  return node;
}

TEST(LinkedExpressionStreams, LayoutsOfEveryOperatorGroup) {
  struct Case {
    TExpTokenPtr (*make)();
    const char* picture;
  };
  // With SUBSTRING, BETWEEN and IN the first argument goes to Left, the second to Right, and each
  // later one hangs on the Right of the one before, hence "N 1[- 2]". REPLACE, POS and TRIM put
  // their last argument on the left and the others after it. IF uses all three links of its own
  // node and needs no chain.
  const Case cases[] = {
      {[] { return Named(Call(ekFunction, opSum, Column("K")), "SUM"); }, "SUM[K -]"},
      {[] { return Named(Call(ekFunction, opSubstring, Column("N"), Int(1), Int(2)), "SUBSTRING"); },
       "SUBSTRING[N 1[- 2]]"},
      {[] { return Named(Call(ekPredicate, opBetween, Column("K"), Int(1), Int(5)), "BETWEEN"); },
       "BETWEEN[K 1[- 5]]"},
      {[] { return Named(Call(ekFunction, opReplace, Str("a"), Str("b"), Column("N")), "REPLACE"); },
       "REPLACE[N 'a'[- 'b']]"},
      {[] { return Named(Call(ekFunction, opPos, Str("x"), Column("N")), "POS"); }, "POS[N 'x']"},
      {[] { return Named(Call(ekFunction, opTrimLeading, Str("x"), Column("N")), "TRIM"); }, "TRIM[N 'x']"},
      {[] { return Named(Call(ekFunction, opCast, Column("N"), Int(10), Int(2)), "CAST"); }, "CAST[N 10[- 2]]"},
      {[] { return Named(Call(ekFunction, opCast, Column("N")), "CAST"); }, "CAST[N -]"},
      {[] { return Named(Call(ekFunction, opIf, Column("C"), Int(1), Int(2)), "IF"); }, "IF[C 1 2]"},
      {[] { return Named(Call(ekFunction, opRound, Column("F"), Int(2)), "ROUND"); }, "ROUND[F 2]"},
      {[] { return Named(Call(ekPredicate, opLike, Column("N"), Str("a%")), "LIKE"); }, "LIKE[N 'a%']"},
      {[] { return Named(Call(ekPredicate, opIn, Column("X"), Int(1), Int(2), Int(3)), "IN"); },
       "IN[X 1[- 2[- 3]]]"},
      {[] { return Named(Call(ekPredicate, opNotIn, Column("X"), Int(1)), "NOT IN"); }, "NOT IN[X 1]"},
      {[] { return Named(Call(ekFunction, opCoalesce), "COALESCE"); }, "COALESCE"},
      // Nested functions keep their arguments.
      {[] {
         // The length argument 2 hangs on the Right of LENGTH, next to LENGTH's own argument M on
         // the Left. That works because a function with one argument leaves its Right free.
         return Named(Call(ekFunction, opSubstring, Named(Call(ekFunction, opUpper, Column("N")), "UPPER"),
                           Named(Call(ekFunction, opLength, Column("M")), "LENGTH"), Int(2)),
                      "SUBSTRING");
       },
       "SUBSTRING[UPPER[N -] LENGTH[M 2]]"},
      {[] {
         return Named(Binary(opEqual,
                             Named(Call(ekFunction, opLower,
                                        Named(Call(ekFunction, opTrimBoth, Str("x"),
                                                   Named(Call(ekFunction, opUpper, Column("N")), "UPPER")),
                                              "TRIM")),
                                   "LOWER"),
                             Str("a")),
                      "=");
       },
       "=[LOWER[TRIM[UPPER[N -] 'x'] -] 'a']"},
      {[] {
         // Only the last element of a chain may use its own Right, because nothing follows it. ABS
         // has its Right free and carries the sum; the sum comes last and can keep its operand 1
         // there.
         return Named(Call(ekPredicate, opIn, Column("X"), Int(1),
                           Named(Call(ekFunction, opAbs, Column("Y")), "ABS"),
                           Named(Binary(opAdd, Column("A"), Int(1)), "+")),
                      "IN");
       },
       "IN[X 1[- ABS[Y +[A 1]]]]"},
      {[] {
         return Named(Call(ekFunction, opIf,
                           Named(Call(ekPredicate, opLike, Named(Call(ekFunction, opUpper, Column("N")), "UPPER"),
                                      Str("A%")),
                                 "LIKE"),
                           Named(Call(ekFunction, opRound, Column("F"), Int(1)), "ROUND"), Int(0)),
                      "IF");
       },
       "IF[LIKE[UPPER[N -] 'A%'] ROUND[F 1] 0]"},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree = c.make();
    // Taken before writing, as the linked form needs links that the given tree does not have.
    // Comparing with this copy afterwards shows whether the writer left any of them behind.
    TExpTokenPtr before = CopyExpressionTree(tree.get());
    TEngineBuffer buffer;
    const std::int32_t written = WriteLinkedExpressionTree(tree.get(), buffer);
    ASSERT_EQ(static_cast<std::size_t>(written), buffer.size()) << c.picture;
    const auto records = TDecoder(buffer).All(true);
    // Adds up the fixed part and the three fields of variable length for each record. An equal
    // total shows that the linked records have their own, shorter fixed size.
    std::size_t expected_size = 0;
    for (const auto& [position, r] : records) {
      expected_size += kLinkedRecordFixedSize + r.text.size() + r.column.size() + r.value.size();
    }
    EXPECT_EQ(expected_size, buffer.size()) << c.picture;
    EXPECT_EQ(Picture(records, 0), c.picture);
    // The tree given is left as it was.
    EXPECT_TRUE(SameExpressionTree(tree.get(), before.get())) << c.picture;
    EXPECT_EQ(tree->Third, nullptr);
  }
}

TEST(LinkedExpressionStreams, TreesTheFormCannotCarryAreRefused) {
  struct Case {
    const char* what;
    TExpTokenPtr (*make)();
  };
  // COALESCE, IFNULL and TEXTSEARCH have no linked layout for their arguments; a COALESCE without
  // arguments is still written, as the test above shows. The chain cases fail because a middle
  // element already needs its own Right: in X IN (A + 1, 3) that link holds the 1, so there is no
  // place for the 3.
  const Case cases[] = {
      {"COALESCE keeps a list", [] { return Call(ekFunction, opCoalesce, Column("A"), Column("B")); }},
      {"IFNULL keeps a list", [] { return Call(ekFunction, opIfNull, Column("A"), Int(1), Int(2)); }},
      {"TEXTSEARCH keeps a list", [] { return Call(ekFunction, opTextSearch, Str("w"), Column("M")); }},
      {"nested COALESCE", [] { return Call(ekFunction, opUpper, Call(ekFunction, opCoalesce, Column("A"))); }},
      {"chain over a binary operator",
       [] { return Call(ekPredicate, opIn, Column("X"), Binary(opAdd, Column("A"), Int(1)), Int(3)); }},
      {"chain over a function using Right",
       [] {
         // POS puts its text 'x' on its own Right, so the length argument 2 of SUBSTRING finds no
         // free link there. LENGTH in the same place is accepted, because it uses only Left.
         return Call(ekFunction, opSubstring, Column("N"), Call(ekFunction, opPos, Str("x"), Column("N")), Int(2));
       }},
      {"too many arguments", [] { return Call(ekFunction, opUpper, Column("A"), Column("B")); }},
      {"unknown function", [] { return Call(ekFunction, 13, Column("A")); }},
      {"gap in the arguments", [] {
         auto node = Call(ekFunction, opSubstring, Column("N"));
         node->ReplaceArgument(2, Int(2));
         return node;
       }},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree = c.make();
    TExpTokenPtr before = CopyExpressionTree(tree.get());
    TEngineBuffer buffer;
    EXPECT_EQ(RaisedCode([&] { WriteLinkedExpressionTree(tree.get(), buffer); }), ENGINE_INVALIDFILTER) << c.what;
    EXPECT_TRUE(buffer.empty()) << c.what;
    // Holds for the nested cases too, where an inner function could be linked before the outer one
    // is refused. LinkExpressionArguments, which works on the tree itself, gives no such
    // guarantee.
    EXPECT_TRUE(SameExpressionTree(tree.get(), before.get())) << c.what;
  }
}

TEST(LinkedExpressionStreams, LinkingInPlaceMovesEveryArgument) {
  TExpTokenPtr tree = Call(ekPredicate, opIn, Column("X"), Int(1), Int(2));
  // Both addresses are noted beforehand because linking empties the argument list. Finding them
  // again afterwards shows that the nodes themselves were moved and not copied.
  TExpToken* const x = tree->GetArgument(0);
  TExpToken* const two = tree->GetArgument(2);
  LinkExpressionArguments(tree.get());
  EXPECT_TRUE(tree->Arguments.empty());
  EXPECT_EQ(tree->Left, x);
  EXPECT_EQ(tree->Right->Right, two);
  // A refused tree stays a tree that releases cleanly (checked by the leak
  // checker): the refusal comes after the inner node was linked.
  TExpTokenPtr refused = Call(ekFunction, opCoalesce, Call(ekFunction, opUpper, Column("A")));
  EXPECT_EQ(RaisedCode([&] { LinkExpressionArguments(refused.get()); }), ENGINE_INVALIDFILTER);
  // UPPER already has its argument on the Left although the tree as a whole was refused. After a
  // failed call the tree may thus be partly linked, and a caller who still needs the original must
  // work on a copy.
  EXPECT_NE(refused->GetArgument(0)->Left, nullptr);
}

}  // namespace
}  // namespace engine
