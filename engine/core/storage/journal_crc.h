// The CRC-32 of the rollback journal's checksums: zlib's crc32 (the
// reflected polynomial 0x04C11DB7, inverted before and after), the same
// value for the same bytes, computed by folding with the processor's
// carry-less multiply where it has one. A page image costs a few hundred
// cycles instead of several thousand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// As zlib's crc32(crc, bytes, count): `crc` is a running value (0 to start).
std::uint32_t JournalCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);

}  // namespace engine
