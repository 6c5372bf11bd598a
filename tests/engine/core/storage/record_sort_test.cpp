// Record sort: order, distinct, grouping and limits, sorted in memory and by
// runs and merges, checked against plain std::sort / std::map oracles over
// the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_sort.h"
#include "engine/files/file_layer.h"
#include "engine/files/scrambler.h"
#include "engine/files/text/collation.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {
namespace {

// ---- Rows and their records ------------------------------------------------------------------

enum Field : std::size_t { kGrp = 0, kName = 1, kAmount = 2, kCnt = 3, kTag = 4 };

// GRP Integer, NAME String(12), AMOUNT Float, CNT Integer, TAG SmallInt.
std::vector<TEngineFieldDesc> RowFields() {
  // Only NAME passes a size; the numeric types leave it 0. Every Offset is still zero when make
  // returns, so the descriptors can't address a record until LayOutRecord below has placed the
  // fields.
  auto make = [](std::uint16_t no, const char* name, TEngineDataType type, std::uint8_t size = 0) {
    TEngineFieldDesc f{};
    f.FieldNo = no;
    SetFieldName(f, name);
    f.DataType = type;
    f.Size = size;
    return f;
  };
  std::vector<TEngineFieldDesc> fields{make(1, "GRP", dtInteger), make(2, "NAME", dtString, 12),
                                       make(3, "AMOUNT", dtFloat), make(4, "CNT", dtInteger),
                                       make(5, "TAG", dtSmallInt)};
  LayOutRecord(fields);
  return fields;
}

// An empty optional stands for a NULL field. The comparison takes in id as well, so expected rows
// must go through Renumbered before they are held against rows read back from a sorted file.
struct Row {
  std::int32_t id = 0;
  std::optional<std::int32_t> grp;
  std::optional<std::string> name;
  double amount = 0;
  std::int32_t cnt = 0;
  std::int16_t tag = 0;
  bool operator==(const Row&) const = default;
};

// A field is a flag byte at Offset followed by its value, hence the + 1. The value can start at
// any address, so it is copied out with memcpy instead of being read through a cast pointer. The
// flag is not looked at: on a NULL field the result is whatever bytes lie there.
template <class T>
T Get(const std::uint8_t* record, const TEngineFieldDesc& f) {
  T value;
  std::memcpy(&value, record + f.Offset + 1, sizeof value);
  return value;
}
// Writes the flag byte along with the value, so putting a value into a NULL field also makes it
// non-NULL. T has to match the field's width exactly, as sizeof value bytes are copied; that is
// why callers spell out std::int32_t{1} and not a plain literal of another type.
template <class T>
void Put(std::uint8_t* record, const TEngineFieldDesc& f, T value) {
  record[f.Offset] = 1;
  std::memcpy(record + f.Offset + 1, &value, sizeof value);
}

// NULL fields are skipped, not written, so the record must have been cleared before or an older
// value would show through. The name is copied without a terminator and relies on the same
// clearing for the zero byte after it. The row's id is not stored here; the file assigns the
// record id.
void PutRow(const std::vector<TEngineFieldDesc>& fields, std::uint8_t* record, const Row& row) {
  if (row.grp) Put(record, fields[kGrp], *row.grp);
  if (row.name) {
    record[fields[kName].Offset] = 1;
    std::memcpy(record + fields[kName].Offset + 1, row.name->data(), row.name->size());
  }
  Put(record, fields[kAmount], row.amount);
  Put(record, fields[kCnt], row.cnt);
  Put(record, fields[kTag], row.tag);
}

// The inverse of PutRow, except that the id does come from the record. NAME is read up to its
// first zero byte, so it must be shorter than the space of its field; the longest name MakeRows
// uses has 7 characters.
Row GetRow(const std::vector<TEngineFieldDesc>& fields, const std::uint8_t* record) {
  Row row;
  std::memcpy(&row.id, record + kRecordIdOffset, 4);
  if (record[fields[kGrp].Offset] != 0) row.grp = Get<std::int32_t>(record, fields[kGrp]);
  if (record[fields[kName].Offset] != 0)
    row.name = std::string(reinterpret_cast<const char*>(record + fields[kName].Offset + 1));
  row.amount = Get<double>(record, fields[kAmount]);
  row.cnt = Get<std::int32_t>(record, fields[kCnt]);
  row.tag = Get<std::int16_t>(record, fields[kTag]);
  return row;
}

// Rows with many repeats: `groups` GRP values (a few NULL), names from a
// small mixed-case list (a few NULL), amounts in quarters (their sums are
// exact in any order).
std::vector<Row> MakeRows(int count, int groups, std::uint32_t seed) {
  // The list holds pairs that differ only in case (alfa/ALFA, Bravo/bravo), which tell a
  // case-insensitive sort from a byte sort, and a name with bytes above 0x7F, which shows whether
  // bytes are compared as unsigned.
  static const char* const kNames[] = {"alfa", "Bravo", "charlie", "DELTA", "eco",       "Foxtrot",
                                       "golf", "Hotel", "ALFA",    "bravo", "\xE9t\xE9", "Zulu"};
  // The engine's output is fixed by the C++ standard, so one seed gives the same rows on every
  // platform. The number and order of the draws below matter too: adding one changes every row
  // after it.
  std::mt19937 random(seed);
  std::vector<Row> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Row& row = rows[static_cast<std::size_t>(i)];
    // Ids run from 1 without gaps, as WriteTable requires: it checks each against the id the file
    // gives to the appended record.
    row.id = i + 1;
    // Shifting by a third of the range gives negative keys as well: with 40 groups the draw 0..39
    // becomes -13..26. About one row in 25 keeps GRP NULL.
    if (random() % 25 != 0)
      row.grp = static_cast<std::int32_t>(random() % static_cast<unsigned>(groups)) - groups / 3;
    if (random() % 20 != 0) row.name = kNames[random() % std::size(kNames)];
    // Yields -5000.00 to 4999.75 in steps of 0.25. A double holds such quarters exactly, so group
    // sums come out the same whichever order the records are added in, and the tests can compare
    // averages with ==.
    row.amount = static_cast<double>(static_cast<int>(random() % 40000) - 20000) / 4.0;
    row.cnt = static_cast<std::int32_t>(random() % 9);
    row.tag = static_cast<std::int16_t>(static_cast<int>(random() % 200) - 100);
  }
  return rows;
}

// ---- Oracle ----------------------------------------------------------------------------------

struct SortOrder {
  // One entry of descending belongs to each entry of fields; CompareRows indexes both with the
  // same i, so the lists must be equally long. Empty lists are allowed and make all rows equal.
  std::vector<Field> fields;
  std::vector<bool> descending;
  bool case_insensitive = false;
  std::uint16_t language_id = 0;
};

int Sign(int v) { return (v > 0) - (v < 0); }

// Compares instead of subtracting, which could overflow for integers and would lose fractions of a
// double when turned into an int.
template <class T>
int Cmp(const T& a, const T& b) {
  return (a > b) - (a < b);
}

// Case-insensitivity wins over the language: with both set, the names are upper-cased and compared
// by bytes, and the collation is not asked. In the plain byte order "Bravo" (0x42) comes before
// "alfa" (0x61), while upper-cased "alfa" comes first and equals "ALFA".
int CompareNames(const SortOrder& order, const std::string& a, const std::string& b) {
  if (order.case_insensitive) {
    std::string upper_a = a;
    std::string upper_b = b;
    UpperCaseLocale(0, 0, upper_a);
    UpperCaseLocale(0, 0, upper_b);
    return Sign(upper_a.compare(upper_b));
  }
  if (order.language_id != 0) return CompareTextLocale(order.language_id, 0, a, false, 0, b);
  return Sign(a.compare(b));  // unsigned bytes
}

// Compares as if ascending; CompareRows turns the result round for a descending field. That also
// moves NULL from first to last, because NULL is simply the smallest value here.
int CompareField(const SortOrder& order, Field field, const Row& a, const Row& b) {
  switch (field) {
    case kGrp:
      if (a.grp.has_value() != b.grp.has_value()) return a.grp ? 1 : -1;  // NULL first
      return a.grp ? Cmp(*a.grp, *b.grp) : 0;
    case kName:
      if (a.name.has_value() != b.name.has_value()) return a.name ? 1 : -1;
      return a.name ? CompareNames(order, *a.name, *b.name) : 0;
    case kAmount:
      return Cmp(a.amount, b.amount);
    case kCnt:
      return Cmp(a.cnt, b.cnt);
    case kTag:
      return Cmp(a.tag, b.tag);
  }
  return 0;
}

// The first field that differs decides. The id is left out on purpose of the result: 0 means equal
// sort keys, which is what the distinct cases use to find duplicates.
int CompareRows(const SortOrder& order, const Row& a, const Row& b) {
  for (std::size_t i = 0; i < order.fields.size(); ++i) {
    const int result = CompareField(order, order.fields[i], a, b);
    if (result != 0) return order.descending[i] ? -result : result;
  }
  return 0;
}

// Rows with equal keys fall back to their id, so no two rows compare equal and std::sort, which is
// not stable, still has just one possible result. With no sort fields this alone gives the order
// by record id.
std::vector<Row> OracleSorted(const SortOrder& order, std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const int result = CompareRows(order, a, b);
    return result != 0 ? result < 0 : a.id < b.id;
  });
  return rows;
}

// A sorted file numbers its records anew from slot 1, so a row's old id is gone. Call this last,
// after sorting, removing duplicates and cutting to the limit, since OracleSorted needs the
// original ids for its ties.
std::vector<Row> Renumbered(std::vector<Row> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].id = static_cast<std::int32_t>(i + 1);
  return rows;
}

// ---- Callbacks of the grouping tests ---------------------------------------------------------

// Sums AMOUNT and counts records into CNT per group; the finished group holds
// the average; groups of fewer than `min_count` records are not kept.
struct GroupCallbacks {
  const std::vector<TEngineFieldDesc>* fields = nullptr;
  std::int32_t min_count = 0;
  int combine_calls = 0;
  int throw_at_combine = -1;

  // The request carries a pointer to this object, so the object must stay where it is until the
  // sort has ended. The lambdas capture nothing and reach their state through that pointer.
  TRecordSortRequest Apply(TRecordSortRequest request) {
    request.caller_data = this;
    request.combine_records = [](void* data, bool start, std::uint8_t* a, std::uint8_t* b) {
      auto& self = *static_cast<GroupCallbacks*>(data);
      const auto& f = *self.fields;
      // Counted before anything is changed, so with throw_at_combine = 700 the 700th call throws
      // without touching the record. The default of -1 is never reached, as the count starts at 0
      // and goes up.
      if (++self.combine_calls == self.throw_at_combine) throw std::runtime_error("caller failed");
      // b is the group's record and a the one joining it. At the start only CNT is set, because
      // b's AMOUNT is already that of the first record. Amounts 2.0, 3.5 and 0.5 take b through
      // CNT 1, 2, 3 and AMOUNT 2.0, 5.5, 6.0; finish_group then leaves 2.0.
      if (start) {
        Put(b, f[kCnt], std::int32_t{1});
      } else {
        Put(b, f[kCnt], Get<std::int32_t>(b, f[kCnt]) + 1);
        Put(b, f[kAmount], Get<double>(b, f[kAmount]) + Get<double>(a, f[kAmount]));
      }
    };
    request.finish_group = [](void* data, std::uint8_t flag, std::uint8_t* record, std::uint8_t* same) {
      const auto& f = *static_cast<GroupCallbacks*>(data)->fields;
      EXPECT_EQ(flag, 0);
      EXPECT_EQ(record, same);
      // CNT is at least 1 here since the start of the group set it, so the division is defined.
      // CNT itself is left alone, as keep_record tests it.
      Put(record, f[kAmount], Get<double>(record, f[kAmount]) / Get<std::int32_t>(record, f[kCnt]));
    };
    request.keep_record = [](void* data, std::uint8_t flag, std::uint8_t* record, std::uint8_t* same) {
      auto& self = *static_cast<GroupCallbacks*>(data);
      EXPECT_EQ(flag, 0);
      EXPECT_EQ(record, same);
      // Decides by the group's size only, so the answer is the same whether AMOUNT still holds the
      // sum or already the average.
      return Get<std::int32_t>(record, (*self.fields)[kCnt]) >= self.min_count;
    };
    return request;
  }
};

// Groups by GRP (NULL first): the first row of each group in sort order, its
// CNT the group's size and its AMOUNT the average, kept when big enough, at
// most `limit` of them (negative: all).
std::vector<Row> OracleGroups(const std::vector<Row>& sorted_by_grp, std::int32_t min_count, int limit) {
  std::map<std::optional<std::int32_t>, std::pair<Row, double>> groups;
  for (const Row& row : sorted_by_grp) {
    // try_emplace leaves an existing entry untouched, so the row kept is the first one met; that
    // is why the input must already be sorted. The sum starts at 0.0 and cnt is reset, because the
    // first row is added by the same two lines as the others.
    auto [it, added] = groups.try_emplace(row.grp, row, 0.0);
    if (added) it->second.first.cnt = 0;
    it->second.first.cnt += 1;
    it->second.second += row.amount;
  }
  std::vector<Row> out;
  // The map orders an empty optional before every value, so NULL comes out first, as in the sort.
  for (auto& [grp, group] : groups) {
    Row row = group.first;
    row.amount = group.second / row.cnt;
    // Size is checked before the limit, so a group that is too small doesn't use up a place. The
    // limit is checked before the push, so a limit of 0 gives no groups at all.
    if (row.cnt < min_count) continue;
    if (limit >= 0 && static_cast<int>(out.size()) == limit) break;
    out.push_back(row);
  }
  return Renumbered(out);
}

// ---- The fixture -----------------------------------------------------------------------------

class FakeSortTable : public TRecordSortTable {
 public:
  // Every report is kept, not just the last, so a test can tell no report (empty) from exactly
  // one, and a report of zero records from none.
  std::vector<std::int32_t> counts;
  void SetIndexRecordCount(std::int32_t count) override { counts.push_back(count); }
};

struct Outcome {
  std::vector<Row> rows;
  std::int32_t next_slot = 0;
  std::int32_t free_slot = 0;
  std::vector<std::int32_t> index_counts;
  // Holds the raw file, still scrambled for an encrypted table, so that two sorts can be compared
  // byte for byte. The two zeroed header fields may differ between otherwise equal files.
  std::string bytes;  // the file, its change counter and update time zeroed
};

enum class Route { kInMemory, kRuns };

class RecordSortTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    fields_ = RowFields();
    record_size_ = RecordSizeOf(fields_);
  }

  // Settings that buffer every slot, or that force runs of `run_records`.
  TStorageSettings SettingsFor(Route path, std::size_t records, std::uint32_t run_records) const {
    // The count and size limits are set to the same number of records, so neither cuts in before
    // the other. For 3000 rows the in-memory route gets room for 3064 records and ignores
    // run_records; the other route gets run_records, whatever the table's size.
    TStorageSettings settings;
    settings.PrivateDir = "SORTPRIV";
    const auto count = static_cast<std::uint32_t>(path == Route::kInMemory ? records + 64 : run_records);
    settings.MaxDataBufferCount = count;
    settings.MaxDataBufferSize = count * record_size_;
    return settings;
  }

  // Writes rows into a new table by appending them in order, so their ids must be 1, 2, 3 and so
  // on. An ASSERT that fails in here ends only this helper, not the test that called it.
  void WriteTable(const std::string& name, const std::vector<Row>& rows, const TableOptions& options = {}) {
    FakeTableContext context;
    context.settings = SettingsFor(Route::kInMemory, rows.size(), 0);
    CreateTable(context, Path(name), fields_, options);
    TDataFile file(context);
    file.SetFileName(Path(name));
    file.Open();
    for (const Row& row : rows) {
      TRecordPin pin;
      ASSERT_TRUE(file.GetRecord(nullptr, file.GetNextSlot(), false, false, true, pin));
      // Must come before PutRow, which leaves NULL fields and the tail of a short name as it finds
      // them.
      pin->Clear(true);
      ASSERT_EQ(pin->GetRecordId(), row.id);
      PutRow(fields_, pin->EditBuffer().data(), row);
    }
    file.WriteRecords();
    file.WriteHeader(false);
  }

  // Returns pointers into sort_descs_, which the next call clears; only the latest result may be
  // used. Copies are taken so that SortDescending can be set without changing fields_, which the
  // grouping callbacks and the reading back use as well.
  std::vector<const TEngineFieldDesc*> SortFieldsOf(const SortOrder& order) {
    sort_descs_.clear();
    for (std::size_t i = 0; i < order.fields.size(); ++i) {
      TEngineFieldDesc desc = fields_[order.fields[i]];
      desc.SortDescending = order.descending[i] ? 1 : 0;
      sort_descs_.push_back(desc);
    }
    // The pointers are taken in a second loop, once sort_descs_ has stopped growing: a push_back
    // may move the elements and leave earlier pointers dangling.
    std::vector<const TEngineFieldDesc*> pointers;
    for (const TEngineFieldDesc& desc : sort_descs_) pointers.push_back(&desc);
    return pointers;
  }

  // Sorts a copy of table `source` by the chosen path and reads the result.
  Outcome SortCopy(const std::string& source, Route path, const TRecordSortRequest& request,
                   std::size_t records, std::uint32_t run_records = 97, const TableOptions& options = {}) {
    const std::string name = source + (path == Route::kInMemory ? ".MEM.DAT" : ".RUN.DAT");
    // Each sort works on a copy, so both routes start from the same bytes and the source can be
    // used again. Overwriting is needed because several cases in one test use the same names.
    std::filesystem::copy_file(Path(source), Path(name), std::filesystem::copy_options::overwrite_existing);
    FakeTableContext context;
    context.settings = SettingsFor(path, records, run_records);
    context.encrypted = options.encrypted;
    context.language_id = options.language_id;
    FakeSortTable sort_table;
    {
      TDataFile file(context);
      file.SetFileName(Path(name));
      file.Open();
      // The route depends on what the buffers hold when the sort starts: here every slot, deleted
      // ones included, is read in first, which the larger limits of SettingsFor make room for. On
      // the other route nothing is buffered, so the records have to come from disk.
      if (path == Route::kInMemory) {
        for (std::int32_t slot = 1; slot < file.GetNextSlot(); ++slot) {
          TRecordPin pin;
          EXPECT_TRUE(file.GetRecord(nullptr, slot, true, false, true, pin));
        }
        // The next slot is one past the last, so 3000 buffered records go with a next slot of
        // 3001. A smaller count would mean that a record had left the buffers and the in-memory
        // route was not being tested.
        EXPECT_EQ(file.BufferedCount() + 1, static_cast<std::size_t>(file.GetNextSlot()));
      } else {
        EXPECT_EQ(file.BufferedCount(), 0u);
      }
      file.SortRecords(request, sort_table);
      EXPECT_EQ(RunFiles().size(), 0u) << "run files left behind";
      EXPECT_EQ(file.BufferedCount(), 0u);
      file.WriteHeader(false);
    }
    // Read after the block above has destroyed the file object, so the result is judged by what
    // reached the disk and not by anything left in buffers.
    return ReadOutcome(name, options.encrypted, sort_table);
  }

  // Also checks what holds for every sorted file: whole records only, all of them active, and each
  // one's link and id equal to its slot. Rows are therefore dense, with no gaps where records were
  // dropped.
  Outcome ReadOutcome(const std::string& name, bool encrypted, const FakeSortTable& sort_table) {
    Outcome outcome;
    outcome.bytes = ReadBytes(Path(name));
    std::memset(outcome.bytes.data(), 0, 4);  // change counter
    std::memset(outcome.bytes.data() + offsetof(TDataFileHeader, LastUpdated), 0, 8);
    outcome.next_slot = RawAt<std::int32_t>(outcome.bytes, offsetof(TDataFileHeader, NextSlot));
    outcome.free_slot = RawAt<std::int32_t>(outcome.bytes, offsetof(TDataFileHeader, FreeSlot));
    outcome.index_counts = sort_table.counts;
    const std::size_t area = kDataHeaderSize + kFieldDescSize * fields_.size();
    EXPECT_EQ((outcome.bytes.size() - area) % record_size_, 0u);
    std::vector<std::uint8_t> record(record_size_);
    for (std::size_t at = area; at + record_size_ <= outcome.bytes.size(); at += record_size_) {
      // Unscrambled in a copy, so outcome.bytes keeps what the file holds.
      std::memcpy(record.data(), outcome.bytes.data() + at, record_size_);
      if (encrypted) UnscrambleBlock(record.data(), record_size_, kRecordScrambleKey);
      // Slots count from 1: the record at the start of the area is slot 1, the one record_size_
      // bytes further on slot 2.
      const auto slot = static_cast<std::int32_t>((at - area) / record_size_ + 1);
      EXPECT_EQ(GetRecordStatus(record), kRecordActive);
      EXPECT_EQ(GetRecordLink(record), slot);
      EXPECT_EQ(GetRecordId(record), slot);
      outcome.rows.push_back(GetRow(fields_, record.data()));
    }
    return outcome;
  }

  // The in-memory files of the private folder with the run extension.
  static std::vector<std::string> RunFiles() {
    std::vector<std::string> all;
    FileRegistry()->ListFiles(true, "*", all, true);
    std::vector<std::string> runs;
    for (const std::string& name : all)
      if (name.size() > 4 && name.substr(name.size() - 4) == ".TMP") runs.push_back(name);
    return runs;
  }

  std::vector<TEngineFieldDesc> fields_;
  std::uint32_t record_size_ = 0;
  std::vector<TEngineFieldDesc> sort_descs_;
};

std::size_t BigRecordCount() {
  // Local exploration only: the default run sorts 100,000 records.
  if (const char* text = std::getenv("RECORD_SORT_RECORDS")) {
    // Text that is no number gives 0 and falls through to the default, as does a negative value.
    const long value = std::strtol(text, nullptr, 10);
    if (value > 0) return static_cast<std::size_t>(value);
  }
  return 100000;
}

// ---- In memory and by runs -------------------------------------------------------------------

TEST_F(RecordSortTest, InMemoryAndRunsWriteTheSameFile) {
  const std::size_t count = BigRecordCount();
  const std::vector<Row> rows = MakeRows(static_cast<int>(count), 997, 11);
  WriteTable("BIG.DAT", rows);

  struct Case {
    const char* what;
    SortOrder order;
    bool distinct;
    bool grouped;
    std::int32_t limit;
  };
  const Case cases[] = {
      {"plain", {{kGrp, kName, kTag}, {false, true, false}}, false, false, -1},
      {"grouped with limit", {{kGrp}, {false}}, false, true, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At the end the caller is asked about the last record while the runs
    // still exist: they are in-memory files of the private folder.
    std::size_t runs_seen = 0;
    // Groups of a single record are dropped, so the grouped case runs through both the size test
    // and the limit.
    GroupCallbacks group{&fields_, 2};
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(c.order);
    request.fields = pointers;
    request.distinct = c.distinct;
    request.record_limit = c.limit;
    if (c.grouped) request = group.Apply(request);
    TRecordSortRequest watched = request;
    watched.caller_data = request.caller_data;
    // Wraps the request's own callback, which is captured by value because it is replaced in
    // watched. The plain case has none, so the wrapper then keeps the record itself. Each call
    // adds the number of run files it sees.
    watched.keep_record = [&, keep = request.keep_record](void* data, std::uint8_t flag, std::uint8_t* r,
                                                          std::uint8_t* s) {
      for (const std::string& name : RunFiles()) {
        // rfind with position 0 looks only at the start of the name: it must begin with the
        // process id and an underscore.
        EXPECT_EQ(name.rfind(std::to_string(GetCurrentProcessIdValue()) + "_", 0), 0u) << name;
        ++runs_seen;
      }
      return keep ? keep(data, flag, r, s) : true;
    };

    const Outcome memory = SortCopy("BIG.DAT", Route::kInMemory, watched, count);
    EXPECT_EQ(runs_seen, 0u);
    const Outcome merged = SortCopy("BIG.DAT", Route::kRuns, watched, count, 1000);
    // Rounded up: 100,000 records in runs of 1000 make 100 runs, and 1500 would make 2. Every call
    // of the callback sees all the runs, so the total must be a multiple of that number and at
    // least one round of it.
    const std::size_t expected_runs = (count + 999) / 1000;
    EXPECT_GE(runs_seen, expected_runs);
    EXPECT_EQ(runs_seen % expected_runs, 0u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files on a mismatch.
    EXPECT_TRUE(memory.bytes == merged.bytes) << "in-memory and merged files differ";
    EXPECT_EQ(memory.index_counts, merged.index_counts);

    const std::vector<Row> sorted = OracleSorted(c.order, rows);
    const std::vector<Row> expected = c.grouped ? OracleGroups(sorted, 2, c.limit) : Renumbered(sorted);
    ASSERT_EQ(merged.rows.size(), expected.size());
    EXPECT_TRUE(merged.rows == expected);
    EXPECT_EQ(merged.next_slot, static_cast<std::int32_t>(expected.size()) + 1);
    // A plain sort drops nothing, so no new record count is reported to the table's indexes.
    if (!c.grouped) {
      EXPECT_TRUE(merged.index_counts.empty());
    }
  }
}

// ---- Order, distinct and limits against the oracle --------------------------------------------

struct OrderCase {
  const char* what;
  SortOrder order;
  bool distinct = false;
  // Negative means no limit; 0 is a real limit that leaves the table empty.
  std::int32_t limit = -1;
};

TEST_F(RecordSortTest, OrderDistinctAndLimitFollowTheOracle) {
  const std::vector<Row> rows = MakeRows(3000, 40, 5);
  WriteTable("T.DAT", rows);
  const OrderCase cases[] = {
      {"one integer, NULL first", {{kGrp}, {false}}},
      {"integer descending, NULL last", {{kGrp}, {true}}},
      {"string then float descending", {{kName, kAmount}, {false, true}}},
      {"string descending then smallint", {{kName, kTag}, {true, false}}},
      {"case-insensitive string", {{kName, kGrp}, {false, false}, true}},
      {"no fields: record id order", {{}, {}}},
      {"distinct integer", {{kGrp}, {false}}, true},
      {"distinct string descending, case-insensitive", {{kName}, {true}, true}, true},
      {"distinct with limit", {{kTag}, {true}}, true, 25},
      {"limit", {{kAmount, kName}, {false, false}}, false, 10},
      {"limit above the records", {{kCnt}, {false}}, false, 5000},
      {"limit zero", {{kCnt}, {false}}, false, 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(c.order);
    request.fields = pointers;
    request.distinct = c.distinct;
    request.record_limit = c.limit;
    request.case_insensitive = c.order.case_insensitive;

    std::vector<Row> expected = OracleSorted(c.order, rows);
    if (c.distinct) {
      auto same = [&](const Row& a, const Row& b) { return CompareRows(c.order, a, b) == 0; };
      // std::unique keeps the first of equal neighbours, which after OracleSorted is the one with
      // the lowest id. Duplicates go before the limit is applied, so "distinct with limit" gives
      // 25 different TAG values, not the different ones among the first 25 rows.
      expected.erase(std::unique(expected.begin(), expected.end(), same), expected.end());
    }
    if (c.limit >= 0 && expected.size() > static_cast<std::size_t>(c.limit))
      expected.resize(static_cast<std::size_t>(c.limit));
    expected = Renumbered(expected);
    // A count is due as soon as the request could drop records, even if it drops none: a limit of
    // 5000 on 3000 rows still reports 3000.
    const bool dropped = c.distinct || c.limit >= 0;

    for (const Route path : {Route::kInMemory, Route::kRuns}) {
      SCOPED_TRACE(path == Route::kInMemory ? "in memory" : "runs");
      const Outcome outcome = SortCopy("T.DAT", path, request, rows.size());
      ASSERT_EQ(outcome.rows.size(), expected.size());
      EXPECT_TRUE(outcome.rows == expected);
      EXPECT_EQ(outcome.next_slot, static_cast<std::int32_t>(expected.size()) + 1);
      if (dropped) {
        EXPECT_EQ(outcome.index_counts,
                  std::vector<std::int32_t>{static_cast<std::int32_t>(expected.size())});
      } else {
        EXPECT_TRUE(outcome.index_counts.empty());
      }
    }
  }
}

TEST_F(RecordSortTest, LimitOfTenOnAHundredRecords) {
  const std::vector<Row> rows = MakeRows(100, 7, 3);
  WriteTable("T.DAT", rows);
  TRecordSortRequest request;
  const auto pointers = SortFieldsOf({{kTag}, {false}});
  request.fields = pointers;
  request.record_limit = 10;
  for (const Route path : {Route::kInMemory, Route::kRuns}) {
    // With runs of 7 the ten lowest records can't all come from one run, so the limit has to hold
    // across the merge.
    const Outcome outcome = SortCopy("T.DAT", path, request, rows.size(), 7);
    EXPECT_EQ(outcome.rows.size(), 10u);
    EXPECT_EQ(outcome.next_slot, 11);
    EXPECT_EQ(outcome.index_counts, std::vector<std::int32_t>{10});
  }
}

TEST_F(RecordSortTest, CollationOrdersStringsOfATableWithALanguage) {
  const std::uint16_t language = 1033;
  // The oracle asks the same collation as the sort, so without the locale there is nothing to
  // compare with.
  if (!IsLocaleInstalled(MakeLocaleId(language, 0))) GTEST_SKIP() << "no collation for language 1033";
  const std::vector<Row> rows = MakeRows(600, 5, 9);
  TableOptions options;
  options.language_id = language;
  WriteTable("L.DAT", rows, options);
  for (const bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    const SortOrder order{{kName, kGrp}, {descending, false}, false, language};
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(order);
    request.fields = pointers;
    const std::vector<Row> expected = Renumbered(OracleSorted(order, rows));
    // The collation, not the bytes: "alfa" before "Bravo" before "charlie".
    std::vector<std::string> names;
    for (const Row& row : expected)
      if (row.name && (names.empty() || names.back() != *row.name)) names.push_back(*row.name);
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    // This is the check that tells the collation from the byte order, where "Bravo" would come
    // before "alfa". It tests the oracle itself; the files are then compared with it.
    EXPECT_EQ(at("alfa") < at("Bravo"), !descending);
    EXPECT_EQ(at("Bravo") < at("charlie"), !descending);
    for (const Route path : {Route::kInMemory, Route::kRuns}) {
      const Outcome outcome = SortCopy("L.DAT", path, request, rows.size(), 97, options);
      EXPECT_TRUE(outcome.rows == expected);
    }
  }
}

// ---- Grouping --------------------------------------------------------------------------------

TEST_F(RecordSortTest, GroupCallbacksFollowTheOracle) {
  // About ten records to a group, so a minimum of 12 drops many groups and keeps some. With runs
  // of 97 a group's records are spread over several runs and have to be combined across them.
  const std::vector<Row> rows = MakeRows(3000, 300, 21);
  const SortOrder order{{kGrp}, {false}};
  const std::vector<Row> sorted = OracleSorted(order, rows);
  struct Case {
    const char* what;
    bool encrypted;
    std::int32_t min_count;
    std::int32_t limit;
  };
  const Case cases[] = {
      {"every group", false, 0, -1},
      {"small groups dropped", false, 12, -1},
      {"limit counts whole kept groups", false, 12, 30},
      {"limit zero", false, 0, 0},
      {"encrypted table", true, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableOptions options;
    options.encrypted = c.encrypted;
    options.password = c.encrypted ? "clave" : "";
    // Written again for each case, because encryption belongs to the table file and not to the
    // sort request.
    WriteTable("G.DAT", rows, options);
    const std::vector<Row> expected = OracleGroups(sorted, c.min_count, c.limit);
    // Guards against a case that passes because nothing was expected; only the limit of zero may
    // expect no groups.
    ASSERT_GT(expected.size() + (c.limit == 0 ? 1 : 0), 0u);
    for (const Route path : {Route::kInMemory, Route::kRuns}) {
      SCOPED_TRACE(path == Route::kInMemory ? "in memory" : "runs");
      GroupCallbacks group{&fields_, c.min_count};
      TRecordSortRequest request;
      const auto pointers = SortFieldsOf(order);
      request.fields = pointers;
      request.record_limit = c.limit;
      request = group.Apply(request);
      const Outcome outcome = SortCopy("G.DAT", path, request, rows.size(), 97, options);
      ASSERT_EQ(outcome.rows.size(), expected.size());
      EXPECT_TRUE(outcome.rows == expected);
      EXPECT_EQ(outcome.next_slot, static_cast<std::int32_t>(expected.size()) + 1);
      // Grouping reports its count in every case, also when neither a limit nor a minimum size is
      // set.
      EXPECT_EQ(outcome.index_counts, std::vector<std::int32_t>{static_cast<std::int32_t>(expected.size())});
    }
  }
}

TEST_F(RecordSortTest, RecordRefusedAtTheLimitMakesRoomForTheNext) {
  const std::vector<Row> rows = MakeRows(500, 9, 4);
  WriteTable("K.DAT", rows);
  const SortOrder order{{kAmount}, {false}};
  const std::vector<Row> sorted = OracleSorted(order, rows);
  const std::int32_t limit = 20;
  // Only rows with an even TAG are wanted at the limit: the first 19 rows,
  // then the first later row whose TAG is even.
  std::vector<Row> expected(sorted.begin(), sorted.begin() + (limit - 1));
  const auto next =
      std::find_if(sorted.begin() + (limit - 1), sorted.end(), [](const Row& r) { return r.tag % 2 == 0; });
  ASSERT_NE(next, sorted.end());
  expected.push_back(*next);
  expected = Renumbered(expected);
  for (const Route path : {Route::kInMemory, Route::kRuns}) {
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(order);
    request.fields = pointers;
    request.record_limit = limit;
    request.caller_data = &fields_;
    request.keep_record = [](void* data, std::uint8_t, std::uint8_t* record, std::uint8_t*) {
      const auto& f = *static_cast<std::vector<TEngineFieldDesc>*>(data);
      // Works for negative tags too: -4 % 2 is 0, while -3 % 2 is -1 and so not equal to 0.
      return Get<std::int16_t>(record, f[kTag]) % 2 == 0;
    };
    const Outcome outcome = SortCopy("K.DAT", path, request, rows.size());
    EXPECT_TRUE(outcome.rows == expected);
    EXPECT_EQ(outcome.index_counts, std::vector<std::int32_t>{limit});
  }
}

// ---- Deleted records, empty tables, failures ---------------------------------------------------

TEST_F(RecordSortTest, DeletedRecordsAreLeftOut) {
  const std::vector<Row> rows = MakeRows(400, 11, 8);
  WriteTable("D.DAT", rows);
  std::vector<Row> active;
  {
    FakeTableContext context;
    TDataFile file(context);
    file.SetFileName(Path("D.DAT"));
    file.Open();
    for (const Row& row : rows) {
      // Every third record goes: of 400, 133 are deleted and 267 stay, so the sorted file's next
      // slot is 268.
      if (row.id % 3 != 0) {
        active.push_back(row);
        continue;
      }
      TRecordPin pin;
      ASSERT_TRUE(file.GetRecord(nullptr, row.id, false, false, true, pin));
      file.DeleteSlot(*pin);
    }
    file.WriteRecords();
    file.WriteHeader(false);
    // The table must have a free slot now, or the later check that the sort leaves none would
    // prove nothing.
    ASSERT_NE(file.GetFreeSlot(), 0);
  }
  const SortOrder order{{kName, kGrp}, {false, true}};
  const std::vector<Row> expected = Renumbered(OracleSorted(order, active));
  for (const Route path : {Route::kInMemory, Route::kRuns}) {
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(order);
    request.fields = pointers;
    const Outcome outcome = SortCopy("D.DAT", path, request, rows.size());
    EXPECT_TRUE(outcome.rows == expected);
    EXPECT_EQ(outcome.next_slot, static_cast<std::int32_t>(active.size()) + 1);
    EXPECT_EQ(outcome.free_slot, 0);
    // Leaving out deleted records is reported like any other drop, although the request has
    // neither distinct nor a limit.
    EXPECT_EQ(outcome.index_counts, std::vector<std::int32_t>{static_cast<std::int32_t>(active.size())});
  }
}

TEST_F(RecordSortTest, EmptyTableStaysEmpty) {
  WriteTable("E.DAT", {});
  const std::string before = ReadBytes(Path("E.DAT"));
  for (const bool distinct : {false, true}) {
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf({{kGrp}, {false}});
    request.fields = pointers;
    request.distinct = distinct;
    int calls = 0;
    // Would keep any record it is asked about; the count shows that it is not asked when there are
    // none.
    request.keep_record = [&](void*, std::uint8_t, std::uint8_t*, std::uint8_t*) { return ++calls > 0; };
    const Outcome outcome = SortCopy("E.DAT", Route::kRuns, request, 0);
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_EQ(outcome.next_slot, 1);
    EXPECT_EQ(outcome.bytes.size(), before.size());
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(RecordSortTest, AppendedRecordsNotYetWrittenAreSorted) {
  // Half the records reach the file, the rest live only in the buffers
  // (changed, some still held by a caller) when a run sort starts.
  const std::vector<Row> rows = MakeRows(300, 13, 6);
  const std::vector<Row> first(rows.begin(), rows.begin() + 150);
  WriteTable("A.DAT", first);
  FakeTableContext context;
  context.settings = SettingsFor(Route::kRuns, 0, 40);
  // The limit has to be high while the rows are appended, or some would be written out before the
  // sort. It is lowered to 40 just before SortRecords.
  context.settings.MaxDataBufferCount = 400;  // every new record stays buffered
  context.settings.MaxDataBufferSize = 400 * record_size_;
  FakeSortTable sort_table;
  {
    TDataFile file(context);
    file.SetFileName(Path("A.DAT"));
    file.Open();
    std::vector<TRecordPin> held;
    for (std::size_t i = 150; i < rows.size(); ++i) {
      TRecordPin pin;
      ASSERT_TRUE(file.GetRecord(nullptr, file.GetNextSlot(), false, false, true, pin));
      pin->Clear(true);
      PutRow(fields_, pin->EditBuffer().data(), rows[i]);
      // 15 of the 150 new records stay pinned during the sort; the other pins let go at the end of
      // each round. The held ones are released only after SortRecords, and before the file goes.
      if (i % 10 == 0) held.push_back(std::move(pin));
    }
    ASSERT_EQ(file.BufferedCount(), 150u);  // not every slot: the sort goes by runs
    const SortOrder order{{kTag, kGrp}, {true, false}};
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf(order);
    request.fields = pointers;
    context.settings.MaxDataBufferCount = 40;
    file.SortRecords(request, sort_table);
    held.clear();
    file.WriteHeader(false);
    // The file is still open here, so SortRecords and WriteHeader must already have put everything
    // on disk.
    const Outcome outcome = ReadOutcome("A.DAT", false, sort_table);
    EXPECT_TRUE(outcome.rows == Renumbered(OracleSorted(order, rows)));
    EXPECT_EQ(outcome.next_slot, 301);
  }
}

TEST_F(RecordSortTest, FailingCallbackLeavesNoRunFiles) {
  const std::vector<Row> rows = MakeRows(1000, 50, 2);
  WriteTable("F.DAT", rows);
  for (const Route path : {Route::kInMemory, Route::kRuns}) {
    // A new object for each route, so the count of calls starts at zero again and both fail at the
    // same call.
    GroupCallbacks group{&fields_, 0};
    group.throw_at_combine = 700;
    TRecordSortRequest request;
    const auto pointers = SortFieldsOf({{kGrp}, {false}});
    request.fields = pointers;
    request = group.Apply(request);
    EXPECT_THROW(SortCopy("F.DAT", path, request, rows.size()), std::runtime_error);
    // Needed here because the exception leaves SortCopy before its own check for run files.
    EXPECT_TRUE(RunFiles().empty());
  }
}

TEST_F(RecordSortTest, BadRequestsAreRefusedBeforeAnyRecordMoves) {
  const std::vector<Row> rows = MakeRows(50, 5, 1);
  WriteTable("B.DAT", rows);
  const std::string before = ReadBytes(Path("B.DAT"));
  TEngineFieldDesc outside = fields_[kTag];
  // The field would start at the record's last byte, but a SmallInt needs three: the flag and two
  // of value.
  outside.Offset = static_cast<std::uint16_t>(record_size_ - 1);
  TEngineFieldDesc computed = fields_[kGrp];
  computed.Computed = 1;
  const std::vector<const TEngineFieldDesc*> too_many(kMaxSortFields + 1, &fields_[kGrp]);
  struct Case {
    const char* what;
    std::vector<const TEngineFieldDesc*> fields;
    TEngineErrorCode code;
  };
  const Case cases[] = {
      {"more than 1024 fields", too_many, ENGINE_FLDLIMIT},
      {"missing descriptor", {&fields_[kGrp], nullptr}, ENGINE_INVALIDFLDTYPE},
      {"field outside the record", {&outside}, ENGINE_INVALIDFLDTYPE},
      {"computed field", {&computed}, ENGINE_INVALIDFLDTYPE},
  };
  FakeTableContext context;
  context.settings = SettingsFor(Route::kInMemory, rows.size(), 0);
  TDataFile file(context);
  file.SetFileName(Path("B.DAT"));
  file.Open();
  TRecordPin pin;
  // Puts one record in the buffers, so that a refused sort which had already dropped them would
  // show in the count.
  ASSERT_TRUE(file.GetRecord(nullptr, 1, true, false, true, pin));
  pin.Release();
  const std::size_t buffered = file.BufferedCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordSortRequest request;
    request.fields = c.fields;
    FakeSortTable sort_table;
    EXPECT_EQ(ErrorCodeOf([&] { file.SortRecords(request, sort_table); }), c.code);
    EXPECT_EQ(file.BufferedCount(), buffered);
    EXPECT_TRUE(sort_table.counts.empty());
  }
  // Closed before the comparison so that anything closing writes is included. All bytes are
  // compared, the change counter too, so a refused sort must not have touched even the header.
  file.Close();
  EXPECT_TRUE(ReadBytes(Path("B.DAT")) == before);
}

TEST_F(RecordSortTest, RemoteTableIsRefused) {
  TDataFile file(table_, true);
  // No sort fields are set, which a local table accepts as order by record id, so the error can
  // only come from the table being remote.
  TRecordSortRequest request;
  FakeSortTable sort_table;
  EXPECT_EQ(ErrorCodeOf([&] { file.SortRecords(request, sort_table); }), ENGINE_REMOTEINVREQUEST);
}

}  // namespace
}  // namespace engine::storage_testing
