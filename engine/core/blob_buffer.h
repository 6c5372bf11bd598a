// TBlobBuffer: the whole value of one blob field while a cursor has it open.
//
// A record buffer names an open value by the negated handle of its buffer in
// the blob field's reference (see descriptors.h for the field's bytes). The
// value lives in Data until the record is posted; then the record operations
// give every changed buffer a new write stamp and write it into its block
// chain (TBlobFile). OldData keeps the value as opened for the fields the
// text index covers, so the words of the old value can be taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TDataCursor;

// A cursor holds at most this many open blob buffers.
inline constexpr std::size_t kMaxCursorBlobs = 128;

class TBlobBuffer {
 public:
  explicit TBlobBuffer(TDataCursor& cursor) : cursor_(&cursor) {}
  TBlobBuffer(const TBlobBuffer&) = delete;
  TBlobBuffer& operator=(const TBlobBuffer&) = delete;

  TDataCursor& Cursor() const { return *cursor_; }

  // A new size marks the value changed; growth fills with zero bytes; a size
  // below 1 empties it.
  void SetSize(std::int32_t size);
  void AddHolder() { ++open_count; }
  void RemoveHolder() {
    if (open_count > 0) --open_count;
  }
  std::uint8_t* GetData() { return data.data(); }
  const std::uint8_t* GetData() const { return data.data(); }
  const std::uint8_t* GetOldData() const { return old_data.data(); }
  void KeepOldData() {
    old_data = data;
    old_size = size;
  }

  // The stored value (chain at first_block, every block carrying `stamp`)
  // becomes Data; Changed is cleared. Raises 8708 when the chain carries
  // another stamp and the stored record no longer names this chain with
  // this stamp (the record was rewritten), 8963 when it carries another
  // stamp all the same (a damaged block) or is broken, 8711 when it holds
  // less than its total size. Local cursors only.
  void Read();
  // Writes Data (Size above 0) into the chain at first_block, reusing its
  // blocks and freeing those the value no longer needs, or into a new chain
  // (first_block is set). Every block takes `stamp`. Changed is cleared.
  // Runs under the table's write lock.
  void Write();
  // Frees the stored chain (an emptied value) and sets first_block to 0.
  // Runs under the table's write lock.
  void FreeStored();

  bool changed = false;
  std::uint32_t stamp = 0;
  std::uint32_t record_slot = 0;
  std::uint16_t field_no = 0;
  std::int32_t first_block = 0;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> old_data;
  std::int32_t size = 0;
  std::int32_t old_size = 0;
  std::uint8_t mode = 0;
  std::int16_t open_count = 0;
  bool engine_open = false;
  std::int32_t remote_handle = 0;
  // The handle a record buffer names this buffer by (positive, 31 bits).
  std::int32_t handle = 0;
  // Length of the value the chain at first_block holds (0 without a chain):
  // how many blocks the buffer already owns when it is written again.
  std::int32_t stored_size = 0;

 private:
  TDataCursor* cursor_;
};

}  // namespace engine
