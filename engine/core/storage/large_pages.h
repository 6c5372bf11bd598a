// Memory for the buffers' large arrays and slabs, mapped from the system in
// 2 MB pages where the system gives them.
//
// A bulk insert or a transaction that appends many rows grows its buffers
// by megabytes: the records' slabs (record_buffer_arena.h) and the tables
// that find them (numbered_map.h). On a virtual machine each 4 KB page
// first touched costs a fault that takes microseconds, as much as copying
// the records that fill it; a 2 MB page is one fault for 512 of them. So
// these are mapped aligned to 2 MB and the system is asked (madvise
// MADV_HUGEPAGE) to back them with large pages. Where it does not (large
// pages off, or none free), they are plain pages, as before. Smaller
// arrays come from the heap as usual: a table of a few rows takes no large
// page.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace engine {

// `bytes` rounded up to a whole number of `step`s.
constexpr std::size_t RoundUp(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }

inline constexpr std::size_t kLargePageBytes = std::size_t{2} * 1024 * 1024;

// `bytes` of zeroed memory at an address aligned to `align` (a power of two,
// a multiple of the system's page): its own mapping, given back with
// UnmapAligned. Throws std::bad_alloc.
void* MapAligned(std::size_t bytes, std::size_t align);
void UnmapAligned(void* memory, std::size_t bytes) noexcept;

// Asks the system to back the whole 2 MB pages of [memory, memory + bytes)
// with large pages (nothing happens where it will not).
void AdviseLargePages(void* memory, std::size_t bytes) noexcept;

// `bytes` rounded up to whole large pages, mapped on large pages where the
// system gives them (MapAligned, AdviseLargePages); given back with
// UnmapLarge and the same `bytes`.
void* MapLarge(std::size_t bytes);
void UnmapLarge(void* memory, std::size_t bytes) noexcept;

// The allocator of an array that may grow to megabytes: arrays of at least
// kLargePageBytes are mapped on large pages (MapLarge), smaller ones come
// from the heap. Both ways give back what they took, as the size tells
// them apart.
template <class T>
class TLargeArrayAllocator {
 public:
  using value_type = T;

  TLargeArrayAllocator() = default;
  template <class U>
  TLargeArrayAllocator(const TLargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargePageBytes) return std::allocator<T>().allocate(count);
    return static_cast<T*>(MapLarge(bytes));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargePageBytes) {
      std::allocator<T>().deallocate(memory, count);
    } else {
      UnmapLarge(memory, bytes);
    }
  }

  friend bool operator==(const TLargeArrayAllocator&, const TLargeArrayAllocator&) { return true; }
};

}  // namespace engine
