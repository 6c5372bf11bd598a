// Whole-buffer deflate and inflate over zlib's stream functions.
//
// Output buffers start at a first guess and grow only while the stream is not
// complete; the result is cut to its exact length once at the end.
//   deflate: first guess length + length / 10 + 12 rounded up to 256 bytes
//            (always enough for level 9), then 256 more bytes at a time.
//   inflate: first guess the input length rounded up to 256 bytes, then the
//            buffer at least doubles (by no less than that step), never past
//            max_length + 1 bytes: the one byte beyond the cap is what tells
//            an oversized stream from one that ends exactly at the cap.
// zlib counts its buffers in 32-bit units, so larger buffers are handed over
// in chunks of at most UINT_MAX bytes.
#define ZLIB_CONST
#include "engine/files/compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

#include "engine/base/errors.h"

namespace engine {
namespace {

constexpr std::size_t kGranularity = 256;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

std::size_t RoundUp(std::size_t n, std::size_t granularity) {
  std::size_t rounded = 0;
  if (__builtin_add_overflow(n, granularity - 1, &rounded)) throw std::bad_alloc();
  return rounded / granularity * granularity;
}

[[noreturn]] void RaiseZLib(const char* operation, int result, const z_stream& stream) {
  std::string text =
      std::string(operation) + ": zlib error " + std::to_string(result) + " (" + zError(result) + ")";
  if (stream.msg != nullptr) text += ": " + std::string(stream.msg);
  throw EZLibError(text);
}

// Feeds a caller buffer of any size to zlib in chunks it can count.
class TInputFeed {
 public:
  TInputFeed(const void* input, std::size_t length)
      : next_(static_cast<const Bytef*>(input)), remaining_(length) {
    if (input == nullptr && length != 0) throw EZLibError("no input buffer");
  }
  void Refill(z_stream& stream) {
    if (stream.avail_in != 0 || remaining_ == 0) return;
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(remaining_, UINT_MAX));
    stream.next_in = next_;
    stream.avail_in = chunk;
    next_ += chunk;
    remaining_ -= chunk;
  }
  bool Exhausted(const z_stream& stream) const { return stream.avail_in == 0 && remaining_ == 0; }

 private:
  const Bytef* next_;
  std::size_t remaining_;
};

// Points zlib at the free room of `out` after `produced` bytes.
void OfferRoom(z_stream& stream, TCompressedBytes& out, std::size_t produced) {
  stream.next_out = out.data() + produced;
  stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT_MAX));
}

class TDeflateStream {
 public:
  explicit TDeflateStream(int level) {
    const int result =
        deflateInit2(&stream_, level, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
    if (result != Z_OK) RaiseZLib("deflateInit2", result, stream_);
  }
  ~TDeflateStream() { deflateEnd(&stream_); }
  TDeflateStream(const TDeflateStream&) = delete;
  TDeflateStream& operator=(const TDeflateStream&) = delete;
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
};

class TInflateStream {
 public:
  TInflateStream() {
    const int result = inflateInit2(&stream_, kWindowBits);
    if (result != Z_OK) RaiseZLib("inflateInit2", result, stream_);
  }
  ~TInflateStream() { inflateEnd(&stream_); }
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
};

void CutToLength(TCompressedBytes& out, std::size_t produced) {
  out.resize(produced);
  out.shrink_to_fit();
}

}  // namespace

TCompressedBytes ZLibCompressBuffer(const void* input, std::size_t length, int level) {
  TInputFeed feed(input, length);
  std::size_t first = 0;
  if (__builtin_add_overflow(length, length / 10 + 12, &first)) throw std::bad_alloc();
  TCompressedBytes out(RoundUp(first, kGranularity));

  TDeflateStream deflater(level);
  z_stream& stream = deflater.get();
  std::size_t produced = 0;
  for (;;) {
    feed.Refill(stream);
    if (produced == out.size()) out.resize(out.size() + kGranularity);
    OfferRoom(stream, out, produced);
    const uInt room = stream.avail_out;
    const int result = deflate(&stream, feed.Exhausted(stream) ? Z_FINISH : Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (result == Z_STREAM_END) break;
    if (result == Z_BUF_ERROR && stream.avail_out != 0) RaiseZLib("deflate", result, stream);
    if (result < 0 && result != Z_BUF_ERROR) RaiseZLib("deflate", result, stream);
  }
  CutToLength(out, produced);
  return out;
}

TCompressedBytes ZLibDecompressBuffer(const void* input, std::size_t length, std::size_t max_length) {
  TInputFeed feed(input, length);
  const std::size_t step = RoundUp(std::max<std::size_t>(length, 1), kGranularity);
  const std::size_t ceiling =
      max_length == std::numeric_limits<std::size_t>::max() ? max_length : max_length + 1;
  TCompressedBytes out(std::min(step, ceiling));

  TInflateStream inflater;
  z_stream& stream = inflater.get();
  std::size_t produced = 0;
  for (;;) {
    feed.Refill(stream);
    if (produced == out.size()) {
      if (out.size() >= ceiling) break;  // over the cap: reported below
      const std::size_t doubled = out.size() > ceiling / 2 ? ceiling : out.size() * 2;
      const std::size_t stepped = ceiling - out.size() < step ? ceiling : out.size() + step;
      out.resize(std::max(doubled, stepped));
    }
    OfferRoom(stream, out, produced);
    const uInt room = stream.avail_out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (result == Z_STREAM_END) break;
    if (result == Z_NEED_DICT) throw EZLibError("inflate: the stream needs a preset dictionary");
    if (result < 0 && result != Z_BUF_ERROR) RaiseZLib("inflate", result, stream);
    // Room left over while the input is used up: the stream stops short.
    if (stream.avail_out != 0 && feed.Exhausted(stream)) {
      throw EZLibError(length == 0 ? "inflate: empty input" : "inflate: truncated stream");
    }
  }
  if (produced > max_length) {
    throw EZLibError("inflate: the stream inflates to more than " + std::to_string(max_length) + " bytes");
  }
  if (!feed.Exhausted(stream)) throw EZLibError("inflate: stray bytes after the end of the stream");
  CutToLength(out, produced);
  return out;
}

TCompressedBytes CompressBuffer(const void* input, std::size_t length) {
  try {
    return ZLibCompressBuffer(input, length, kEngineCompressionLevel);
  } catch (const std::exception&) {
    SignalEngineError(ENGINE_COMPRESS);
  }
}

TCompressedBytes DecompressBuffer(const void* input, std::size_t length, std::size_t max_length) {
  try {
    return ZLibDecompressBuffer(input, length, max_length);
  } catch (const std::exception&) {
    SignalEngineError(ENGINE_UNCOMPRESS);
  }
}

}  // namespace engine
