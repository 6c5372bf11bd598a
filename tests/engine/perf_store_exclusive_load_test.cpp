// A long run of appends through an exclusive cursor keeps the table's record
// and blob buffers near the session's limits (it writes them when they
// outgrow the limits by a quarter instead of holding the whole load), and
// every row and value reads back after the close.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace perf_store_exclusive_load_test {

constexpr std::uint16_t kCodigo = 1;
constexpr std::uint16_t kNumero = 2;
constexpr std::uint16_t kNotas = 3;
constexpr std::int32_t kRows = 3000;

std::string NoteOf(std::int32_t n) { return "nota " + std::to_string(n) + std::string(60 + n % 90, 'x'); }

class PerfStoreExclusiveLoadTest : public CursorTest {
 protected:
  void CreateLoadTable() {
    TCreateTableParams params;
    params.fields = {
        MakeFieldDesc(kCodigo, "CODIGO", dtInteger, 0, stAutoInc),
        MakeFieldDesc(kNumero, "NUMERO", dtInteger),
        MakeFieldDesc(kNotas, "NOTAS", dtBlob, 0, stMemo),
    };
    const std::uint16_t primary[] = {kCodigo};
    const std::uint16_t numero[] = {kNumero};
    params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
    params.indexes[1] = MakeIndexDesc("INUMERO", numero);
    params.secondary_index_count = 1;
    auto creator = NewCursor("CARGA");
    creator->SetExclusive(true);
    CreateTable(*creator, params);
  }
};

TEST_F(PerfStoreExclusiveLoadTest, BuffersStayNearTheLimitsAndEveryRowReadsBack) {
  CreateLoadTable();
  session_->SetMaxDataBufferCount(100);
  session_->SetMaxBlobBufferCount(40);
  std::size_t most_records = 0;
  std::int32_t most_blocks = 0;
  {
    auto loader = OpenCursor("CARGA", true);
    std::vector<std::uint8_t> record(loader->RecordSize(), 0);
    for (std::int32_t n = 1; n <= kRows; ++n) {
      loader->InitRecord(record.data());
      const std::int32_t numero = kRows - n;
      loader->PutField(kNumero, record.data(), false, false, &numero);
      const std::string note = NoteOf(n);
      std::int32_t size = 0;
      ASSERT_EQ(loader->OpenBlob(kNotas, record.data(), 2, false, true, size), 0);
      ASSERT_EQ(loader->PutBlob(kNotas, record.data(), 0, note.data(), static_cast<std::int32_t>(note.size())), 0);
      loader->AppendRecord(record.data(), false);
      loader->FreeAllBlobs(false);
      most_records = std::max(most_records, loader->Table()->DataFile().BufferedCount());
      most_blocks = std::max(most_blocks, loader->Table()->BlobFile().CachedBlockCount());
    }
    loader->Close();
  }
  // 100 records plus a quarter; the blob cache likewise (40 blocks, grown by
  // at least 32 while a write runs).
  EXPECT_LE(most_records, 100u + 64u + 1u);
  EXPECT_LE(most_blocks, 40 + 32 + 32);

  auto reader = OpenCursor("CARGA");
  EXPECT_EQ(reader->GetTableRecordCount(), kRows);
  reader->SetIndexName("INUMERO");  // numbers fall as the rows go on
  reader->SetToBegin();
  std::vector<std::uint8_t> record(reader->RecordSize(), 0);
  std::int32_t expected = kRows;
  while (reader->GetNextRecord(record.data()) == 0) {
    std::int32_t codigo = 0;
    bool is_null = false;
    reader->GetField(kCodigo, record.data(), is_null, &codigo);
    ASSERT_EQ(codigo, expected);
    std::int32_t size = 0;
    ASSERT_EQ(reader->OpenBlob(kNotas, record.data(), 1, false, false, size), 0);
    std::string note(static_cast<std::size_t>(size), '\0');
    std::int32_t count = 0;
    ASSERT_EQ(reader->GetBlob(kNotas, record.data(), 0, note.data(), size, count), 0);
    ASSERT_EQ(reader->FreeBlob(kNotas, record.data(), false, false), 0);
    ASSERT_EQ(note, NoteOf(codigo));
    --expected;
  }
  EXPECT_EQ(expected, 0);
}

}  // namespace perf_store_exclusive_load_test
}  // namespace engine::cursor_testing
