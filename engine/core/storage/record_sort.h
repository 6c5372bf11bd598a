// Record sort: rewrites the records of a data file in the order of a list of
// fields, the way the SQL engine orders, groups and de-duplicates its result
// tables (opened exclusively, without indexes of their own).
//
// TDataFile::SortRecords (declared in data_file.h) orders every active record
// by its sort key, writes the records back into slots 1, 2, 3, ... in that
// order (each one's link and record id become its new slot number), and on
// the way can:
//  - keep only the first record of each run of equal sort fields (distinct);
//  - fold each run of equal sort fields into one group record through the
//    caller's CombineRecords, complete it with FinishGroup and judge it with
//    KeepRecord (false takes it back out);
//  - stop after a number of records.
// A table whose slots are all buffered is sorted in memory. Any other table
// is read once in runs of at most 1 MB (and at most MaxDataBufferCount
// records); each run is sorted and kept in an in-memory ".TMP" file of the
// session's private folder, and the runs are merged with one current record
// each.
//
// Sort key of a record: per sort field its key part (key_parts.h: null flag,
// then the value area, upper-cased when the sort is case-insensitive,
// inverted for a descending field of a table without a locale), then the
// record id as an EncodeInt32Key. Without a locale keys compare as unsigned
// bytes; with one a String part compares its flag and then its characters by
// the table's collation, every other part as bytes, each reversed when the
// field sorts descending. Equal sort keys keep the records' slot order.
//
// Deleted records are no part of the result: they are left out and the free
// slot chain is dropped with them. Whenever the sort leaves fewer records
// than the table had slots (distinct, grouping, a record limit, records taken
// back, deleted records), the file ends after the last record written, the
// next slot follows it and the open table's index record count becomes the
// number of records.
//
// Callbacks see records unscrambled, also in an encrypted table: a group
// record lies in the sort's output buffer, an incoming record in its own
// buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

inline constexpr std::size_t kMaxSortFields = 1024;
inline constexpr std::int32_t kNoRecordLimit = -1;
// The largest run of an external sort, in bytes of records.
inline constexpr std::int64_t kSortRunBytes = 1048576;
inline constexpr std::string_view kSortRunExtension = ".TMP";

// What to sort by and what to do on the way. An empty callback is not given.
struct TRecordSortRequest {
  // The sort fields in order (descriptors of the table's record layout);
  // of each, DataType, Offset, PhysicalSize and SortDescending are used.
  std::span<const TEngineFieldDesc* const> fields;
  // The most records to keep; any negative value is no limit, 0 keeps none.
  std::int32_t record_limit = kNoRecordLimit;
  TKeepRecordCallback keep_record;
  TFinishGroupCallback finish_group;
  TCombineRecordsCallback combine_records;
  void* caller_data = nullptr;
  // Keep only the first record of equal sort fields (CombineRecords is then
  // not used).
  bool distinct = false;
  // String fields compare upper-cased.
  bool case_insensitive = false;
};

// What the sort asks of the open table that owns the data file.
class TRecordSortTable {
 public:
  virtual ~TRecordSortTable() = default;
  // The sort left `count` records in slots 1..count: the index file's record
  // count becomes that number.
  virtual void SetIndexRecordCount(std::int32_t count) = 0;
};

// The sort keys of one sort: building them from record buffers and comparing
// them.
class TSortKeys {
 public:
  // Copies the descriptors. Raises 9492 for more than 1024 fields and 10000
  // (with the field name) for a missing descriptor, a computed field or one
  // whose slot does not lie inside a record of `record_size` bytes.
  TSortKeys(std::span<const TEngineFieldDesc* const> fields, TKeyLocale locale, bool case_insensitive,
            std::uint16_t record_size, std::string_view table = {});

  // The sum over the fields of their key size + 1, plus 4 for the record id.
  std::uint32_t KeySize() const { return key_size_; }
  std::size_t FieldCount() const { return parts_.size(); }

  // Writes the KeySize bytes of the record's key (the record is not changed).
  void Build(std::span<const std::uint8_t> record, std::uint8_t* key) const;

  // -1, 0 or 1. Without `with_record_id` records with equal sort fields
  // compare equal.
  int Compare(const std::uint8_t* a, const std::uint8_t* b, bool with_record_id) const;

 private:
  struct TPart {
    TEngineFieldDesc field;
    std::uint16_t area_size;  // KeyFieldSize
    bool descending;
    bool is_string;
  };

  std::vector<TPart> parts_;
  TKeyLocale locale_;
  bool case_insensitive_;
  std::uint32_t key_size_ = 4;
  std::string table_;
};

}  // namespace engine
