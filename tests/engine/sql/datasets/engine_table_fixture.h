// The fixture of the engine-backed dataset tests: a private folder, two named
// sessions on it (SesionA and SesionB stand for two workstations), and a
// small VEHICULOS table made through the table component:
//   CODIGO AutoInc, MATRICULA Integer, ESTADO Integer, MARCA String(20),
//   NOTAS Memo, PRECIO Float, ALTA Date, ACTIVO Boolean
//   primary (CODIGO); Orden_Marca (MARCA, CODIGO)
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/session.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {

// One VEHICULOS row (CODIGO is given by the table).
struct TVehicleRow {
  int matricula;
  int estado;
  const char* marca;
};

class EngineTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeEngine();
    for (auto* session : {&session_a_, &session_b_}) {
      // Lock conflicts are reported at once rather than after 15 tries.
      session->SetLockRetryCount(0);
      session->SetLockWaitTime(1);
    }
    session_a_.SetSessionName("SesionA");
    session_b_.SetSessionName("SesionB");
    folder_ = dir_.Path() + "/";
    auto table = Table(session_a_);
    DefineVehicles(*table);
    table->CreateTable(
        {{"", "CODIGO", kIndexPrimary | kIndexUnique, 0}, {"Orden_Marca", "MARCA;CODIGO", 0, 0}});
  }
  void TearDown() override {
    session_a_.Close();
    session_b_.Close();
    TEngineSession::Default().Close();
    FinalizeEngine();
  }

  static void DefineVehicles(TEngineTable& table) {
    TFieldDefs& defs = table.FieldDefs();
    defs.Add("CODIGO", TFieldType::ftAutoInc);
    defs.Add("MATRICULA", TFieldType::ftInteger);
    defs.Add("ESTADO", TFieldType::ftInteger);
    defs.Add("MARCA", TFieldType::ftString, 20);
    defs.Add("NOTAS", TFieldType::ftMemo);
    defs.Add("PRECIO", TFieldType::ftFloat);
    defs.Add("ALTA", TFieldType::ftDate);
    defs.Add("ACTIVO", TFieldType::ftBoolean);
  }

  // A closed VEHICULOS component of `session`.
  std::unique_ptr<TEngineTable> Table(TEngineSession& session, const std::string& name = "VEHICULOS") {
    auto table = std::make_unique<TEngineTable>();
    table->SetSessionName(session.SessionName());
    table->SetDatabaseName(folder_);
    table->SetTableName(name);
    return table;
  }

  // VEHICULOS of session A, open, holding `rows` (CODIGO 1, 2, ...).
  std::unique_ptr<TEngineTable> OpenWith(const std::vector<TVehicleRow>& rows) {
    auto table = Table(session_a_);
    table->Open();
    for (const TVehicleRow& row : rows) {
      table->Append();
      table->FieldByName("MATRICULA").SetAsInteger(row.matricula);
      table->FieldByName("ESTADO").SetAsInteger(row.estado);
      table->FieldByName("MARCA").SetAsString(row.marca);
      table->Post();
    }
    table->First();
    return table;
  }

  static int Codigo(const TDataSet& ds) { return ds.FieldByName("CODIGO").AsInteger(); }

  // CODIGO of every visible row, in order, read by walking the table.
  static std::vector<int> Walk(TDataSet& ds) {
    std::vector<int> codes;
    for (ds.First(); !ds.Eof(); ds.Next()) codes.push_back(Codigo(ds));
    return codes;
  }

  storage_testing::TempDir dir_{"engine_table"};
  std::string folder_;
  TEngineSession session_a_;
  TEngineSession session_b_;
};

// Four vehicles: CODIGO 1..4.
inline const std::vector<TVehicleRow> kFourVehicles = {
    {1, 0, "Renault"}, {2, 1, "Iveco"}, {1, 1, "Volvo"}, {1, 2, "Iveco"}};

}  // namespace engine::testing
