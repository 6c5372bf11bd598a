// A filter tested record by record looks at the records without buffering
// them, and still sees what the buffers hold that the file does not: the
// changes of an open transaction (modified, appended, deleted records) and,
// after it, what another workstation wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/session.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::perf_filter_peek_test {

using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutString;

// More records than one block read brings and than the default data
// buffers hold.
constexpr std::int32_t kVehicles = 1500;
constexpr std::int32_t kLimit = 700;  // the filter is KM >= kLimit
const std::string kFilter = "KM >= " + std::to_string(kLimit);

class PerfFilterPeekTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    Create("VEHICULOS", cursor_testing::VehiclesTable());
    auto writer = Open("VEHICULOS");
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) {
      Append(*writer, codigo, KmOf(codigo));
      model_[codigo] = KmOf(codigo);
    }
  }

  // KM 0..1500, each once ((MARCA, KM) is unique), unrelated to the
  // physical order.
  static std::int32_t KmOf(std::int32_t codigo) { return (codigo * 37) % 1501; }
  // A new KM that passes or fails the filter and no other record has.
  static std::int32_t NewKm(std::int32_t codigo, bool passes) { return passes ? 2000 + codigo : -codigo; }

  static void Append(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    PutString(cursor, record, cursor_testing::kMarca, "SEAT");
    PutInt(cursor, record, kKm, km);
    cursor.AppendRecord(record.data());
  }
  static std::vector<std::uint8_t> Find(TDataCursor& cursor, std::int32_t codigo) {
    cursor.SetIndexName("");
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    EXPECT_TRUE(cursor.FindKey(false, record.data(), 1, false, 0, nullptr));
    // Read, then locked: the lock checks the record is still what was read.
    EXPECT_EQ(cursor.GetCurrentRecord(record.data()), 0);
    EXPECT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
    return record;
  }
  static void SetKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
    std::vector<std::uint8_t> record = Find(cursor, codigo);
    PutInt(cursor, record, kKm, km);
    cursor.ModifyRecord(record.data());
  }

  // The CODIGOs the filter lets through (tested record by record), sorted.
  static std::vector<std::int32_t> Filtered(TDataCursor& cursor) {
    cursor.SetIndexNumber(kPhysicalOrderIndex);
    TFilterSpec spec;
    spec.text = kFilter.c_str();
    spec.no_index = true;
    TFilter* filter = cursor.AddFilter(spec);
    cursor.ActivateFilter(filter);
    std::vector<std::int32_t> codigos;
    std::vector<std::uint8_t> record = NewRecord(cursor);
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) codigos.push_back(IntOf(cursor, record.data(), kCodigo));
    EXPECT_EQ(cursor.GetRecordCount(), static_cast<std::int64_t>(codigos.size()));
    cursor.DropFilter(filter);
    std::sort(codigos.begin(), codigos.end());
    return codigos;
  }
  std::vector<std::int32_t> Expected() const {
    std::vector<std::int32_t> codigos;
    for (const auto& [codigo, km] : model_) {
      if (km >= kLimit) codigos.push_back(codigo);
    }
    return codigos;
  }

  std::map<std::int32_t, std::int32_t> model_;  // CODIGO -> KM
};

TEST_F(PerfFilterPeekTest, APassBuffersNoRecord) {
  auto cursor = Open("VEHICULOS");
  const TDataFile& data = cursor->Table()->DataFile();
  cursor->SetIndexNumber(kPhysicalOrderIndex);
  TFilterSpec spec;
  spec.text = kFilter.c_str();
  spec.no_index = true;
  TFilter* filter = cursor->AddFilter(spec);
  const std::size_t before = data.BufferedCount();
  cursor->ActivateFilter(filter);
  EXPECT_EQ(data.BufferedCount(), before);
  EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int64_t>(Expected().size()));
  cursor->DropFilter(filter);
}

TEST_F(PerfFilterPeekTest, SeesTheChangesOfAnOpenTransactionAndNoMoreAfterItsRollback) {
  auto cursor = Open("VEHICULOS");
  const std::map<std::int32_t, std::int32_t> committed = model_;
  database_->StartTransaction();
  // Changes into and out of the filter, spread over the file, one record
  // appended past the end of the file and one deleted.
  for (std::int32_t codigo : {1, 2, 300, 301, 777, 1499}) {
    const std::int32_t km = NewKm(codigo, model_[codigo] < kLimit);
    SetKm(*cursor, codigo, km);
    model_[codigo] = km;
  }
  Append(*cursor, kVehicles + 1, NewKm(kVehicles + 1, true));
  model_[kVehicles + 1] = NewKm(kVehicles + 1, true);
  {
    std::vector<std::uint8_t> record = Find(*cursor, 40);  // KM 1480: passes until deleted
    cursor->DeleteRecord(record.data());
    model_.erase(40);
  }
  std::vector<std::uint8_t> gone = Find(*cursor, 10);  // KM 370: fails the filter anyway
  cursor->DeleteRecord(gone.data());
  model_.erase(10);
  EXPECT_EQ(Filtered(*cursor), Expected());
  database_->Rollback();
  model_ = committed;
  EXPECT_EQ(Filtered(*cursor), Expected());
}

// Writes through the filtered cursor itself, with and without a
// transaction: a record raised again and again stays in the view with its
// last value, one moved out of the filter leaves it at once (the cursor
// then stands on the nearest record of the view), and the walk goes on over
// the records after it.
TEST_F(PerfFilterPeekTest, WritesThroughTheFilteredCursorAreSeenAtOnce) {
  for (const bool transaction : {false, true}) {
    SCOPED_TRACE(transaction ? "in a transaction" : "no transaction");
    auto cursor = Open("VEHICULOS");
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    TFilterSpec spec;
    spec.text = kFilter.c_str();
    spec.no_index = true;
    TFilter* filter = cursor->AddFilter(spec);
    cursor->ActivateFilter(filter);
    const std::vector<std::int32_t> before = Expected();
    if (transaction) database_->StartTransaction();
    std::vector<std::int32_t> walked;
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      const std::int32_t codigo = IntOf(*cursor, record.data(), kCodigo);
      walked.push_back(codigo);
      ASSERT_GE(IntOf(*cursor, record.data(), kKm), kLimit);
      if (codigo % 3 == 0) {
        // Out of the filter.
        ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
        PutInt(*cursor, record, kKm, -codigo - (transaction ? 5000 : 0));
        cursor->ModifyRecord(record.data());
        model_[codigo] = -codigo - (transaction ? 5000 : 0);
      } else if (codigo % 3 == 1) {
        // Raised three times, each value read back through the cursor.
        for (int step = 1; step <= 3; ++step) {
          ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
          const std::int32_t km = 10000 * step + codigo + (transaction ? 50000 : 0);
          PutInt(*cursor, record, kKm, km);
          cursor->ModifyRecord(record.data());
          model_[codigo] = km;
          ASSERT_EQ(cursor->GetCurrentRecord(record.data()), 0);
          ASSERT_EQ(IntOf(*cursor, record.data(), kKm), km);
        }
      }
      ASSERT_EQ(cursor->GetRecordCount(), static_cast<std::int64_t>(Expected().size()));
    }
    if (transaction) database_->Commit();
    // In physical order (the order of the CODIGOs), each record once, only
    // records that passed at the start; every record raised or moved out
    // was met.
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    EXPECT_EQ(std::adjacent_find(walked.begin(), walked.end()), walked.end());
    EXPECT_TRUE(std::includes(before.begin(), before.end(), walked.begin(), walked.end()));
    EXPECT_GT(walked.size(), before.size() / 2);
    EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int64_t>(Expected().size()));
    cursor->DropFilter(filter);
    // A new pass over the table sees the same.
    EXPECT_EQ(Filtered(*cursor), Expected());
  }
}

TEST_F(PerfFilterPeekTest, ReadsAnEncryptedTableAsItsBuffersDo) {
  TCreateTableParams params = cursor_testing::VehiclesTable();
  params.encrypted = true;
  params.password = "Clave7";
  session_->AddPassword("Clave7");
  Create("CIFRADOS", params);
  {
    auto writer = Open("CIFRADOS");
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) Append(*writer, codigo, KmOf(codigo));
  }
  auto cursor = Open("CIFRADOS");
  EXPECT_EQ(Filtered(*cursor), Expected());
}

TEST_F(PerfFilterPeekTest, SeesWhatAnotherWorkstationWrote) {
  auto cursor = Open("VEHICULOS");
  EXPECT_EQ(Filtered(*cursor), Expected());
  TDataSession other_session;
  other_session.SetFileLockAttempts(50);
  TDataDirectory* other_database = other_session.OpenDirectory("FLOTA", dir_.Path() + "/");
  ASSERT_NE(other_database, nullptr);
  {
    TDataCursor other(*other_database);
    other.SetTableName("VEHICULOS");
    other.Open();
    for (std::int32_t codigo : {3, 500, 1200}) {
      const std::int32_t km = NewKm(codigo, model_[codigo] < kLimit);
      SetKm(other, codigo, km);
      model_[codigo] = km;
    }
  }
  EXPECT_EQ(Filtered(*cursor), Expected());
}

}  // namespace engine::perf_filter_peek_test
