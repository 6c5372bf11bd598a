// The expanded entry of an index page (index_page.cpp describes it) and the
// little-endian helpers the page files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::index_page_layout {

// Offsets after the key in an expanded entry.
inline constexpr std::size_t kPointerOffset = 0;
inline constexpr std::size_t kCountOffset = 4;
inline constexpr std::size_t kLeadOffset = 8;
inline constexpr std::size_t kTrailOffset = 9;

inline std::uint16_t Get16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Put16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
inline void Put32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace engine::index_page_layout
