// Inside the record sort: the sorter that runs one TDataFile::SortRecords
// call and the in-memory run files of an external sort.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_buffer.h"
#include "engine/core/storage/record_sort.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

// Largest single write of the sort's output buffer.
inline constexpr std::int64_t kSortWriteBytes = 4 << 20;
// Bytes read from a run file at a time during the merge.
inline constexpr std::int64_t kRunReadBytes = 16384;

// One sorted run of an external sort: an in-memory file of the session's
// private folder, named uniquely with the ".TMP" extension. It is closed and
// deleted when the object goes, also when the sort failed.
class TSortRun {
 public:
  TSortRun(std::string_view folder, std::uint16_t record_size);
  ~TSortRun();
  TSortRun(const TSortRun&) = delete;
  TSortRun& operator=(const TSortRun&) = delete;

  // Appends `records` records stored back to back in `bytes`.
  void Append(const std::uint8_t* bytes, std::int32_t records);
  // Loads the next record of the run into `record` (its record number is
  // the slot it came from); false when the run is used up.
  bool ReadNext(TRecord& record);

  const std::string& FileName() const { return file_.FileName(); }
  std::int32_t Count() const { return count_; }

 private:
  TFileHandler file_;
  std::uint16_t record_size_;
  std::int32_t count_ = 0;  // records in the run
  std::int32_t next_ = 0;   // the next record to read
  TEngineBuffer buffer_;
  std::int32_t buffer_first_ = 0;  // the run's record at the start of buffer_
  std::int32_t buffer_count_ = 0;
};

// The state of one sort, from its start to its clean-up (the destructor: the
// records back to the pool, the read and write buffers released, the run
// files deleted, and once an in-memory sort has begun its output every
// buffered record dropped).
class TRecordSorter {
 public:
  TRecordSorter(TDataFile& file, const TRecordSortRequest& request, TRecordSortTable& table);
  ~TRecordSorter();
  TRecordSorter(const TRecordSorter&) = delete;
  TRecordSorter& operator=(const TRecordSorter&) = delete;

  void Sort();

 private:
  // A record in a sort list: its key, the record and its place among equal
  // keys (the slot it came from, or the run during the merge).
  struct TEntry {
    const std::uint8_t* key;
    TRecord* record;
    std::int32_t order;
  };
  bool Before(const TEntry& a, const TEntry& b) const;
  // Gives `record` its key buffer and builds its key; the entry of the list.
  TEntry KeyEntry(TRecord& record, std::int32_t order) const;

  // Every slot buffered: sorted without reading the file (record_sort.cpp).
  void SortInMemory();
  // Otherwise runs and a merge (record_sort_runs.cpp).
  void SortByRuns();
  void WriteAllBuffered();
  void MakeRuns(std::int32_t run_size);
  void MergeRuns();
  TRecord& PoolRecord(std::size_t index);

  // Output (record_sort_output.cpp).
  void BeginOutput(std::int64_t records);
  // Takes the next record in sorted order; false once the sort stops.
  bool Handle(TRecord& record);
  bool WriteAndCheckLimit(TRecord& record);
  void Append(TRecord& record);
  std::uint8_t* LastWritten();
  void TakeBack();
  // FinishGroup, then KeepRecord (false takes the record back).
  void FinishLastWritten();
  bool LimitReached() const;
  void FlushOutput();
  // The end of every sort: the last record finished and judged, the output
  // written, and the file cut after it when records were dropped.
  void Finish();

  TDataFile& file_;
  const TRecordSortRequest& request_;
  TRecordSortTable& table_;
  TSortKeys keys_;
  std::uint16_t record_size_;
  std::int32_t slot_count_;
  bool distinct_;
  bool combine_;
  bool limited_;
  bool in_memory_ = false;
  // Records were handed to the output (and the callbacks): from then on the
  // buffers of an in-memory sort no longer match the file.
  bool output_begun_ = false;

  std::vector<TEntry> entries_;
  // Records taken from the pool for the runs and the merge.
  std::vector<std::unique_ptr<TRecord>> records_;
  std::vector<std::unique_ptr<TSortRun>> runs_;

  // The output buffer (the data file's write buffer) and its place in the file.
  std::int64_t out_capacity_ = 0;
  std::int64_t out_count_ = 0;
  std::int64_t out_position_ = 0;
  std::int32_t written_ = 0;  // records written, also the last slot used
  std::vector<std::uint8_t> last_key_;
  bool has_last_ = false;
  bool stopped_ = false;
  bool last_finished_ = false;  // the last written record was finished and judged already
};

// A remote table sorts on the server; until the remote client sends the
// request this raises ENGINE_REMOTEINVREQUEST (record_sort_remote.cpp).
void RemoteSortRecords(TDataFile& file, const TRecordSortRequest& request, TRecordSortTable& table);

}  // namespace engine
