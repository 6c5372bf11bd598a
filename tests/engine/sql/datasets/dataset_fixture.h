// Small in-memory datasets shared by the dataset layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/memory_dataset.h"

namespace engine::testing {

// The message of the EDatabaseError an action raised, "" when none.
template <class F>
std::string DatabaseErrorOf(F&& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return "";
}

// Spanish regional formats (decimal comma, thousands dot, dd/mm/yyyy) for
// the life of the object.
class TSpanishFormats {
 public:
  TSpanishFormats() {
    SaveFormatSettings(saved_);
    TLocaleFormatSettings settings;
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = '.';
    settings.DateSeparator = '/';
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    ApplyFormatSettings(settings);
  }
  ~TSpanishFormats() { ApplyFormatSettings(saved_); }
  TSpanishFormats(const TSpanishFormats&) = delete;
  TSpanishFormats& operator=(const TSpanishFormats&) = delete;

 private:
  TLocaleFormatSettings saved_;
};

// Vehicles: CODIGO (auto-increment), MATRICULA, MARCA, KM, PRECIO, ACTIVO.
inline void DefineVehicles(TMemoryDataSet& ds) {
  ds.FieldDefs().Add("CODIGO", TFieldType::ftAutoInc);
  ds.FieldDefs().Add("MATRICULA", TFieldType::ftString, 10);
  ds.FieldDefs().Add("MARCA", TFieldType::ftString, 20);
  ds.FieldDefs().Add("KM", TFieldType::ftInteger);
  ds.FieldDefs().Add("PRECIO", TFieldType::ftFloat);
  ds.FieldDefs().Add("ACTIVO", TFieldType::ftBoolean);
}

// Four vehicles, codes 1 to 4, in this order of addition.
inline void FillVehicles(TMemoryDataSet& ds) {
  ds.AppendRecord({0, "1234-ABC", "Renault", 150000, 12000.5, true});
  ds.AppendRecord({0, "5678-DEF", "Iveco", 90000, 45000.0, true});
  ds.AppendRecord({0, "9012-GHI", "renault", 300000, 8000.0, false});
  ds.AppendRecord({0, "3456-JKL", "Volvo", 90000, 60000.0, true});
}

class VehiclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineVehicles(ds);
    ds.Open();
    FillVehicles(ds);
    ds.First();
  }
  std::string Matricula() const { return ds.FieldByName("MATRICULA").AsString(); }
  int Codigo() const { return ds.FieldByName("CODIGO").AsInteger(); }
  // The codes of the visible rows in order, read through the row reader.
  std::vector<int> VisibleCodes() {
    std::vector<int> codes;
    TRecordBuffer row;
    const int index = ds.FieldByName("CODIGO").Index();
    for (std::int64_t n = 0; ds.ReadRow(n, row); ++n)
      codes.push_back(static_cast<int>(row[static_cast<std::size_t>(index)].Integer()));
    return codes;
  }

  TMemoryDataSet ds;
};

}  // namespace engine::testing
