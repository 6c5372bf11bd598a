// The expanded entries of an index page: a growable run of bytes whose
// inserts, erases, copies and growth move bytes as blocks (memmove), and
// which can grow without filling the new bytes (ResizeUnfilled) for a
// caller that writes every one of them itself, as a page read does.
//
// Iterators are plain byte pointers; an insert's source must not lie inside
// the buffer it is inserted into.
#ifndef ENGINE_CORE_STORAGE_ENTRY_BYTES_H
#define ENGINE_CORE_STORAGE_ENTRY_BYTES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {

class TEntryBytes {
 public:
  TEntryBytes() = default;
  TEntryBytes(const TEntryBytes& other) { assign(other.begin(), other.end()); }
  TEntryBytes(TEntryBytes&& other) noexcept
      : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TEntryBytes& operator=(const TEntryBytes& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  TEntryBytes& operator=(TEntryBytes&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }
  ~TEntryBytes() = default;

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::uint8_t* begin() { return bytes_.get(); }
  std::uint8_t* end() { return bytes_.get() + size_; }
  const std::uint8_t* begin() const { return bytes_.get(); }
  const std::uint8_t* end() const { return bytes_.get() + size_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  void clear() { size_ = 0; }

  void reserve(std::size_t capacity) {
    if (capacity > capacity_) Reallocate(capacity);
  }

  // New bytes are zero (or `fill`).
  void resize(std::size_t size, std::uint8_t fill = 0) {
    const std::size_t old = size_;
    ResizeUnfilled(size);
    if (size > old) std::memset(bytes_.get() + old, fill, size - old);
  }

  // New bytes are left as they come: the caller writes each of them.
  void ResizeUnfilled(std::size_t size) {
    if (size > capacity_) Reallocate(std::max(size, capacity_ + capacity_ / 2));
    size_ = size;
  }

  void assign(std::size_t size, std::uint8_t fill) {
    ResizeUnfilled(size);
    if (size > 0) std::memset(bytes_.get(), fill, size);
  }

  void assign(const std::uint8_t* first, const std::uint8_t* last) {
    const auto count = static_cast<std::size_t>(last - first);
    ResizeUnfilled(count);
    if (count > 0) std::memmove(bytes_.get(), first, count);
  }

  // `count` bytes of `fill` before `at`; returns where they start.
  std::uint8_t* insert(std::uint8_t* at, std::size_t count, std::uint8_t fill) {
    std::uint8_t* gap = OpenGap(at, count);
    if (count > 0) std::memset(gap, fill, count);
    return gap;
  }

  // The bytes [first, last) (outside this buffer) before `at`.
  std::uint8_t* insert(std::uint8_t* at, const std::uint8_t* first, const std::uint8_t* last) {
    const auto count = static_cast<std::size_t>(last - first);
    std::uint8_t* gap = OpenGap(at, count);
    if (count > 0) std::memcpy(gap, first, count);
    return gap;
  }

  std::uint8_t* erase(std::uint8_t* first, std::uint8_t* last) {
    const std::size_t tail = static_cast<std::size_t>(end() - last);
    if (first != last && tail > 0) std::memmove(first, last, tail);
    size_ -= static_cast<std::size_t>(last - first);
    return first;
  }

  void shrink_to_fit() {
    if (capacity_ == size_) return;
    if (size_ == 0) {
      bytes_.reset();
      capacity_ = 0;
      return;
    }
    Reallocate(size_);
  }

 private:
  // Room for `count` bytes at `at` (the bytes from there on move up).
  std::uint8_t* OpenGap(std::uint8_t* at, std::size_t count) {
    const std::size_t offset = static_cast<std::size_t>(at - bytes_.get());
    const std::size_t tail = size_ - offset;
    ResizeUnfilled(size_ + count);
    std::uint8_t* gap = bytes_.get() + offset;
    if (tail > 0 && count > 0) std::memmove(gap + count, gap, tail);
    return gap;
  }

  void Reallocate(std::size_t capacity) {
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[capacity]);
    if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), std::min(size_, capacity));
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace engine

#endif  // ENGINE_CORE_STORAGE_ENTRY_BYTES_H
