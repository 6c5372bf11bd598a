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

constexpr std::int32_t kRecordBufferStep = 64;

}  // namespace

// ---- TRecord ----------------------------------------------------------------

TRecord::TRecord(TDataFile& data_file) : data_file_(&data_file) { SetSize(data_file.GetRecordSize()); }

void TRecord::SetSize(std::uint16_t size) {
  if (size == size_ && !buffer_.empty()) return;
  // The record header (9 bytes) always fits, whatever the size says.
  const std::int64_t capacity = std::max<std::int64_t>(size, kFirstFieldOffset);
  if (static_cast<std::int64_t>(buffer_.size()) < capacity) ResizeBuffer(capacity, kRecordBufferStep, buffer_);
  size_ = size;
}

void TRecord::SetKeySize(std::uint32_t key_size) {
  if (key_size > key_buffer_.size()) ResizeBuffer(key_size, kRecordBufferStep, key_buffer_);
  key_size_ = key_size;
}

void TRecord::Clear(bool new_record) {
  std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
  if (new_record) engine::SetRecordId(buffer_, data_file_->NextAutoInc());
  SetRecordLink(buffer_, record_no_);
  SetModified(false);
}

void TRecord::LoadFrom(std::uint8_t* slot) {
  if (data_file_->IsEncrypted()) UnscrambleBlock(slot, size_, kRecordScrambleKey);
  std::memcpy(buffer_.data(), slot, size_);
  // A recycled buffer keeps nothing of its former record past Size.
  if (buffer_.size() > size_) std::fill(buffer_.begin() + size_, buffer_.end(), std::uint8_t{0});
  if (GetRecordStatus(buffer_) == kRecordActive) SetRecordLink(buffer_, record_no_);
  SetModified(false);
}

void TRecord::StoreTo(std::uint8_t* slot) {
  std::memcpy(slot, buffer_.data(), size_);
  if (data_file_->IsEncrypted()) ScrambleBlock(slot, size_, kRecordScrambleKey);
  SetModified(false);
}

bool TRecord::IsDeleted() const { return GetRecordStatus(buffer_) == kRecordDeleted; }

void TRecord::SetDeleted() {
  SetRecordStatus(buffer_, kRecordDeleted);
  SetModified(true);
}

std::int32_t TRecord::GetNextFree() const { return IsDeleted() ? GetRecordLink(buffer_) : 0; }

void TRecord::SetNextFree(std::int32_t slot) {
  SetRecordLink(buffer_, slot);
  SetModified(true);
}

std::int32_t TRecord::GetRecordId() const { return engine::GetRecordId(buffer_); }

void TRecord::SetRecordId(std::int32_t id) {
  engine::SetRecordId(buffer_, id);
  SetModified(true);
}

void TRecord::SetRecordNo(std::int32_t record_no) {
  record_no_ = record_no;
  if (GetRecordStatus(buffer_) == kRecordActive) SetRecordLink(buffer_, record_no);
}

void TRecord::Assign(const TRecord& other) {
  data_file_ = other.data_file_;
  SetModified(other.modified_);
  record_no_ = other.record_no_;
  std::memcpy(buffer_.data(), other.buffer_.data(), std::min(size_, other.size_));
}

bool TRecord::SameAs(std::span<const std::uint8_t> bytes) const {
  return bytes.size() >= size_ && std::memcmp(buffer_.data(), bytes.data(), size_) == 0;
}

void TRecord::CopyFields(std::span<const std::uint8_t> bytes) {
  if (size_ > kFirstFieldOffset) {
    const std::size_t end = std::min<std::size_t>(size_, bytes.size());
    if (end > kFirstFieldOffset)
      std::memcpy(buffer_.data() + kFirstFieldOffset, bytes.data() + kFirstFieldOffset, end - kFirstFieldOffset);
  }
  SetModified(true);
}

std::span<std::uint8_t> TRecord::EditBuffer() {
  SetModified(true);
  return {buffer_.data(), size_};
}

void TRecord::AddUse() {
  // A use count that wrapped would let the buffer recycle a record in use.
  if (use_count_ == std::numeric_limits<std::int16_t>::max()) data_file_->Table().Fail(ENGINE_FILECORRUPT);
  const bool was = Reusable();
  ++use_count_;
  NoteReusable(was);
}

void TRecord::ReleaseUse() {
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
  if (listed_ && was_modified != modified) data_file_->NoteDirty(this, modified);
}

void TRecord::NoteReusable(bool was) {
  if (listed_ && was != Reusable()) data_file_->CountReusable(!was);
}

// ---- TRecordStack -------------------------------------------------------------

std::unique_ptr<TRecord> TRecordStack::Pop() {
  std::unique_ptr<TRecord> record;
  if (records_.empty()) return std::make_unique<TRecord>(*data_file_);
  record = std::move(records_.back());
  records_.pop_back();
  record->SetSize(data_file_->GetRecordSize());
  record->older_ = record->newer_ = nullptr;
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
  record.reset();
}

// ---- TRecordPin ---------------------------------------------------------------

TRecordPin& TRecordPin::operator=(TRecordPin&& other) noexcept {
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
  record_ = nullptr;
}

}  // namespace engine
