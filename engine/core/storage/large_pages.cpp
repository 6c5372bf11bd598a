// Mappings for the buffers' large arrays and slabs (large_pages.h).
#include "engine/core/storage/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace engine {

void* MapAligned(std::size_t bytes, std::size_t align) {
  // Room for the alignment first, without pages; what lies outside the
  // aligned part goes back at once.
  if (bytes > static_cast<std::size_t>(-1) - align) throw std::bad_alloc();
  const std::size_t reserved = bytes + align;
  void* area = ::mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t aligned = (start + align - 1) & ~std::uintptr_t{align - 1};
  if (aligned > start) ::munmap(area, aligned - start);
  const std::uintptr_t end = start + reserved;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* memory = reinterpret_cast<void*>(aligned);
  if (::mmap(memory, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
    ::munmap(memory, bytes);
    throw std::bad_alloc();
  }
  return memory;
}

void UnmapAligned(void* memory, std::size_t bytes) noexcept { ::munmap(memory, bytes); }

void AdviseLargePages(void* memory, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t first = RoundUp(start, kLargePageBytes);
  const std::uintptr_t end = (start + bytes) & ~std::uintptr_t{kLargePageBytes - 1};
  // Refused where large pages are off: the memory stays in plain pages.
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)bytes;
#endif
}

void* MapLarge(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - kLargePageBytes) throw std::bad_alloc();
  const std::size_t rounded = RoundUp(bytes, kLargePageBytes);
  void* memory = MapAligned(rounded, kLargePageBytes);
  AdviseLargePages(memory, rounded);
  return memory;
}

void UnmapLarge(void* memory, std::size_t bytes) noexcept {
  UnmapAligned(memory, RoundUp(bytes, kLargePageBytes));
}

}  // namespace engine
