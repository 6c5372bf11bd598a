// The SQLite side of the benchmark (bench_sqlite.h).
#include "tools/engbench/bench_sqlite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tools/engbench/bench_folder.h"

namespace engbench {
namespace {

// Runs each benchmark operation as SQL on one SQLite connection and gives back a tally or a count
// for the caller to compare with the engine. An operation prepares its statement, binds the
// parameters, steps it to the end and leaves it reset for the next key. Statements that return
// whole rows go through Collect, which reads columns by position, so the column list here must
// keep the order Collect expects. Statements belong to the connection and last until Close, after
// which Reopen must come before the next operation. An SQLite error ends the process through Fail.
constexpr const char* kColumns = "CODIGO, MATRICULA, KM, FECHA, COSTE, NOTAS";

// Resets a statement for its next use whatever happens to the step.
class TStatementUse {
 public:
  explicit TStatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  // SQLite refuses to bind to a statement that is still mid-run, so the reset must come before the
  // next key's binds. Clearing the bindings also drops the pointers to caller text bound with
  // SQLITE_STATIC.
  ~TStatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  TStatementUse(const TStatementUse&) = delete;
  TStatementUse& operator=(const TStatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

TSqliteBench::TSqliteBench(const std::string& dir, bool flush, std::uint64_t cache_bytes)
    : path_(dir + "/bench.sqlite"), flush_(flush), cache_bytes_(cache_bytes) {
  // The -wal file has to go together with the database: a leftover log could otherwise be taken
  // for part of the new file.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
  Open();
  Exec("CREATE TABLE bench (CODIGO INTEGER PRIMARY KEY, MATRICULA TEXT NOT NULL UNIQUE, KM INTEGER NOT NULL, "
       "FECHA INTEGER NOT NULL, COSTE INTEGER NOT NULL, NOTAS TEXT)");
  // Created before any row exists, so the time of Insert includes the upkeep of this index and of
  // the one behind UNIQUE.
  Exec("CREATE INDEX ikm ON bench (KM)");
}

TSqliteBench::~TSqliteBench() { Close(); }

// Asks a throwaway in-memory connection, so it needs no TSqliteBench; the initial values stand if
// a query fails. For example, a cache_size of -2000 gives 2000 * 1024 = 2,048,000 bytes, while 500
// with pages of 4096 would also give 2,048,000.
std::uint64_t TSqliteBench::DefaultCacheBytes() {
  sqlite3* db = nullptr;
  std::int64_t cache = -2000;
  std::int64_t page = 4096;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      cache = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      page = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  // A negative size is KiB, a positive one pages.
  return static_cast<std::uint64_t>(cache < 0 ? -cache * 1024 : cache * page);
}

std::string TSqliteBench::Settings() const {
  return std::string("sqlite ") + sqlite3_libversion() + " journal=WAL synchronous=" + (flush_ ? "FULL" : "OFF") +
         " cache=" + std::to_string(cache_bytes_) + " (default " + std::to_string(DefaultCacheBytes()) + ")";
}

// std::exit does not unwind the stack, so no TStatementUse or local TSqliteBench is destroyed on
// this path. The exit code is the one a mismatch gives.
void TSqliteBench::Fail(const std::string& what) const {
  std::fprintf(stderr, "engbench: SQLite failed: %s: %s\n", what.c_str(), db_ ? sqlite3_errmsg(db_) : "no database");
  std::exit(3);
}

void TSqliteBench::Open() {
  if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) Fail("open " + path_);
  // WAL mode is stored in the database file, but synchronous and cache_size last only as long as
  // the connection, so Reopen has to pass through here too.
  Exec("PRAGMA journal_mode=WAL");
  Exec(std::string("PRAGMA synchronous=") + (flush_ ? "FULL" : "OFF"));
  // The minus sign makes SQLite read the number as KiB rather than pages: 2,048,000 bytes become
  // -2000. A remainder below 1 KiB is dropped.
  Exec("PRAGMA cache_size=-" + std::to_string(cache_bytes_ / 1024));
}

void TSqliteBench::Close() {
  // Finalizing comes first because sqlite3_close refuses to close a connection that still has
  // prepared statements. Clearing the list and db_ makes a second Close, such as the destructor's
  // after CloseCold, do nothing.
  for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void TSqliteBench::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied before the buffer is freed, and both before Fail, which does not return.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    Fail(sql + ": " + text);
  }
}

// Each call adds a statement to the list, even for SQL prepared before, so operations prepare once
// outside their loops. The caller must not finalize the result: Close does.
sqlite3_stmt* TSqliteBench::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    Fail(std::string("prepare ") + sql);
  }
  statements_.push_back(statement);
  return statement;
}

// Expects the parameters already bound and the columns in kColumns order. The guard resets the
// statement on return, so callers can bind the next key at once.
TTally TSqliteBench::Collect(sqlite3_stmt* statement) {
  TTally tally;
  TStatementUse use(statement);
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    TBenchRow row;
    row.codigo = sqlite3_column_int(statement, 0);
    const auto* matricula = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its byte count.
    row.matricula.assign(matricula ? matricula : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
    row.km = sqlite3_column_int(statement, 2);
    row.fecha = sqlite3_column_int(statement, 3);
    row.coste = sqlite3_column_int64(statement, 4);
    // Keeps a NULL apart from an empty text: only the latter sets has_notas.
    if (sqlite3_column_type(statement, 5) != SQLITE_NULL) {
      row.has_notas = true;
      const auto* notas = reinterpret_cast<const char*>(sqlite3_column_text(statement, 5));
      row.notas.assign(notas ? notas : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 5)));
    }
    tally.Add(row);
  }
  // The loop also stops on an error, and without this test a scan cut short would pass as a
  // complete, smaller result.
  if (step != SQLITE_DONE) Fail("step");
  return tally;
}

void TSqliteBench::Insert(const std::vector<TBenchRow>& rows) {
  sqlite3_stmt* insert = Prepare("INSERT INTO bench VALUES (?, ?, ?, ?, ?, ?)");
  // Without the explicit transaction every row would commit by itself, and with flushing each
  // commit would wait for the disk.
  Exec("BEGIN");
  for (const TBenchRow& row : rows) {
    TStatementUse use(insert);
    sqlite3_bind_int(insert, 1, row.codigo);
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying; they stay valid because
    // the row outlives the guard that clears the bindings.
    sqlite3_bind_text(insert, 2, row.matricula.data(), static_cast<int>(row.matricula.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, row.km);
    sqlite3_bind_int(insert, 4, row.fecha);
    sqlite3_bind_int64(insert, 5, row.coste);
    if (row.has_notas) {
      sqlite3_bind_text(insert, 6, row.notas.data(), static_cast<int>(row.notas.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_null(insert, 6);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) Fail("insert");
  }
  Exec("COMMIT");
}

// A key that matches nothing adds nothing, and one given twice counts twice.
TTally TSqliteBench::Lookup(const std::vector<std::string>& matriculas) {
  static const std::string sql = std::string("SELECT ") + kColumns + " FROM bench WHERE MATRICULA = ?";
  sqlite3_stmt* select = Prepare(sql.c_str());
  TTally tally;
  for (const std::string& matricula : matriculas) {
    sqlite3_bind_text(select, 1, matricula.data(), static_cast<int>(matricula.size()), SQLITE_STATIC);
    const TTally one = Collect(select);
    tally.rows += one.rows;
    tally.sum += one.sum;
  }
  return tally;
}

TTally TSqliteBench::RangeScans(const std::vector<std::int32_t>& lows) {
  static const std::string sql = std::string("SELECT ") + kColumns + " FROM bench WHERE KM BETWEEN ? AND ?";
  sqlite3_stmt* select = Prepare(sql.c_str());
  TTally tally;
  for (std::int32_t low : lows) {
    sqlite3_bind_int(select, 1, low);
    // BETWEEN includes both ends, hence the - 1: with a width of 10, a low of 100 covers 100 to
    // 109. CountKm takes the same range as the pair 100, 110.
    sqlite3_bind_int(select, 2, low + kRangeWidth - 1);
    const TTally one = Collect(select);
    tally.rows += one.rows;
    tally.sum += one.sum;
  }
  return tally;
}

TTally TSqliteBench::FullScan() {
  static const std::string sql = std::string("SELECT ") + kColumns + " FROM bench";
  return Collect(Prepare(sql.c_str()));
}

// No transaction is opened here, so each update commits on its own. RETURNING hands back the row
// with its new KM, which lets the tally show what was stored; an unknown CODIGO returns no row.
TTally TSqliteBench::UpdateKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& updates) {
  static const std::string sql = std::string("UPDATE bench SET KM = ? WHERE CODIGO = ? RETURNING ") + kColumns;
  sqlite3_stmt* update = Prepare(sql.c_str());
  TTally tally;
  for (const auto& [codigo, km] : updates) {
    sqlite3_bind_int(update, 1, km);
    sqlite3_bind_int(update, 2, codigo);
    const TTally one = Collect(update);
    tally.rows += one.rows;
    tally.sum += one.sum;
  }
  return tally;
}

TTally TSqliteBench::UpdateCoste(const std::vector<std::pair<std::int32_t, std::int64_t>>& updates) {
  static const std::string sql = std::string("UPDATE bench SET COSTE = ? WHERE CODIGO = ? RETURNING ") + kColumns;
  sqlite3_stmt* update = Prepare(sql.c_str());
  TTally tally;
  for (const auto& [codigo, coste] : updates) {
    sqlite3_bind_int64(update, 1, coste);
    sqlite3_bind_int(update, 2, codigo);
    const TTally one = Collect(update);
    tally.rows += one.rows;
    tally.sum += one.sum;
  }
  return tally;
}

// RETURNING gives the values the row had before it was deleted, so the tally proves which rows
// went and not just how many.
TTally TSqliteBench::Delete(const std::vector<std::int32_t>& codigos) {
  static const std::string sql = std::string("DELETE FROM bench WHERE CODIGO = ? RETURNING ") + kColumns;
  sqlite3_stmt* remove = Prepare(sql.c_str());
  TTally tally;
  for (std::int32_t codigo : codigos) {
    sqlite3_bind_int(remove, 1, codigo);
    const TTally one = Collect(remove);
    tally.rows += one.rows;
    tally.sum += one.sum;
  }
  return tally;
}

std::int64_t TSqliteBench::Count() {
  sqlite3_stmt* count = Prepare("SELECT COUNT(*) FROM bench");
  TStatementUse use(count);
  if (sqlite3_step(count) != SQLITE_ROW) Fail("count");
  // The value is read before the guard's destructor resets the statement.
  return sqlite3_column_int64(count, 0);
}

// COSTE has no index, so every row is tested. The bound is in cents: 50000 in the engine's filter
// is 5000000 here.
TTally TSqliteBench::CosteAtLeast(std::int64_t min_cents) {
  static const std::string sql = std::string("SELECT ") + kColumns + " FROM bench WHERE COSTE >= ?";
  sqlite3_stmt* select = Prepare(sql.c_str());
  sqlite3_bind_int64(select, 1, min_cents);
  return Collect(select);
}

std::int64_t TSqliteBench::CountKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                                   bool not_indexed) {
  sqlite3_stmt* count = Prepare(not_indexed ? "SELECT COUNT(*) FROM bench NOT INDEXED WHERE KM >= ? AND KM < ?"
                                            : "SELECT COUNT(*) FROM bench WHERE KM >= ? AND KM < ?");
  std::int64_t total = 0;
  for (const auto& [low, high] : ranges) {
    TStatementUse use(count);
    sqlite3_bind_int(count, 1, low);
    sqlite3_bind_int(count, 2, high);
    // COUNT(*) yields one row even when nothing matches, so a missing row can only be a failure.
    if (sqlite3_step(count) != SQLITE_ROW) Fail("count KM");
    total += sqlite3_column_int64(count, 0);
  }
  return total;
}

std::int64_t TSqliteBench::AnyKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  sqlite3_stmt* any = Prepare("SELECT EXISTS (SELECT 1 FROM bench WHERE KM >= ? AND KM < ?)");
  std::int64_t found = 0;
  for (const auto& [low, high] : ranges) {
    TStatementUse use(any);
    sqlite3_bind_int(any, 1, low);
    sqlite3_bind_int(any, 2, high);
    if (sqlite3_step(any) != SQLITE_ROW) Fail("exists KM");
    // EXISTS yields 0 or 1, so the sum is the number of ranges holding a row, with a repeated
    // range counted each time.
    found += sqlite3_column_int64(any, 0);
  }
  return found;
}

void TSqliteBench::CloseCold() {
  // Closing first lets SQLite move the log's pages into the main file, so the cache is dropped
  // after that last write.
  Close();
  for (const char* suffix : {"", "-wal", "-shm"}) DropFileCache(path_ + suffix);
}

// Meant to follow CloseCold: Open overwrites db_ without closing a connection already there. The
// table and its rows are kept.
void TSqliteBench::Reopen() { Open(); }

}  // namespace engbench
