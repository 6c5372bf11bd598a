// The record sort's output: each record, taken in sorted order, is written,
// dropped as a repeat, or folded into its group, and the output buffer goes
// to the record area of the file from slot 1 on.
//
// Records are written into the output buffer one after another, each with
// the next slot number as its link and record id. The last written record
// stays in the buffer until the next one is written: a full buffer goes to
// the file only just before a record is added, so the callbacks always find
// the current group record there. Records lie in the buffer unscrambled; an
// encrypted table's records are scrambled as the buffer is written.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_sort_internal.h"
#include "engine/files/scrambler.h"

namespace engine {

void TRecordSorter::BeginOutput(std::int64_t records) {
  const std::int64_t most =
      std::max<std::int64_t>(1, kSortWriteBytes / std::max<std::int64_t>(record_size_, 1));
  out_capacity_ = std::clamp<std::int64_t>(records, 1, most);
  out_count_ = 0;
  out_position_ = file_.SlotPosition(1);
  ResizeBuffer(out_capacity_ * record_size_, kIoBufferStep, file_.write_buffer_);
  output_begun_ = true;
}

std::uint8_t* TRecordSorter::LastWritten() {
  if (out_count_ == 0) return nullptr;
  return file_.write_buffer_.data() + (out_count_ - 1) * record_size_;
}

bool TRecordSorter::LimitReached() const { return limited_ && written_ >= request_.record_limit; }

void TRecordSorter::Append(TRecord& record) {
  if (out_count_ == out_capacity_) FlushOutput();
  std::uint8_t* slot = file_.write_buffer_.data() + out_count_ * record_size_;
  const std::span<const std::uint8_t> bytes = record.GetBuffer();
  const std::size_t copied = std::min<std::size_t>(bytes.size(), record_size_);
  std::memcpy(slot, bytes.data(), copied);
  std::memset(slot + copied, 0, record_size_ - copied);
  ++written_;
  const std::span<std::uint8_t> written(slot, record_size_);
  SetRecordLink(written, written_);
  SetRecordId(written, written_);
  ++out_count_;
  last_finished_ = false;
}

void TRecordSorter::TakeBack() {
  if (out_count_ == 0) return;
  --out_count_;
  --written_;  // its slot number goes to the next record written
}

void TRecordSorter::FinishLastWritten() {
  std::uint8_t* last = LastWritten();
  if (last == nullptr) return;
  if (request_.finish_group) request_.finish_group(request_.caller_data, 0, last, last);
  if (request_.keep_record && !request_.keep_record(request_.caller_data, 0, last, last)) TakeBack();
}

bool TRecordSorter::WriteAndCheckLimit(TRecord& record) {
  if (LimitReached()) {  // a limit of 0 keeps nothing
    stopped_ = true;
    return false;
  }
  Append(record);
  if (!LimitReached()) return true;
  // At the limit the caller judges the record: one it refuses leaves the
  // output again and the sort goes on for another.
  std::uint8_t* last = LastWritten();
  if (request_.keep_record && last != nullptr && !request_.keep_record(request_.caller_data, 0, last, last)) {
    TakeBack();
    return true;
  }
  stopped_ = true;
  return false;
}

bool TRecordSorter::Handle(TRecord& record) {
  if (stopped_) return false;
  const std::uint8_t* key = record.GetKeyBuffer().data();
  const bool first = !has_last_;
  const bool same = !first && keys_.Compare(key, last_key_.data(), false) == 0;
  std::memcpy(last_key_.data(), key, keys_.KeySize());
  has_last_ = true;

  if (distinct_) return same || WriteAndCheckLimit(record);
  if (!combine_) return WriteAndCheckLimit(record);

  std::uint8_t* incoming = record.EditBuffer().data();
  std::uint8_t* group = LastWritten();
  void* data = request_.caller_data;
  if (first || group == nullptr) {
    if (LimitReached()) {
      stopped_ = true;
      return false;
    }
    request_.combine_records(data, true, incoming, incoming);
    Append(record);
    return true;
  }
  if (same) {
    request_.combine_records(data, false, incoming, group);
    return true;
  }
  // A new group: the previous one is complete. It is finished and judged
  // before the limit is looked at, so a limit never cuts a group short.
  request_.combine_records(data, true, group, incoming);
  FinishLastWritten();
  last_finished_ = true;
  if (LimitReached()) {
    stopped_ = true;
    return false;
  }
  Append(record);
  return true;
}

void TRecordSorter::FlushOutput() {
  if (out_count_ == 0) return;
  std::uint8_t* data = file_.write_buffer_.data();
  if (file_.IsEncrypted()) {
    for (std::int64_t i = 0; i < out_count_; ++i)
      ScrambleBlock(data + i * record_size_, record_size_, kRecordScrambleKey);
  }
  const std::int64_t bytes = out_count_ * record_size_;
  file_.WriteAt(out_position_, data, static_cast<std::int32_t>(bytes));
  file_.Table().SetWritten();
  out_position_ += bytes;
  out_count_ = 0;
}

void TRecordSorter::Finish() {
  if (!last_finished_) FinishLastWritten();
  last_finished_ = true;
  FlushOutput();
  const bool dropped =
      distinct_ || static_cast<bool>(request_.combine_records) || limited_ || written_ != slot_count_;
  if (!dropped) return;
  // The file ends after the last record written; deleted records and their
  // free chain are gone.
  file_.WriteAt(file_.SlotPosition(written_ + 1), nullptr, 0);
  file_.Table().SetWritten();
  file_.header_.NextSlot = written_ + 1;
  file_.header_.FreeSlot = 0;
  file_.MarkHeaderChanged();
  table_.SetIndexRecordCount(written_);
}

}  // namespace engine
