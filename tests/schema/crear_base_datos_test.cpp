// Creating both databases from the schema: every table opens with the
// definitions of the schema at its version, only with the table password,
// and a creation over existing tables is refused without touching them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "tests/schema/schema_test_support.h"

namespace schema {
namespace {

using testing::ErrorCodeOf;
using TempDir = testing::TempFolder;

// Modification time and size of every file of a folder.
std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>> Snapshot(const std::string& dir) {
  // Keyed by file name, so two snapshots compare with == whatever order the directory iterator
  // returns the entries in. A file added, removed, resized or given a new modification time makes
  // them differ.
  std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = {entry.last_write_time(), entry.file_size()};
  }
  return files;
}

// Each test gets its own folder and a freshly started engine. Tables are created through
// TEngineSession::Default(), while passwords and directories go through session_.
class CrearBaseDatosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    engine::InitializeEngine();
    session_ = &engine::GetEngineSession();
  }
  void TearDown() override {
    // Passwords go first, so none of them can help the next test open a table. The session is then
    // closed before the engine is finalized, the reverse of SetUp.
    session_->RemoveAllPasswords();
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
  }

  // Opens `table` of the folder read-only and hands the open cursor to `check`.
  template <class F>
  void WithOpenTable(const std::string& table, F&& check) {
    engine::TDataDirectory* directory = session_->OpenDirectory("Prueba", dir_.Path());
    {
      // The inner block destroys the cursor before CloseDirectory, because the cursor was built on
      // that directory.
      engine::TDataCursor cursor(*directory);
      cursor.SetTableName(engine::Utf8ToAnsi(table));
      cursor.Open();
      check(cursor);
      cursor.Close();
    }
    session_->CloseDirectory(directory);
  }

  TempDir dir_{"schema"};
  engine::TDataSession* session_ = nullptr;
};

// Compares field by field and index by index. A failed ASSERT leaves this function alone and not
// the calling test, so the caller's loop still goes on to the remaining tables.
void ExpectDefinitionsEqual(engine::TDataCursor& cursor, const TTableDef& table) {
  SCOPED_TRACE(table.name);
  EXPECT_EQ(cursor.GetUserMajorVersion(), table.version);
  EXPECT_EQ(cursor.GetLocaleId(), 0);
  EXPECT_TRUE(cursor.GetEncrypted());
  EXPECT_EQ(cursor.GetBlobBlockSize(), kTableBlobBlockSize);
  const std::vector<engine::TEngineFieldDesc>& fields = cursor.FieldDefs();
  // The counts must agree before the loop, which reads table.fields[i] at the engine's positions.
  // Comparing by position also checks the field order.
  ASSERT_EQ(fields.size(), table.fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TFieldDef& expected = table.fields[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(engine::AnsiToUtf8(engine::GetShortString(fields[i].Name)), expected.name);
    EXPECT_EQ(fields[i].DataType, EngineTypeOf(expected.type));
    EXPECT_EQ(fields[i].SubType, EngineSubTypeOf(expected.type));
    // Strings are the one type expected to carry a size; for the others the engine must report 0,
    // whatever the schema field holds.
    EXPECT_EQ(fields[i].Size, expected.type == TFieldType::String ? expected.size : 0);
    EXPECT_EQ(fields[i].Required != 0, expected.required);
    EXPECT_EQ(engine::GetShortString(fields[i].DefaultValue), expected.default_value);
    EXPECT_EQ(engine::AnsiToUtf8(engine::GetShortString(fields[i].Description)), expected.label);
  }
  EXPECT_EQ(cursor.HasNoPrimaryIndex(), table.primary.fields.empty());
  ASSERT_EQ(cursor.GetIndexCount(), table.indexes.size());
  for (const TIndexDef& index : table.indexes) {
    SCOPED_TRACE(index.name);
    ASSERT_TRUE(cursor.IndexExists(engine::Utf8ToAnsi(index.name)));
    std::uint8_t number = 0;
    engine::TEngineIndexDesc desc{};
    // Searches the slots from 0 up to and including kMaxSecondaryIndexes, since the name alone
    // does not tell where the engine placed the index.
    for (std::uint8_t n = 0; n <= engine::kMaxSecondaryIndexes; ++n) {
      const engine::TEngineIndexDesc candidate = cursor.GetIndexDef(n);
      if (SameName(engine::GetShortString(candidate.Name), index.name)) {
        number = n;
        desc = candidate;
        break;
      }
    }
    // The number stays 0 both when no name matched and when the match was in slot 0, so a
    // secondary index has to be found at 1 or above.
    ASSERT_NE(number, 0);
    ASSERT_EQ(desc.FieldCount, index.fields.size());
    for (std::size_t k = 0; k < index.fields.size(); ++k) {
      // The index descriptor holds field numbers, which are turned back into names to compare with
      // the schema's key, in key order.
      const engine::TEngineFieldDesc key = cursor.FindFieldDefByNumber(desc.FieldNumbers[k]);
      EXPECT_TRUE(SameName(engine::GetShortString(key.Name), index.fields[k]));
    }
    EXPECT_EQ(desc.CaseInsensitive != 0, index.case_insensitive);
    EXPECT_EQ(desc.Compression, index.compression);
    EXPECT_EQ(desc.Unique != 0, index.unique);
  }
}

TEST_F(CrearBaseDatosTest, EveryTableOpensWithTheSchemaDefinitions) {
  for (TDatabaseKind database : {TDatabaseKind::Main, TDatabaseKind::Local}) {
    TempDir folder("schema_db");
    const std::vector<std::string> created = CrearBaseDatos(engine::TEngineSession::Default(), folder.Path(), database);
    ASSERT_EQ(created.size(), TablesOf(database).size());
    // The creation above ran without this password in the session; it is added for the opens that
    // follow.
    session_->AddPassword(kDefaultTablePassword);
    engine::TDataDirectory* directory = session_->OpenDirectory("Prueba", folder.Path());
    for (const TTableDef* table : TablesOf(database)) {
      engine::TDataCursor cursor(*directory);
      cursor.SetTableName(engine::Utf8ToAnsi(table->name));
      cursor.Open();
      ExpectDefinitionsEqual(cursor, *table);
      EXPECT_EQ(cursor.Table()->GetRecordCount(), 0) << table->name;
      cursor.Close();
    }
    session_->CloseDirectory(directory);
    // Without this the second database would be created and opened with the password already known
    // from the first pass.
    session_->RemoveAllPasswords();
  }
}

TEST_F(CrearBaseDatosTest, TablesOpenOnlyWithTheTablePasswordOfTheSetting) {
  TCreateOptions options;
  options.table_password = "otra-clave";
  CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Local, options);
  // A password is known, but not the one the tables were created with, so the failure below shows
  // that knowing some password is not enough.
  session_->AddPassword(kDefaultTablePassword);
  const engine::TEngineErrorCode without = ErrorCodeOf([&] { WithOpenTable("ConfigGrid", [](auto&) {}); });
  EXPECT_NE(without, 0);
  // Both passwords are now in the session, and the wrong one must not get in the way of the right
  // one.
  session_->AddPassword("otra-clave");
  EXPECT_EQ(ErrorCodeOf([&] { WithOpenTable("ConfigGrid", [](auto&) {}); }), 0);
}

TEST_F(CrearBaseDatosTest, ExistingTablesStopTheCreationUnlessOverwriting) {
  CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Main);
  // One table gone, the others there: still refused, and nothing written.
  std::filesystem::remove(dir_.Path("Matriculas.DAT"));
  std::filesystem::remove(dir_.Path("Matriculas.IDX"));
  std::filesystem::remove(dir_.Path("Matriculas.BLB"));
  // Taken after the three files are removed, so it describes the folder exactly as the refused
  // creation finds it. Had Matriculas been written before the refusal, the second snapshot would
  // hold extra names.
  const auto before = Snapshot(dir_.Path());
  EXPECT_EQ(ErrorCodeOf([&] { CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Main); }),
            engine::ENGINE_TABLEEXISTS);
  EXPECT_EQ(Snapshot(dir_.Path()), before);

  TCreateOptions overwrite;
  overwrite.overwrite = true;
  // The full count shows that the tables already there were created again too, not just the
  // missing Matriculas.
  EXPECT_EQ(CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Main, overwrite).size(),
            TablesOf(TDatabaseKind::Main).size());
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("Matriculas.DAT")));
}

}  // namespace
}  // namespace schema
