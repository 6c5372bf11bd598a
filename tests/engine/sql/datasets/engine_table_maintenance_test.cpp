// The table component's header values, pending definition lists and
// maintenance operations.
#include "engine/sql/datasets/engine_table.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

// Checks the maintenance side of the table component against a stored VEHICULOS table. Field and
// index changes are first collected in pending lists, which Update loads from the table's present
// definition, and RestructureTable then applies them together. Restructure, optimize and rename
// work on a closed table, so the tests reopen it afterwards and read the outcome from the rows and
// fields themselves.
TEST_F(EngineTableTest, PendingFieldListChecksAndReloadsOnlyAfterAddOrDelete) {
  auto table = Table(session_a_);
  TRestructureFieldDefs& fields = table->RestructureFieldDefs();
  fields.Update();
  ASSERT_EQ(fields.GetCount(), 8);
  EXPECT_EQ(fields.GetItem(3).Name, "MARCA");
  // Items count from 0 and field numbers from 1, so MARCA, the fourth field, is item 3 with number
  // 4.
  EXPECT_EQ(fields.GetItem(3).FieldNo, 4);

  struct Case {
    const char* name;
    TFieldType type;
    int size;
    const char* error;
  };
  // Each case breaks one rule: a name must be present and unique whatever its letter case, a
  // string of 0 or 251 is out of range, an integer takes no size, and a BCD of 33 is too large.
  for (const Case& c : {Case{"", TFieldType::ftInteger, 0, "Field name missing"},
                        Case{"marca", TFieldType::ftString, 5, "Duplicate field name 'marca'"},
                        Case{"NUEVO", TFieldType::ftString, 0, "Invalid field size"},
                        Case{"NUEVO", TFieldType::ftString, 251, "Invalid field size"},
                        Case{"NUEVO", TFieldType::ftInteger, 4, "Invalid field size"},
                        Case{"NUEVO", TFieldType::ftBCD, 33, "Invalid field size"}}) {
    EXPECT_EQ(DatabaseErrorOf([&] { fields.Add(c.name, c.type, c.size, false, "", "", "", "", 0, 9); }),
              c.error)
        << c.name << " " << c.size;
  }
  // IndexOf answers -1 for an unknown name, and GetItem refuses that as an index.
  EXPECT_EQ(DatabaseErrorOf([&] { fields.GetItem(fields.IndexOf("NOEXISTE")); }),
            "List index out of bounds (-1)");
  EXPECT_EQ(DatabaseErrorOf([&] { fields.Delete(-1); }), "List index out of bounds (-1)");

  // A change in place survives Update; an Add makes Update reload.
  fields.GetItem(3).Name = "FABRICANTE";
  // The refused Add and Delete calls above must not count as changes, or this Update would reload
  // the list and lose FABRICANTE.
  fields.Update();
  EXPECT_EQ(fields.GetItem(3).Name, "FABRICANTE");
  fields.Add("NUEVO", TFieldType::ftInteger, 0, false, "", "", "", "", 0, 9);
  fields.Update();
  // The reload discards both pending edits: NUEVO is gone, so the count is 8 and not 9, and item 3
  // is MARCA again.
  EXPECT_EQ(fields.GetCount(), 8);
  EXPECT_EQ(fields.GetItem(3).Name, "MARCA");

  TRestructureIndexDefs& indexes = table->RestructureIndexDefs();
  indexes.Update();
  ASSERT_EQ(indexes.GetCount(), 2);
  EXPECT_EQ(DatabaseErrorOf([&] { indexes.Add("orden_marca", "MARCA", 0, 0); }),
            "Duplicate index name 'orden_marca'");
  EXPECT_EQ(DatabaseErrorOf([&] { indexes.Delete(5); }), "List index out of bounds (5)");
}

TEST_F(EngineTableTest, RestructureKeepsDataByFieldNumber) {
  auto table = OpenWith(kFourVehicles);
  table->Close();
  TRestructureFieldDefs& fields = table->RestructureFieldDefs();
  fields.Update();
  fields.GetItem(fields.IndexOf("MARCA")).Name = "FABRICANTE";  // same number: keeps its data
  fields.Delete(fields.IndexOf("NOTAS"));
  fields.Add("KM", TFieldType::ftInteger, 0, false, "0", "", "", "Kilometros", 0, 9);
  TRestructureIndexDefs& indexes = table->RestructureIndexDefs();
  indexes.Update();
  // This index names MARCA, which the pending list no longer has; an index over a missing field
  // makes the restructure fail.
  indexes.Delete(indexes.IndexOf("Orden_Marca"));
  indexes.Add("Orden_Fabricante", "FABRICANTE;CODIGO", kIndexDescending, 0);
  std::vector<int> progress;
  table->OnRestructureProgress = [&](TEngineTable&, int percent) { progress.push_back(percent); };

  EXPECT_TRUE(
      table->RestructureTable(0, 0, 3, 1, false, "", "Vehiculos", 512, table->GetLastAutoIncValue(), true));
  EXPECT_EQ(table->GetUserMajorVersion(), 3);
  EXPECT_EQ(table->GetUserMinorVersion(), 1);
  EXPECT_EQ(table->GetDescription(), "Vehiculos");
  EXPECT_FALSE(table->GetEncrypted());
  EXPECT_EQ(table->GetPassword(), "");

  table->SetIndexName("Orden_Fabricante");
  table->Open();
  EXPECT_EQ(table->FindField("NOTAS"), nullptr);
  EXPECT_EQ(table->FieldByName("FABRICANTE").AsString(), "Volvo");
  // Descending order covers both index fields: Volvo 3, Renault 1, then the two Iveco rows with 4
  // before 2.
  EXPECT_EQ(Walk(*table), (std::vector<int>{3, 1, 4, 2}));
  table->AppendRecord({});  // KM takes its default
  // The last number, 4, was handed to the restructure, so numbering goes on at 5.
  EXPECT_EQ(Codigo(*table), 5);
  EXPECT_EQ(table->FieldByName("KM").AsInteger(), 0);
  // Tells a stored default of 0 from a field left null.
  EXPECT_FALSE(table->FieldByName("KM").IsNull());
}

TEST_F(EngineTableTest, RestructureRefusesAnIndexOverAMissingField) {
  auto table = Table(session_a_);
  // Add accepts the unknown field name; it is RestructureTable that checks it against the fields.
  table->RestructureIndexDefs().Add("Orden_X", "NOEXISTE", 0, 0);
  EXPECT_EQ(DatabaseErrorOf([&] { table->RestructureTable(0, 0, 0, 0, false, "", "", 512, 0, true); }),
            "Field 'NOEXISTE' not found");
  table->Open();  // the table is as it was
  EXPECT_EQ(table->FieldCount(), 8);
}

TEST_F(EngineTableTest, RepairOptimizeAndRenameWorkOnTheClosedTable) {
  auto table = OpenWith(kFourVehicles);
  // OpenWith leaves the first row current, so one step reaches CODIGO 2.
  table->Next();
  table->Delete();  // CODIGO 2
  EXPECT_EQ(DatabaseErrorOf([&] { table->OptimizeTable(); }),
            "Cannot perform this operation on an open dataset");
  table->Close();

  std::vector<std::string> log;
  table->OnRepairLog = [&](TEngineTable&, std::string_view line) { log.emplace_back(line); };
  EXPECT_TRUE(table->VerifyTable());
  EXPECT_TRUE(table->RepairTable());
  table->OptimizeTable("Orden_Marca", true);
  EXPECT_EQ(table->GetFormatVersion().substr(0, 2), "3.");

  table->RenameTable("CAMIONES");
  EXPECT_EQ(table->TableName(), "CAMIONES");
  // A new component still using the old name finds no table, while the renamed one follows its
  // table and opens below.
  EXPECT_FALSE(Table(session_a_)->Exists());
  table->Open();
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 3, 4}));
  // The counter holds the last number given, not the row count: three rows remain, yet it is still
  // 4.
  EXPECT_EQ(table->GetLastAutoIncValue(), 4);
}

}  // namespace
}  // namespace engine::testing
