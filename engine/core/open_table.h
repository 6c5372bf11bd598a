// One open table of one database. Every cursor of the database that opens
// the table works through the same TDataTable: it owns the table's three
// files (data, index, blob) with their buffers and holds what those cursors
// share: the open and use counts, the exclusive, read-only, in-memory and
// temporary flags, the record locks this process holds, the table-level
// read, write and transaction locks, and the transaction state. What is
// private to a cursor (index, range, filters, position, record buffers, the
// saved change counters) lives in the cursor.
//
// Other processes using the same files are kept apart by byte-range locks at
// the top of the 32-bit offset range of each file:
//   record r lock             data file   4294967294 - r     1 byte
//   transaction/write byte    data file   4294967295         1 byte
//   read lock n (1..65535)    index, blob 4294967295 - n     1 byte
//   write lock                index, blob 4294901759         65536 bytes
// and notice each other's changes through the change counter that starts
// each file header: a table re-reads the headers whenever it takes one of its
// locks and drops the buffers of every file whose counter moved.
//
// Lock order: transaction byte (data), then write lock (index, then blob);
// read locks: index, then blob. Releases run in reverse order. Hold the
// table-level locks through the scoped holders at the end of this file.
//
// While a transaction runs, the files keep every change in their buffers;
// commit writes them under the write lock, rollback drops them. A commit
// that may write several tables makes them one change on disk through a
// transaction journal (storage/transaction_journal.h); a commit that fails
// leaves nothing of the transaction in any table.
//
// Every flush of the buffers reaches the three files atomically through the
// table's rollback journal (storage/rollback_journal.h): the writes of a
// flush, and the writes a full buffer makes between flushes of an
// exclusive table, are journaled until WriteBuffers has written every
// buffer; a failed flush is rolled back at once. Opening the table, taking
// its write lock and starting a transaction first roll back a journal a
// dead writer left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/rollback_journal.h"
#include "engine/core/storage/table_context.h"
#include "engine/files/bitmap.h"
#include "engine/files/file_layer.h"

namespace engine {

class TDataDirectory;
class TDataSession;
class TDataCursor;
class TDataFile;
class TIndexFile;
struct TIndexFileHeader;
class TBlobFile;
class TTransactionJournal;

// Frees a blob file (the blob file's header is kept out of the table's
// other code: see open_table_blob.cpp).
struct TBlobFileDeleter {
  void operator()(TBlobFile* file) const noexcept;
};

// The definition of a new table as table creation hands it to the database
// (already checked). The descriptors are read during the call only.
struct TTableDefinition {
  std::uint16_t LanguageId = 0;
  std::uint16_t SortId = 0;
  std::uint16_t UserMajorVersion = 0;
  std::uint16_t UserMinorVersion = 0;
  bool Encrypted = false;
  std::string Password;
  std::string Description;
  std::uint16_t BlobBlockSize = 512;
  std::span<const TEngineFieldDesc> Fields;
  // The primary index (slot 0) followed by the secondary indexes.
  std::span<const TEngineIndexDesc> Indexes;
  // The text index (slot 32); null for none.
  const TEngineIndexDesc* TextIndex = nullptr;
};

// The record bitmaps start with room for this many records.
inline constexpr std::int32_t kTableBitmapRecords = 8192;

class TDataTable final : public TTableContext {
 public:
  explicit TDataTable(TDataDirectory& directory);
  // Closes the table with the discard flag, then frees the bitmaps and the
  // blob, index and data files.
  ~TDataTable() override;
  TDataTable(const TDataTable&) = delete;
  TDataTable& operator=(const TDataTable&) = delete;

  // ---- Identity and flags ----
  TDataDirectory& Directory() const { return directory_; }
  TDataSession& Session() const;
  bool IsRemote() const;
  // The database's display name (the database text of this table's errors).
  const std::string& GetDatabaseName() const;
  void SetTableName(std::string_view name);
  void SetExclusive(bool value) { exclusive_ = value; }
  void SetInMemory(bool value) { in_memory_ = value; }
  void SetTemporary(bool value) { temporary_ = value; }
  bool Opened() const { return opened_; }
  bool Exclusive() const { return exclusive_; }
  bool ReadOnly() const { return read_only_; }
  bool ReadOnlyFiles() const { return read_only_files_; }
  bool InMemory() const { return in_memory_; }
  bool Temporary() const { return temporary_; }
  bool Written() const { return written_; }
  // Until its files are closed the table writes nothing to them (its
  // buffers are never written): a verification changes no byte.
  void KeepFilesUnchanged() { read_only_ = true; }

  // ---- Counts ----
  std::uint16_t OpenCount() const { return open_count_; }
  std::uint16_t UseCount() const { return use_count_; }
  // A remote table: the uses of it whose open the client holds back (a
  // query's cursor, remote/remote_cursor_query.cpp); the server does not
  // count them yet, so its count is UseCount() less these.
  std::uint16_t HeldBackOpens() const { return held_back_opens_; }
  std::uint16_t ServerUseCount() const { return static_cast<std::uint16_t>(use_count_ - held_back_opens_); }
  void HoldBackOpen(bool held) {
    if (held) {
      ++held_back_opens_;
    } else if (held_back_opens_ > 0) {
      --held_back_opens_;
    }
  }
  void IncUseCount();
  void DecUseCount();  // never below 0

  // ---- Files ----
  // One more opener; the first opens the files (a missing index file is
  // 11010 naming that file). A failure closes the table again.
  void Open();
  // One opener fewer; the last one (outside a transaction) writes the
  // buffers of an exclusive table (or, temporary and discarding, drops
  // them), releases every lock and closes the files.
  void Close(bool discard);
  // Creates the files of a new table and counts it opened once.
  void CreateFiles(const TTableDefinition& definition);
  void DeleteFiles();
  // Gives each existing file the new name (the database folder is prefixed
  // unless the name is qualified or the table is in memory); `to_backup`
  // uses ".DBK", ".IBK", ".BBK", replacing older backups.
  void RenameFiles(std::string_view new_name, bool to_backup);
  void TruncateFiles();
  // Removes every record, index entry and blob.
  void EmptyTable();
  void EmptyIndexFile();
  // Copies the index file to the table name with ".IBK" in the folder.
  void BackupIndexFile();
  void RestoreIndexFile(bool skip_restore, bool delete_backup);
  // ---- An index file built beside the table (open_table_index_beside.cpp) ----
  // For rebuilding every index without ever leaving the table without a
  // whole index file. StartIndexFileBeside closes the index file (its
  // buffered pages dropped) and goes on with a new one, "<table>~WRK.IDX"
  // beside the table (WorkTableName), holding the definitions of
  // `definitions` and no page; the caller fills it. PutIndexFileInPlace
  // writes every buffer, flushes the files and swaps the new file in
  // through the crash-safe table swap (the old one is dropped), then opens
  // it under the table's own name. DropIndexFileBeside (never raising)
  // removes the new file and opens the table's own index file again. Disk
  // tables, exclusive, outside transactions.
  void StartIndexFileBeside(const TIndexFileHeader& definitions);
  // The same with the indexes of `definition` (checked as for a new table;
  // its fields must be the data file's, else 10000 and nothing is made).
  void StartIndexFileBeside(const TTableDefinition& definition);
  // When set, the next Open of the files opens the index file beside the
  // table from `definition` (read during that Open only) instead of the
  // table's own index file.
  void SetIndexFileToBuild(const TTableDefinition* definition) { index_to_build_ = definition; }
  void PutIndexFileInPlace();
  void DropIndexFileBeside() noexcept;
  bool IndexFileBeside() const { return index_beside_; }

  // The header checks of a first opener.
  void ValidateHeaders();
  struct TVerifyResult {
    bool data_ok = true;
    bool index_ok = true;
    bool blob_ok = true;
  };
  TVerifyResult VerifyFiles(TFileCursor& cursor, bool repair);

  TDataFile& DataFile() { return *data_file_; }
  TIndexFile& IndexFile() { return *index_file_; }
  TBlobFile& BlobFile() { return *blob_file_; }
  const TDataFile& DataFile() const { return *data_file_; }
  const TIndexFile& IndexFile() const { return *index_file_; }
  const TBlobFile& BlobFile() const { return *blob_file_; }
  bool HasBlobFields() const;
  // The table has blob fields and its blob file is open.
  bool BlobFileInUse() const;
  // A repair's (or, in memory only, a verify's) mend of the blob part of the
  // data header: the blob file is opened (again) with it.
  void MendBlobLayout(std::uint16_t blob_fields, std::uint16_t block_size);
  // The data file's next record number minus one.
  std::int32_t GetRecordSlotCount() const;
  std::int32_t GetRecordCount() const;

  // ---- Buffers and change detection ----
  void WriteBuffers(bool trim = false, bool force_data_header = false, bool force_index_header = false,
                    bool force_blob_header = false, bool force_flush = false);
  void BumpChangeCounters(bool data, bool index, bool blob);
  void DiscardBuffers(bool trim, bool reread_headers);
  // Re-reads the headers; true when another user changed the table (the
  // buffers of the changed files are dropped).
  bool CheckForChanges();
  // True when no stored change counter moved since the table last looked
  // (no system call, no lock; see LockRecord).
  bool StoredCountersHeld();
  std::int32_t GetDataChangeCount() const;
  std::int32_t GetIndexChangeCount() const;
  std::int32_t GetBlobChangeCount() const;

  // ---- Record locks ----
  // True when another user changed the table meanwhile (the caller re-reads).
  // 10258 when the record stays locked through the session's retries, or for
  // record 0.
  bool LockRecord(std::int32_t record_no);
  // 10242 when the record is not locked by this table.
  void UnlockRecord(std::int32_t record_no);
  void UnlockRecords(bool deferred_only);
  void NoteRecordLocked(std::int32_t record_no);
  bool IsRecordLocked(std::int32_t record_no) const;
  // Locked without its byte: a slot appended under the transaction lock.
  bool IsLockHeldInMemory(std::int32_t record_no) const;
  // Record numbers outside the bitmaps' records count as not locked.
  void SetCursorLock(std::int32_t record_no);
  void ClearCursorLock(std::int32_t record_no);
  bool IsCursorLocked(std::int32_t record_no) const;
  const TRecordsBitmap& LockedRecords() const { return *locked_records_; }
  const TRecordsBitmap& DeferredUnlocks() const { return *deferred_unlocks_; }

  // ---- Table locks (prefer the scoped holders below) ----
  // Each "changed" result: another user changed the table since the last
  // look (the buffers were dropped). 10249 when not had in time.
  // Without `with_blob` the blob file's read byte waits for the first block
  // read from that file (TakeBlobReadByte); with it, a read lock (or
  // statement read lock) held without that byte takes it now. The statement
  // read lock always leaves the byte for later.
  bool ReadLock(bool with_blob = true);
  void ReadUnlock();
  // The read lock, or the statement read lock (which always leaves the
  // blob byte for later), is held without the blob file's byte.
  bool BlobReadBytePending() const;
  // Takes the byte the read lock left for later, and looks at the blob
  // file's change counter under it; true when it moved (its blocks were
  // dropped). False, taking nothing, when no byte is pending.
  bool TakeBlobReadByte();
  bool StatementReadLock();
  void StatementReadUnlock();
  bool WriteLock(bool for_commit = false);
  void WriteUnlock();
  void TransactionLock();
  void TransactionUnlock();
  bool IsReadLocked() const { return read_locked_; }
  bool IsStatementReadLocked() const { return statement_read_locked_; }
  bool IsWriteLocked() const { return write_locked_; }
  bool IsTransactionLocked() const { return transaction_locked_; }
  std::uint16_t ReadLockId() const { return read_lock_id_; }
  std::uint16_t BlobReadLockId() const { return blob_read_lock_id_; }

  // ---- Transactions (called by the database for each open table) ----
  bool InTransaction() const { return in_transaction_; }
  void StartTransaction();
  void LockForCommit();
  void Commit(bool end_transaction, bool force_flush);
  void EndTransaction(bool end_transaction);
  void Rollback();
  // A commit over several tables (open_table_rollback.cpp): the database
  // joins each table that may write (JoinsTransactionJournal) to one
  // transaction journal before the tables' Commit, whose flushes then keep
  // their journals running; PrepareTransactionCommit makes each table's
  // writes durable (forced flush), and after the transaction journal's
  // commit point FinishTransactionCommit ends each table's journal (never
  // raising: the next opener ends a journal left). After a failure
  // UndoTransactionCommit rolls the table's flush back and drops its
  // buffers; false when its journal had to stay on disk.
  bool JoinsTransactionJournal() const;
  void JoinTransactionJournal(TTransactionJournal* transaction);
  void PrepareTransactionCommit(bool force_flush);
  void FinishTransactionCommit(bool force_flush) noexcept;
  bool UndoTransactionCommit() noexcept;

  // ---- Write journal (open_table_journal.cpp) ----
  // One record write (append, modify, delete) changes up to ~40 index
  // entries, one data slot, blob blocks and the three file headers. It runs
  // under a write journal so that a failure part-way leaves the table as it
  // was. While the journal is active no buffer of the three files reaches
  // the disk (exactly as under the transaction lock: changes stay in the
  // buffers and dirty buffers are never evicted), and each file saves the
  // prior state of every index page, data record slot and blob block, and
  // of its header, the first time the write takes it for change.
  // Commit drops the saved images: the changes stay in the buffers, dirty,
  // for the next WriteBuffers. Rollback puts every image back, drops what
  // the write created and restores the headers; buffers that were dirty
  // before the journal (a running transaction's changes) stay dirty.
  // Journals do not nest: Begin while one is active raises 9482.
  // WriteBuffers writes no record, page, block or header while a journal is
  // active: end it first.
  // Prefer the scoped TTableWriteJournal below.
  void BeginWriteJournal();
  void CommitWriteJournal() noexcept;
  void RollbackWriteJournal() noexcept;
  bool WriteJournalActive() const { return write_journal_active_; }
  // A rollback whose restore and fallback both failed for a file leaves the
  // buffers possibly disagreeing with the disk: the table is then suspect.
  // It says so once on standard error, and refuses every later write
  // (BeginWriteJournal, WriteBuffers) with 8962 until it is reopened (every
  // cursor on it closed); closing it drops its buffers unwritten.
  bool Suspect() const { return suspect_; }
  // For the tests: the next rollback fails, and so does its fallback.
  void FailNextRollbackForTesting() { fail_next_rollback_ = true; }
  // For the tests: the rollback journal of the next failed flush cannot
  // be applied (it stays on disk, the table suspect).
  void FailNextFlushRollbackForTesting() { fail_next_flush_rollback_ = true; }

  // ---- Rollback journal (open_table_rollback.cpp) ----
  // The journal file beside the table ("" before the first open).
  const std::string& RollbackJournalPath() const { return journal_path_; }
  const TRollbackJournal& RollbackJournal() const { return rollback_journal_; }

  // ---- Remote tables (filled from server replies) ----
  // `read` fills its buffer with the reply's next parameter, which must be
  // exactly that long (TReplyParamReader, storage/data_file.h).
  // The table state of an open block: ReadOnly (servers from 3.08 on),
  // ReadOnlyFiles, the data header with one descriptor per field, the
  // index header, the blob header.
  void ReadRemoteState(const std::function<void(void* buffer, std::uint32_t size)>& read);
  // The counts of a position block: slot count, last auto-increment value,
  // last-update time (days from year 1, as sent), the index's record count.
  // The client reads them straight from each position block (one per
  // record of a record block), so they come as values, not through a reader.
  void SetRemoteCounts(std::int32_t slots, std::int32_t last_auto_inc, double last_update, std::int32_t record_count);
  // A stamp of the record layout (the field descriptors, in order), the
  // same on both ends of a connection for the same layout; never 0. A
  // query prepared against one layout is read only against the same.
  std::uint64_t FieldLayoutStamp() const;

  // ---- TTableContext ----
  const std::string& TableName() const override { return table_name_; }
  const std::string& DatabaseName() const override { return GetDatabaseName(); }
  const TStorageSettings& Settings() const override;
  // Also true while a write journal is active: the files then keep every
  // change in memory the same way.
  bool TransactionLockHeld() const override { return transaction_locked_ || write_journal_active_; }
  void SetWritten() override { written_ = true; }
  bool IsWritten() const override { return written_; }
  bool HasOwnPrimaryIndex() const override;
  bool IsEncrypted() const override;
  std::uint16_t LanguageId() const override;
  std::uint16_t SortId() const override;
  const TEngineFieldDesc* FindFieldByNo(std::uint16_t field_no) const override;

 private:
  // The primary, secondary and text index definitions of a new index file.
  void DefineIndexes(const TTableDefinition& definition);
  // Closes the index file and creates the work index file beside the
  // table; `define` fills its header.
  void BeginIndexFileBeside(const std::function<void()>& define);
  void SetFileNames();
  std::string FilePath(std::string_view extension) const;
  void PrepareBitmap(TRecordsBitmap& bitmap) const;
  void ForgetMemoryLock(std::int32_t record_no);
  // The appended slots' locks of a transaction (open_table_locks.cpp).
  bool InAppendLocks(std::int32_t record_no) const;
  void NoteAppendLock(std::int32_t record_no);
  void MarkLockedInMemory(std::int32_t record_no);
  // True when `record_no` was one of them (its give-back is noted).
  bool AppendLockGivenBack(std::int32_t record_no);
  void SpillAppendLocks();
  // Takes the bytes of the records still locked in memory once the
  // transaction lock is gone (open_table_locks.cpp).
  void TakeBytesOfMemoryLocks();
  bool TakeReadLock(std::uint16_t& index_id, std::uint16_t& blob_id, bool with_blob);
  void DropReadLock(std::uint16_t& index_id, std::uint16_t& blob_id);
  void TakePendingBlobByte();
  // The blob part of CheckForChanges.
  bool CheckBlobForChanges();
  void OpenFiles();
  void CloseFiles();
  // Rollback journal (open_table_rollback.cpp).
  void SetJournalPath();
  void AttachRollbackJournal();
  // Rolls back a journal a dead writer left; true when it did (the buffers
  // of an open table are then dropped).
  bool RecoverHotJournal(bool write_locked);
  // Finishes a flush: commits the running journal.
  void CommitFlush(bool sync);
  // An exclusive table's buffers that outgrew their limits, written under a held journal (open_table_journal.cpp).
  void WriteOutgrownBuffers();
  // After a failed flush: the files back as they were, the buffers dropped.
  // False when the journal could not be applied (it stays on disk for the
  // next opener; the table is then suspect).
  bool UndoFailedFlush() noexcept;
  // A journal still running when the write lock goes or the table closes
  // means writes outside WriteBuffers: the buffers are written and the
  // journal committed.
  void SettleRollbackJournal();
  // Removes the empty journal file at the last close, when no other writer
  // can start one.
  void TidyJournalFile() noexcept;
  void ReleaseTableLocks();

  // The blob file's part of each operation (open_table_blob.cpp).
  void CreateBlobFileObject();
  std::uint16_t BlobBlockSizeOfData() const;
  TFileHandler& BlobHandler();
  void OpenBlobFile();
  void CreateBlobFileOnDisk();
  void CloseBlobFile();
  bool BlobReadLock(std::uint16_t& lock_no, int attempts);
  bool BlobReadUnlock(std::uint16_t lock_no);
  bool BlobWriteLock(int attempts);
  bool BlobWriteUnlock();
  void LockBlobFileForFlush(bool force_header);
  bool BlobHeaderMoved();
  bool WriteBlobBuffers(bool force_header, bool flush, bool trim);
  void BumpBlobChangeCount();
  void DiscardBlobBuffers(bool trim, bool reread_header);
  void TruncateBlobFile();
  void ValidateBlobHeader();
  bool VerifyBlobHeader(TFileCursor& cursor, bool repair);

  TDataDirectory& directory_;
  std::uint16_t open_count_ = 0;
  std::uint16_t use_count_ = 0;
  std::uint16_t held_back_opens_ = 0;
  std::string table_name_;
  bool opened_ = false;
  bool index_beside_ = false;
  bool load_journal_held_ = false;  // an exclusive run's flushes share one rollback journal (open_table_journal.cpp)
  const TTableDefinition* index_to_build_ = nullptr;
  bool exclusive_ = false;
  bool read_only_ = false;
  bool read_only_files_ = false;
  bool in_memory_ = false;
  bool temporary_ = false;
  std::unique_ptr<TDataFile> data_file_;
  std::unique_ptr<TIndexFile> index_file_;
  std::unique_ptr<TBlobFile, TBlobFileDeleter> blob_file_;
  bool blob_file_open_ = false;
  TRecordsBitmapPtr locked_records_;
  TRecordsBitmapPtr cursor_locked_records_;
  TRecordsBitmapPtr deferred_unlocks_;
  TRecordsBitmapPtr memory_locks_;  // locked records whose byte is not taken (IsLockHeldInMemory)
  std::int32_t memory_lock_count_ = 0;
  // The transaction's appended slots locked in memory outside the bitmaps
  // (open_table_locks.cpp): the given-back run [first, end) and the slot
  // being appended (0: none).
  std::int32_t append_run_first_ = 0;
  std::int32_t append_run_end_ = 0;
  std::int32_t append_pending_ = 0;
  bool statement_read_locked_ = false;
  bool read_locked_ = false;
  bool write_locked_ = false;
  bool blob_write_locked_ = false;  // taken by a flush under the write lock (WriteBuffers)
  bool index_write_locked_ = false;  // the index write range, held by a write lock outside a transaction
  // A record unlocked under the write lock outside a transaction: its byte
  // stays held until WriteUnlock gives it back with the table byte.
  std::int32_t byte_after_write_ = 0;
  std::uint16_t read_lock_id_ = 0;
  std::uint16_t blob_read_lock_id_ = 0;
  std::uint16_t statement_read_lock_id_ = 0;
  std::uint16_t statement_blob_read_lock_id_ = 0;
  bool transaction_locked_ = false;
  bool in_transaction_ = false;
  bool written_ = false;
  // A write journal is active (see "Write journal" above); the files keep
  // their changes in memory meanwhile, as under the transaction lock.
  bool write_journal_active_ = false;
  bool suspect_ = false;
  bool fail_next_rollback_ = false;
  bool fail_next_flush_rollback_ = false;
  // Lent to the field lookups of the index file.
  mutable TEngineFieldDesc field_lookup_{};
  std::string journal_path_;
  TRollbackJournal rollback_journal_{*this};
};

// ---- Scoped table locks ---------------------------------------------------------
// Each takes its lock at construction (raising as the table does) and
// releases it at destruction; Changed() reports what the lock call answered.

// A read lock hold without `with_blob` leaves the blob byte for later (see
// TDataTable::ReadLock).
class TTableReadLockHold {
 public:
  explicit TTableReadLockHold(TDataTable& table, bool with_blob = true) : table_(&table) {
    const bool was_locked = table.IsReadLocked();
    try {
      changed_ = table.ReadLock(with_blob);
    } catch (...) {
      // Taken, but looking for changes failed: give it back.
      if (!was_locked && table.IsReadLocked()) table.ReadUnlock();
      throw;
    }
    owns_ = !was_locked && table.IsReadLocked();
  }
  ~TTableReadLockHold() {
    if (!owns_) return;
    try {
      table_->ReadUnlock();
    } catch (...) {
      // A destructor raises nothing: the table's close releases the lock at the latest.
    }
  }
  TTableReadLockHold(const TTableReadLockHold&) = delete;
  TTableReadLockHold& operator=(const TTableReadLockHold&) = delete;
  bool Changed() const { return changed_; }

 private:
  TDataTable* table_;
  bool changed_ = false;
  bool owns_ = false;
};

class TTableStatementReadLockHold {
 public:
  explicit TTableStatementReadLockHold(TDataTable& table) : table_(&table) {
    const bool was_locked = table.IsStatementReadLocked();
    try {
      changed_ = table.StatementReadLock();
    } catch (...) {
      // Taken, but looking for changes failed: give it back.
      if (!was_locked && table.IsStatementReadLocked()) table.StatementReadUnlock();
      throw;
    }
    owns_ = !was_locked && table.IsStatementReadLocked();
  }
  ~TTableStatementReadLockHold() {
    if (!owns_) return;
    try {
      table_->StatementReadUnlock();
    } catch (...) {
      // A destructor raises nothing: the table's close releases the lock at the latest.
    }
  }
  TTableStatementReadLockHold(const TTableStatementReadLockHold&) = delete;
  TTableStatementReadLockHold& operator=(const TTableStatementReadLockHold&) = delete;
  bool Changed() const { return changed_; }

 private:
  TDataTable* table_;
  bool changed_ = false;
  bool owns_ = false;
};

class TTableWriteLockHold {
 public:
  explicit TTableWriteLockHold(TDataTable& table) : table_(&table) {
    const bool was_locked = table.IsWriteLocked();
    try {
      changed_ = table.WriteLock();
    } catch (...) {
      // Taken, but looking for changes failed: give it back.
      if (!was_locked && table.IsWriteLocked()) table.WriteUnlock();
      throw;
    }
    owns_ = !was_locked && table.IsWriteLocked();
  }
  ~TTableWriteLockHold() {
    if (!owns_) return;
    try {
      table_->WriteUnlock();
    } catch (...) {
      // A destructor raises nothing: the table's close releases the lock at the latest.
    }
  }
  TTableWriteLockHold(const TTableWriteLockHold&) = delete;
  TTableWriteLockHold& operator=(const TTableWriteLockHold&) = delete;
  bool Changed() const { return changed_; }

 private:
  TDataTable* table_;
  bool changed_ = false;
  bool owns_ = false;
};

// Holds a record lock of the table; released at destruction unless
// Release() handed it on.
class TTableRecordLockHold {
 public:
  TTableRecordLockHold(TDataTable& table, std::int32_t record_no) : table_(&table), record_no_(record_no) {
    const bool was_locked = table.IsRecordLocked(record_no);
    changed_ = table.LockRecord(record_no);
    owns_ = !was_locked && table.IsRecordLocked(record_no);
  }
  ~TTableRecordLockHold() {
    if (!owns_) return;
    try {
      table_->UnlockRecord(record_no_);
    } catch (...) {
      // A destructor raises nothing: the table's close releases the lock at the latest.
    }
  }
  TTableRecordLockHold(const TTableRecordLockHold&) = delete;
  TTableRecordLockHold& operator=(const TTableRecordLockHold&) = delete;
  bool Changed() const { return changed_; }
  // Keeps the lock past this holder (the cursor then owns it).
  void Release() { owns_ = false; }

 private:
  TDataTable* table_;
  std::int32_t record_no_;
  bool changed_ = false;
  bool owns_ = false;
};

// ---- Scoped write journal -------------------------------------------------------
// Begins the table's write journal at construction (raising as the table
// does); the destructor rolls it back unless Commit() ran. Never throws from
// the destructor.
class TTableWriteJournal {
 public:
  explicit TTableWriteJournal(TDataTable& table) : table_(&table) { table.BeginWriteJournal(); }
  ~TTableWriteJournal() {
    if (!done_) table_->RollbackWriteJournal();
  }
  TTableWriteJournal(const TTableWriteJournal&) = delete;
  TTableWriteJournal& operator=(const TTableWriteJournal&) = delete;
  // Keeps the write's changes (in the buffers, for the next WriteBuffers).
  void Commit() {
    if (done_) return;
    done_ = true;
    table_->CommitWriteJournal();
  }
  // Undoes the write now (the destructor then does nothing).
  void Rollback() {
    if (done_) return;
    done_ = true;
    table_->RollbackWriteJournal();
  }

 private:
  TDataTable* table_;
  bool done_ = false;
};

}  // namespace engine
