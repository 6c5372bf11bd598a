// Optimizing a table: the records in an index's order in new files, ids,
// counter and blobs kept, the old files as backups unless told otherwise.
//
// The table VEHICULOS here: CODIGO AutoInc, MATRICULA String(10) primary,
// KM Integer (index IKM), TEXTO Memo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace {

// Index fields are given by field number, counted from 1. The primary index has its own slot, so
// only IKM counts as secondary.
TCreateTableParams FleetTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "MATRICULA", dtString, 10),
                   MakeFieldDesc(3, "KM", dtInteger), MakeFieldDesc(4, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {2};
  const std::uint16_t km[] = {3};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IKM", km);
  params.secondary_index_count = 1;
  return params;
}

// (CODIGO, KM, TEXTO) of a record.
struct Entry {
  std::int32_t codigo;
  std::int32_t km;
  std::string texto;
  bool operator==(const Entry&) const = default;
};

class OptimizeTableTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetPrivateDir(work_.Path());
  }

  // Seven records with KM out of order; the second and fifth deleted.
  void MakeFleet() {
    Create("FLOTA", FleetTable());
    auto cursor = Open("FLOTA", true);
    const std::int32_t kms[] = {700, 100, 500, 300, 900, 200, 600};
    for (int i = 0; i < 7; ++i) {
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      cursor->InitRecord(record.data());
      const std::string matricula = std::string("M") + std::to_string(i);
      // Ten characters and a terminator, the rest zero.
      std::vector<char> text(11, '\0');
      std::memcpy(text.data(), matricula.data(), matricula.size());
      cursor->PutField(2, record.data(), false, false, text.data());
      cursor->PutField(3, record.data(), false, false, &kms[i]);
      // The records at even positions get a memo and the others stay null, so both cases pass
      // through the optimize.
      if (i % 2 == 0) {
        const std::string memo = "memo " + std::to_string(kms[i]);
        std::int32_t size = 0;
        ASSERT_EQ(cursor->OpenBlob(4, record.data(), 2, false, true, size), 0);
        ASSERT_EQ(cursor->PutBlob(4, record.data(), 0, memo.data(), static_cast<std::int32_t>(memo.size())), 0);
      }
      cursor->AppendRecord(record.data());
      // The blob opened for the memo is needed until the record is appended, so it is released
      // only here.
      cursor->FreeAllBlobs(true);
    }
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    // Slots count from 1: slot 5 holds KM 900 and slot 2 holds KM 100.
    for (std::int32_t slot : {5, 2}) {
      ASSERT_TRUE(cursor->SetToRecordNumber(slot));
      std::vector<std::uint8_t> record(cursor->RecordSize());
      ASSERT_EQ(cursor->GetCurrentRecord(record.data()), 0);
      cursor->DeleteRecord(record.data());
    }
  }

  // The records in the given order (index name, or physical order).
  std::vector<Entry> Entries(const char* index) {
    auto cursor = Open("FLOTA", true);
    if (index == nullptr) {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
    } else {
      cursor->SetIndexName(index);
    }
    cursor->SetToBegin();
    std::vector<Entry> entries;
    std::vector<std::uint8_t> record(cursor->RecordSize());
    // Any nonzero result ends the loop, an error as well as the end of the table, so callers check
    // the number or content of the entries.
    while (cursor->GetNextRecord(record.data()) == 0) {
      Entry entry{};
      bool is_null = false;
      cursor->GetField(1, record.data(), is_null, &entry.codigo);
      cursor->GetField(3, record.data(), is_null, &entry.km);
      // Without a buffer this only asks whether the memo is null; a null one is not opened.
      cursor->GetField(4, record.data(), is_null, nullptr);
      if (!is_null) {
        std::int32_t size = 0;
        EXPECT_EQ(cursor->OpenBlob(4, record.data(), 1, false, true, size), 0);
        entry.texto.assign(static_cast<std::size_t>(size), '\0');
        std::int32_t count = 0;
        EXPECT_EQ(cursor->GetBlob(4, record.data(), 0, entry.texto.data(), size, count), 0);
        cursor->FreeBlob(4, record.data(), false, true);
      }
      entries.push_back(entry);
    }
    return entries;
  }

  // The handler records each percentage. progress_ is not cleared here, so a test that optimizes
  // more than once has to do it.
  void Optimize(const char* index, bool no_backup) {
    TDataCursor cursor(*database_);
    cursor.SetTableName("FLOTA");
    cursor.SetExclusive(true);
    cursor.SetOptimizeProgressHandler([this](TDataCursor&, std::uint16_t percent) {
      progress_.push_back(percent);
      return true;
    });
    cursor.OptimizeTable(index, no_backup);
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path(name)); }

  TempDir work_{"optimize_work"};
  std::vector<std::uint16_t> progress_;
};

TEST_F(OptimizeTableTest, PhysicalOrderBecomesTheIndexOrderWithIdsCounterAndBlobsKept) {
  for (bool no_backup : {false, true}) {
    SCOPED_TRACE(no_backup);
    progress_.clear();
    MakeFleet();
    const std::vector<Entry> by_km = Entries("IKM");
    // Seven records less the two deleted.
    ASSERT_EQ(by_km.size(), 5u);
    std::int32_t counter = 0;
    {
      auto cursor = Open("FLOTA", true);
      counter = cursor->GetLastAutoIncValue();
      // The deleted records still occupy slots, which gives the optimize something to remove.
      EXPECT_GT(cursor->GetPhysicalRecordCount(), cursor->GetRecordCount());
    }
    Optimize("IKM", no_backup);

    // KM 200, 300, 500, 600, 700 in both orders. Entries also hold CODIGO and the memo, so a
    // changed id or a memo attached to the wrong record fails here.
    EXPECT_EQ(Entries(nullptr), by_km);
    EXPECT_EQ(Entries("IKM"), by_km);
    auto cursor = Open("FLOTA", true);
    EXPECT_EQ(cursor->GetLastAutoIncValue(), counter);
    EXPECT_EQ(cursor->GetPhysicalRecordCount(), 5);
    // Closes the exclusive cursor before the files are checked and removed and the next round
    // creates the table again.
    cursor.reset();
    for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK"}) EXPECT_EQ(Exists(backup), !no_backup) << backup;
    EXPECT_FALSE(Exists("FLOTA.SWP"));
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    // Otherwise the backups of the first round would still be there when the second expects none.
    // Removing a file that does not exist is no error.
    for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK"}) std::filesystem::remove(dir_.Path(backup));
  }
}

// The data file is compared byte for byte, and the cursor must be left closed. The second call
// names an index that exists, so the missing exclusive access is what it reports.
TEST_F(OptimizeTableTest, AnUnknownIndexChangesNothing) {
  MakeFleet();
  const std::string dat = dir_.ReadFile("FLOTA.DAT");
  TDataCursor cursor(*database_);
  cursor.SetTableName("FLOTA");
  cursor.SetExclusive(true);
  EXPECT_EQ(ErrorCodeOf([&] { cursor.OptimizeTable("NOSUCH", false); }), ENGINE_INVALIDINDEXNAME);
  EXPECT_FALSE(cursor.Active());
  EXPECT_EQ(dir_.ReadFile("FLOTA.DAT"), dat);
  EXPECT_FALSE(Exists("FLOTA.DBK"));
  cursor.SetExclusive(false);
  EXPECT_EQ(ErrorCodeOf([&] { cursor.OptimizeTable("IKM", false); }), ENGINE_NEEDEXCLACCESS);
}

// With no records to copy, the optimize must still produce a data and an index file that open and
// read as empty.
TEST_F(OptimizeTableTest, AnEmptyTableGetsNewFiles) {
  Create("FLOTA", FleetTable());
  Optimize("", true);
  EXPECT_TRUE(Entries(nullptr).empty());
  EXPECT_TRUE(Exists("FLOTA.DAT"));
  EXPECT_TRUE(Exists("FLOTA.IDX"));
  EXPECT_FALSE(Exists("FLOTA.DBK"));
}

}  // namespace
}  // namespace engine::cursor_testing
