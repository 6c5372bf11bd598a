// The three tables of one unit of work for the tests of transactions over
// several tables: an order's header row (CABECERA), its lines (LINEAS) and
// the stock they take from (STOCK), with the check that the unit of work is
// whole in every table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "tests/engine/test_support.h"

namespace engine::testing::order_tables {

// With 600 units taken per order, the stock stays at or above zero for 1666 orders (400 left),
// clear of the -1 that stands for a missing row or a null field.
constexpr std::int32_t kStockStart = 1000000;
// Quantities cycle through 1, 2, 3, so 300 lines add up to 100 * 6 = 600. ReadOrders demands
// exactly this count for each order, so a writer that saves fewer lines makes the order not whole.
constexpr int kLines = 300;

// The three tables in the new folder `dir`, the stock at kStockStart.
inline bool MakeTables(const std::string& dir) {
  // Creates one level only, so the parent folder must exist; a folder already there is no error.
  std::filesystem::create_directory(dir);
  // The chain stops at the first command with a nonzero status. The stock row comes last because
  // its table must exist first, and it is the single row SaveOrder and ReadOrders work on.
  return RunEngsh({"create", dir, "CABECERA", "--field", "NUM:integer", "--field", "TOTAL:integer", "--primary",
                   "NUM"})
                 .status == 0 &&
         RunEngsh({"create", dir, "LINEAS", "--field", "CODIGO:autoinc", "--field", "NUM:integer", "--field",
                   "CANT:integer", "--field", "NOTA:string:40", "--primary", "CODIGO", "--index", "INUM:NUM"})
                 .status == 0 &&
         RunEngsh({"create", dir, "STOCK", "--field", "CODIGO:integer", "--field", "CANTIDAD:integer", "--primary",
                   "CODIGO"})
                 .status == 0 &&
         RunEngsh({"add", dir, "STOCK", "CODIGO=1", "CANTIDAD=" + std::to_string(kStockStart)}).status == 0;
}

inline std::unique_ptr<TDataCursor> OpenCursor(TDataDirectory& database, const char* table) {
  auto cursor = std::make_unique<TDataCursor>(database);
  cursor->SetTableName(table);
  cursor->Open();
  return cursor;
}

// Changes the record buffer only; the table sees the value once the caller appends or modifies the
// record. The buffer must hold RecordSize() bytes and the field must be an integer one, as the raw
// four bytes are handed over.
inline void Put(TDataCursor& cursor, std::vector<std::uint8_t>& record, const char* field, std::int32_t value) {
  cursor.PutField(cursor.GetFieldNumber(field), record.data(), false, false, &value);
}

// A null field reads as -1, which a stored -1 would look like too; the quantities SaveOrder writes
// are positive.
inline std::int32_t Get(TDataCursor& cursor, const std::vector<std::uint8_t>& record, const char* field) {
  bool is_null = true;
  std::int32_t value = 0;
  cursor.GetField(cursor.GetFieldNumber(field), record.data(), is_null, &value);
  return is_null ? -1 : value;
}

// The unit of work of order `number` on an open database: a header row,
// kLines lines and the stock decremented by their total, one transaction.
inline void SaveOrder(TDataDirectory& database, std::int32_t number,
                      const std::function<void()>& before_commit = {}) {
  // The cursors are declared before the transaction, so on any exit, a throw included, the
  // transaction is destroyed first, while they still exist.
  auto header = OpenCursor(database, "CABECERA");
  auto lines = OpenCursor(database, "LINEAS");
  auto stock = OpenCursor(database, "STOCK");
  TDatabaseTransaction transaction(database);
  std::int32_t total = 0;
  std::vector<std::uint8_t> line(lines->RecordSize(), 0);
  for (int i = 0; i < kLines; ++i) {
    // One buffer serves all the lines, so it is initialised again for each. CODIGO is not put: it
    // is the autoinc key.
    lines->InitRecord(line.data());
    Put(*lines, line, "NUM", number);
    Put(*lines, line, "CANT", 1 + i % 3);
    const std::string note = "linea " + std::to_string(i) + " del pedido " + std::to_string(number);
    lines->PutField(lines->GetFieldNumber("NOTA"), line.data(), false, false, note.c_str());
    lines->AppendRecord(line.data(), false);
    total += 1 + i % 3;
  }
  // The header row follows the lines because TOTAL is known only after the loop.
  std::vector<std::uint8_t> row(header->RecordSize(), 0);
  header->InitRecord(row.data());
  Put(*header, row, "NUM", number);
  Put(*header, row, "TOTAL", total);
  header->AppendRecord(row.data(), false);
  std::vector<std::uint8_t> item(stock->RecordSize(), 0);
  stock->SetToBegin();
  if (stock->GetNextRecord(item.data()) != 0) SignalEngineError(ENGINE_READERR, {.detail = "no stock row"});
  // The row just reached is read again into the same buffer, so the subtraction below starts from
  // this second read: 1000000 becomes 999400 after one order.
  stock->GetCurrentRecord(item.data(), true);
  Put(*stock, item, "CANTIDAD", Get(*stock, item, "CANTIDAD") - total);
  stock->ModifyRecord(item.data());
  // Runs with all three tables changed and nothing committed yet; if it throws, Commit is skipped.
  // The test is needed because calling an empty std::function throws.
  if (before_commit) before_commit();
  transaction.Commit();
}

// What an opener finds: how many orders, whether every table holds each
// of them whole (and only them), and what is wrong otherwise.
struct TOrders {
  int orders = 0;
  bool whole = false;
  std::string why;
};

inline TOrders ReadOrders(TDataDirectory& database) {
  TOrders found;
  auto header = OpenCursor(database, "CABECERA");
  auto lines = OpenCursor(database, "LINEAS");
  auto stock = OpenCursor(database, "STOCK");
  std::map<std::int32_t, std::int32_t> totals;
  std::vector<std::uint8_t> row(header->RecordSize(), 0);
  header->SetToBegin();
  while (header->GetNextRecord(row.data()) == 0) totals[Get(*header, row, "NUM")] = Get(*header, row, "TOTAL");
  std::map<std::int32_t, std::int32_t> sums;
  std::map<std::int32_t, int> counts;
  std::int32_t all = 0;
  std::vector<std::uint8_t> line(lines->RecordSize(), 0);
  lines->SetToBegin();
  while (lines->GetNextRecord(line.data()) == 0) {
    sums[Get(*lines, line, "NUM")] += Get(*lines, line, "CANT");
    ++counts[Get(*lines, line, "NUM")];
    all += Get(*lines, line, "CANT");
  }
  std::vector<std::uint8_t> item(stock->RecordSize(), 0);
  stock->SetToBegin();
  // Only the first stock row counts; -1 marks a table without rows.
  const std::int32_t left = stock->GetNextRecord(item.data()) == 0 ? Get(*stock, item, "CANTIDAD") : -1;
  found.orders = static_cast<int>(totals.size());
  // The checks below can only lower this, so a database with no orders, no lines and full stock is
  // whole.
  found.whole = true;
  for (const auto& [number, total] : totals) {
    // Indexing adds a zero entry for an order without lines, which is then reported here as 0
    // lines; the next loop skips it because its header exists.
    if (sums[number] != total || counts[number] != kLines) {
      found.whole = false;
      found.why += "order " + std::to_string(number) + ": " + std::to_string(counts[number]) + " lines of " +
                   std::to_string(sums[number]) + " for a total " + std::to_string(total) + "; ";
    }
  }
  for (const auto& [number, count] : counts) {
    if (totals.count(number) == 0) {
      found.whole = false;
      found.why += std::to_string(count) + " lines without their order " + std::to_string(number) + "; ";
    }
  }
  // Orphan lines are in the sum as well. Two whole orders give 1200, so 998800 must be left.
  if (left != kStockStart - all) {
    found.whole = false;
    found.why += "stock " + std::to_string(left) + " for lines of " + std::to_string(all) + "; ";
  }
  return found;
}

// The same through a local session on the folder `dir`.
inline TOrders ReadOrders(const std::string& dir) {
  // The session is a named local so that it lives through the whole read; the result holds plain
  // values and outlasts it.
  TDataSession session;
  return ReadOrders(*session.OpenDirectory("ALMACEN", dir + "/"));
}

inline void CopyFolder(const std::string& from, const std::string& to) {
  // Clearing the target first leaves no stale files among the copies, so the two paths must
  // differ. The copy below takes the folder's files but does not descend into subfolders.
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to);
}

inline bool TablesVerify(const std::string& dir) {
  for (const char* table : {"CABECERA", "LINEAS", "STOCK"}) {
    const EngshRun verify = RunEngsh({"verify", dir, table});
    if (verify.status != 0) {
      // Records a non-fatal failure with the command's output, so the calling test fails even if
      // it ignores the result; later tables are not verified.
      ADD_FAILURE() << table << ": " << verify.out;
      return false;
    }
  }
  return true;
}

}  // namespace engine::testing::order_tables
