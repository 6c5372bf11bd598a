// The engine side of the benchmark (bench_engine.h).
#include "tools/engbench/bench_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/files/text/bcd.h"
#include "tools/engbench/bench_folder.h"

namespace engbench {
namespace {

// Creates the benchmark's tables in the folder "engine/" under the given directory, runs the
// workload's operations on them through engine cursors and returns tallies of the rows met.
// InsertShared or LoadExclusive has to run first: they create BENCH, open the shared cursor_ and
// size record_ and key_, on which the lookups, scans, updates, deletes and counts work.
// InsertExclusive and ScanTable use cursors of their own instead. Operations that depend on an
// order select their index themselves, so one does not rely on the index the previous one left.
// CloseCold must be followed by Reopen before cursor_ is used again. The values below are the
// field numbers Create gives the columns.
enum : std::uint16_t { kCodigo = 1, kMatricula = 2, kKm = 3, kFecha = 4, kCoste = 5, kNotas = 6 };

// For a record that the workload names and the table does not give: the process ends with code 3
// instead of going on to a tally that lacks a row.
[[noreturn]] void Abort(const std::string& what) {
  std::fprintf(stderr, "engbench: engine: %s\n", what.c_str());
  std::exit(3);
}

}  // namespace

// The order matters: the engine starts before its session is asked for, the defaults are copied
// before any limit changes, and the limits are set before a table opens, since an open table keeps
// those it took. A cache_bytes of 0 leaves the engine's own limits.
TEngineBench::TEngineBench(const std::string& dir, bool flush, std::uint64_t cache_bytes)
    : folder_(dir + "/engine/"), flush_(flush), cache_bytes_(cache_bytes) {
  std::filesystem::create_directories(folder_);
  engine::InitializeEngine();
  session_ = &engine::GetEngineSession();
  defaults_ = session_->StorageSettings();
  session_->SetForceBufferFlush(flush);
  if (cache_bytes > 0) {
    // One half for data, three eighths for indexes, the rest for memos: 64 MiB gives 32, 24 and 8
    // MiB. The last share is a subtraction, so rounding loses no byte. Each share is passed on as
    // 32 bits, which asks for a cache_bytes below 8 GiB.
    const std::uint64_t data = cache_bytes / 2;
    const std::uint64_t index = cache_bytes * 3 / 8;
    const std::uint64_t blob = cache_bytes - data - index;
    session_->SetMaxDataBufferSize(static_cast<std::uint32_t>(data));
    // The record count is a second limit beside the bytes. One record per 64 bytes (524288 for 32
    // MiB) keeps it from cutting the budget short for records of 64 bytes or more, and max keeps
    // it from falling below the default.
    session_->SetMaxDataBufferCount(std::max<std::uint32_t>(defaults_.MaxDataBufferCount,
                                                            static_cast<std::uint32_t>(data / 64)));
    session_->SetMaxIndexBufferSize(static_cast<std::uint32_t>(index));
    session_->SetMaxBlobBufferSize(static_cast<std::uint32_t>(blob));
    session_->SetMaxBlobBufferCount(std::max<std::uint32_t>(defaults_.MaxBlobBufferCount,
                                                            static_cast<std::uint32_t>(blob / 64)));
  }
  directory_ = session_->OpenDirectory("bench", folder_);
}

// The cursor goes before the directory it was made on, and both before the engine stops.
// Exceptions end here because one that left a destructor would terminate the program;
// FinalizeEngine runs in either case.
TEngineBench::~TEngineBench() {
  try {
    cursor_.reset();
    session_->CloseDirectory(directory_);
  } catch (...) {
    // The run is over; the engine stops below.
  }
  engine::FinalizeEngine();
}

// Sums the limits of a freshly built settings object, so changes made to the session do not show.
// The first operand is widened so that the whole sum is done in 64 bits.
std::uint64_t TEngineBench::DefaultCacheBytes() {
  const engine::TStorageSettings defaults;
  return std::uint64_t{defaults.MaxDataBufferSize} + defaults.MaxIndexBufferSize + defaults.MaxBlobBufferSize;
}

// Shows the limits in force at the call next to those copied before the constructor changed them;
// data and blob print as bytes/count. "cache=0" means that the defaults were kept.
std::string TEngineBench::Settings() const {
  const engine::TStorageSettings& now = session_->StorageSettings();
  auto limits = [](const engine::TStorageSettings& s) {
    return "data=" + std::to_string(s.MaxDataBufferSize) + "/" + std::to_string(s.MaxDataBufferCount) +
           " index=" + std::to_string(s.MaxIndexBufferSize) + " blob=" + std::to_string(s.MaxBlobBufferSize) + "/" +
           std::to_string(s.MaxBlobBufferCount);
  };
  return std::string("engine flush=") + (flush_ ? "on" : "off") + " buffers " + limits(now) + " (default " +
         limits(defaults_) + ") cache=" + std::to_string(cache_bytes_) + " (default " +
         std::to_string(DefaultCacheBytes()) + ")";
}

// The cursor comes back closed: callers open it themselves, except Create, which hands it to
// CreateTable.
std::unique_ptr<engine::TDataCursor> TEngineBench::NewCursor(const std::string& table, bool exclusive) {
  auto cursor = std::make_unique<engine::TDataCursor>(*directory_);
  cursor->SetTableName(table);
  cursor->SetExclusive(exclusive);
  return cursor;
}

// The table gets a primary index on CODIGO and two secondary ones, which Lookup and RangeScans
// select by name. An existing table of that name is replaced, so each load starts with no rows.
void TEngineBench::Create(const std::string& table) {
  engine::TCreateTableParams params;
  params.fields = {
      engine::MakeFieldDesc(kCodigo, "CODIGO", engine::dtInteger, 0, engine::stAutoInc),
      engine::MakeFieldDesc(kMatricula, "MATRICULA", engine::dtString, 10),
      engine::MakeFieldDesc(kKm, "KM", engine::dtInteger),
      engine::MakeFieldDesc(kFecha, "FECHA", engine::dtDate),
      engine::MakeFieldDesc(kCoste, "COSTE", engine::dtBcd, 0, engine::stNone, 2),
      engine::MakeFieldDesc(kNotas, "NOTAS", engine::dtBlob, 0, engine::stMemo),
  };
  const std::uint16_t primary[] = {kCodigo};
  const std::uint16_t matricula[] = {kMatricula};
  const std::uint16_t km[] = {kKm};
  params.indexes[engine::kPrimaryIndexSlot] = engine::MakeIndexDesc("", primary, true);
  params.indexes[1] = engine::MakeIndexDesc("IMATRICULA", matricula, true);
  // Without the true that the other two indexes pass, as KM values repeat.
  params.indexes[2] = engine::MakeIndexDesc("IKM", km);
  // Must match the number of secondary slots filled above.
  params.secondary_index_count = 2;
  params.overwrite = true;
  auto cursor = NewCursor(table, true);
  engine::CreateTable(*cursor, params);
}

// CODIGO is not put: the engine numbers the rows itself, so they must be appended in workload
// order to a new table for CODIGO to equal row.codigo, by which the updates and deletes find them.
// `record` must hold RecordSize() bytes and is reused from row to row.
void TEngineBench::Append(engine::TDataCursor& cursor, std::vector<std::uint8_t>& record, const TBenchRow& row) {
  cursor.InitRecord(record.data());
  // Ten characters and a closing zero; the copy below is cut at 10, so the zero stays.
  char matricula[11] = {};
  std::memcpy(matricula, row.matricula.data(), std::min<std::size_t>(row.matricula.size(), 10));
  cursor.PutField(kMatricula, record.data(), false, false, matricula);
  cursor.PutField(kKm, record.data(), false, false, &row.km);
  cursor.PutField(kFecha, record.data(), false, false, &row.fecha);
  // Currency counts ten-thousandths, hence cents times 100: 123.45 is 12345 cents and 1234500
  // here. ReadRow divides by 100 to undo it.
  const engine::TBcd coste = engine::CurrencyToBcd(2, row.coste * 100);
  cursor.PutField(kCoste, record.data(), false, false, &coste);
  if (!row.has_notas) {
    cursor.AppendRecord(record.data(), false);
    return;
  }
  std::int32_t size = 0;
  // The memo is opened and written on the record buffer before the append, so that the record goes
  // in with its memo.
  cursor.CheckBlobError(cursor.OpenBlob(kNotas, record.data(), 2, false, true, size), "NOTAS");
  cursor.CheckBlobError(cursor.PutBlob(kNotas, record.data(), 0, row.notas.data(),
                                       static_cast<std::int32_t>(row.notas.size())),
                        "NOTAS");
  try {
    cursor.AppendRecord(record.data(), false);
  } catch (...) {
    // The blobs are released on failure as well, because the caller's cursor outlives this row.
    cursor.FreeAllBlobs(false);
    throw;
  }
  cursor.FreeAllBlobs(false);
}

// Builds the row from what the engine returns, the auto-increment CODIGO included, so a tally also
// checks the numbering. NULL is looked at for NOTAS alone, since Append fills the other columns in
// each row.
TBenchRow TEngineBench::ReadRow(engine::TDataCursor& cursor, std::uint8_t* record) {
  TBenchRow row;
  bool is_null = false;
  cursor.GetField(kCodigo, record, is_null, &row.codigo);
  char matricula[11] = {};
  cursor.GetField(kMatricula, record, is_null, matricula);
  row.matricula.assign(matricula, strnlen(matricula, 10));
  cursor.GetField(kKm, record, is_null, &row.km);
  cursor.GetField(kFecha, record, is_null, &row.fecha);
  engine::TBcd coste;
  cursor.GetField(kCoste, record, is_null, &coste);
  row.coste = engine::BcdToCurrency(coste) / 100;
  // Asks just for the NULL flag; the text is read through the blob calls below.
  cursor.GetField(kNotas, record, is_null, nullptr);
  if (!is_null) {
    std::int32_t size = 0;
    cursor.CheckBlobError(cursor.OpenBlob(kNotas, record, 1, false, false, size), "NOTAS");
    row.has_notas = true;
    row.notas.resize(static_cast<std::size_t>(size));
    std::int32_t count = 0;
    // The result is kept and checked after FreeBlob, so a failed read does not leave the blob
    // open.
    const engine::TEngineErrorCode read = cursor.GetBlob(kNotas, record, 0, row.notas.data(), size, count);
    cursor.CheckBlobError(cursor.FreeBlob(kNotas, record, false, false), "NOTAS");
    cursor.CheckBlobError(read, "NOTAS");
  }
  return row;
}

// Fills a separate table, BENCHX, through a local cursor, so cursor_ and BENCH stay untouched;
// ScanTable can read the rows back by the table's name.
void TEngineBench::InsertExclusive(const std::vector<TBenchRow>& rows) {
  Create("BENCHX");
  auto cursor = NewCursor("BENCHX", true);
  cursor->Open();
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  for (const TBenchRow& row : rows) Append(*cursor, record, row);
  cursor->Close();
}

// All rows go in under a single transaction, committed once after the last; an exception in Append
// leaves before the Commit. The cursor stays open for the operations that follow.
void TEngineBench::InsertShared(const std::vector<TBenchRow>& rows) {
  Create("BENCH");
  cursor_ = NewCursor("BENCH", false);
  cursor_->Open();
  record_.assign(cursor_->RecordSize(), 0);
  key_.assign(cursor_->RecordSize(), 0);
  engine::TDatabaseTransaction transaction(*directory_);
  for (const TBenchRow& row : rows) Append(*cursor_, record_, row);
  transaction.Commit(flush_);
}

// Gives the same BENCH table and open cursor_ as InsertShared, but loads through an exclusive
// cursor and without a transaction of its own. The inner block ends that cursor before the shared
// one opens the table.
void TEngineBench::LoadExclusive(const std::vector<TBenchRow>& rows) {
  Create("BENCH");
  {
    auto loader = NewCursor("BENCH", true);
    loader->Open();
    std::vector<std::uint8_t> record(loader->RecordSize(), 0);
    for (const TBenchRow& row : rows) Append(*loader, record, row);
    loader->Close();
  }
  cursor_ = NewCursor("BENCH", false);
  cursor_->Open();
  record_.assign(cursor_->RecordSize(), 0);
  key_.assign(cursor_->RecordSize(), 0);
}

// Opens and closes its own cursor, so it works on a table by name even when cursor_ is not set.
// Physical order will do, because the tally does not depend on order.
TTally TEngineBench::ScanTable(const std::string& table) {
  auto cursor = NewCursor(table, false);
  cursor->Open();
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  TTally tally;
  cursor->SetIndexNumber(engine::kPhysicalOrderIndex);
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) tally.Add(ReadRow(*cursor, record.data()));
  cursor->Close();
  return tally;
}

// A value that is not found adds nothing, so a miss shows as a lower row count and not as an
// error. A value listed twice is counted twice.
TTally TEngineBench::Lookup(const std::vector<std::string>& matriculas) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexName("IMATRICULA");
  TTally tally;
  for (const std::string& text : matriculas) {
    char matricula[11] = {};
    std::memcpy(matricula, text.data(), std::min<std::size_t>(text.size(), 10));
    cursor.ClearRecordBuffer(key_.data());
    cursor.PutField(kMatricula, key_.data(), false, false, matricula);
    if (cursor.FindKey(false, key_.data(), 1, false, 0, record_.data())) {
      tally.Add(ReadRow(cursor, record_.data()));
    }
  }
  return tally;
}

// Each SetRange replaces the range before it; a row that lies in several ranges is counted once
// for each.
TTally TEngineBench::RangeScans(const std::vector<std::int32_t>& lows) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexName("IKM");
  std::vector<std::uint8_t> high(record_.size(), 0);
  TTally tally;
  for (std::int32_t low : lows) {
    // Both ends belong to the range: a low of 5000 gives 5000 to 14999, that is 10000 values.
    const std::int32_t last = low + kRangeWidth - 1;
    cursor.ClearRecordBuffer(key_.data());
    cursor.ClearRecordBuffer(high.data());
    cursor.PutField(kKm, key_.data(), false, false, &low);
    cursor.PutField(kKm, high.data(), false, false, &last);
    cursor.SetRange(false, key_.data(), 1, high.data(), 1);
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record_.data()) == 0) tally.Add(ReadRow(cursor, record_.data()));
  }
  // cursor_ is shared, so a range left on it would narrow the operations after this one.
  cursor.ResetRange();
  return tally;
}

// Unlike ScanTable it reads through the cursor that is already open, and so with the buffers that
// table has filled so far.
TTally TEngineBench::FullScan() {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexNumber(engine::kPhysicalOrderIndex);
  TTally tally;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record_.data()) == 0) tally.Add(ReadRow(cursor, record_.data()));
  return tally;
}

// The caller must have selected the primary index (the empty name), as the key holds CODIGO alone.
// On return cursor_ stands on the record and record_ holds it, which the updates and Delete build
// on.
void TEngineBench::FindCodigo(std::int32_t codigo) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.ClearRecordBuffer(key_.data());
  cursor.PutField(kCodigo, key_.data(), false, false, &codigo);
  if (!cursor.FindKey(false, key_.data(), 1, false, 0, record_.data())) Abort("no record " + std::to_string(codigo));
}

// Selecting the index once is enough: the search goes by CODIGO, which the update leaves alone,
// while the new KM changes the record's key in IKM. When a CODIGO comes up again, the later update
// works on the earlier one's result, so the order of the list counts.
TTally TEngineBench::UpdateKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& updates) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexName("");
  TTally tally;
  for (const auto& [codigo, km] : updates) {
    FindCodigo(codigo);
    // The edit's change test compares the stored record with the copy found.
    if (cursor.GetCurrentRecord(record_.data(), true) != 0) Abort("no current record " + std::to_string(codigo));
    // Put after the reread, which fills record_ and would overwrite a value set earlier.
    cursor.PutField(kKm, record_.data(), false, false, &km);
    cursor.ModifyRecord(record_.data(), true, false);
    tally.Add(ReadRow(cursor, record_.data()));
  }
  return tally;
}

// Same steps as UpdateKm, but COSTE is in none of the indexes Create makes, so the two together
// show what an index key change costs.
TTally TEngineBench::UpdateCoste(const std::vector<std::pair<std::int32_t, std::int64_t>>& updates) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexName("");
  TTally tally;
  for (const auto& [codigo, cents] : updates) {
    FindCodigo(codigo);
    // The edit's change test compares the stored record with the copy found.
    if (cursor.GetCurrentRecord(record_.data(), true) != 0) Abort("no current record " + std::to_string(codigo));
    const engine::TBcd coste = engine::CurrencyToBcd(2, cents * 100);
    cursor.PutField(kCoste, record_.data(), false, false, &coste);
    cursor.ModifyRecord(record_.data(), true, false);
    tally.Add(ReadRow(cursor, record_.data()));
  }
  return tally;
}

// The row is read before it is deleted, while its memo can still be opened. The values must be
// distinct: a second delete of the same CODIGO would end the program in FindCodigo.
TTally TEngineBench::Delete(const std::vector<std::int32_t>& codigos) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexName("");
  TTally tally;
  for (std::int32_t codigo : codigos) {
    FindCodigo(codigo);
    tally.Add(ReadRow(cursor, record_.data()));
    cursor.DeleteRecord(record_.data(), false);
  }
  return tally;
}

std::int64_t TEngineBench::Count() { return cursor_->GetTableRecordCount(); }

// Reads each row that passes the filter, with the filter set on the shared cursor_. It is dropped
// on both ways out, because one left behind would hide rows from later scans.
TTally TEngineBench::FilteredScan(const std::string& filter, bool no_index) {
  engine::TDataCursor& cursor = *cursor_;
  cursor.SetIndexNumber(engine::kPhysicalOrderIndex);
  engine::TFilterSpec spec;
  // Points into the caller's string, which must stay unchanged until the filter is dropped.
  spec.text = filter.c_str();
  spec.estimate_costs = true;
  spec.use_threshold = true;
  spec.no_index = no_index;
  engine::TFilter* added = cursor.AddFilter(spec);
  TTally tally;
  try {
    cursor.ActivateFilter(added);
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record_.data()) == 0) tally.Add(ReadRow(cursor, record_.data()));
  } catch (...) {
    cursor.DropFilter(added);
    throw;
  }
  cursor.DropFilter(added);
  return tally;
}

// Takes the same filter settings as FilteredScan but has the engine count, so no row is read into
// a TBenchRow and no filter has to be dropped here.
std::int64_t TEngineBench::FilteredCount(const std::string& filter, bool no_index) {
  engine::TFilterSpec spec;
  spec.text = filter.c_str();
  spec.estimate_costs = true;
  spec.use_threshold = true;
  spec.no_index = no_index;
  return cursor_->CountFiltered(spec);
}

// Answers whether a row passes at all; no_index keeps the default of TFilterSpec.
bool TEngineBench::FilteredAny(const std::string& filter) {
  engine::TFilterSpec spec;
  spec.text = filter.c_str();
  spec.estimate_costs = true;
  spec.use_threshold = true;
  return cursor_->AnyFiltered(spec);
}

// Covers the data file's records alone, not index or memo buffers; cursor_ must be open.
std::size_t TEngineBench::BufferedRecords() const { return cursor_->Table()->DataFile().BufferedCount(); }

// Closes first, then drops the caches of the table's three files, so that the next open starts
// cold. cursor_ itself is kept, with its table name, for Reopen.
void TEngineBench::CloseCold() {
  cursor_->Close();
  for (const char* extension : {".DAT", ".IDX", ".BLB"}) DropFileCache(folder_ + "BENCH" + extension);
}

void TEngineBench::Reopen() { cursor_->Open(); }

// Opens the table cold with data buffers large enough for all its records, then puts the session's
// limits back. Room is made for one record more than `rows`: 100000 rows of 64 bytes ask for
// 100001 records and 6400064 bytes. Limits that are already higher stay.
void TEngineBench::ReopenCounting(std::int32_t rows) {
  // A copy, not a reference: the setters below change the session's settings, and the old values
  // are needed to restore them.
  const engine::TStorageSettings kept = session_->StorageSettings();
  const std::uint64_t count = static_cast<std::uint64_t>(std::max(rows, 1)) + 1;
  // The record size is taken while the table is still open, before CloseCold.
  const std::uint64_t bytes = count * cursor_->RecordSize();
  CloseCold();
  session_->SetMaxDataBufferCount(static_cast<std::uint32_t>(std::max<std::uint64_t>(kept.MaxDataBufferCount, count)));
  session_->SetMaxDataBufferSize(static_cast<std::uint32_t>(std::max<std::uint64_t>(kept.MaxDataBufferSize, bytes)));
  try {
    Reopen();
  } catch (...) {
    // A failed open must not leave the raised limits to later tables.
    session_->SetMaxDataBufferCount(kept.MaxDataBufferCount);
    session_->SetMaxDataBufferSize(kept.MaxDataBufferSize);
    throw;
  }
  // The open table took its limits; later opens take the ones in force.
  session_->SetMaxDataBufferCount(kept.MaxDataBufferCount);
  session_->SetMaxDataBufferSize(kept.MaxDataBufferSize);
}

}  // namespace engbench
