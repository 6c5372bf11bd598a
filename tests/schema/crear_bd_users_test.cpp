// The installation's users as crear_bd writes them (BdRedUsuarios rows
// without passwords, and the server's hashed user list that EngineSrv
// checks logins against), and the shell's table password file. Both
// programs are run as a user runs them, from the build tree next to this
// test binary.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/remote/server/user_list.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "schema/usuarios.h"
#include "tests/schema/schema_test_support.h"
#include "tests/schema/tool_run.h"

namespace schema {
namespace {

using testing::TempFolder;

using testing::RunTool;
using testing::ToolPath;
using testing::TRun;

// The stream is a temporary destroyed at the end of the statement, so the text is flushed and the
// file closed before a tool started next reads it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file that cannot be opened gives an empty string and no error, so a check that some text is
// absent means little unless the file is known to exist.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tools run as separate processes on files in dir_, and the tests then look at what they left,
// either by reading the files or by opening the tables with the engine in this process.
class CrearBdUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    // A tool that was not built fails here with its path, instead of later as a puzzling exit
    // status.
    ASSERT_TRUE(std::filesystem::exists(crear_bd_)) << crear_bd_;
    ASSERT_TRUE(std::filesystem::exists(engsh_)) << engsh_;
    WriteFile(dir_.Path("admin.pw"), "Clave-Admin1\n");
    // This file ends in CR LF and admin.pw in LF alone, so the two cover both line ends. The
    // spaces inside the password must survive.
    WriteFile(dir_.Path("app.pw"), "otra clave 2\r\n");
    WriteFile(dir_.Path("table.pw"), std::string(kDefaultTablePassword) + "\n");
  }

  // crear_bd --server DIR/srv --no-sample with the given extra arguments.
  TRun CreateServer(const std::string& arguments) {
    // The fixed day keeps the result independent of the date the test runs on. The arguments are
    // pasted into one command line, so the paths in them must not need quoting.
    return RunTool(crear_bd_ + " --server " + dir_.Path("srv") + " --no-sample --today 2026-06-15 " + arguments);
  }

  // Every BdRedUsuarios row: name -> (fAdmin, fCrear, fModificar,
  // fEliminar, sPassword, profile name).
  struct TUserRow {
    bool admin, crear, modificar, eliminar;
    std::string password, profile;
  };
  // Starts and finalizes the engine within the call, so it is meant to be called while the engine
  // is not running. Privileges are read first, to turn each user's profile id into a name while
  // the users are walked.
  std::map<std::string, TUserRow> UserRows() {
    engine::InitializeEngine();
    engine::GetEngineSession().AddPassword(kDefaultTablePassword);
    std::map<std::string, std::string> profiles;
    std::map<std::string, TUserRow> rows;
    {
      // Both tables live in this inner block, so they are destroyed before the session is closed
      // and the engine finalized below.
      engine::TEngineTable privileges;
      privileges.SetDatabaseName(dir_.Path("srv/Datos"));
      privileges.SetTableName("BdRedPrivilegios");
      privileges.Open();
      for (privileges.First(); !privileges.Eof(); privileges.Next()) {
        // Both sides of the join are taken as text: IdRegistro is the key here and pPrivilegios
        // the lookup below.
        profiles[privileges.FieldByName("IdRegistro").AsString()] = privileges.FieldByName("sPerfil").AsString();
      }
      engine::TEngineTable users;
      users.SetDatabaseName(dir_.Path("srv/Datos"));
      users.SetTableName("BdRedUsuarios");
      users.Open();
      for (users.First(); !users.Eof(); users.Next()) {
        // The values follow the member order of TUserRow; two Booleans swapped here would still
        // compile. An id without a profile gives an empty name through operator[], which then
        // fails the profile comparison instead of throwing.
        rows[users.FieldByName("sUsuario").AsString()] = {
            users.FieldByName("fAdmin").AsBoolean(),    users.FieldByName("fCrear").AsBoolean(),
            users.FieldByName("fModificar").AsBoolean(), users.FieldByName("fEliminar").AsBoolean(),
            users.FieldByName("sPassword").AsString(),  profiles[users.FieldByName("pPrivilegios").AsString()]};
      }
    }
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
    return rows;
  }

  TempFolder dir_{"crear_bd_users"};
  std::string crear_bd_ = ToolPath("tools/crear_bd/crear_bd");
  std::string engsh_ = ToolPath("tools/engsh");
};

// One user per role is created, then the same expected rights are checked in both places crear_bd
// writes: the table row and the server's list. Lector and UsrAplicacion share a password file, so
// they differ by role alone.
TEST_F(CrearBdUsersTest, UsersGoToTheTableWithoutPasswordAndToTheServerListHashed) {
  const TRun run = CreateServer("--user Admin:" + dir_.Path("admin.pw") + ":admin --user UsrAplicacion:" +
                                dir_.Path("app.pw") + ":app --user Lector:" + dir_.Path("app.pw") + ":readonly");
  ASSERT_EQ(run.status, 0) << run.output;

  const std::map<std::string, TUserRow> rows = UserRows();
  // Exactly the three users given: with --no-sample the tool adds none of its own.
  ASSERT_EQ(rows.size(), 3u);
  struct {
    const char* name;
    TRolUsuario role;
    const char* profile;
  } const cases[] = {{"Admin", TRolUsuario::Admin, "Administrador"},
                     {"UsrAplicacion", TRolUsuario::App, "Usuario"},
                     {"Lector", TRolUsuario::ReadOnly, "Consulta"}};
  engine::remote::TUserList list;
  const std::string list_path = dir_.Path("srv/") + engine::remote::kServerUsersFile;
  ASSERT_TRUE(list.Load(list_path));
  EXPECT_EQ(list.Count(), 3u);
  for (const auto& expect : cases) {
    SCOPED_TRACE(expect.name);
    ASSERT_TRUE(rows.count(expect.name));
    const TUserRow& row = rows.at(expect.name);
    // The expected rights come from DerechosDe itself, so this checks that both stores agree with
    // the role's definition and not what that definition says. The profile names, in contrast, are
    // fixed here.
    const TDerechosUsuario rights = DerechosDe(expect.role);
    EXPECT_EQ(row.admin, rights.admin);
    EXPECT_EQ(row.crear, rights.crear);
    EXPECT_EQ(row.modificar, rights.modificar);
    EXPECT_EQ(row.eliminar, rights.eliminar);
    EXPECT_EQ(row.password, "");
    EXPECT_EQ(row.profile, expect.profile);
    const engine::remote::TUserEntry* entry = list.Find(expect.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->admin, rights.admin);
    EXPECT_EQ(entry->rights, DerechosServidor(rights));
  }
  // The server's own check: the file's password (line end dropped), and
  // nothing else.
  EXPECT_TRUE(list.Check("Admin", "Clave-Admin1"));
  EXPECT_TRUE(list.Check("UsrAplicacion", "otra clave 2"));
  // Another user's valid password is refused, and in the next line so is a valid password under an
  // unknown name.
  EXPECT_FALSE(list.Check("Admin", "otra clave 2"));
  EXPECT_FALSE(list.Check("Nadie", "Clave-Admin1"));
  // Kept as text for two uses: to look for the plain password in it, and to compare with the list
  // after the refused second run.
  const std::string text = ReadFile(list_path);
  EXPECT_EQ(text.find("Clave-Admin1"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(list_path).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  // The folder is a server folder: its settings beside the data.
  EXPECT_NE(ReadFile(dir_.Path("srv/") + engine::remote::kServerSettingsFile).find("[Server Parameters]"),
            std::string::npos);

  // Run again without --overwrite: refused, the user list as it was.
  const TRun again = CreateServer("--user Otro:" + dir_.Path("admin.pw") + ":user");
  // A refused creation ends with 1, while the bad arguments of the next test end with 2.
  EXPECT_EQ(again.status, 1) << again.output;
  EXPECT_EQ(ReadFile(list_path), text);
}

// Each case must be refused before the server folder is made, which is also why all of them can
// use the same srv path without cleaning up in between.
TEST_F(CrearBdUsersTest, BadUserArgumentsStopBeforeAnythingIsWritten) {
  const std::string admin = dir_.Path("admin.pw");
  // The long name has 20 characters. In the last case the names differ in case alone, so Admin and
  // admin must count as one user.
  const std::string cases[] = {
      "--user Admin:" + admin + ":root",                           // unknown role
      "--user NombreDemasiadoLargo:" + admin + ":user",            // more than 15 characters
      "--user Admin:" + dir_.Path("missing.pw") + ":admin",        // no password file
      "--user Admin",                                              // no file, no role
      "--user Admin:" + admin + ":admin --user admin:" + admin + ":user",  // the same name twice
  };
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const TRun run = CreateServer(arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("srv"))) << run.output;
  }
  // The user here is well formed, but --local makes no server folder, and the tool refuses --user
  // without one.
  const TRun local_only = RunTool(crear_bd_ + " --local " + dir_.Path("w") + " --user Admin:" + admin + ":admin");
  EXPECT_EQ(local_only.status, 2) << local_only.output;
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("w")));
}

TEST_F(CrearBdUsersTest, ShellOpensEncryptedTablesOnlyWithThePasswordFile) {
  // The tables are made in this process and the engine is shut down again before engsh, a process
  // of its own, opens the files.
  engine::InitializeEngine();
  CrearBaseDatos(engine::TEngineSession::Default(), dir_.Path(), TDatabaseKind::Local);
  engine::TEngineSession::Default().Close();
  engine::FinalizeEngine();

  const TRun without = RunTool(engsh_ + " info " + dir_.Path() + " ConfigGrid");
  EXPECT_EQ(without.status, 1);
  // A search with rfind from position 0 can match at the very start alone, so the output has to
  // begin with the error number.
  EXPECT_EQ(without.output.rfind("10498 ", 0), 0u) << without.output;

  const TRun with = RunTool(engsh_ + " --table-password-file " + dir_.Path("table.pw") + " info " + dir_.Path() +
                        " ConfigGrid");
  EXPECT_EQ(with.status, 0) << with.output;
  EXPECT_NE(with.output.find("Encrypted: 1"), std::string::npos) << with.output;

  // admin.pw is a readable file with the wrong password, so the result is the same error as with
  // no password at all, unlike the missing file below, which ends with 2.
  const TRun wrong = RunTool(engsh_ + " --table-password-file " + dir_.Path("admin.pw") + " info " + dir_.Path() +
                         " ConfigGrid");
  EXPECT_EQ(wrong.output.rfind("10498 ", 0), 0u) << wrong.output;
  const TRun missing = RunTool(engsh_ + " --table-password-file " + dir_.Path("missing.pw") + " info " + dir_.Path() +
                           " ConfigGrid");
  EXPECT_EQ(missing.status, 2) << missing.output;
}

}  // namespace
}  // namespace schema
