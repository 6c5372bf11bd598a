// Compression of whole memory buffers: the bodies of remote requests and
// replies and the blocks of a compressing file copy.
//
// The compressed form is a standard zlib stream (RFC 1950 around RFC 1951
// deflate data) with the default window (15 bits), memory level (8) and
// strategy. Any such stream inflates, whatever level made it.
//
// CompressBuffer and DecompressBuffer are what the engine calls: they fix the
// level at 9 and turn every failure into an engine error (15001 / 15002, no
// context texts). The ZLib* layer below them raises EZLibError instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

using TCompressedBytes = std::vector<std::uint8_t>;

// The largest body a remote reply may inflate to: the reply reader addresses
// a frame with a signed 32-bit position and the frame header (10 bytes)
// precedes the body, so nothing larger could ever be read back.
inline constexpr std::size_t kMaxInflatedLength = 0x7FFFFFFF - 10;

// Level used by the engine for everything it compresses.
inline constexpr int kEngineCompressionLevel = 9;

// Deflates `length` bytes at `input` (level 9). Raises 15001 on any failure.
TCompressedBytes CompressBuffer(const void* input, std::size_t length);

// Inflates one complete zlib stream of `length` bytes at `input`. Raises 15002
// when the stream is empty, truncated, damaged, followed by stray bytes, or
// would inflate to more than `max_length` bytes.
TCompressedBytes DecompressBuffer(const void* input, std::size_t length,
                                  std::size_t max_length = kMaxInflatedLength);

// Failure of the zlib layer; the text names the zlib error.
class EZLibError : public std::runtime_error {
 public:
  explicit EZLibError(const std::string& message) : std::runtime_error(message) {}
};

// The lower layer: same contracts, raising EZLibError (or std::bad_alloc).
TCompressedBytes ZLibCompressBuffer(const void* input, std::size_t length, int level);
TCompressedBytes ZLibDecompressBuffer(const void* input, std::size_t length,
                                      std::size_t max_length = kMaxInflatedLength);

}  // namespace engine
