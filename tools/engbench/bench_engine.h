// The engine side of the benchmark: the engine's session with a database on
// DIR/engine, the table BENCH (and BENCHX for the exclusive insert) with
// CODIGO AutoInc (primary index), MATRICULA String(10) (unique index
// IMATRICULA), KM Integer (index IKM), FECHA Date, COSTE BCD with 2 decimals,
// NOTAS Memo. Every operation goes through a TDataCursor, the way the
// dataset components use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/core/storage/storage_settings.h"
#include "tools/engbench/bench_data.h"

namespace engbench {

class TEngineBench {
 public:
  // Starts the engine; with `flush` every write reaches the disk. A
  // `cache_bytes` above 0 raises the buffer limits of the session's tables
  // to that budget in all (data half, index three eighths, blobs the rest).
  TEngineBench(const std::string& dir, bool flush, std::uint64_t cache_bytes);
  ~TEngineBench();
  TEngineBench(const TEngineBench&) = delete;
  TEngineBench& operator=(const TEngineBench&) = delete;

  static std::uint64_t DefaultCacheBytes();
  std::string Settings() const;

  // BENCHX through an exclusive cursor, then closed.
  void InsertExclusive(const std::vector<TBenchRow>& rows);
  // BENCH through a shared cursor in one transaction; the cursor stays open
  // for the operations below.
  void InsertShared(const std::vector<TBenchRow>& rows);
  // BENCH through an exclusive cursor, then opened shared for the
  // operations below (filter mode).
  void LoadExclusive(const std::vector<TBenchRow>& rows);
  // A scan of a whole table through a cursor of its own (checks).
  TTally ScanTable(const std::string& table);

  TTally Lookup(const std::vector<std::string>& matriculas);
  TTally RangeScans(const std::vector<std::int32_t>& lows);
  TTally FullScan();
  TTally UpdateKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& updates);
  TTally UpdateCoste(const std::vector<std::pair<std::int32_t, std::int64_t>>& updates);
  TTally Delete(const std::vector<std::int32_t>& codigos);
  std::int64_t Count();
  // Filter mode: BENCH's rows that satisfy a cursor
  // filter, read in physical order; the number of them (CountFiltered:
  // from the index where one answers the filter); whether there is one
  // (AnyFiltered); with `no_index` every record is tested. No filter stays
  // on the cursor afterwards.
  TTally FilteredScan(const std::string& filter, bool no_index);
  std::int64_t FilteredCount(const std::string& filter, bool no_index);
  bool FilteredAny(const std::string& filter);
  // Records of BENCH held in the data file's buffers (a table just opened
  // holds only what its first positioning read).
  std::size_t BufferedRecords() const;
  // Closes BENCH (its buffers go with the last cursor) and drops the
  // operating system's cache of its files.
  void CloseCold();
  void Reopen();
  // Reopens BENCH cold with data buffers that keep each of its `rows`
  // records once read (the engine's limits may be smaller), so that
  // BufferedRecords() counts the records read since; the limits in force
  // before come back for the tables opened after the next CloseCold.
  void ReopenCounting(std::int32_t rows);

 private:
  std::unique_ptr<engine::TDataCursor> NewCursor(const std::string& table, bool exclusive);
  void Create(const std::string& table);
  void Append(engine::TDataCursor& cursor, std::vector<std::uint8_t>& record, const TBenchRow& row);
  TBenchRow ReadRow(engine::TDataCursor& cursor, std::uint8_t* record);
  // Stands on the record of that CODIGO through the primary index; the
  // record is read into record_.
  void FindCodigo(std::int32_t codigo);

  std::string folder_;
  bool flush_;
  std::uint64_t cache_bytes_;
  engine::TStorageSettings defaults_;
  engine::TDataSession* session_ = nullptr;
  engine::TDataDirectory* directory_ = nullptr;
  std::unique_ptr<engine::TDataCursor> cursor_;  // BENCH
  std::vector<std::uint8_t> record_;
  std::vector<std::uint8_t> key_;
};

}  // namespace engbench
