// The open table within one process: opening its files, read-only files,
// record lock arguments, buffers and change counters, rollback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace {

class OpenTableTest : public TableTest {
 protected:
  std::string Bytes(const std::string& name) const { return dir_.ReadFile(name); }
};

TEST_F(OpenTableTest, MissingIndexFileRefusesTheOpenAndIsNotMadeUp) {
  CreateTable(*database_, "CONTROLES", false);
  ASSERT_TRUE(std::filesystem::remove(FilePath("CONTROLES.IDX")));
  // An index file made anew would drop the index definitions (and with
  // them every unique key): the open fails naming the missing file.
  TDataTable* table = nullptr;
  try {
    database_->OpenTable("CONTROLES", table, false, false, false, false);
    ADD_FAILURE() << "opened without its index file";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_OSENOENT);
    EXPECT_NE(std::string(e.what()).find("CONTROLES.IDX"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(FilePath("CONTROLES.IDX")));
  // Nothing stays open: the data file can be removed.
  EXPECT_TRUE(std::filesystem::remove(FilePath("CONTROLES.DAT")));
}

TEST_F(OpenTableTest, FailedOpenLeavesNothingOpen) {
  CreateTable(*database_, "DANADA", false);
  // A data file of another format version.
  std::string bytes = Bytes("DANADA.DAT");
  bytes[8] = 4;
  dir_.WriteFile("DANADA.DAT", bytes);
  TDataTable* table = nullptr;
  EXPECT_EQ(ErrorCodeOf([&] { database_->OpenTable("DANADA", table, false, false, false, false); }),
            ENGINE_OLDVERSION);
  EXPECT_TRUE(database_->Tables().empty());
  // Nothing stayed open: the files can be deleted.
  EXPECT_EQ(database_->DeleteTableFiles("DANADA", false), 0);
}

TEST_F(OpenTableTest, ReadOnlyFilesTakeNoLocksAndNoTransactions) {
  CreateTable(*database_, "HISTORICO", false);
  for (const char* ext : {".DAT", ".IDX"}) {
    ASSERT_EQ(::chmod(FilePath(std::string("HISTORICO") + ext).c_str(), 0444), 0);
  }
  TDataTable* table = OpenShared(*database_, "HISTORICO");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->ReadOnly());
  EXPECT_TRUE(table->ReadOnlyFiles());
  EXPECT_FALSE(table->ReadLock());
  EXPECT_FALSE(table->IsReadLocked());
  EXPECT_FALSE(table->WriteLock());
  EXPECT_FALSE(table->IsWriteLocked());
  EXPECT_FALSE(table->LockRecord(1));
  EXPECT_FALSE(table->IsRecordLocked(1));
  database_->StartTransaction();
  EXPECT_FALSE(table->InTransaction());
  EXPECT_FALSE(table->IsTransactionLocked());
  database_->Commit();
  database_->ReleaseTable(table, false);
  for (const char* ext : {".DAT", ".IDX"}) ::chmod(FilePath(std::string("HISTORICO") + ext).c_str(), 0644);
}

TEST_F(OpenTableTest, RecordNumberZeroAndUnlockedRecordsAreRefused) {
  CreateTable(*database_, "PERSONAL", false);
  TDataTable* table = OpenShared(*database_, "PERSONAL");
  AppendUnderWriteLock(*table, 2);
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(0); }), ENGINE_RECLOCKFAILED);
  EXPECT_EQ(ErrorCodeOf([&] { table->UnlockRecord(0); }), ENGINE_UNLOCKFAILED);
  EXPECT_EQ(ErrorCodeOf([&] { table->UnlockRecord(2); }), ENGINE_UNLOCKFAILED);
  EXPECT_EQ(ErrorCodeOf([&] { table->UnlockRecord(999999); }), ENGINE_UNLOCKFAILED);
  try {
    table->LockRecord(0);
    ADD_FAILURE() << "record 0 was locked";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorTable(), "PERSONAL");
    EXPECT_EQ(e.ErrorDatabase(), database_->GetDisplayName());
  }
  EXPECT_FALSE(table->LockRecord(2));
  EXPECT_TRUE(table->IsRecordLocked(2));
  // The read lock taken to look for changes is given back: a read lock
  // left behind would keep every other user's writes out.
  EXPECT_FALSE(table->IsReadLocked());
  {
    // One the caller holds stays held.
    TTableReadLockHold read(*table);
    table->UnlockRecord(2);
    EXPECT_FALSE(table->LockRecord(2));
    EXPECT_TRUE(table->IsReadLocked());
  }
  // Held by this table: a second attempt on the byte fails within the process.
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(2); }), ENGINE_RECLOCKFAILED);
  table->UnlockRecord(2);
  EXPECT_FALSE(table->IsRecordLocked(2));
  // The record just past the last slot (an insert) can be locked too.
  {
    TTableRecordLockHold hold(*table, 3);
    EXPECT_TRUE(table->IsRecordLocked(3));
  }
  EXPECT_FALSE(table->IsRecordLocked(3));
}

TEST_F(OpenTableTest, ExclusiveTableTakesNoFileLocks) {
  CreateTable(*database_, "EXCLUSIVA", false);
  TDataTable* table = OpenShared(*database_, "EXCLUSIVA", false, true);
  AppendUnderWriteLock(*table, 1);
  EXPECT_FALSE(table->IsWriteLocked());
  EXPECT_FALSE(table->ReadLock());
  EXPECT_FALSE(table->LockRecord(1));
  EXPECT_FALSE(table->IsRecordLocked(1));
  EXPECT_NO_THROW(table->UnlockRecord(1));
}

TEST_F(OpenTableTest, ScopedLocksAreReleased) {
  CreateTable(*database_, "TURNOS", false, true);
  TDataTable* table = OpenShared(*database_, "TURNOS");
  {
    TTableReadLockHold read(*table);
    EXPECT_TRUE(table->IsReadLocked());
    EXPECT_NE(table->ReadLockId(), 0);
    EXPECT_NE(table->BlobReadLockId(), 0);
    // The write range covers the table's own read byte.
    EXPECT_EQ(ErrorCodeOf([&] { table->WriteLock(); }), ENGINE_LOCKTIMEOUT);
    EXPECT_FALSE(table->IsWriteLocked());
  }
  EXPECT_FALSE(table->IsReadLocked());
  {
    TTableWriteLockHold write(*table);
    EXPECT_TRUE(table->IsWriteLocked());
    TTableWriteLockHold nested(*table);  // already held: owns nothing
    EXPECT_FALSE(nested.Changed());
  }
  EXPECT_FALSE(table->IsWriteLocked());
  {
    TTableStatementReadLockHold statement(*table);
    EXPECT_TRUE(table->IsStatementReadLocked());
    // The read lock is not taken on top of the statement lock.
    EXPECT_FALSE(table->ReadLock());
    EXPECT_FALSE(table->IsReadLocked());
  }
  EXPECT_FALSE(table->IsStatementReadLocked());
  // Everything free again: the write lock can be had.
  TTableWriteLockHold write(*table);
  EXPECT_TRUE(table->IsWriteLocked());
}

TEST_F(OpenTableTest, WritingRaisesTheChangeCounters) {
  CreateTable(*database_, "CONSUMOS", false);
  TDataTable* table = OpenShared(*database_, "CONSUMOS");
  const std::int32_t data_before = table->GetDataChangeCount();
  const std::int32_t index_before = table->GetIndexChangeCount();
  AppendUnderWriteLock(*table, 2);
  EXPECT_GT(table->GetDataChangeCount(), data_before);
  EXPECT_TRUE(table->Written());
  table->WriteBuffers(false, false, true, false, false);
  EXPECT_GT(table->GetIndexChangeCount(), index_before);
  EXPECT_EQ(table->GetBlobChangeCount(), 0);
  // Nobody else wrote: the look for changes keeps the buffers.
  ReadQuantities(*table);
  const std::size_t buffered = table->DataFile().BufferedCount();
  EXPECT_GT(buffered, 0u);
  EXPECT_FALSE(table->CheckForChanges());
  EXPECT_EQ(table->DataFile().BufferedCount(), buffered);
}

TEST_F(OpenTableTest, RollbackLeavesTheFilesByteIdentical) {
  CreateTable(*database_, "REPARACIONES", false, true);
  TDataTable* table = OpenShared(*database_, "REPARACIONES");
  AppendUnderWriteLock(*table, 3);
  const std::string dat = Bytes("REPARACIONES.DAT");
  const std::string idx = Bytes("REPARACIONES.IDX");
  const std::string blb = Bytes("REPARACIONES.BLB");
  ASSERT_FALSE(blb.empty());

  database_->StartTransaction();
  // More records than the buffers may normally hold: they must stay in
  // memory all the same.
  session_->SetMaxDataBufferCount(4);
  AppendRecords(*table, 40, 100);
  table->WriteBuffers(true, true, true, true, true);
  EXPECT_EQ(table->GetRecordSlotCount(), 43);
  EXPECT_EQ(Bytes("REPARACIONES.DAT"), dat);
  database_->Rollback();

  EXPECT_EQ(table->GetRecordSlotCount(), 3);
  EXPECT_EQ(ReadQuantities(*table), (std::vector<std::int32_t>{1, 2, 3}));
  database_->ReleaseTable(table, false);
  EXPECT_EQ(Bytes("REPARACIONES.DAT"), dat);
  EXPECT_EQ(Bytes("REPARACIONES.IDX"), idx);
  EXPECT_EQ(Bytes("REPARACIONES.BLB"), blb);
}

TEST_F(OpenTableTest, EmptyTableDropsEveryRecord) {
  CreateTable(*database_, "ENTRADAS", false);
  TDataTable* table = OpenShared(*database_, "ENTRADAS", false, true);
  AppendUnderWriteLock(*table, 5);
  table->EmptyTable();
  EXPECT_EQ(table->GetRecordSlotCount(), 0);
  EXPECT_EQ(table->DataFile().BufferedCount(), 0u);
  database_->ReleaseTable(table, false);
  TDataTable* reopened = OpenShared(*database_, "ENTRADAS");
  EXPECT_EQ(reopened->GetRecordSlotCount(), 0);
  EXPECT_EQ(std::filesystem::file_size(FilePath("ENTRADAS.DAT")),
            kDataHeaderSize + kFieldDescSize * TableFields(false).size());
}

TEST_F(OpenTableTest, IndexBackupRestoresTheIndexFile) {
  CreateTable(*database_, "SALIDAS", false);
  TDataTable* table = OpenShared(*database_, "SALIDAS", false, true);
  const std::string before = Bytes("SALIDAS.IDX");
  table->BackupIndexFile();
  EXPECT_EQ(Bytes("SALIDAS.IBK"), before);
  table->BackupIndexFile();  // an older backup is replaced
  table->IndexFile().SetRecordCount(77);
  table->WriteBuffers(false, false, true, false, false);
  EXPECT_NE(Bytes("SALIDAS.IDX"), before);
  table->RestoreIndexFile(false, true);
  EXPECT_EQ(Bytes("SALIDAS.IDX"), before);
  EXPECT_EQ(table->GetRecordCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(FilePath("SALIDAS.IBK")));
}

}  // namespace
}  // namespace engine::table_testing
