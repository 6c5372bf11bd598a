/*
 * Expands one block in a single forward pass: pos walks the input, and control is shifted left
 * after each item, so its top bit is the one that tells a literal from a copy or run. Any
 * malformed step ends the pass with nothing, and the output built so far is dropped.
 */
#include "schema/backup/lzrw1kh.h"

namespace schema::backup {

std::optional<std::vector<std::uint8_t>> LZRW1KHDecompress(std::span<const std::uint8_t> block) {
  const std::size_t m = block.size();
  if (m < 1 || m > kMaxLzrwBlock) return std::nullopt;
  std::vector<std::uint8_t> out;
  if (block[0] == 128) {
    out.assign(block.begin() + 1, block.end());
    return out;
  }
  // A lone flag byte decodes to an empty block; two bytes cannot hold a control word.
  if (m < 3) return m == 1 ? std::optional(out) : std::nullopt;
  out.reserve(kMaxLzrwBlock);
  unsigned control = (static_cast<unsigned>(block[1]) << 8) | block[2];
  int bits = 16;
  std::size_t pos = 3;
  auto put = [&](std::uint8_t byte) {
    if (out.size() >= kMaxLzrwBlock) return false;
    out.push_back(byte);
    return true;
  };
  while (pos < m) {
    if (bits == 0) {
      if (pos + 2 > m) return std::nullopt;
      control = (static_cast<unsigned>(block[pos]) << 8) | block[pos + 1];
      pos += 2;
      bits = 16;
      if (pos >= m) return std::nullopt;  // a control word with no item after it
    }
    if ((control & 0x8000u) == 0) {
      if (!put(block[pos])) return std::nullopt;
      ++pos;
    } else {
      if (pos + 2 > m) return std::nullopt;
      const unsigned b0 = block[pos], b1 = block[pos + 1];
      // b0 = 1 and b1 = 0x23 give offset 18 and, below, length 6.
      const std::size_t offset = b0 * 16u + (b1 >> 4);
      if (offset != 0) {
        const std::size_t length = (b1 & 15u) + 3;
        if (offset > out.size()) return std::nullopt;
        for (std::size_t i = 0; i < length; ++i) {
          // The output grows with each put, so offset 1 repeats the last byte.
          if (!put(out[out.size() - offset])) return std::nullopt;
        }
        pos += 2;
      } else {
        if (pos + 4 > m) return std::nullopt;
        const std::size_t length = (b1 & 15u) * 256u + block[pos + 2] + 16u;
        const std::uint8_t value = block[pos + 3];
        if (out.size() + length > kMaxLzrwBlock) return std::nullopt;
        out.insert(out.end(), length, value);
        pos += 4;
      }
    }
    control = (control << 1) & 0xFFFFu;
    --bits;
  }
  return out;
}

}  // namespace schema::backup
