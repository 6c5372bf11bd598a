// An exact key search on a unique index reads the one record it lands on,
// not the block around it. What another user writes between two lookups
// must still be what the next lookup returns: a change to the record looked
// up before, to its neighbours in the file (which a block read would have
// brought along), a delete and an append; and a walk that goes on from a
// lookup still returns every record with its current values.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::perf_peek_lookup_test {
namespace {

using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutString;

// Several blocks of records, more than the default data buffers hold.
constexpr std::int32_t kVehicles = 1200;

std::int32_t KmOf(std::int32_t codigo) { return codigo * 10; }

void Check(TEngineErrorCode code) {
  if (code != 0) SignalEngineError(code);
}

std::vector<std::uint8_t> KeyOf(const TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> key = NewRecord(cursor);
  PutInt(cursor, key, kCodigo, codigo);
  return key;
}

// The KM the lookup of `codigo` by the primary index returns, or -1 when
// it finds no record; the record the cursor stands on afterwards must be
// the one returned.
std::int32_t LookupKm(TDataCursor& cursor, std::int32_t codigo) {
  const std::vector<std::uint8_t> key = KeyOf(cursor, codigo);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  if (!cursor.FindKey(false, key.data(), 1, false, 0, record.data())) return -1;
  std::vector<std::uint8_t> current = NewRecord(cursor);
  Check(cursor.GetCurrentRecord(current.data()));
  EXPECT_EQ(current, record) << "CODIGO " << codigo;
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), codigo);
  return IntOf(cursor, record.data(), kKm);
}

// The user who writes while the reader looks: a session of its own.
class TOtherUser {
 public:
  explicit TOtherUser(const std::string& folder) {
    TDataDirectory* directory = session_.OpenDirectory("FLOTA", folder);
    cursor_ = std::make_unique<TDataCursor>(*directory);
    cursor_->SetTableName("VEHICULOS");
    cursor_->Open();
    cursor_->SetIndexNumber(kPrimaryIndexSlot);
  }

  void PostKm(std::int32_t codigo, std::int32_t km) {
    std::vector<std::uint8_t> record = Find(codigo);
    Check(cursor_->GetCurrentRecord(record.data(), true));
    PutInt(*cursor_, record, kKm, km);
    cursor_->ModifyRecord(record.data(), true, false);
  }
  void Delete(std::int32_t codigo) {
    const std::vector<std::uint8_t> record = Find(codigo);
    cursor_->DeleteRecord(record.data(), false);
  }
  void Append(std::int32_t codigo, std::int32_t km) {
    std::vector<std::uint8_t> record = NewRecord(*cursor_);
    PutInt(*cursor_, record, kCodigo, codigo);
    PutString(*cursor_, record, cursor_testing::kMarca, "SEAT");
    PutInt(*cursor_, record, kKm, km);
    cursor_->AppendRecord(record.data(), false);
  }

 private:
  std::vector<std::uint8_t> Find(std::int32_t codigo) {
    const std::vector<std::uint8_t> key = KeyOf(*cursor_, codigo);
    std::vector<std::uint8_t> record = NewRecord(*cursor_);
    if (!cursor_->FindKey(false, key.data(), 1, false, 0, record.data())) ADD_FAILURE() << "no CODIGO " << codigo;
    return record;
  }

  TDataSession session_;
  std::unique_ptr<TDataCursor> cursor_;
};

class PerfPeekLookupTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    Create("VEHICULOS", cursor_testing::VehiclesTable());
    auto writer = Open("VEHICULOS", true);
    std::vector<std::uint8_t> record = NewRecord(*writer);
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) {
      PutInt(*writer, record, kCodigo, codigo);
      PutString(*writer, record, cursor_testing::kMarca, "SEAT");
      PutInt(*writer, record, kKm, KmOf(codigo));
      writer->AppendRecord(record.data(), false);
    }
  }
};

TEST_F(PerfPeekLookupTest, LookupsSeeWhatAnotherUserWroteBetweenThem) {
  // Another user's change is looked for at every read bracket.
  session_->SetStrictChangeDetection(true);
  auto reader = Open("VEHICULOS");
  reader->SetIndexNumber(kPrimaryIndexSlot);
  // A lookup in the middle of a block: its neighbours sit beside it.
  const std::int32_t looked = 500;
  // New KM values, unique with the marca (IMARCAKM).
  const std::int32_t km_a = KmOf(looked) + 1, km_b = KmOf(looked) + 2, km_c = KmOf(looked) + 3;
  ASSERT_EQ(LookupKm(*reader, looked), KmOf(looked));
  ASSERT_EQ(LookupKm(*reader, looked + 1), KmOf(looked + 1));
  ASSERT_EQ(LookupKm(*reader, looked), KmOf(looked));

  TOtherUser other(dir_.Path() + "/");
  other.PostKm(looked, km_a);
  other.PostKm(looked - 1, km_b);
  other.PostKm(looked + 2, km_c);
  EXPECT_EQ(LookupKm(*reader, looked), km_a);
  EXPECT_EQ(LookupKm(*reader, looked - 1), km_b);
  EXPECT_EQ(LookupKm(*reader, looked + 2), km_c);

  // The reader stands on the record the other user deletes.
  ASSERT_EQ(LookupKm(*reader, looked + 1), KmOf(looked + 1));
  other.Delete(looked + 1);
  EXPECT_EQ(LookupKm(*reader, looked + 1), -1);
  EXPECT_EQ(LookupKm(*reader, looked), km_a);

  // An appended record (past the slots the reader knew) is found.
  other.Append(kVehicles + 1, KmOf(kVehicles + 1));
  EXPECT_EQ(LookupKm(*reader, kVehicles + 1), KmOf(kVehicles + 1));

  // A walk from a lookup returns the records that follow, current.
  ASSERT_EQ(LookupKm(*reader, looked - 1), km_b);
  std::vector<std::uint8_t> record = NewRecord(*reader);
  std::vector<std::int32_t> codigos;
  std::vector<std::int32_t> kms;
  for (int i = 0; i < 3 && reader->GetNextRecord(record.data()) == 0; ++i) {
    codigos.push_back(IntOf(*reader, record.data(), kCodigo));
    kms.push_back(IntOf(*reader, record.data(), kKm));
  }
  EXPECT_EQ(codigos, (std::vector<std::int32_t>{looked, looked + 2, looked + 3}));
  EXPECT_EQ(kms, (std::vector<std::int32_t>{km_a, km_c, KmOf(looked + 3)}));
  reader.reset();
  session_->SetStrictChangeDetection(false);
}

// Another cursor of the reader's own session changes and deletes records
// the reader looked up and the records beside them.
TEST_F(PerfPeekLookupTest, LookupsSeeWhatAnotherCursorOfTheSessionWrote) {
  auto reader = Open("VEHICULOS");
  reader->SetIndexNumber(kPrimaryIndexSlot);
  auto writer = Open("VEHICULOS");
  writer->SetIndexNumber(kPrimaryIndexSlot);
  ASSERT_EQ(LookupKm(*reader, 700), KmOf(700));
  for (const std::int32_t codigo : {700, 701}) {
    const std::vector<std::uint8_t> key = KeyOf(*writer, codigo);
    std::vector<std::uint8_t> record = NewRecord(*writer);
    ASSERT_TRUE(writer->FindKey(false, key.data(), 1, false, 0, record.data()));
    Check(writer->GetCurrentRecord(record.data(), true));
    PutInt(*writer, record, kKm, KmOf(codigo) + 1);
    writer->ModifyRecord(record.data(), true, false);
  }
  EXPECT_EQ(LookupKm(*reader, 700), KmOf(700) + 1);
  EXPECT_EQ(LookupKm(*reader, 701), KmOf(701) + 1);
  const std::vector<std::uint8_t> key = KeyOf(*writer, 701);
  std::vector<std::uint8_t> record = NewRecord(*writer);
  ASSERT_TRUE(writer->FindKey(false, key.data(), 1, false, 0, record.data()));
  writer->DeleteRecord(record.data(), false);
  EXPECT_EQ(LookupKm(*reader, 701), -1);
  EXPECT_EQ(LookupKm(*reader, 702), KmOf(702));
}

}  // namespace
}  // namespace engine::perf_peek_lookup_test
