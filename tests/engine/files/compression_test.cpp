/*
 * Checks the compression of whole buffers to zlib streams and back, using zlib's own calls as an
 * independent judge. Generated inputs, random or text-like, go through CompressBuffer and
 * DecompressBuffer and must come back unchanged. Damaged, cut or overlong streams must raise the
 * engine's error code, which CodeOf turns into a value the tests can compare. The last test looks
 * at the layer below, which raises EZLibError instead.
 */
#include "engine/files/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The same seed gives the same bytes; random bytes hardly compress, the opposite case to
// CompressibleBytes.
Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

// Text-like data that deflates well.
Bytes CompressibleBytes(std::size_t n, std::uint32_t seed) {
  static const char* const kWords[] = {"Matricula ", "Averia ", "Repostaje ", "Neumatico ", "1234 ", "\n"};
  std::mt19937 gen(seed);
  Bytes out;
  while (out.size() < n) {
    const char* w = kWords[gen() % 6];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  // The last word may run past n, so the excess is cut off.
  out.resize(n);
  return out;
}

// The engine error code `fn` raises, 0 when it returns.
template <typename Fn>
TEngineErrorCode CodeOf(Fn fn) {
  try {
    fn();
  } catch (const EEngineError& e) {
    // Errors from these functions carry neither table nor detail, so each use of this helper
    // checks that too.
    EXPECT_EQ(e.ErrorTable(), "");
    EXPECT_EQ(e.ErrorDetail(), "");
    return e.ErrorCode();
  }
  return 0;
}

// Whether zlib's own one-shot inflate accepts a stream and gives `expected`.
void ExpectStandardStream(const Bytes& stream, const Bytes& expected) {
  // One byte more than expected, so that a stream with a byte too many shows as a difference, and
  // an empty result still has a buffer.
  Bytes out(expected.size() + 1);
  uLongf out_len = out.size();
  ASSERT_EQ(uncompress(out.data(), &out_len, stream.data(), stream.size()), Z_OK);
  out.resize(out_len);
  EXPECT_EQ(out, expected);
}

TEST(BufferCompression, RoundTripsEmptySmallRandomAndCompressibleBuffers) {
  const Bytes inputs[] = {
      {},
      {0x42},
      RandomBytes(1000, 1),
      RandomBytes(300000, 2),
      CompressibleBytes(1 << 20, 3),
      Bytes(70000, 0),
  };
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    const Bytes packed = CompressBuffer(input.data(), input.size());
    EXPECT_EQ(packed.capacity(), packed.size()) << "output is cut to its exact length";
    // Checked with zlib before the engine's own inflate, so that a fault shared by both engine
    // directions cannot hide.
    ExpectStandardStream(packed, input);
    EXPECT_EQ(DecompressBuffer(packed.data(), packed.size()), input);
  }
}

TEST(BufferCompression, EmptyInputGivesAShortValidStream) {
  // A null pointer is accepted as long as the length is 0.
  const Bytes packed = CompressBuffer(nullptr, 0);
  EXPECT_GT(packed.size(), 2u);
  EXPECT_LT(packed.size(), 16u);
  // The low four bits of a zlib stream's first byte name the compression method.
  EXPECT_EQ(packed[0] & 0x0F, Z_DEFLATED);
  EXPECT_TRUE(DecompressBuffer(packed.data(), packed.size()).empty());
}

TEST(BufferCompression, CompressesAtLevelNine) {
  const Bytes input = CompressibleBytes(200000, 4);
  const Bytes packed = CompressBuffer(input.data(), input.size());
  Bytes level9(compressBound(input.size()));
  uLongf level9_len = level9.size();
  ASSERT_EQ(compress2(level9.data(), &level9_len, input.data(), input.size(), 9), Z_OK);
  level9.resize(level9_len);
  // Equal byte for byte, so a change of level or of other deflate settings that alters the output
  // fails here.
  EXPECT_EQ(packed, level9);
  EXPECT_LT(packed.size(), input.size() / 5);
}

TEST(BufferCompression, InflatesStreamsOfAnyLevel) {
  const Bytes input = CompressibleBytes(50000, 5);
  for (int level : {0, 1, 6, 9}) {
    Bytes packed(compressBound(input.size()));
    uLongf len = packed.size();
    ASSERT_EQ(compress2(packed.data(), &len, input.data(), input.size(), level), Z_OK);
    // Passes len and not packed.size(): the buffer has the size of compressBound, and bytes left
    // after the stream would be refused.
    EXPECT_EQ(DecompressBuffer(packed.data(), len), input) << "level " << level;
  }
}

TEST(BufferCompression, OutputManyTimesTheInputGrowsToItsExactLength) {
  // About 1000:1, so the output buffer must grow many times over.
  const Bytes input(4 << 20, 'x');
  const Bytes packed = CompressBuffer(input.data(), input.size());
  // 4 MiB must pack into fewer than 8389 bytes, or the growth of the output buffer would not be
  // put to the test.
  ASSERT_LT(packed.size() * 500, input.size());
  const Bytes out = DecompressBuffer(packed.data(), packed.size());
  EXPECT_EQ(out.size(), input.size());
  EXPECT_EQ(out.capacity(), out.size());
  EXPECT_EQ(out, input);
}

TEST(BufferCompression, RejectsDamagedStreamsWith15002) {
  const Bytes input = CompressibleBytes(20000, 6);
  const Bytes packed = CompressBuffer(input.data(), input.size());

  struct Case {
    const char* what;
    Bytes stream;
  };
  std::vector<Case> cases;
  cases.push_back({"empty input", {}});
  cases.push_back({"header only", Bytes(packed.begin(), packed.begin() + 2)});
  cases.push_back({"cut in the middle", Bytes(packed.begin(), packed.begin() + packed.size() / 2)});
  // The stream ends in a four-byte checksum of the data. Here all the data is present and only its
  // proof is gone, which must still count as an error.
  cases.push_back({"checksum missing", Bytes(packed.begin(), packed.end() - 4)});
  cases.push_back({"one checksum byte short", Bytes(packed.begin(), packed.end() - 1)});
  Bytes bad_sum = packed;
  bad_sum.back() ^= 0x01;
  cases.push_back({"damaged checksum", bad_sum});
  Bytes bad_header = packed;
  // Leaves a method number of 0 in the low bits, which is not deflate.
  bad_header[0] = 0x00;
  cases.push_back({"damaged header", bad_header});
  Bytes bad_body = packed;
  // Starts at byte 10, well past the two header bytes, so the damage falls in the deflated data.
  for (std::size_t i = 10; i < 40; ++i) bad_body[i] ^= 0x5A;
  cases.push_back({"damaged body", bad_body});
  cases.push_back({"garbage", RandomBytes(5000, 7)});
  Bytes trailing = packed;
  // The stream itself is whole; the input must also end where the stream ends.
  trailing.push_back(0);
  cases.push_back({"stray bytes after the stream", trailing});
  // FDICT set: a stream that asks for a preset dictionary (header check bits valid).
  cases.push_back({"preset dictionary", {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00}});

  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf([&] { DecompressBuffer(c.stream.data(), c.stream.size()); }), ENGINE_UNCOMPRESS)
        << c.what;
  }
}

TEST(BufferCompression, CapOnTheInflatedLength) {
  const Bytes input = CompressibleBytes(100000, 8);
  const Bytes packed = CompressBuffer(input.data(), input.size());
  // The cap is inclusive: a result of exactly that length passes, and one byte less of cap fails
  // below.
  EXPECT_EQ(DecompressBuffer(packed.data(), packed.size(), input.size()), input) << "exactly at the cap";
  EXPECT_EQ(DecompressBuffer(packed.data(), packed.size(), input.size() + 1), input);
  for (std::size_t cap : {std::size_t{0}, std::size_t{255}, input.size() / 2, input.size() - 1}) {
    EXPECT_EQ(CodeOf([&] { DecompressBuffer(packed.data(), packed.size(), cap); }), ENGINE_UNCOMPRESS)
        << "cap " << cap;
  }
  const Bytes nothing = CompressBuffer(nullptr, 0);
  // A cap of 0 is no error by itself; it only refuses streams that hold data.
  EXPECT_TRUE(DecompressBuffer(nothing.data(), nothing.size(), 0).empty());
  EXPECT_GE(kMaxInflatedLength, std::size_t{0x7FFFFFF0});
}

TEST(BufferCompression, LowerLayerNamesTheZLibErrorAndUpperLayerMapsFailures) {
  const Bytes garbage = RandomBytes(64, 9);
  try {
    ZLibDecompressBuffer(garbage.data(), garbage.size());
    // Without this, a call that raised nothing would pass the test unnoticed.
    ADD_FAILURE() << "garbage inflated";
  } catch (const EZLibError& e) {
    EXPECT_NE(std::string(e.what()).find("inflate"), std::string::npos) << e.what();
  }
  // zlib's levels end at 9.
  EXPECT_THROW(ZLibCompressBuffer("abc", 3, 42), EZLibError) << "no such level";
  // Null with a length other than 0 is an error in both directions, each with its own code.
  EXPECT_EQ(CodeOf([] { CompressBuffer(nullptr, 10); }), ENGINE_COMPRESS);
  EXPECT_EQ(CodeOf([] { DecompressBuffer(nullptr, 10); }), ENGINE_UNCOMPRESS);
}

}  // namespace
}  // namespace engine
