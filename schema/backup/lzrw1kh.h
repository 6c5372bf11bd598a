// The block decoder of the older archives' "ECS" segments (LZRW1/KH).
//
// A compressed block of m bytes:
//   byte 0      flag: 128 = stored (bytes 1..m-1 are the output as they are),
//               anything else = compressed;
//   bytes 1-2   the first 16-bit control word, high byte first; items start
//               at byte 3. Each item takes the next control bit, most
//               significant first; after 16 items the next two bytes are the
//               next control word (read only when another item follows).
//   bit 0       literal: one byte.
//   bit 1       b0 b1: offset = b0*16 + (b1 >> 4);
//               offset > 0: copy (b1 & 15) + 3 bytes from `offset` back in
//               the output, byte by byte (an overlapping copy repeats);
//               offset 0: run, two more bytes b2 b3: (b1 & 15)*256 + b2 + 16
//               bytes all equal to b3.
// Nothing writes this format any more; the archives that hold it come from
// outside, so the decoder trusts nothing: a block that is empty, too long,
// cut inside an item, copying from before the output's start or decoding to
// more than kMaxLzrwBlock bytes is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace schema::backup {

// The largest block and the largest decoded block.
inline constexpr std::size_t kMaxLzrwBlock = 32783;

// The decoded bytes, or nothing when the block is malformed.
std::optional<std::vector<std::uint8_t>> LZRW1KHDecompress(std::span<const std::uint8_t> block);

}  // namespace schema::backup
