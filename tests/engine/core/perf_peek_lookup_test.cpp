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

using cursor_testing::Check;
using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutString;

// Several blocks of records, more than the default data buffers hold.
constexpr std::int32_t kVehicles = 1200;

std::int32_t KmOf(std::int32_t codigo) { return codigo * 10; }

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

std::vector<std::uint8_t> VehicleRecord(const TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  std::vector<std::uint8_t> record = KeyOf(cursor, codigo);
  PutString(cursor, record, cursor_testing::kMarca, "SEAT");
  PutInt(cursor, record, kKm, km);
  return record;
}

// The record of `codigo`, the cursor (in primary order) on it.
std::vector<std::uint8_t> FoundRecord(TDataCursor& cursor, std::int32_t codigo) {
  const std::vector<std::uint8_t> key = KeyOf(cursor, codigo);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  if (!cursor.FindKey(false, key.data(), 1, false, 0, record.data())) ADD_FAILURE() << "no CODIGO " << codigo;
  return record;
}

void PostKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  cursor_testing::PostInt(cursor, FoundRecord(cursor, codigo), kKm, km);
}

void DeleteVehicle(TDataCursor& cursor, std::int32_t codigo) {
  const std::vector<std::uint8_t> record = FoundRecord(cursor, codigo);
  cursor.DeleteRecord(record.data(), false);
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
  TDataCursor& Cursor() { return *cursor_; }

 private:
  TDataSession session_;
  std::unique_ptr<TDataCursor> cursor_;
};

class PerfPeekLookupTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    Create("VEHICULOS", cursor_testing::VehiclesTable());
    auto writer = Open("VEHICULOS", true);
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) {
      std::vector<std::uint8_t> record = VehicleRecord(*writer, codigo, KmOf(codigo));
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
  PostKm(other.Cursor(), looked, km_a);
  PostKm(other.Cursor(), looked - 1, km_b);
  PostKm(other.Cursor(), looked + 2, km_c);
  EXPECT_EQ(LookupKm(*reader, looked), km_a);
  EXPECT_EQ(LookupKm(*reader, looked - 1), km_b);
  EXPECT_EQ(LookupKm(*reader, looked + 2), km_c);

  // The reader stands on the record the other user deletes.
  ASSERT_EQ(LookupKm(*reader, looked + 1), KmOf(looked + 1));
  DeleteVehicle(other.Cursor(), looked + 1);
  EXPECT_EQ(LookupKm(*reader, looked + 1), -1);
  EXPECT_EQ(LookupKm(*reader, looked), km_a);

  // An appended record (past the slots the reader knew) is found.
  std::vector<std::uint8_t> appended = VehicleRecord(other.Cursor(), kVehicles + 1, KmOf(kVehicles + 1));
  other.Cursor().AppendRecord(appended.data(), false);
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

  // The walk's read took in the slots after it; a lookup of one of them
  // after the other user changed or deleted it sees the change.
  const std::int32_t km_d = KmOf(looked + 10) + 4;
  PostKm(other.Cursor(), looked + 10, km_d);
  DeleteVehicle(other.Cursor(), looked + 11);
  EXPECT_EQ(LookupKm(*reader, looked + 10), km_d);
  EXPECT_EQ(LookupKm(*reader, looked + 11), -1);
  reader.reset();
  session_->SetStrictChangeDetection(false);
}

// A lookup puts the cursor on the record it finds without first going back
// to the record it stood on, which another user may have changed or deleted
// meanwhile: the lookup, the record the cursor then holds, its record
// number and the walk on from it are those of a cursor that never stood
// anywhere else, with and without strict change detection, for an exact
// and a nearest search.
TEST_F(PerfPeekLookupTest, ALookupAfterAnotherUsersWriteLandsWhereAFreshCursorDoes) {
  enum class TChange { kStoodOnModified, kStoodOnDeleted, kOtherModified };
  struct TCase {
    bool strict;
    TChange change;
    std::int32_t stood_on;
    std::int32_t sought;  // a deleted CODIGO for the nearest search
    bool nearest;
  };
  const TCase cases[] = {
      {false, TChange::kStoodOnModified, 300, 900, false}, {true, TChange::kStoodOnModified, 301, 901, false},
      {false, TChange::kStoodOnDeleted, 302, 902, false},  {true, TChange::kStoodOnDeleted, 303, 903, false},
      {false, TChange::kOtherModified, 304, 904, false},   {true, TChange::kStoodOnDeleted, 920, 905, true},
      {false, TChange::kStoodOnDeleted, 930, 907, true},
  };
  TOtherUser other(dir_.Path() + "/");
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stood on " << c.stood_on << ", sought " << c.sought);
    session_->SetStrictChangeDetection(c.strict);
    auto reader = Open("VEHICULOS");
    reader->SetIndexNumber(kPrimaryIndexSlot);
    ASSERT_EQ(LookupKm(*reader, c.stood_on), KmOf(c.stood_on));
    switch (c.change) {
      case TChange::kStoodOnModified:
        PostKm(other.Cursor(), c.stood_on, KmOf(c.stood_on) + 5);
        break;
      case TChange::kStoodOnDeleted:
        DeleteVehicle(other.Cursor(), c.stood_on);
        break;
      case TChange::kOtherModified:
        PostKm(other.Cursor(), c.sought + 50, KmOf(c.sought + 50) + 5);
        break;
    }
    if (c.nearest) DeleteVehicle(other.Cursor(), c.sought);

    auto fresh = Open("VEHICULOS");
    fresh->SetIndexNumber(kPrimaryIndexSlot);
    const std::vector<std::uint8_t> key = KeyOf(*reader, c.sought);
    std::vector<std::uint8_t> found = NewRecord(*reader);
    std::vector<std::uint8_t> fresh_found = NewRecord(*fresh);
    const bool hit = reader->FindKey(false, key.data(), 1, c.nearest, 0, found.data());
    EXPECT_EQ(hit, fresh->FindKey(false, key.data(), 1, c.nearest, 0, fresh_found.data()));
    EXPECT_EQ(hit, !c.nearest);
    EXPECT_EQ(found, fresh_found);
    // The nearest search of a deleted CODIGO lands on the one after it.
    const std::int32_t landed = c.nearest ? c.sought + 1 : c.sought;
    EXPECT_EQ(IntOf(*reader, found.data(), kCodigo), landed);
    std::vector<std::uint8_t> current = NewRecord(*reader);
    Check(reader->GetCurrentRecord(current.data()));
    EXPECT_EQ(current, found);
    EXPECT_EQ(reader->GetRecordNumber(), fresh->GetRecordNumber());
    std::vector<std::uint8_t> next = NewRecord(*reader);
    ASSERT_EQ(reader->GetNextRecord(next.data()), 0);
    EXPECT_EQ(IntOf(*reader, next.data(), kCodigo), landed + 1);
    ASSERT_EQ(reader->GetPriorRecord(next.data()), 0);
    ASSERT_EQ(reader->GetPriorRecord(next.data()), 0);
    // Before the sought one (a deleted one skipped).
    EXPECT_EQ(IntOf(*reader, next.data(), kCodigo), c.sought - 1);
  }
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
  for (const std::int32_t codigo : {700, 701}) PostKm(*writer, codigo, KmOf(codigo) + 1);
  EXPECT_EQ(LookupKm(*reader, 700), KmOf(700) + 1);
  EXPECT_EQ(LookupKm(*reader, 701), KmOf(701) + 1);
  DeleteVehicle(*writer, 701);
  EXPECT_EQ(LookupKm(*reader, 701), -1);
  EXPECT_EQ(LookupKm(*reader, 702), KmOf(702));
}

}  // namespace
}  // namespace engine::perf_peek_lookup_test
