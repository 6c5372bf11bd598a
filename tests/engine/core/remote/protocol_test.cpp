// Frames and parameters of the remote protocol: round trips, request names,
// and every way a frame or a parameter can be malformed.
#include "engine/core/remote/protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/compression.h"
#include "tests/engine/test_support.h"

namespace engine::remote {
namespace {

using engine::testing::ErrorCodeOf;

// A decoded frame copied out of a builder, as a receiver would hold it.
std::vector<std::uint8_t> Received(const TFrameBuilder& builder) {
  const auto frame = builder.Frame();
  return {frame.begin(), frame.end()};
}

// Lets the case tables spell a body as a braced list; Body({}) gives one with no bytes at all.
std::vector<std::uint8_t> Body(std::initializer_list<std::uint8_t> bytes) { return bytes; }

// The parameter says whether the body is compressed; the values read back must be the same either
// way.
class FrameRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(FrameRoundTrip, EveryParameterKindComesBackUnchanged) {
  const bool compress = GetParam();
  const std::string long_text(70000, 'x');  // several socket chunks, several buffer steps
  TFrameBuilder builder;
  builder.Begin(REQUEST_OPENDATADIR);
  builder.WriteU8(0xAB);
  builder.WriteBool(true);
  builder.WriteU16(0xBEEF);
  builder.WriteU32(0xDEADBEEF);
  builder.WriteI64(-1234567890123LL);
  builder.WriteText("Vehículos");
  // An empty parameter still takes its place in the body, so the reader gets "" for it below
  // rather than the text that follows.
  builder.WriteParam(nullptr, 0);
  builder.WriteText(long_text);
  builder.End(compress);

  const TFrameHeader sent = builder.Header();
  EXPECT_EQ(sent.code, REQUEST_OPENDATADIR);
  // The total counts the header too, so a receiver can check one length against the other.
  EXPECT_EQ(sent.total_length, sent.body_length + kFrameHeaderSize);
  EXPECT_TRUE(FrameHeaderSound(ReadFrameHeader(builder.Frame().data())));
  if (compress) {
    // The long text alone is 70000 bytes, so a total this small is possible only if End really
    // compressed the body; one repeated letter packs very tightly.
    EXPECT_LT(sent.total_length, 2000u);
  }

  std::vector<std::uint8_t> frame = Received(builder);
  // Decoding works in the vector itself: afterwards the plain body stands behind the header, and
  // the returned header gives its plain length, which is what the reader below must be given.
  const TFrameHeader plain = DecodeFrame(frame, compress);
  EXPECT_EQ(plain.code, REQUEST_OPENDATADIR);
  // Parameters carry no type or name on the wire, so the reads must follow the order of the writes
  // above.
  TParamReader reader({frame.data() + kFrameHeaderSize, plain.body_length});
  EXPECT_EQ(reader.ReadU8(), 0xAB);
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_EQ(reader.ReadU16(), 0xBEEF);
  EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(reader.ReadI64(), -1234567890123LL);
  EXPECT_EQ(reader.ReadText(), "Vehículos");
  EXPECT_EQ(reader.ReadText(), "");
  // The argument is the longest text accepted, and a text of exactly that length passes.
  EXPECT_EQ(reader.ReadText(long_text.size()), long_text);
  EXPECT_EQ(reader.BytesLeft(), 0u);
  // With the body used up, even skipping a parameter raises an error instead of moving past the
  // end.
  EXPECT_EQ(ErrorCodeOf([&] { reader.SkipParam(); }), ENGINE_UNCOMPRESS);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, FrameRoundTrip, ::testing::Bool());

TEST(RemoteFrame, WireLayoutIsLittleEndianWithLengthPrefixedParameters) {
  TFrameBuilder builder;
  builder.Begin(0x0102);
  builder.WriteU16(0x0304);
  builder.WriteParam(nullptr, 0);
  builder.End(false);
  // The body is 10 bytes: 4 of length plus 2 of data for the first parameter, and 4 of length
  // alone for the empty one. With the 10-byte header that makes 20.
  const std::vector<std::uint8_t> expected = {
      20, 0, 0, 0,        // total length
      2,  1,              // code
      10, 0, 0, 0,        // body length
      2,  0, 0, 0, 4, 3,  // a 2-byte parameter
      0,  0, 0, 0,        // an empty parameter
  };
  const auto frame = builder.Frame();
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end()), expected);
}

TEST(RemoteFrame, RequestWithoutParameters) {
  TFrameBuilder builder;
  builder.Begin(REQUEST_LOGOUT);
  builder.End(false);
  EXPECT_EQ(builder.Header().total_length, 10u);
  EXPECT_EQ(builder.Header().body_length, 0u);

  // Begin starts the same builder afresh, so nothing of the finished plain frame may show up in
  // this one.
  builder.Begin(REQUEST_LOGOUT);
  builder.End(true);  // the zlib stream of zero bytes
  EXPECT_GT(builder.Header().body_length, 0u);
  std::vector<std::uint8_t> frame = Received(builder);
  EXPECT_EQ(DecodeFrame(frame, true).body_length, 0u);
}

TEST(RemoteFrame, RequestNames) {
  // The rows sit on the edges of the known codes: 116 and 117, 119 and 120, 141 and 142. A code
  // without a name gives an empty text, not an error.
  const struct {
    std::uint16_t code;
    const char* name;
  } cases[] = {
      {0, "REQUEST_RECONNECT"},
      {5, "REQUEST_OPENDATADIR"},
      {75, "REQUEST_CALLBACKRESPONSE"},
      {82, "REQUEST_CONNECTPARAMS"},
      {116, "REQUEST_EXPORTTABLE"},
      {117, ""},
      {119, ""},
      {120, "REQUEST_TEXTINDEXPARAMS"},
      {138, "REQUEST_DELETERECORDBLOCK"},
      {139, "REQUEST_OPENCURSORS"},
      {140, "REQUEST_QUERYBLOCK"},
      {141, "REQUEST_BATCH"},
      {142, ""},
      {0xFFFF, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetRequestName(c.code), c.name) << c.code;
}

// A header is sound when the total is the body plus 10 and does not exceed kMaxFrameLength. The
// last two rows do add up (0xFFFFFFF5 + 10 = 0xFFFFFFFF), so only the limit refuses them; 9 and 0
// are refused as shorter than a header.
TEST(RemoteFrame, HeaderSoundness) {
  const struct {
    std::uint32_t total, body;
    bool sound;
  } cases[] = {
      {10, 0, true},
      {14, 4, true},
      {9, 0, false},
      {0, 0, false},
      {14, 5, false},
      {14, 3, false},
      {10, 0xFFFFFFFF, false},
      {kMaxFrameLength, kMaxFrameLength - 10, true},
      {kMaxFrameLength + 1, kMaxFrameLength - 9, false},
      {0xFFFFFFFF, 0xFFFFFFF5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameHeaderSound({c.total, 0, c.body}), c.sound) << c.total << "/" << c.body;
  }
}

TEST(RemoteFrame, MalformedParametersRaiseUncompressAndReadNothing) {
  // `room` is the capacity told to ReadParam. The last case is a well-formed parameter of 3 bytes
  // that fails only because the caller has room for 2.
  const struct {
    const char* what;
    std::vector<std::uint8_t> body;
    std::size_t room;
  } cases[] = {
      {"no bytes", Body({}), 8},
      {"length cut short", Body({4, 0, 0}), 8},
      {"announced beyond the body", Body({5, 0, 0, 0, 1, 2, 3, 4}), 8},
      {"huge announced length", Body({0xFF, 0xFF, 0xFF, 0xFF, 1}), 8},
      {"longer than the destination", Body({3, 0, 0, 0, 1, 2, 3}), 2},
  };
  for (const auto& c : cases) {
    TParamReader reader(c.body);
    // The marker bytes show whether a refused read wrote to the destination before failing.
    std::uint8_t destination[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ErrorCodeOf([&] { reader.ReadParam(destination, c.room); }), ENGINE_UNCOMPRESS) << c.what;
    EXPECT_EQ(destination[0], 0xEE) << c.what;
    // A refused read consumes nothing, not even the length prefix, so the reader still stands at
    // the same parameter.
    EXPECT_EQ(reader.BytesLeft(), c.body.size()) << c.what;
  }
}

TEST(RemoteFrame, NumbersMustHaveTheirWidth) {
  const std::vector<std::uint8_t> two_bytes = {2, 0, 0, 0, 1, 2};
  TParamReader reader(two_bytes);
  // The width must match exactly: a 2-byte parameter is neither widened to 32 bits nor cut to 8.
  // Both refusals leave the reader in place, which is why ReadU16 can still take the same bytes.
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadU32(); }), ENGINE_UNCOMPRESS);
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadU8(); }), ENGINE_UNCOMPRESS);
  EXPECT_EQ(reader.ReadU16(), 0x0201);
  const std::vector<std::uint8_t> long_text = {3, 0, 0, 0, 'a', 'b', 'c'};
  reader.Reset(long_text);
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadText(2); }), ENGINE_UNCOMPRESS);
  EXPECT_EQ(reader.ReadText(3), "abc");
}

TEST(RemoteFrame, UndecodableOrOversizedCompressedBodies) {
  const std::string big(5000, 'z');
  const TCompressedBytes packed = CompressBuffer(big.data(), big.size());
  // Wraps a body in a header whose lengths agree, so that decoding fails because of the body and
  // not the header.
  const auto frame_of = [](const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> frame(kFrameHeaderSize + body.size());
    WriteFrameHeader(frame.data(),
                     {static_cast<std::uint32_t>(frame.size()), 0, static_cast<std::uint32_t>(body.size())});
    if (!body.empty()) std::memcpy(frame.data() + kFrameHeaderSize, body.data(), body.size());
    return frame;
  };
  std::vector<std::uint8_t> truncated(packed.begin(), packed.begin() + packed.size() / 2);
  std::vector<std::uint8_t> garbage = {0x78, 0x9C, 0xFF, 0xFF, 0x00, 0x13};
  std::vector<std::uint8_t> empty;
  // A body of no bytes is refused when compression is announced: even an empty body travels as a
  // non-empty zlib stream.
  for (const auto* body : {&truncated, &garbage, &empty}) {
    std::vector<std::uint8_t> frame = frame_of(*body);
    EXPECT_EQ(ErrorCodeOf([&] { DecodeFrame(frame, true); }), ENGINE_UNCOMPRESS);
  }
  std::vector<std::uint8_t> bomb = frame_of(std::vector<std::uint8_t>(packed.begin(), packed.end()));
  // The third argument caps the decompressed size, inclusively: 4999 refuses the 5000 bytes and
  // 5000 lets them through. The refused call must leave the frame as it was, since the next line
  // decodes the same vector.
  EXPECT_EQ(ErrorCodeOf([&] { DecodeFrame(bomb, true, big.size() - 1); }), ENGINE_UNCOMPRESS);
  EXPECT_EQ(DecodeFrame(bomb, true, big.size()).body_length, big.size());
}

// The digest of a record as read is SHA-256 (checked on the standard's
// vectors, one and two closing blocks), and the changes of an edit, applied
// to the record as read, give the new record; changes cut short or falling
// outside the record are refused.
TEST(RemoteRecordChanges, DigestAndChangesRebuildTheRecordAndRefuseWhatDoesNotFit) {
  const auto hex = [](const std::array<std::uint8_t, kRecordDigestSize>& digest) {
    std::string text;
    for (const std::uint8_t b : digest) {
      text += "0123456789abcdef"[b >> 4];
      text += "0123456789abcdef"[b & 15];
    }
    return text;
  };
  const auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  EXPECT_EQ(hex(RecordDigest(bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // These 56 characters plus the padding byte and the 8-byte length need 65 bytes, one more than a
  // block holds, so the padding spills into a second block; "abc" closes in one.
  EXPECT_EQ(hex(RecordDigest(bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(hex(RecordDigest({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

  std::vector<std::uint8_t> read(3000);
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = static_cast<std::uint8_t>(i * 7);
  // `most_bytes` bounds the encoded size. A run costs 8 bytes, offset and length, plus its data:
  // one changed byte takes 9. Changes at 10, 12 and 17 fit 16 only as a single run of 8 bytes that
  // carries the unchanged ones between; 10 and 40 take two runs, 18.
  struct TEdit {
    std::vector<std::size_t> changed;
    std::size_t most_bytes;
  };
  const TEdit edits[] = {{{}, 0}, {{0}, 9}, {{2999}, 9}, {{10, 12, 17}, 16}, {{10, 40}, 18}, {{5, 6, 7, 2000, 2999}, 30}};
  for (const TEdit& edit : edits) {
    std::vector<std::uint8_t> record = read;
    // Flipping all the bits guarantees that the byte differs, whatever its value was.
    for (const std::size_t at : edit.changed) record[at] ^= 0xFF;
    const std::vector<std::uint8_t> changes = RecordChanges(read, record);
    EXPECT_LE(changes.size(), edit.most_bytes);
    std::vector<std::uint8_t> rebuilt = read;
    EXPECT_TRUE(ApplyRecordChanges(changes, rebuilt));
    EXPECT_EQ(rebuilt, record);
  }

  std::vector<std::uint8_t> record = read;
  // The byte was 100 * 7 modulo 256 = 188, so zero is a real change, and the result is one run:
  // offset 100, length 1, one data byte.
  record[100] = 0;
  const std::vector<std::uint8_t> changes = RecordChanges(read, record);
  std::vector<std::uint8_t> shorter(changes.begin(), changes.end() - 1);
  std::vector<std::uint8_t> outside = changes;
  // The first four bytes are the run's offset; 3000 is one past the last byte of the record.
  PutWireU32(outside.data(), 2999 + 1);
  std::vector<std::uint8_t> too_long = changes;
  // The next four are its length. Offset 100 plus this length wraps to 84 in 32 bits, which would
  // look inside the record, so the check must not rely on such a sum.
  PutWireU32(too_long.data() + 4, 0xFFFFFFF0u);
  for (const std::vector<std::uint8_t>* bad : {&shorter, &outside, &too_long}) {
    std::vector<std::uint8_t> target = read;
    EXPECT_FALSE(ApplyRecordChanges(*bad, target));
  }
  // Here the changes are well formed but the record is too short: offset 100 lies beyond its 50
  // bytes.
  std::vector<std::uint8_t> small(50);
  EXPECT_FALSE(ApplyRecordChanges(changes, small));
}

}  // namespace
}  // namespace engine::remote
