// Databases: the registry of open tables, table names, work-table names and
// transactions across the open tables.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace {

// Failures reach these tests in two ways. A clash with an existing opener comes back as a negated
// code such as -ENGINE_OSEACCES, while a missing table or folder raises and is read through
// ErrorCodeOf with the positive code. A new case has to pick the matching form.
class DatabaseTest : public TableTest {};

// The registry tells tables apart by name and by the in-memory flag together. The memory table is
// opened in lower case to show that case plays no part in the match, so only the flag can separate
// the two.
TEST_F(DatabaseTest, DiskAndMemoryTablesOfOneNameAreIndependent) {
  CreateTable(*database_, "AVERIAS", false);
  CreateTable(*database_, "AVERIAS", true);
  TDataTable* disk = OpenShared(*database_, "AVERIAS", false);
  TDataTable* memory = OpenShared(*database_, "averias", true);
  ASSERT_NE(disk, nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_NE(disk, memory);
  EXPECT_FALSE(disk->InMemory());
  EXPECT_TRUE(memory->InMemory());
  EXPECT_EQ(database_->Tables().size(), 2u);

  // Three records go into the memory table alone, so slot counts of 3 and 0 prove that the two
  // objects share no record storage.
  AppendUnderWriteLock(*memory, 3);
  EXPECT_EQ(memory->GetRecordSlotCount(), 3);
  EXPECT_EQ(disk->GetRecordSlotCount(), 0);
  // An exclusive open of one does not meet the other.
  EXPECT_EQ(database_->ReleaseTable(disk, false), 0);
  // The shared disk opener has just been released, which this open needs: exclusive access is
  // refused while the same table has another opener. The memory table still has one opener, and
  // its count stays at 1.
  TDataTable* exclusive = nullptr;
  EXPECT_EQ(database_->OpenTable("AVERIAS", exclusive, true, false, false, false), 0);
  EXPECT_TRUE(exclusive->Exclusive());
  EXPECT_EQ(memory->OpenCount(), 1);
  EXPECT_EQ(database_->ReleaseTable(exclusive, false), 0);
  EXPECT_EQ(database_->ReleaseTable(memory, false), 0);
  EXPECT_TRUE(database_->Tables().empty());
  // The disk table's files show nothing of the memory table's records.
  TDataTable* reopened = OpenShared(*database_, "AVERIAS", false);
  EXPECT_EQ(reopened->GetRecordSlotCount(), 0);
}

TEST_F(DatabaseTest, OpenersShareOneTable) {
  CreateTable(*database_, "MATRICULAS", false);
  // The same folder under another name and with a trailing slash yields the same directory object.
  // Without that, each name would have its own registry and the two opens below could not meet in
  // one table.
  TDataDirectory* second_name = session_->OpenDirectory("Maestro", dir_.Path() + "/");
  ASSERT_EQ(second_name, database_);
  TDataTable* first = OpenShared(*database_, "MATRICULAS");
  // Surrounding blanks and letter case are ignored in the lookup, so this returns the first table
  // and raises both counts to 2.
  TDataTable* second = OpenShared(*second_name, "  matriculas ");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->OpenCount(), 2);
  EXPECT_EQ(first->UseCount(), 2);
  EXPECT_EQ(database_->ReleaseTable(first, false), 0);
  ASSERT_EQ(database_->Tables().size(), 1u);
  EXPECT_EQ(first->OpenCount(), 1);
  EXPECT_EQ(first->UseCount(), 1);
  EXPECT_EQ(database_->ReleaseTable(first, false), 0);
  EXPECT_TRUE(database_->Tables().empty());
  // The last release took the table off the registry, so one more finds no entry and returns the
  // negated code instead of raising.
  EXPECT_EQ(database_->ReleaseTable(first, false), -ENGINE_OSENOENT);
}

TEST_F(DatabaseTest, UseCountFollowsTheCursorKind) {
  CreateTable(*database_, "GASOIL", false);
  struct Case {
    bool result;
    bool source;
    int uses;
  };
  // An open adds a use when the two flags are equal and none when they differ. The second, plain
  // opener always adds one, so the expected count is uses + 1: {true, true} gives 2 and {true,
  // false} gives 1.
  for (const Case& c :
       {Case{false, false, 1}, Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    TDataTable* table = nullptr;
    ASSERT_EQ(database_->OpenTable("GASOIL", table, false, false, false, false, c.result, c.source), 0);
    TDataTable* other = OpenShared(*database_, "GASOIL");
    EXPECT_EQ(table->UseCount(), c.uses + 1) << c.result << c.source;
    // The release passes the same two flags as the open, so it takes back just what that open
    // added. The count returns to 1, the plain opener's own use, in all four cases.
    EXPECT_EQ(database_->ReleaseTable(table, false, c.result, c.source), 0);
    EXPECT_EQ(other->UseCount(), 1);
    EXPECT_EQ(database_->ReleaseTable(other, false), 0);
  }
}

TEST_F(DatabaseTest, ExclusiveOpenAgainstAnOpenerIsRefused) {
  CreateTable(*database_, "NEUMATICOS", false);
  TDataTable* shared = OpenShared(*database_, "NEUMATICOS");
  TDataTable* table = nullptr;
  // The refusal leaves no trace: the output pointer stays null and the opener count stays at 1.
  EXPECT_EQ(database_->OpenTable("NEUMATICOS", table, true, false, false, false), -ENGINE_OSEACCES);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(shared->OpenCount(), 1);
  // A clone of the opener may still open it.
  EXPECT_EQ(database_->OpenTable("NEUMATICOS", table, true, true, false, false), 0);
  EXPECT_EQ(table, shared);
  EXPECT_EQ(shared->OpenCount(), 2);
  database_->ReleaseTable(table, false);
  database_->ReleaseTable(shared, false);
  // Exclusive first: a shared opener is refused too.
  TDataTable* exclusive = OpenShared(*database_, "NEUMATICOS", false, true);
  ASSERT_NE(exclusive, nullptr);
  // The pointer still holds the table from the clone's open, so it is cleared before being passed
  // in again.
  table = nullptr;
  EXPECT_EQ(database_->OpenTable("NEUMATICOS", table, false, false, false, false), -ENGINE_OSEACCES);
}

TEST_F(DatabaseTest, MissingTableRaisesNotFoundAndLeavesNothingRegistered) {
  TDataTable* table = nullptr;
  EXPECT_EQ(ErrorCodeOf([&] { database_->OpenTable("NOEXISTE", table, false, false, false, false); }),
            ENGINE_OSENOENT);
  EXPECT_TRUE(database_->Tables().empty());
}

TEST_F(DatabaseTest, TableNamesAndExistence) {
  // The leftover entry shows that GetTableNames empties the list before filling it, rather than
  // adding to it.
  std::vector<std::string> names{"stale"};
  database_->GetTableNames(names);
  EXPECT_TRUE(names.empty());
  CreateTable(*database_, "Matriculas", false);
  CreateTable(*database_, "Averias", false);
  CreateTable(*database_, "EnMemoria", true);
  database_->GetTableNames(names);
  // Sorting keeps the check independent of the order in which the names are listed. EnMemoria is
  // absent because this directory's listing covers only its disk tables.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Averias", "Matriculas"}));
  EXPECT_TRUE(database_->TableExists("Matriculas", false));
  EXPECT_TRUE(database_->TableExists("Matriculas.DAT", false));
  EXPECT_TRUE(database_->TableExists("MATRICULAS", false));
  EXPECT_FALSE(database_->TableExists("Matriculas", true));
  EXPECT_TRUE(database_->TableExists("EnMemoria", true));
  EXPECT_FALSE(database_->TableExists("EnMemoria", false));

  TDataDirectory* memory = session_->OpenDirectory("Memory", "");
  CreateTable(*memory, "Listado", true);
  // Only the presence of Listado is checked, so other memory tables in the listing would not break
  // the test.
  memory->GetTableNames(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "Listado"), names.end());
}

TEST_F(DatabaseTest, TempNamesSkipTakenNamesAndAreReserved) {
  const std::string first = database_->GetTempTableName(false);
  // This must be an ASSERT: with fewer than four characters the unsigned size() - 4 below would
  // wrap round and substr would throw. Five means at least one character before the extension.
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(first.substr(first.size() - 4), ".DAT");
  // Reserved: its data file exists, so the next call moves on.
  EXPECT_TRUE(database_->TableExists(first, false));
  const std::string second = database_->GetTempTableName(false);
  EXPECT_NE(first, second);
  // A table made over the reserved name is a normal table.
  CreateTable(*database_, first, false);
  TDataTable* work = OpenShared(*database_, first);
  ASSERT_NE(work, nullptr);
  AppendUnderWriteLock(*work, 2);
  EXPECT_EQ(work->GetRecordSlotCount(), 2);

  // Memory names are reserved in the same way: the name counts as existing once handed out, and
  // the next call gives a different one.
  const std::string in_memory = database_->GetTempTableName(true);
  EXPECT_TRUE(database_->TableExists(in_memory, true));
  EXPECT_NE(database_->GetTempTableName(true), in_memory);
}

// Many reservers at once, threads and processes whose ids share their
// first digits: every name handed out is handed out once.
TEST_F(DatabaseTest, TempNamesAreExclusiveAcrossThreadsAndProcesses) {
  constexpr int kThreads = 6;
  constexpr int kProcesses = 3;
  constexpr int kNamesEach = 15;
  const std::string folder = dir_.Path();

  std::vector<ChildProcess> children(kProcesses);
  for (int p = 0; p < kProcesses; ++p) {
    // Each child opens its own session first and then waits in Told(), so session set-up is out of
    // the way before the race for names starts. A child that is not told returns 2, which the
    // check on Wait() turns into a failure.
    ASSERT_TRUE(children[p].Start([folder, p](ChildProcess& self) {
      ChildSession child(folder);
      if (!self.Told()) return 2;
      std::ofstream out(folder + "/names_" + std::to_string(p) + ".txt");
      for (int i = 0; i < kNamesEach; ++i) out << child.database->GetTempTableName(false) << "\n";
      return 0;
    }));
  }
  for (auto& child : children) child.Tell();
  std::vector<std::vector<std::string>> thread_names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Every thread has its own session and directory object, so uniqueness cannot come from state
    // held in one of them. The outer vector is sized beforehand and t is captured by value, so
    // each thread fills only its own element and needs no lock.
    threads.emplace_back([&, t] {
      TDataSession session;
      TDataDirectory* database = session.OpenDirectory("Flota", folder);
      for (int i = 0; i < kNamesEach; ++i) thread_names[t].push_back(database->GetTempTableName(false));
    });
  }
  // Joining the threads and waiting for the children must come before the names are gathered. A
  // child's output file is closed when its function returns, so its names are complete by then.
  for (auto& thread : threads) thread.join();
  for (auto& child : children) ASSERT_EQ(child.Wait(), 0);

  std::vector<std::string> all;
  for (const auto& names : thread_names) all.insert(all.end(), names.begin(), names.end());
  for (int p = 0; p < kProcesses; ++p) {
    std::ifstream in(folder + "/names_" + std::to_string(p) + ".txt");
    std::string line;
    while (std::getline(in, line)) all.push_back(line);
  }
  // The total is checked first, since a missing name would slip past the test for duplicates: (6 +
  // 3) * 15 = 135 names are expected.
  ASSERT_EQ(all.size(), static_cast<std::size_t>((kThreads + kProcesses) * kNamesEach));
  const std::set<std::string> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size());
  for (const std::string& name : all) EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
}

TEST_F(DatabaseTest, TempNameInAFolderThatCannotTakeFilesRaises) {
  // Opening a directory on a missing folder succeeds; the error appears only when a name has to be
  // reserved there.
  TDataDirectory* missing = session_->OpenDirectory("Nada", dir_.Path() + "/no/such/folder");
  EXPECT_EQ(ErrorCodeOf([&] { missing->GetTempTableName(false); }), ENGINE_OSENOENT);
}

TEST_F(DatabaseTest, RenameAndDeleteRefuseAnOpenTable) {
  CreateTable(*database_, "MULTAS", false);
  TDataTable* table = OpenShared(*database_, "MULTAS");
  EXPECT_EQ(database_->RenameTableFiles("MULTAS", "SANCIONES", false, false), -ENGINE_OSEACCES);
  EXPECT_EQ(database_->DeleteTableFiles("multas", false), -ENGINE_OSEACCES);
  database_->ReleaseTable(table, false);

  EXPECT_EQ(database_->RenameTableFiles("MULTAS", "SANCIONES", false, false), 0);
  EXPECT_FALSE(database_->TableExists("MULTAS", false));
  EXPECT_TRUE(std::filesystem::exists(FilePath("SANCIONES.DAT")));
  EXPECT_TRUE(std::filesystem::exists(FilePath("SANCIONES.IDX")));
  // With the last flag set, the files keep their base name and change extension, .DAT to .DBK and
  // .IDX to .IBK. They are moved, not copied, so the table no longer exists under .DAT.
  EXPECT_EQ(database_->RenameTableFiles("SANCIONES", "SANCIONES", false, true), 0);
  EXPECT_TRUE(std::filesystem::exists(FilePath("SANCIONES.DBK")));
  EXPECT_TRUE(std::filesystem::exists(FilePath("SANCIONES.IBK")));
  EXPECT_FALSE(std::filesystem::exists(FilePath("SANCIONES.DAT")));

  CreateTable(*database_, "BORRAR", false, true);
  EXPECT_TRUE(std::filesystem::exists(FilePath("BORRAR.BLB")));
  EXPECT_EQ(database_->DeleteTableFiles("BORRAR", false), 0);
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) {
    EXPECT_FALSE(std::filesystem::exists(FilePath(std::string("BORRAR") + ext))) << ext;
  }
  EXPECT_EQ(ErrorCodeOf([&] { database_->DeleteTableFiles("BORRAR", false); }), ENGINE_OSENOENT);
}

TEST_F(DatabaseTest, CreatingOverAnOpenTableIsRefused) {
  CreateTable(*database_, "TALLERES", false);
  TDataTable* table = OpenShared(*database_, "TALLERES");
  const std::vector<TEngineFieldDesc> fields = TableFields(false);
  TTableDefinition definition;
  definition.Fields = fields;
  TDataTable* created = nullptr;
  // The lower-case name still meets the open table. The refusal hands back no new table and leaves
  // the opener count alone.
  EXPECT_EQ(database_->CreateTableEntry("talleres", false, false, definition, created), -ENGINE_OSEACCES);
  EXPECT_EQ(created, nullptr);
  EXPECT_EQ(table->OpenCount(), 1);
}

TEST_F(DatabaseTest, ClosingTheLastOpenerInsideATransactionKeepsTheTable) {
  CreateTable(*database_, "REPOSTAJES", false);
  TDataTable* table = OpenShared(*database_, "REPOSTAJES");
  database_->StartTransaction();
  EXPECT_TRUE(database_->InTransaction());
  EXPECT_TRUE(table->InTransaction());
  AppendRecords(*table, 2);
  // The release succeeds and the opener count drops to 0, yet the entry and its open data file
  // stay, because the transaction still has pending records in them.
  EXPECT_EQ(database_->ReleaseTable(table, false), 0);
  ASSERT_EQ(database_->Tables().size(), 1u);
  EXPECT_EQ(table->OpenCount(), 0);
  EXPECT_TRUE(table->DataFile().IsOpen());
  // Reopened within the transaction: the same object, the pending records.
  EXPECT_EQ(OpenShared(*database_, "REPOSTAJES"), table);
  EXPECT_EQ(table->GetRecordSlotCount(), 2);
  EXPECT_EQ(database_->ReleaseTable(table, false), 0);
  // The commit also drops the table that no longer has openers, so the old pointer must not be
  // used after this. The fresh open below finds the 2 records in the files.
  database_->Commit();
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_TRUE(database_->Tables().empty());
  TDataTable* reopened = OpenShared(*database_, "REPOSTAJES");
  EXPECT_EQ(reopened->GetRecordSlotCount(), 2);
}

TEST_F(DatabaseTest, TableOpenedDuringATransactionJoinsIt) {
  CreateTable(*database_, "A", false);
  CreateTable(*database_, "B", false);
  TDataTable* a = OpenShared(*database_, "A");
  database_->StartTransaction();
  // This table is opened after StartTransaction, yet it is in the transaction and holds its lock
  // at once. The single Rollback then ends the transaction for both tables.
  TDataTable* b = OpenShared(*database_, "B");
  EXPECT_TRUE(a->InTransaction());
  EXPECT_TRUE(b->InTransaction());
  EXPECT_TRUE(b->IsTransactionLocked());
  database_->Rollback();
  EXPECT_FALSE(a->InTransaction());
  EXPECT_FALSE(b->InTransaction());
  EXPECT_FALSE(b->IsTransactionLocked());
}

TEST_F(DatabaseTest, InterimCommitKeepsTheTablesTransaction) {
  CreateTable(*database_, "RUTAS", false);
  CreateTable(*database_, "OTRA", false);
  TDataTable* table = OpenShared(*database_, "RUTAS");
  database_->StartTransaction();
  AppendRecords(*table, 3);
  // Passing false ends the database's transaction but leaves the table in its own, with the
  // transaction lock held and the write lock released.
  database_->Commit(false);
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_TRUE(table->InTransaction());
  EXPECT_TRUE(table->IsTransactionLocked());
  EXPECT_FALSE(table->IsWriteLocked());
  // Written to disk already.
  EXPECT_GT(std::filesystem::file_size(FilePath("RUTAS.DAT")), kDataHeaderSize + 3 * kFieldDescSize);
  // A table opened afterwards does not join.
  TDataTable* other = OpenShared(*database_, "OTRA");
  EXPECT_FALSE(other->InTransaction());
  // The database is no longer in a transaction, so the table's part is ended on the table itself,
  // which also gives up the transaction lock.
  table->EndTransaction(true);
  EXPECT_FALSE(table->InTransaction());
  EXPECT_FALSE(table->IsTransactionLocked());
}

TEST_F(DatabaseTest, ScopedTransactionRollsBackUnlessCommitted) {
  CreateTable(*database_, "PIEZAS", false);
  TDataTable* table = OpenShared(*database_, "PIEZAS");
  {
    // Leaving the block without a Commit rolls back in the destructor, so the slot count goes from
    // 4 back to 0.
    TDatabaseTransaction transaction(*database_);
    AppendRecords(*table, 4);
    EXPECT_EQ(table->GetRecordSlotCount(), 4);
  }
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_EQ(table->GetRecordSlotCount(), 0);
  {
    TDatabaseTransaction transaction(*database_);
    AppendRecords(*table, 2);
    // After the commit, neither the second call nor the destructor undoes anything: the 2 records
    // remain.
    transaction.Commit();
    transaction.Commit();  // once only
  }
  EXPECT_EQ(table->GetRecordSlotCount(), 2);
}

TEST_F(DatabaseTest, FreeingADatabaseDiscardsItsRunningTransaction) {
  CreateTable(*database_, "STOCK", false);
  const std::string path = FilePath("STOCK.DAT");
  TDataTable* table = OpenShared(*database_, "STOCK");
  const auto size_before = std::filesystem::file_size(path);
  database_->StartTransaction();
  AppendRecords(*table, 5);
  // A buffer write is requested in mid-transaction, so the file size is compared with the one
  // taken before it began: closing the directory must leave nothing of the 5 records on disk.
  table->WriteBuffers(true, true, true, true, false);
  session_->CloseDirectory(database_);
  EXPECT_EQ(std::filesystem::file_size(path), size_before);
  // The closed directory and its table are not touched again; a newly opened directory reads the
  // state from the files.
  TDataDirectory* again = session_->OpenDirectory("Flota", dir_.Path());
  EXPECT_EQ(OpenShared(*again, "STOCK")->GetRecordSlotCount(), 0);
}

}  // namespace
}  // namespace engine::table_testing
