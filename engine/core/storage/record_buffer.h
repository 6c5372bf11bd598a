// Buffered records of a data file: TRecord (one record slot's bytes in
// memory), TRecordStack (the pool of spare TRecord objects) and TRecordPin
// (the guard that holds a record in use and gives it back).
//
// A record's buffer is laid out as described in descriptors.h (status byte,
// link, record id, field slots). Its capacity is never below the 9 bytes of
// that record header, so the header accessors stay inside the buffer even
// when a damaged data file header gives a smaller record size.
//
// A record the pool makes (TRecord::Make) carries its bytes right after the
// object, in one block of the pool's arena (record_buffer_arena.h; from the
// heap for a record too large for its slabs). A record that grows past
// them, or one built otherwise (on the stack, with new), keeps its bytes in
// a heap buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "engine/core/storage/record_buffer_arena.h"
#include "engine/files/support.h"

namespace engine {

class TDataFile;

class TRecord {
 public:
  // Size comes from the data file's record size.
  explicit TRecord(TDataFile& data_file);
  // A record sized to the data file's record size whose bytes share the
  // object's block of `arena`, zeroed (nothing of the block's last record
  // shows).
  static std::unique_ptr<TRecord> Make(TDataFile& data_file, TRecordArena& arena);
  TRecord(const TRecord&) = delete;
  TRecord& operator=(const TRecord&) = delete;

  TDataFile& DataFile() const { return *data_file_; }

  // Zeroes the buffer; with `new_record` the record id becomes the data
  // file's next auto-increment value. The link becomes RecordNo. Clears
  // Modified.
  void Clear(bool new_record);
  // Takes Size bytes of a slot as read from the file; an encrypted table's
  // bytes are unscrambled in place first. An active record's link becomes
  // RecordNo. Clears Modified.
  void LoadFrom(std::uint8_t* slot);
  // Takes Size bytes of a slot already unscrambled (a data file's kept
  // block), as LoadFrom does after unscrambling.
  void LoadUnscrambled(const std::uint8_t* slot);
  // Copies Size bytes out to a slot as it goes to the file (scrambled there
  // when the table is encrypted). Clears Modified.
  void StoreTo(std::uint8_t* slot);

  bool IsDeleted() const;
  void SetDeleted();
  // The next free slot of a deleted record, 0 for an active one.
  std::int32_t GetNextFree() const;
  void SetNextFree(std::int32_t slot);
  std::int32_t GetRecordId() const;
  void SetRecordId(std::int32_t id);

  std::int32_t RecordNo() const { return record_no_; }
  // Also the link of an active record; does not mark the record Modified.
  void SetRecordNo(std::int32_t record_no);

  std::uint16_t Size() const { return size_; }
  // Resizes the buffer keeping its bytes (a buffer that grows takes 64-byte
  // steps).
  void SetSize(std::uint16_t size);

  // Copies DataFile, Modified, RecordNo and the bytes of the smaller size.
  void Assign(const TRecord& other);
  // The buffer equals `bytes` over Size (false when `bytes` is shorter).
  bool SameAs(std::span<const std::uint8_t> bytes) const;
  // Copies the field bytes (9 to Size - 1) from `bytes`, as far as it holds
  // them. Marks the record Modified.
  void CopyFields(std::span<const std::uint8_t> bytes);

  // Size bytes of the record.
  std::span<const std::uint8_t> GetBuffer() const { return {bytes_, size_}; }
  // The same bytes for writing: the record counts as Modified from here on.
  std::span<std::uint8_t> EditBuffer();

  bool Modified() const { return modified_; }
  void MarkModified() { SetModified(true); }

  std::int16_t UseCount() const { return use_count_; }
  void AddUse();
  void ReleaseUse();  // never below 0
  void ClearUse();
  // Neither Modified nor in use: a block read may reload it and the buffer
  // may recycle it.
  bool Reusable() const { return !modified_ && use_count_ <= 0; }

  // ---- Record sort state ----
  // Owned by the record sort; the data file only keeps it with the record.
  // The key buffer only ever grows.
  void SetKeySize(std::uint32_t key_size);
  std::uint32_t KeySize() const { return key_size_; }
  std::span<std::uint8_t> GetKeyBuffer() { return {own_ ? own_->key.data() : nullptr, key_size_}; }
  // run_no (declared below with the other small members): the sort's run.

  // Every heap record goes through these; a record made by Make goes back
  // to the block it came from (the destroying delete tells them apart).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
  static void operator delete(TRecord* record, std::destroying_delete_t) noexcept;

 private:
  friend class TDataFile;
  friend class TRecordStack;

  // The bytes a record made by Make carries after the object.
  struct TTrailingBytes {
    std::size_t count;
    bool in_arena;  // the block is the arena's (else the heap's)
  };
  // For Make: `capacity` bytes lie right after the object.
  TRecord(TDataFile& data_file, TTrailingBytes trailing);
  struct TOwnBuffers;
  TOwnBuffers& Own();
  // The whole buffer (its capacity: at least Size and the record header).
  std::span<std::uint8_t> Bytes() { return {bytes_, capacity_}; }
  std::span<const std::uint8_t> Bytes() const { return {bytes_, capacity_}; }

  // Every change of Modified or the use count goes through these two, so
  // that the data file's count of reusable buffered records stays exact.
  void SetModified(bool modified);
  // Tells the data file when a buffered record stopped or started being
  // reusable; `was` is Reusable() before the change.
  void NoteReusable(bool was);

  // Members by size, so that a buffered record (one per record a
  // transaction appends) takes no padding.
  TDataFile* data_file_;
  // The buffer: after the object (Make) or in heap_.
  std::uint8_t* bytes_ = nullptr;
  // Neighbours in the data file's recency list (Older towards the oldest).
  TRecord* older_ = nullptr;
  TRecord* newer_ = nullptr;
  // What few records need, apart, so that a buffered record (one per record
  // a transaction appends, each byte memory touched) stays small: the bytes
  // of a record grown past those after the object (or of one built
  // otherwise) and the record sort's key. Made at the first need (Own).
  struct TOwnBuffers {
    TEngineBuffer heap;
    TEngineBuffer key;
  };
  std::unique_ptr<TOwnBuffers> own_;
  std::int32_t record_no_ = 0;
  std::uint32_t capacity_ = 0;
  // Place in the data file's list of changed buffered records, or -1.
  std::int32_t dirty_index_ = -1;
  std::uint32_t key_size_ = 0;

 public:
  std::int32_t run_no = 0;  // the record sort's run (Record sort state above)

 private:
  std::int16_t use_count_ = 0;
  std::uint16_t size_ = 0;
  bool modified_ = false;
  // Dropped from the buffers while still in use: goes to the pool at its
  // last release.
  bool detached_ = false;
  // In the data file's recency list (so counted among its buffered records).
  bool listed_ = false;
  // Lives in a block of a record arena (Make).
  bool in_arena_ = false;
};

// Spare records of one data file, at most 64 kept.
class TRecordStack {
 public:
  static constexpr std::size_t kCapacity = 64;

  explicit TRecordStack(TDataFile& data_file) : data_file_(&data_file) {}
  TRecordStack(const TRecordStack&) = delete;
  TRecordStack& operator=(const TRecordStack&) = delete;

  // The last pooled record (cleared, not in use, sized to the data file's
  // record size) or a new one.
  std::unique_ptr<TRecord> Pop();
  // Keeps the record unless the pool is full (then it is freed); a null
  // record is ignored. The caller's pointer is empty afterwards.
  void Push(std::unique_ptr<TRecord>& record);
  std::size_t Count() const { return records_.size(); }
  // Where the records the pool makes live (they may outlive it).
  const TRecordArena& Arena() const { return arena_; }

 private:
  TDataFile* data_file_;
  TRecordArena arena_;
  std::vector<std::unique_ptr<TRecord>> records_;
};

// Holds one use of a buffered record and releases it through its data file
// when it goes out of scope. The data file must outlive the pin.
class TRecordPin {
 public:
  TRecordPin() = default;
  // Adopts a use already added to `record`.
  TRecordPin(TDataFile& data_file, TRecord* record) : data_file_(&data_file), record_(record) {}
  TRecordPin(TRecordPin&& other) noexcept : data_file_(other.data_file_), record_(other.record_) {
    other.record_ = nullptr;
  }
  TRecordPin& operator=(TRecordPin&& other) noexcept;
  TRecordPin(const TRecordPin&) = delete;
  TRecordPin& operator=(const TRecordPin&) = delete;
  ~TRecordPin() { Release(); }

  // Gives the use back now.
  void Release();

  TRecord* get() const { return record_; }
  TRecord* operator->() const { return record_; }
  TRecord& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  TDataFile* data_file_ = nullptr;
  TRecord* record_ = nullptr;
};

}  // namespace engine
