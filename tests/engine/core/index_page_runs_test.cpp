// A commit writes the index pages of a whole transaction at once: hundreds
// of consecutive new pages, written in runs of at most 1 MB. Read back from
// the files after the table closed, every key is where it belongs. The
// table's three files assemble their runs (records, memo blocks, index
// pages) in one buffer of the table, one file after the other: each run
// reads back as its own file's, scrambled or not.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace index_page_runs_test {

constexpr std::uint16_t kNombre = 2;
constexpr std::int32_t kRows = 8000;

// CODIGO (primary) and a wide unique NOMBRE: about 19 keys a page, so the
// rows fill several hundred index pages (more than 256, the pages of 1 MB).
TCreateTableParams WideKeysTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger), MakeFieldDesc(kNombre, "NOMBRE", dtString, 200)};
  const std::uint16_t primary[] = {kCodigo};
  const std::uint16_t nombre[] = {kNombre};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("INOMBRE", nombre, true);
  params.secondary_index_count = 1;
  return params;
}

// The NOMBRE of row `codigo`: a permutation of the rows (keys land all over
// the index), zero-padded so that text order is number order.
std::string NombreOf(std::int32_t codigo) {
  std::string digits = std::to_string((static_cast<std::int64_t>(codigo) * 7919) % kRows);
  return "N" + std::string(8 - digits.size(), '0') + digits + std::string(150, 'x');
}

// Walks `cursor` by NOMBRE from the start: `rows` records, each NOMBRE its
// CODIGO's and greater than the one before; `more` checks the rest of each.
void ExpectNombreOrder(TDataCursor& cursor, std::int32_t rows,
                       const std::function<void(std::int32_t codigo, std::uint8_t* record)>& more = {}) {
  cursor.SetIndexName("INOMBRE");
  cursor.SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(cursor);
  std::string previous;
  std::int32_t count = 0;
  while (cursor.GetNextRecord(record.data()) == 0) {
    const std::int32_t codigo = IntOf(cursor, record.data(), kCodigo);
    const std::string nombre = StringOf(cursor, record.data(), kNombre);
    ASSERT_EQ(nombre, NombreOf(codigo)) << count;
    ASSERT_LT(previous, nombre) << count;
    if (more) more(codigo, record.data());
    previous = nombre;
    ++count;
  }
  EXPECT_EQ(count, rows);
}

class IndexPageRunsTest : public CursorFixture {};

TEST_F(IndexPageRunsTest, AWholeTransactionOfIndexPagesReadsBackAfterTheCommit) {
  Create("ANCHA", WideKeysTable());
  {
    auto cursor = Open("ANCHA");
    TDatabaseTransaction transaction(*database_);
    for (std::int32_t codigo = 0; codigo < kRows; ++codigo) {
      std::vector<std::uint8_t> record = NewRecord(*cursor);
      PutInt(*cursor, record, kCodigo, codigo);
      PutString(*cursor, record, kNombre, NombreOf(codigo));
      cursor->AppendRecord(record.data());
    }
    transaction.Commit(false);
  }
  // Closed: the reads below come from the files.
  auto cursor = Open("ANCHA");
  ASSERT_EQ(cursor->GetTableRecordCount(), kRows);
  std::vector<std::int32_t> expected;
  for (std::int32_t codigo = 0; codigo < kRows; ++codigo) expected.push_back(codigo);
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), expected);

  // By NOMBRE: the permutation in text order, each record with its own key.
  ExpectNombreOrder(*cursor, kRows);
}

constexpr std::uint16_t kNotas = 3;
constexpr std::int32_t kMemoRows = 3000;

// The memo of row `codigo`: none for every fifth row, else from one block to
// several (block size 512), its bytes telling the row and the place.
std::string NotasOf(std::int32_t codigo) {
  const std::size_t size = static_cast<std::size_t>(codigo % 5) * 900;
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + (codigo * 31 + static_cast<std::int32_t>(i)) % 26);
  return text;
}

TEST_F(IndexPageRunsTest, RecordsMemosAndPagesOfOneCommitReadBackThroughTheSharedRunBuffer) {
  const struct {
    const char* table;
    bool encrypted;
  } cases[] = {{"CLARA", false}, {"CIFRADA", true}};
  session_->AddPassword("Runs1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    TCreateTableParams params = WideKeysTable();
    params.fields.push_back(MakeFieldDesc(kNotas, "NOTAS", dtBlob, 0, stMemo));
    params.blob_block_size = 512;
    params.encrypted = c.encrypted;
    params.password = c.encrypted ? "Runs1" : "";
    Create(c.table, params);
    {
      auto cursor = Open(c.table);
      TDatabaseTransaction transaction(*database_);
      for (std::int32_t codigo = 0; codigo < kMemoRows; ++codigo) {
        std::vector<std::uint8_t> record = NewRecord(*cursor);
        PutInt(*cursor, record, kCodigo, codigo);
        PutString(*cursor, record, kNombre, NombreOf(codigo));
        const std::string notas = NotasOf(codigo);
        if (!notas.empty()) PutMemo(*cursor, record, kNotas, notas);
        cursor->AppendRecord(record.data());
        cursor->FreeAllBlobs(false);
      }
      transaction.Commit(false);
    }
    // Closed: every row, its memo and its NOMBRE key come from the files.
    auto cursor = Open(c.table);
    ASSERT_EQ(cursor->GetTableRecordCount(), kMemoRows);
    ExpectNombreOrder(*cursor, kMemoRows, [&](std::int32_t codigo, std::uint8_t* record) {
      ASSERT_EQ(MemoOf(*cursor, record, kNotas), NotasOf(codigo)) << codigo;
    });
  }
}

}  // namespace index_page_runs_test
}  // namespace engine::cursor_testing
