// An append finds a duplicate key of a unique index while it inserts the
// key: the indexes it wrote before that one go back as they were, for a
// shared cursor, an exclusive one (its buffers never written) and inside a
// transaction; when several checks would refuse the record, the error is the
// one a test of every key before any change reports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace perf_ins_unique_keys_test {

enum class TMode { kShared, kExclusive, kSharedInTransaction };

class AppendUniqueKeysTest : public CursorFixture {
 protected:
  std::unique_ptr<TDataCursor> Vehicles(bool exclusive) {
    Create("VEHICULOS", VehiclesTable());
    auto cursor = Open("VEHICULOS", exclusive);
    for (const Vehicle& v : {Vehicle{1, "SEAT", 100}, Vehicle{2, "FORD", 200}, Vehicle{3, "OPEL", 300}})
      Append(*cursor, v);
    return cursor;
  }
  void Append(TDataCursor& cursor, const Vehicle& v) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, v.codigo);
    PutString(cursor, record, kMarca, v.marca);
    PutInt(cursor, record, kKm, v.km);
    cursor.AppendRecord(record.data());
  }
  // The index a key violation names, or an empty text when `write` went
  // through.
  static std::string Refusal(const std::function<void()>& write) {
    try {
      write();
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_KEYVIOL);
      return "refused by '" + e.ErrorIndex() + "'";
    }
    return "";
  }
  std::string RefusedBy(TDataCursor& cursor, const Vehicle& v) {
    return Refusal([&] { Append(cursor, v); });
  }
  std::vector<std::int32_t> Order(TDataCursor& cursor, std::string_view index) {
    cursor.SetIndexName(index);
    cursor.SetToBegin();
    return Scan(cursor, true);
  }
};

TEST_F(AppendUniqueKeysTest, ADuplicateInALaterIndexUndoesTheEarlierOnes) {
  for (const TMode mode : {TMode::kShared, TMode::kExclusive, TMode::kSharedInTransaction}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto cursor = Vehicles(mode == TMode::kExclusive);
    std::unique_ptr<TDatabaseTransaction> transaction;
    if (mode == TMode::kSharedInTransaction) transaction = std::make_unique<TDatabaseTransaction>(*database_);

    // CODIGO 9 is new: the primary index takes it before IMARCAKM refuses
    // (FORD, 200).
    EXPECT_EQ(RefusedBy(*cursor, {9, "FORD", 200}), "refused by 'IMARCAKM'");
    EXPECT_EQ(RefusedBy(*cursor, {2, "FIAT", 900}), "refused by ''");
    EXPECT_EQ(cursor->GetTableRecordCount(), 3);
    EXPECT_EQ(cursor->LockedRecord(), 0);
    for (const std::string_view index : {"", "IMARCAKM", "IKM", "IKMDESC"})
      EXPECT_EQ(Order(*cursor, index).size(), 3u) << index;
    EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));

    // The refused keys are free for the next record.
    EXPECT_EQ(RefusedBy(*cursor, {9, "FIAT", 900}), "");
    if (transaction) transaction->Commit(false);
    EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3, 9}));
    EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 2, 3, 9}));
    EXPECT_EQ(Order(*cursor, "IMARCAKM"), (std::vector<std::int32_t>{9, 2, 3, 1}));
    EXPECT_EQ(cursor->GetTableRecordCount(), 4);
    cursor.reset();
  }
}

TEST_F(AppendUniqueKeysTest, TheFirstDuplicateInIndexOrderIsTheOneReported) {
  // ID auto-increment, CODIGO primary: with the auto-increment suppressed a
  // record may repeat an ID (tested before the indexes change) and a CODIGO
  // (tested by its insert); the primary index comes first, as before.
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "ID", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "CODIGO", dtInteger)};
  const std::uint16_t primary[] = {2};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  Create("PARTES", params);
  auto cursor = Open("PARTES");
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  for (const std::int32_t codigo : {10, 20}) {
    PutInt(*cursor, record, 2, codigo);
    cursor->AppendRecord(record.data());
  }
  cursor->SetSuppressAutoInc(true);
  struct Case {
    std::int32_t id;
    std::int32_t codigo;
    std::string_view index;
  };
  const Case cases[] = {{2, 20, ""}, {1, 30, kRecordIdIndexName}, {5, 10, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codigo);
    std::memcpy(record.data() + kRecordIdOffset, &c.id, sizeof c.id);
    PutInt(*cursor, record, 2, c.codigo);
    EXPECT_EQ(Refusal([&] { cursor->AppendRecord(record.data()); }), "refused by '" + std::string(c.index) + "'");
  }
  cursor->SetIndexName("");
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true, 2), (std::vector<std::int32_t>{10, 20}));
  EXPECT_EQ(cursor->GetTableRecordCount(), 2);
}

}  // namespace perf_ins_unique_keys_test
}  // namespace engine::cursor_testing
