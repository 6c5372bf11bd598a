// The external record sort: the record area is read once in runs, each run
// sorted in memory and kept in an in-memory file, and the runs merged with
// one current record each.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_sort_internal.h"

namespace engine {

// ---- Run files -------------------------------------------------------------------------------

TSortRun::TSortRun(std::string_view folder, std::uint16_t record_size) : record_size_(record_size) {
  file_.SetFileName(MakeUniqueFileName(folder, kSortRunExtension, true));
  file_.SetInMemory(true);
  try {
    file_.CreateFile();
  } catch (...) {
    try {
      file_.Delete();  // the reserved name
    } catch (const EEngineError&) {
    }
    throw;
  }
}

TSortRun::~TSortRun() {
  file_.Close();
  try {
    file_.Delete();
  } catch (const EEngineError&) {
    // Another handle still has it: it goes with the registry.
  }
}

void TSortRun::Append(const std::uint8_t* bytes, std::int32_t records) {
  const std::int64_t position = static_cast<std::int64_t>(count_) * record_size_;
  const TFileObjectLock hold = file_.LockFile();
  if (file_.Seek(kSeekFromBeginning, position) != position)
    SignalEngineError(ENGINE_WRITEERR, {.table = file_.FileName()});
  file_.Write(bytes, records * record_size_);
  count_ += records;
}

bool TSortRun::ReadNext(TRecord& record) {
  if (next_ >= count_) return false;
  if (next_ >= buffer_first_ + buffer_count_) {
    const std::int32_t per_read =
        static_cast<std::int32_t>(std::max<std::int64_t>(1, kRunReadBytes / record_size_));
    const std::int32_t count = std::min(per_read, count_ - next_);
    const std::int32_t bytes = count * record_size_;
    ResizeBuffer(bytes, kIoBufferStep, buffer_);
    const std::int64_t position = static_cast<std::int64_t>(next_) * record_size_;
    const TFileObjectLock hold = file_.LockFile();
    if (file_.Seek(kSeekFromBeginning, position) != position)
      SignalEngineError(ENGINE_READERR, {.table = file_.FileName()});
    file_.Read(buffer_.data(), bytes);  // a short read raises
    buffer_first_ = next_;
    buffer_count_ = count;
  }
  std::uint8_t* bytes = buffer_.data() + static_cast<std::ptrdiff_t>(next_ - buffer_first_) * record_size_;
  record.LoadFrom(bytes);  // unscrambles `bytes` in place
  // The record keeps the slot it came from, as its link says.
  record.SetRecordNo(GetRecordLink(std::span<const std::uint8_t>(bytes, record_size_)));
  ++next_;
  return true;
}

// ---- The sort --------------------------------------------------------------------------------

TRecord& TRecordSorter::PoolRecord(std::size_t index) {
  while (records_.size() <= index) {
    records_.push_back(file_.pool_->Pop());
    records_.back()->SetSize(record_size_);
  }
  return *records_[index];
}

void TRecordSorter::SortByRuns() {
  WriteAllBuffered();
  const TStorageSettings& settings = file_.Table().Settings();
  const std::int64_t by_bytes = kSortRunBytes / std::max<std::uint16_t>(record_size_, 1);
  const auto run_size = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::min<std::int64_t>(settings.MaxDataBufferCount, by_bytes), 1, slot_count_ > 0 ? slot_count_ : 1));
  MakeRuns(run_size);
  MergeRuns();
  Finish();
}

// The runs are read from the file: every record that lives only in the
// buffers goes there first (changed ones, appended ones the file does not
// reach yet, and those a caller still holds), then the buffers are dropped.
void TRecordSorter::WriteAllBuffered() {
  const std::int64_t end = file_.GetSize();
  for (const auto& [slot, record] : file_.buffered_) {
    if (file_.SlotPosition(slot) + record_size_ > end) record->MarkModified();
  }
  file_.WriteRecords();
  for (const auto& [slot, record] : file_.buffered_) {
    if (!record->Modified()) continue;
    if (record->Size() != record_size_) record->SetSize(record_size_);
    ResizeBuffer(record_size_, kIoBufferStep, file_.write_buffer_);
    record->StoreTo(file_.write_buffer_.data());
    file_.WriteAt(file_.SlotPosition(record->RecordNo()), file_.write_buffer_.data(), record_size_);
    file_.Table().SetWritten();
  }
  file_.DiscardRecords();
}

void TRecordSorter::MakeRuns(std::int32_t run_size) {
  std::string folder = file_.Table().Settings().PrivateDir;
  if (folder.empty()) folder = GetTempDirText();
  for (std::int32_t start = 1; start <= slot_count_; start += run_size) {
    const std::int32_t count = std::min(run_size, slot_count_ - start + 1);
    const std::int32_t bytes = count * record_size_;
    ResizeBuffer(bytes, kIoBufferStep, file_.read_buffer_);
    file_.ReadExact(file_.SlotPosition(start), file_.read_buffer_.data(), bytes, false);
    entries_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      TRecord& record = PoolRecord(entries_.size());
      record.SetRecordNo(start + i);
      record.LoadFrom(file_.read_buffer_.data() + static_cast<std::ptrdiff_t>(i) * record_size_);
      if (record.IsDeleted()) continue;  // its object takes the next slot
      entries_.push_back(KeyEntry(record, start + i));
    }
    if (entries_.empty()) continue;
    std::sort(entries_.begin(), entries_.end(),
              [this](const TEntry& a, const TEntry& b) { return Before(a, b); });
    const auto records = static_cast<std::int32_t>(entries_.size());
    ResizeBuffer(static_cast<std::int64_t>(records) * record_size_, kIoBufferStep, file_.write_buffer_);
    for (std::int32_t i = 0; i < records; ++i)
      entries_[static_cast<std::size_t>(i)].record->StoreTo(file_.write_buffer_.data() +
                                                            static_cast<std::ptrdiff_t>(i) * record_size_);
    runs_.push_back(std::make_unique<TSortRun>(folder, record_size_));
    runs_.back()->Append(file_.write_buffer_.data(), records);
  }
  entries_.clear();
  FreeMemAndNil(file_.read_buffer_);
}

void TRecordSorter::MergeRuns() {
  // The list is a heap whose top is the first record in sort order; among
  // equal keys the earlier run (the earlier slots) comes first.
  const auto after = [this](const TEntry& a, const TEntry& b) { return Before(b, a); };
  entries_.clear();
  for (std::size_t run = 0; run < runs_.size(); ++run) {
    TRecord& record = PoolRecord(run);
    record.run_no = static_cast<std::int32_t>(run);
    if (runs_[run]->ReadNext(record)) entries_.push_back(KeyEntry(record, record.run_no));
  }
  std::make_heap(entries_.begin(), entries_.end(), after);
  const std::int64_t per_block = kReadBlockBytes / std::max<std::uint16_t>(record_size_, 1);
  BeginOutput(std::max<std::int64_t>(static_cast<std::int64_t>(runs_.size()), per_block));
  while (!entries_.empty()) {
    std::pop_heap(entries_.begin(), entries_.end(), after);
    TRecord& record = *entries_.back().record;
    entries_.pop_back();
    if (!Handle(record)) break;
    TSortRun& run = *runs_[static_cast<std::size_t>(record.run_no)];
    if (run.ReadNext(record)) {
      entries_.push_back(KeyEntry(record, record.run_no));
      std::push_heap(entries_.begin(), entries_.end(), after);
    }
  }
  entries_.clear();
}

}  // namespace engine
