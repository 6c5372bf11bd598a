// Parameters written in place (TFrameBuilder::Extend with PutWireParam...)
// and read in place (TParamReader::ReadSpan): a position block or record
// element built that way must be byte for byte the frame the one-by-one
// writes build, wherever the buffer has to grow, and the in-place read keeps
// every check of the copying one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/protocol.h"
#include "tests/engine/test_support.h"

namespace engine::remote::perf_remote_params_test {

using engine::testing::ErrorCodeOf;

std::vector<std::uint8_t> FrameBytes(TFrameBuilder& builder) {
  builder.End(false);
  const auto frame = builder.Frame();
  return {frame.begin(), frame.end()};
}

// The same parameters, `pad` bytes into the body, written one by one or
// in one extension.
std::vector<std::uint8_t> Build(std::size_t pad, bool in_place) {
  const std::vector<std::uint8_t> padding(pad, 0x5A);
  const std::uint8_t key[6] = {1, 2, 3, 4, 5, 6};
  const double time = 738000.25;
  TFrameBuilder builder;
  builder.Begin(0);
  if (pad != 0) builder.WriteParam(padding.data(), padding.size() - 4);
  if (!in_place) {
    builder.WriteU32(0xA1B2C3D4);
    builder.WriteParam(&time, sizeof time);
    builder.WriteParam(key, sizeof key);
    builder.WriteParam(nullptr, 0);
    builder.WriteU8(1);
  } else {
    std::uint8_t* at = builder.Extend((4 + 4) + (4 + 8) + (4 + sizeof key) + 4 + (4 + 1));
    at = PutWireParamU32(at, 0xA1B2C3D4);
    at = PutWireParam(at, &time, sizeof time);
    at = PutWireParam(at, key, sizeof key);
    at = PutWireParam(at, nullptr, 0);
    PutWireParamU8(at, 1);
  }
  builder.WriteU16(0x0102);  // a write after the extension lands behind it
  return FrameBytes(builder);
}

TEST(RemoteParamsInPlace, ExtendedFramesEqualParameterByParameterOnes) {
  // Small, then across the buffer's first growth step (kBufferStep).
  for (const std::size_t pad : {std::size_t{0}, std::size_t{64}, kBufferStep - 30, kBufferStep - 3}) {
    SCOPED_TRACE(pad);
    const std::vector<std::uint8_t> one_by_one = Build(pad, false);
    EXPECT_EQ(Build(pad, true), one_by_one);
    const TFrameHeader header = ReadFrameHeader(one_by_one.data());
    EXPECT_TRUE(FrameHeaderSound(header));
    EXPECT_EQ(header.total_length, one_by_one.size());
  }
}

TEST(RemoteParamsInPlace, ExtendRefusesAFrameThePeerWouldRefuse) {
  TFrameBuilder builder;
  builder.Begin(0);
  builder.WriteU32(7);
  EXPECT_EQ(ErrorCodeOf([&] { builder.Extend(kMaxFrameLength); }), ENGINE_REMOTEINVREQUEST);
  // Nothing was added: the frame is what it was.
  const std::vector<std::uint8_t> bytes = FrameBytes(builder);
  EXPECT_EQ(bytes.size(), kFrameHeaderSize + 8);
}

TEST(RemoteParamsInPlace, ReadSpanSeesTheBytesInPlaceWithTheCopyingChecks) {
  TFrameBuilder builder;
  builder.Begin(0);
  const std::uint8_t key[4] = {9, 8, 7, 6};
  builder.WriteParam(key, sizeof key);
  builder.WriteParam(nullptr, 0);
  builder.WriteParam(key, sizeof key);
  const std::vector<std::uint8_t> frame = FrameBytes(builder);
  const std::span<const std::uint8_t> body(frame.data() + kFrameHeaderSize, frame.size() - kFrameHeaderSize);
  TParamReader reader(body);

  const auto first = reader.ReadSpan(4);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first.data(), body.data() + 4);  // not a copy
  EXPECT_EQ(std::memcmp(first.data(), key, 4), 0);
  EXPECT_TRUE(reader.ReadSpan(0).empty());
  // Longer than the caller's room: refused, and the parameter stays unread.
  const std::size_t left = reader.BytesLeft();
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadSpan(3); }), ENGINE_UNCOMPRESS);
  EXPECT_EQ(reader.BytesLeft(), left);
  EXPECT_EQ(reader.ReadSpan(4).size(), 4u);
  // Nothing left: refused too.
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadSpan(4); }), ENGINE_UNCOMPRESS);

  // A length that runs past the body.
  std::vector<std::uint8_t> cut(body.begin(), body.begin() + 6);
  TParamReader short_reader(cut);
  EXPECT_EQ(ErrorCodeOf([&] { short_reader.ReadSpan(100); }), ENGINE_UNCOMPRESS);
}

}  // namespace engine::remote::perf_remote_params_test
