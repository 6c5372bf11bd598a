// The record sort: its entry point, its set-up and clean-up, and the sort of
// a table whose slots are all buffered.
#include <algorithm>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_sort.h"
#include "engine/core/storage/record_sort_internal.h"

namespace engine {

// Sorts a table's records by the requested fields and delivers them to the given table; a remote
// file hands the whole job over. A local sorter picks its way once: in memory when every slot is
// buffered, else by runs. In memory, each record that is not deleted gets a key, the entries are
// sorted, and the records are handled in that order. The sorter's destructor cleans up, also when
// the sort throws.
void TDataFile::SortRecords(const TRecordSortRequest& request, TRecordSortTable& table) {
  if (IsRemote()) return RemoteSortRecords(*this, request, table);
  RequireRecordSize();
  TRecordSorter sorter(*this, request, table);
  sorter.Sort();
}

TRecordSorter::TRecordSorter(TDataFile& file, const TRecordSortRequest& request, TRecordSortTable& table)
    : file_(file),
      request_(request),
      table_(table),
      keys_(request.fields, TKeyLocale{file.GetLanguageId(), file.GetSortId()}, request.case_insensitive,
            file.GetRecordSize(), file.Table().TableName()),
      record_size_(file.GetRecordSize()),
      slot_count_(std::max(0, file.GetRecordSlotCount())),
      distinct_(request.distinct),
      combine_(!request.distinct && static_cast<bool>(request.combine_records)),
      limited_(request.record_limit >= 0),
      last_key_(keys_.KeySize()) {}

// Entries point at records and their keys, so they go first. Uses are cleared before a record
// enters the pool.
TRecordSorter::~TRecordSorter() {
  entries_.clear();
  for (auto& record : records_) {
    record->ClearUse();
    file_.pool_->Push(record);
  }
  records_.clear();
  runs_.clear();  // closes and deletes the run files
  if (in_memory_ && output_begun_) file_.DiscardRecords();
  FreeMemAndNil(file_.read_buffer_);
  FreeMemAndNil(file_.write_buffer_);
}

void TRecordSorter::Sort() {
  // NextSlot 6 with 5 buffered records means all are in memory; with 4, runs are needed. The
  // 64-bit sum cannot overflow.
  in_memory_ = static_cast<std::int64_t>(file_.header_.NextSlot) ==
               static_cast<std::int64_t>(file_.buffered_.size()) + 1;
  if (in_memory_) {
    SortInMemory();
  } else {
    SortByRuns();
  }
}

bool TRecordSorter::Before(const TEntry& a, const TEntry& b) const {
  const int result = keys_.Compare(a.key, b.key, true);
  // Equal keys fall back to order, so records 3 and 7 with the same key come out as 3, then 7,
  // although std::sort is not stable.
  return result != 0 ? result < 0 : a.order < b.order;
}

TRecordSorter::TEntry TRecordSorter::KeyEntry(TRecord& record, std::int32_t order) const {
  // Sized first, as this may allocate the key buffer. The entry keeps a bare pointer into it, so
  // the key must not grow while entries are in use.
  record.SetKeySize(keys_.KeySize());
  std::uint8_t* key = record.GetKeyBuffer().data();
  keys_.Build(record.GetBuffer(), key);
  return TEntry{key, &record, order};
}

void TRecordSorter::SortInMemory() {
  entries_.reserve(file_.buffered_.size());
  for (const auto& [slot, record] : file_.buffered_) {
    if (record->IsDeleted()) continue;
    entries_.push_back(KeyEntry(*record, record->RecordNo()));
  }
  std::sort(entries_.begin(), entries_.end(),
            [this](const TEntry& a, const TEntry& b) { return Before(a, b); });
  BeginOutput(static_cast<std::int64_t>(entries_.size()));
  for (const TEntry& entry : entries_) {
    // A false answer ends the loop early, but Finish still runs.
    if (!Handle(*entry.record)) break;
  }
  Finish();
}

}  // namespace engine
