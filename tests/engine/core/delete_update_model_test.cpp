// Deletes and key updates through the cursor against a plain model: seeded
// random deletes and KM changes on VEHICULOS (four indexes, trees of two
// levels that lose most of their leaves on the way), each its own write,
// made with the cursor standing on each index in turn and in physical order
// (a write keeps every index but its cursor's without selecting it).
// A fresh session must then read every index in the model's order, reach
// each logical record number through the subtree counts stored on disk, and
// verify the table without a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::delete_update_model_test {
namespace {

using cursor_testing::CursorFixture;
using cursor_testing::IntOf;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::StringOf;
using cursor_testing::Vehicle;

struct TRow {
  std::string marca;
  std::int32_t km = 0;
};

// MARCA in an order of its own (not CODIGO's), unique per CODIGO so that the
// unique IMARCAKM never refuses a KM change.
std::string MarcaOf(std::int32_t codigo) {
  char text[11];
  std::snprintf(text, sizeof text, "M%06d", static_cast<int>((codigo * 7919) % 100003));
  return text;
}

// The parameter: the index the cursor stands on for the writes.
class DeleteUpdateModelTest : public CursorFixture, public ::testing::WithParamInterface<std::uint8_t> {
 protected:
  // Stands the cursor (primary index) on `codigo`'s record, read into `record`.
  void FindCodigo(TDataCursor& cursor, std::int32_t codigo, std::vector<std::uint8_t>& record) {
    std::vector<std::uint8_t> key = NewRecord(cursor);
    cursor.ClearRecordBuffer(key.data());
    cursor.PutField(cursor_testing::kCodigo, key.data(), false, false, &codigo);
    ASSERT_TRUE(cursor.FindKey(false, key.data(), 1, false, 0, record.data())) << codigo;
  }

  // The CODIGOs of the model in the order of index `name`.
  static std::vector<std::int32_t> ModelOrder(const std::map<std::int32_t, TRow>& model,
                                              const std::string& name) {
    std::vector<std::int32_t> order;
    for (const auto& [codigo, row] : model) order.push_back(codigo);
    const auto by = [&](auto less) { std::sort(order.begin(), order.end(), less); };
    if (name == "IMARCAKM")
      by([&](std::int32_t a, std::int32_t b) { return model.at(a).marca < model.at(b).marca; });
    if (name == "IKM") by([&](std::int32_t a, std::int32_t b) { return model.at(a).km < model.at(b).km; });
    if (name == "IKMDESC")
      by([&](std::int32_t a, std::int32_t b) { return model.at(a).km > model.at(b).km; });
    return order;
  }
};

TEST_P(DeleteUpdateModelTest, RandomDeletesAndKeyChangesReadBackByAFreshSession) {
  const std::uint8_t writes_on = GetParam();
  constexpr std::int32_t kRows = 2400;
  std::mt19937 random(20261214);
  std::map<std::int32_t, TRow> model;
  std::map<std::int32_t, std::int32_t> km_owner;  // KM values stay unique: IKM's order is the model's
  const auto fresh_km = [&] {
    for (;;) {
      const auto km = static_cast<std::int32_t>(random() % 1000000);
      if (km_owner.count(km) == 0) return km;
    }
  };
  {
    auto cursor = OpenVehicles();
    for (std::int32_t codigo = 1; codigo <= kRows; ++codigo) {
      const TRow row{MarcaOf(codigo), fresh_km()};
      km_owner[row.km] = codigo;
      model[codigo] = row;
      AppendVehicle(*cursor, Vehicle{codigo, row.marca.c_str(), row.km});
    }
    cursor->SetIndexName("");
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    // Two deletes for every KM change: the trees shrink through merges and
    // rebalancing while the changed keys move between leaves.
    for (int step = 0; step < 2000; ++step) {
      auto it = model.begin();
      std::advance(it, static_cast<long>(random() % model.size()));
      const std::int32_t codigo = it->first;
      cursor->SetIndexName("");
      FindCodigo(*cursor, codigo, record);
      cursor->SetIndexNumber(writes_on);
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
      ASSERT_EQ(IntOf(*cursor, record.data(), cursor_testing::kCodigo), codigo);
      if (step % 3 == 2) {
        const std::int32_t km = fresh_km();
        cursor->PutField(kKm, record.data(), false, false, &km);
        cursor->ModifyRecord(record.data(), true, false);
        km_owner.erase(it->second.km);
        km_owner[km] = codigo;
        it->second.km = km;
      } else {
        cursor->DeleteRecord(record.data(), false);
        km_owner.erase(it->second.km);
        model.erase(it);
      }
    }
  }
  session_.reset();
  session_ = std::make_unique<TDataSession>();
  database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
  ASSERT_NE(database_, nullptr);
  {
    auto cursor = Open("VEHICULOS");
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    for (const std::string name : {"", "IMARCAKM", "IKM", "IKMDESC"}) {
      SCOPED_TRACE("index '" + name + "'");
      cursor->SetIndexName(name);
      const std::vector<std::int32_t> expected = ModelOrder(model, name);
      EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(expected.size()));
      cursor->SetToBegin();
      std::vector<std::int32_t> read;
      while (cursor->GetNextRecord(record.data()) == 0) {
        const std::int32_t codigo = IntOf(*cursor, record.data(), cursor_testing::kCodigo);
        read.push_back(codigo);
        ASSERT_EQ(model.count(codigo), 1u) << codigo;
        EXPECT_EQ(IntOf(*cursor, record.data(), kKm), model.at(codigo).km) << codigo;
        EXPECT_EQ(StringOf(*cursor, record.data(), cursor_testing::kMarca), model.at(codigo).marca) << codigo;
      }
      EXPECT_EQ(read, expected);
      // Every logical record number through the subtree counts as stored.
      for (std::size_t n = 1; n <= expected.size(); n += 1 + n / 8) {
        ASSERT_TRUE(cursor->SetToRecordNumber(static_cast<std::int32_t>(n))) << n;
        ASSERT_EQ(cursor->GetCurrentRecord(record.data()), 0) << n;
        EXPECT_EQ(IntOf(*cursor, record.data(), cursor_testing::kCodigo), expected[n - 1]) << n;
        EXPECT_EQ(cursor->GetRecordNumber(), static_cast<std::int32_t>(n));
      }
    }
  }
  auto verifier = std::make_unique<TDataCursor>(*database_);
  verifier->SetTableName("VEHICULOS");
  verifier->SetExclusive(true);
  EXPECT_TRUE(verifier->VerifyOrRepairTable(true, false, false, false, false));
}

INSTANTIATE_TEST_SUITE_P(CursorOn, DeleteUpdateModelTest,
                         ::testing::Values(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3},
                                           kPhysicalOrderIndex),
                         [](const ::testing::TestParamInfo<std::uint8_t>& info) {
                           return info.param == kPhysicalOrderIndex ? std::string("PhysicalOrder")
                                                                    : "Index" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace engine::delete_update_model_test
