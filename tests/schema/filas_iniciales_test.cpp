// The first-run rows of a new main database: their values, their links and
// that none of them is sample data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/filas_iniciales.h"
#include "schema/texto_legal_epi.h"
#include "tests/schema/schema_test_support.h"

namespace schema {
namespace {

// One row as text, number or flag by field name (null fields absent).
struct TReadRow {
  // Texts are turned from the engine's ANSI code page into UTF-8, so a test can compare them
  // directly with its own literals.
  std::map<std::string, std::string> text;
  // A double holds any 32-bit integer exactly, so codes and flags can be compared with plain
  // equality.
  std::map<std::string, double> number;  // Integer, Float, Boolean and Date as numbers
};

// GoogleTest builds a new fixture object for each test, so each one gets its own temporary folder
// and a freshly written database.
class FilasInicialesTest : public ::testing::Test {
 protected:
  // The engine must be up before its session is fetched, and the tables must exist before the
  // first-run rows go in. The password is added last, for the reads the tests make through Rows.
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a folder.
    ASSERT_TRUE(dir_.Ok());
    engine::InitializeEngine();
    session_ = &engine::GetEngineSession();
    CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Main);
    TFirstRunOptions options;
    // Both years are fixed so the result does not follow the clock: 2023 to 2026 must give four
    // rows in Anios.
    options.current_year = 2026;
    options.oldest_year = 2023;
    EscribirFilasIniciales(*session_, dir_.Path(), options);
    session_->AddPassword(kDefaultTablePassword);
  }
  // The session belongs to the engine, not to the fixture, so the password is taken back by hand.
  // The engine is finalized last, once nothing of the session is in use.
  void TearDown() override {
    session_->RemoveAllPasswords();
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
  }

  // Walks the table in the cursor's own order and decodes the raw record field by field. Blob
  // fields are skipped, so they look the same as null ones to a caller.
  std::vector<TReadRow> Rows(const std::string& table) {
    std::vector<TReadRow> rows;
    engine::TDataDirectory* directory = session_->OpenDirectory("Prueba", dir_.Path());
    {
      // The inner block destroys the cursor before the directory it was built on is closed.
      engine::TDataCursor cursor(*directory);
      cursor.SetTableName(engine::Utf8ToAnsi(table));
      cursor.Open();
      std::vector<std::uint8_t> record(cursor.RecordSize());
      cursor.SetToBegin();
      // Any non-zero result ends the walk, the end of the table included.
      while (cursor.GetNextRecord(record.data()) == 0) {
        TReadRow row;
        for (const engine::TEngineFieldDesc& field : cursor.FieldDefs()) {
          if (field.DataType == engine::dtBlob) continue;
          const std::string name = engine::GetShortString(field.Name);
          // One zero byte more than the field's size keeps a text terminated even when it fills
          // the whole field.
          std::vector<std::uint8_t> value(field.PhysicalSize + 1u, 0);
          bool is_null = true;
          cursor.GetField(field.FieldNo, record.data(), is_null, value.data());
          // Leaving nulls out lets a test tell a null from a stored zero with count().
          if (is_null) continue;
          switch (field.DataType) {
            case engine::dtString:
              row.text[name] = engine::AnsiToUtf8(reinterpret_cast<const char*>(value.data()));
              break;
            case engine::dtFloat: {
              double real = 0;
              std::memcpy(&real, value.data(), sizeof real);
              row.number[name] = real;
              break;
            }
            case engine::dtBoolean: {
              std::uint16_t word = 0;
              std::memcpy(&word, value.data(), sizeof word);
              row.number[name] = word;
              break;
            }
            // Dates share this branch with integers, so a date comes back as its stored whole
            // number.
            default: {
              std::int32_t number = 0;
              std::memcpy(&number, value.data(), sizeof number);
              row.number[name] = number;
            }
          }
        }
        rows.push_back(row);
      }
      cursor.Close();
    }
    session_->CloseDirectory(directory);
    return rows;
  }

  testing::TempFolder dir_{"schema_rows"};
  engine::TDataSession* session_ = nullptr;
};

// Checks the fixed parameters first and then follows the tax code from Config to its row, so a
// code that names no row fails as well as a wrong rate.
TEST_F(FilasInicialesTest, ParametersPointAtTheDefaultTax) {
  const std::vector<TReadRow> config = Rows("Config");
  ASSERT_EQ(config.size(), 1u);
  const TReadRow& row = config[0];
  const std::pair<const char*, double> expected[] = {
      {"ACTU_TABLAS", 278}, {"DIASANTELACION", 30}, {"KMANTELACION", 1000}, {"HORAS_ANTELACION", 50},
      {"ALMACEN_REPU", 1},  {"F_CANTIDAD", 1},      {"EMPRE_ACTIVA", 1},    {"LOGO_ACTIVADO", 0},
      {"W_FOTO_INFOR", 125}, {"H_FOTO_INFOR", 86},  {"CLAVE_ACTIVA", 0},
  };
  for (const auto& [field, value] : expected) {
    // Stops with the field's name; at() on a null field would throw without saying which one it
    // was.
    ASSERT_TRUE(row.number.count(field)) << field;
    EXPECT_EQ(row.number.at(field), value) << field;
  }
  // The delivery act's legal text is the placeholder the installer
  // replaces, read back whole through the table component.
  {
    engine::TEngineTable table;
    table.SetDatabaseName(dir_.Path());
    table.SetTableName("Config");
    table.Open();
    // This text is compared in the ANSI code page, so the expected text is converted, unlike in
    // Rows, which converts what it reads.
    EXPECT_EQ(table.FieldByName("ACTA_EPI").AsString(), engine::Utf8ToAnsi(TextoLegalEpi()));
    table.Close();
  }
  // Config.IMPUESTOS names the 21 % row of Impuestos.
  bool found = false;
  // The flag found is what catches a code with no row: without it the loop would end having
  // compared nothing.
  for (const TReadRow& tax : Rows("Impuestos")) {
    if (tax.number.at("CODIGO") == row.number.at("IMPUESTOS")) {
      EXPECT_EQ(tax.number.at("IMPUESTOS"), 21.0);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(FilasInicialesTest, InstallationRecordProfilesYearsAndMonths) {
  const std::vector<TReadRow> install = Rows("BdRedConfig");
  ASSERT_EQ(install.size(), 1u);
  EXPECT_EQ(install[0].number.at("NumModifi"), 1);
  EXPECT_EQ(install[0].text.at("sVersionAdmin"), "2.00");
  // Rows leaves null fields out, so a count of zero means the date is still null.
  EXPECT_EQ(install[0].number.count("Fecha_Parametros"), 0u) << "the first start must run the daily update";

  std::map<std::string, double> admin_flag;
  // A map makes the comparison independent of the order in which the profiles were written.
  for (const TReadRow& profile : Rows("BdRedPrivilegios")) admin_flag[profile.text.at("sPerfil")] = profile.number.at("fAdmin");
  EXPECT_EQ(admin_flag, (std::map<std::string, double>{{"Administrador", 1}, {"Consulta", 0}, {"Usuario", 0}}));

  std::vector<double> years;
  for (const TReadRow& year : Rows("Anios")) years.push_back(year.number.at("ANIO"));
  // Sorting drops the dependence on row order, while a vector still shows a year written twice.
  std::sort(years.begin(), years.end());
  EXPECT_EQ(years, (std::vector<double>{2023, 2024, 2025, 2026}));

  std::vector<std::string> months;
  // The months are not sorted: the first and last checks hold only if the table gives them in
  // calendar order.
  for (const TReadRow& month : Rows("Meses")) months.push_back(month.text.at("MES"));
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months.front(), "Enero");
  EXPECT_EQ(months.back(), "Diciembre");
  EXPECT_EQ(Rows("BdRedUsuarios").size(), 0u) << "users come from the server's own list";
}

// No first-run row is sample data: removing the sample rows keeps them all.
TEST_F(FilasInicialesTest, NoFirstRunRowIsSampleData) {
  std::size_t rows = 0;
  for (const TTableDef* table : TablesOf(TDatabaseKind::Main)) {
    for (const TReadRow& row : Rows(table->name)) {
      ++rows;
      const auto flag = row.number.find("fPrueba");
      // Tables without the flag, and rows where it is null, have nothing to compare and only add
      // to the count.
      if (flag != row.number.end()) {
        EXPECT_EQ(flag->second, 0) << table->name;
      }
    }
  }
  // Guards against a pass in which no table held a row and the loop checked nothing.
  EXPECT_GT(rows, 0u);
  std::vector<double> discounts;
  for (const TReadRow& discount : Rows("Descuentos")) discounts.push_back(discount.number.at("DESCUENTO"));
  // Compared in stored order, so both the values and their sequence are fixed.
  EXPECT_EQ(discounts, (std::vector<double>{0, 5, 10}));
}

}  // namespace
}  // namespace schema
