// TRecord, TRecordStack and TRecordPin: the buffered records of a data file.
#include "engine/core/storage/record_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/scrambler.h"

namespace engine {
namespace {

// Keeps one record slot's bytes in memory and tells the owning data file what that record's state
// means for its buffers. Bytes come in through LoadFrom or LoadUnscrambled and go out through
// StoreTo. Both directions clear the modified flag, while edits set it. For a listed record, a
// change of that flag or of the use count may alter the data file's tallies. Spare records
// circulate through Pop and Push, and a pin returns its use through the data file.
constexpr std::int32_t kRecordBufferStep = 64;

// The buffer a record of `size` bytes needs: the record header always fits,
// whatever the size says, in 64-byte steps.
std::size_t BufferCapacity(std::uint16_t size) {
  // Size 0 counts as the 9 header bytes and gives 64; size 100 gives (100 + 63) / 64 * 64 = 128.
  const std::size_t needed = std::max<std::size_t>(size, kFirstFieldOffset);
  return (needed + kRecordBufferStep - 1) / kRecordBufferStep * kRecordBufferStep;
}

}  // namespace

// ---- TRecord ----------------------------------------------------------------

TRecord::TRecord(TDataFile& data_file) : data_file_(&data_file) { SetSize(data_file.GetRecordSize()); }

TRecord::TRecord(TDataFile& data_file, TTrailingBytes trailing)
    : data_file_(&data_file),
      bytes_(reinterpret_cast<std::uint8_t*>(this) + sizeof(TRecord)),
      capacity_(static_cast<std::uint32_t>(trailing.count)),
      size_(data_file.GetRecordSize()),
      in_arena_(trailing.in_arena) {
  // An arena block still holds whatever its last user left there, so it is wiped before any
  // accessor reads it.
  std::memset(bytes_, 0, capacity_);
}

std::unique_ptr<TRecord> TRecord::Make(TDataFile& data_file, TRecordArena& arena) {
  // The object is placed at the start of an arena block, so its alignment must not exceed the
  // block's.
  static_assert(sizeof(TRecord) % alignof(TRecord) == 0 && alignof(TRecord) <= TRecordArena::kBlockAlign);
  // Exactly the record (and at least its header): a table in a transaction
  // holds every record it appends, and each byte here is memory touched.
  const std::size_t count = std::max<std::size_t>(data_file.GetRecordSize(), kFirstFieldOffset);
  void* block = arena.Allocate(sizeof(TRecord) + count);
  // Whether the arena served the block is recorded in the record itself, because deletion later
  // has nothing else to tell the two origins apart.
  const TTrailingBytes trailing{count, block != nullptr};
  if (block == nullptr) block = ::operator new(sizeof(TRecord) + count);
  // The constructor throws nothing: the block is the record's from here.
  return std::unique_ptr<TRecord>(::new (block) TRecord(data_file, trailing));
}

void* TRecord::operator new(std::size_t size) { return ::operator new(size); }

// A delete expression picks the destroying overload below; this plain form serves a new expression
// whose constructor throws, when there is no finished record to ask.
void TRecord::operator delete(void* memory) noexcept { ::operator delete(memory); }

void TRecord::operator delete(TRecord* record, std::destroying_delete_t) noexcept {
  // Read before the destructor runs, since the flag is gone with the object. Release finds a slab
  // by masking the address, so a heap block must never reach it.
  const bool in_arena = record->in_arena_;
  record->~TRecord();
  if (in_arena) TRecordArena::Release(record);
  else ::operator delete(static_cast<void*>(record));
}

void TRecord::SetSize(std::uint16_t size) {
  // The null check matters for a fresh record: with a record size of 0 the sizes already match,
  // yet there is no buffer.
  if (size == size_ && bytes_ != nullptr) return;
  const std::size_t capacity = BufferCapacity(size);
  // A smaller size keeps the present buffer, so capacity never shrinks.
  if (capacity > capacity_) {
    // Grown into a heap buffer of its own, the bytes kept (the rest zero).
    TEngineBuffer grown;
    ResizeBuffer(static_cast<std::int64_t>(capacity), kRecordBufferStep, grown);
    // Copied before the swap, because the old bytes may lie in the very heap buffer being
    // replaced; that one is freed when grown goes out of scope.
    if (capacity_ > 0) std::memcpy(grown.data(), bytes_, capacity_);
    TEngineBuffer& heap = Own().heap;
    heap.swap(grown);
    bytes_ = heap.data();
    capacity_ = static_cast<std::uint32_t>(heap.size());
  }
  size_ = size;
}

TRecord::TOwnBuffers& TRecord::Own() {
  if (!own_) own_ = std::make_unique<TOwnBuffers>();
  return *own_;
}

void TRecord::SetKeySize(std::uint32_t key_size) {
  // Own is called only when the key has to grow, so a record that is never sorted does not pay for
  // the extra allocation.
  if (key_size > (own_ ? own_->key.size() : 0)) ResizeBuffer(key_size, kRecordBufferStep, Own().key);
  key_size_ = key_size;
}

void TRecord::Clear(bool new_record) {
  std::memset(bytes_, 0, capacity_);
  // The id is written after the wipe, which would otherwise erase it. Each call with new_record
  // draws another number from the data file.
  if (new_record) engine::SetRecordId(Bytes(), data_file_->NextAutoInc());
  SetRecordLink(Bytes(), record_no_);
  SetModified(false);
}

void TRecord::LoadFrom(std::uint8_t* slot) {
  if (data_file_->IsEncrypted()) UnscrambleBlock(slot, size_, kRecordScrambleKey);
  LoadUnscrambled(slot);
}

void TRecord::LoadUnscrambled(const std::uint8_t* slot) {
  std::memcpy(bytes_, slot, size_);
  // A recycled buffer keeps nothing of its former record past Size.
  if (capacity_ > size_) std::memset(bytes_ + size_, 0, capacity_ - size_);
  // A deleted record's link is left alone: it names the next free slot, and overwriting it would
  // break the chain of free slots.
  if (GetRecordStatus(Bytes()) == kRecordActive) SetRecordLink(Bytes(), record_no_);
  SetModified(false);
}

void TRecord::StoreTo(std::uint8_t* slot) {
  std::memcpy(slot, bytes_, size_);
  // Scrambles the copy in the slot, so the record's own bytes stay readable.
  if (data_file_->IsEncrypted()) ScrambleBlock(slot, size_, kRecordScrambleKey);
  SetModified(false);
}

bool TRecord::IsDeleted() const { return GetRecordStatus(Bytes()) == kRecordDeleted; }

void TRecord::SetDeleted() {
  SetRecordStatus(Bytes(), kRecordDeleted);
  SetModified(true);
}

std::int32_t TRecord::GetNextFree() const { return IsDeleted() ? GetRecordLink(Bytes()) : 0; }

void TRecord::SetNextFree(std::int32_t slot) {
  SetRecordLink(Bytes(), slot);
  SetModified(true);
}

std::int32_t TRecord::GetRecordId() const { return engine::GetRecordId(Bytes()); }

void TRecord::SetRecordId(std::int32_t id) {
  engine::SetRecordId(Bytes(), id);
  SetModified(true);
}

void TRecord::SetRecordNo(std::int32_t record_no) {
  record_no_ = record_no;
  // The modified flag stays as it was; on a deleted record only the number changes, as its link
  // belongs to the free chain.
  if (GetRecordStatus(Bytes()) == kRecordActive) SetRecordLink(Bytes(), record_no);
}

void TRecord::Assign(const TRecord& other) {
  data_file_ = other.data_file_;
  SetModified(other.modified_);
  record_no_ = other.record_no_;
  std::memcpy(bytes_, other.bytes_, std::min(size_, other.size_));
}

bool TRecord::SameAs(std::span<const std::uint8_t> bytes) const {
  // Only the first Size bytes count: a longer span can still match, and the length test keeps
  // memcmp from reading past a shorter one.
  return bytes.size() >= size_ && std::memcmp(bytes_, bytes.data(), size_) == 0;
}

void TRecord::CopyFields(std::span<const std::uint8_t> bytes) {
  if (size_ > kFirstFieldOffset) {
    const std::size_t end = std::min<std::size_t>(size_, bytes.size());
    // With a size of 40 and 20 bytes given, bytes 9 to 19 are copied and the rest keep their
    // values. A span of 9 bytes or fewer copies nothing, though the record is still marked
    // modified.
    if (end > kFirstFieldOffset)
      std::memcpy(bytes_ + kFirstFieldOffset, bytes.data() + kFirstFieldOffset, end - kFirstFieldOffset);
  }
  SetModified(true);
}

std::span<std::uint8_t> TRecord::EditBuffer() {
  SetModified(true);
  return {bytes_, size_};
}

void TRecord::AddUse() {
  // A use count that wrapped would let the buffer recycle a record in use.
  if (use_count_ == std::numeric_limits<std::int16_t>::max()) data_file_->Table().Fail(ENGINE_FILECORRUPT);
  const bool was = Reusable();
  ++use_count_;
  NoteReusable(was);
}

void TRecord::ReleaseUse() {
  // A surplus release is ignored here, so the count cannot turn negative.
  if (use_count_ <= 0) return;
  const bool was = Reusable();
  --use_count_;
  NoteReusable(was);
}

void TRecord::ClearUse() {
  const bool was = Reusable();
  use_count_ = 0;
  NoteReusable(was);
}

void TRecord::SetModified(bool modified) {
  const bool was = Reusable();
  const bool was_modified = modified_;
  modified_ = modified;
  NoteReusable(was);
  // Reported whatever the use count: a record in use is not reusable before or after the change,
  // but its place among the changed records still has to follow the flag.
  if (listed_ && was_modified != modified) data_file_->NoteDirty(this, modified);
}

void TRecord::NoteReusable(bool was) {
  // Only a crossing is reported. On an unmodified record the first use takes one off the tally,
  // the second changes nothing, and the last release adds it back.
  if (listed_ && was != Reusable()) data_file_->CountReusable(!was);
}

// ---- TRecordStack -------------------------------------------------------------

std::unique_ptr<TRecord> TRecordStack::Pop() {
  std::unique_ptr<TRecord> record;
  if (records_.empty()) return TRecord::Make(*data_file_, arena_);
  record = std::move(records_.back());
  records_.pop_back();
  // The data file's record size may have changed while the record lay in the pool.
  record->SetSize(data_file_->GetRecordSize());
  record->older_ = record->newer_ = nullptr;
  // Unlisted before ClearUse and Clear, so that resetting the record does not touch the data
  // file's tallies.
  record->listed_ = false;
  record->dirty_index_ = -1;
  record->detached_ = false;
  record->ClearUse();
  record->Clear(false);
  return record;
}

void TRecordStack::Push(std::unique_ptr<TRecord>& record) {
  if (!record) return;
  if (records_.size() < kCapacity) records_.push_back(std::move(record));
  // Frees the record when the pool was full; after the move above the pointer is already empty.
  record.reset();
}

// ---- TRecordPin ---------------------------------------------------------------

TRecordPin& TRecordPin::operator=(TRecordPin&& other) noexcept {
  // Moving a pin onto itself must not release the use it still holds.
  if (this != &other) {
    Release();
    data_file_ = other.data_file_;
    record_ = other.record_;
    other.record_ = nullptr;
  }
  return *this;
}

void TRecordPin::Release() {
  if (record_ != nullptr && data_file_ != nullptr) data_file_->ReleaseRecord(record_);
  // Emptied so that a second call, such as the destructor's after an early release, gives nothing
  // back twice.
  record_ = nullptr;
}

}  // namespace engine
