// One open database of a session: a folder of table files, the in-memory
// database "Memory", or a database held by the remote server.
//
// The database keeps the registry of the tables open in it (TDataTable,
// open_table.h), so that every cursor on the same table shares one table
// object and one set of files; it answers which tables exist, makes unique
// names for work tables, and runs transactions across all its open tables.
// Databases are made and shared by TDataSession::OpenDirectory and freed by
// TDataSession::CloseDirectory.
//
// A table is identified by its name (trimmed, compared ignoring case) and its
// in-memory flag: a disk table and an in-memory table of one name are two
// entries.
//
// The registry operations return 0 or a negated engine code (-11013: the
// table is in use; -11010: not registered); their callers raise the positive
// code with the table and database texts.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TDataSession;
class TDataTable;
class TDataCursor;
class TDataDirectory;
class TQueryStatement;
struct TTableDefinition;

// The place where a prepared SQL statement keeps its source cursor between
// runs ("parked"), so that the next run only places it again instead of
// opening and closing a cursor. While parked, the cursor belongs to its
// database, which closes it (the place is then empty) before anything that
// the open cursor would stand in the way of: an exclusive open, a delete, a
// rename or a re-create of its table in that database, the last reference
// of the database going (TDataSession::CloseDirectory) and the database's
// end. A cursor is parked only while another opener of this database holds
// its table open, and is closed as soon as none does: a parked cursor never
// keeps a table's files open (nor their process-wide and file locks) that
// would be closed without it. It holds no lock of its own: the statement
// takes its read lock on each run, which also takes up what other users
// changed meanwhile. Going, the place closes a cursor it still holds. Use
// it under the lock of the database's session, as the database itself.
class TParkedCursor {
 public:
  TParkedCursor() = default;
  ~TParkedCursor();
  TParkedCursor(const TParkedCursor&) = delete;
  TParkedCursor& operator=(const TParkedCursor&) = delete;

  // Parks the open cursor of a local database; false (the cursor left with
  // the caller) where no other opener of the database holds its table.
  bool Park(std::unique_ptr<TDataCursor>& cursor);
  // The cursor parked in `directory`, taken out (it stands where its last
  // run left it); null when none is (a cursor parked in another database is
  // closed).
  std::unique_ptr<TDataCursor> Take(TDataDirectory& directory);
  // Closes a parked cursor; never raises.
  void Release() noexcept;
  bool Holds() const { return cursor_ != nullptr; }

 private:
  friend class TDataDirectory;
  TDataDirectory* directory_ = nullptr;  // while a cursor is parked
  std::unique_ptr<TDataCursor> cursor_;
};

class TDataDirectory {
 public:
  explicit TDataDirectory(TDataSession& session);
  // A local database rolls back a running transaction first (pending changes
  // are discarded); then every open table is freed.
  ~TDataDirectory();
  TDataDirectory(const TDataDirectory&) = delete;
  TDataDirectory& operator=(const TDataDirectory&) = delete;

  TDataSession& Session() const { return session_; }
  bool IsRemote() const;

  // The server's handle of this database (0 for local ones).
  std::uint32_t RemoteHandle = 0;
  // The name it was opened under ("Memory" for the in-memory database).
  const std::string& DatabaseName() const { return database_name_; }
  // The folder with a trailing delimiter (local), or empty (the in-memory
  // database opened without a folder, remote databases).
  const std::string& DirectoryPath() const { return directory_path_; }
  // The registry key: the canonical folder (see TDataSession::OpenDirectory).
  const std::string& FolderKey() const { return folder_key_; }
  // True for the database named "Memory" (ignoring case): its table list
  // comes from the in-memory files.
  bool IsMemoryDatabase() const;
  // The option byte a server-side host hands over; 0 otherwise.
  std::uint8_t DatabaseOption = 0;

  // ---- References ----
  std::uint16_t RefCount() const { return ref_count_; }
  void AddRef();
  void Release();  // never below 0

  // ---- The cursors made on this database (every session keeps them, so
  // that the database is never freed under a cursor: see
  // TDataSession::CloseDirectory) ----
  void AddCursor(TDataCursor* cursor);
  void RemoveCursor(TDataCursor* cursor);
  // ---- Statements (kept only in server-side sessions) ----
  void AddStatement(TQueryStatement* statement);
  void RemoveStatement(TQueryStatement* statement);
  const std::vector<TDataCursor*>& Cursors() const { return cursors_; }
  const std::vector<TQueryStatement*>& Statements() const { return statements_; }

  // ---- Parked statement cursors (TParkedCursor) ----
  // Closes every parked cursor of the database; never raises.
  void DropParkedCursors() noexcept;
  std::size_t ParkedCount() const { return parked_.size(); }

  // DatabaseName for remote and server-side sessions, else DirectoryPath: the
  // database text of engine errors.
  const std::string& GetDisplayName() const;

  // ---- Tables of the database ----

  // The table names without ".DAT" (in-memory files for "Memory", else the
  // disk folder).
  void GetTableNames(std::vector<std::string>& list);
  // True when the table's data file exists (in memory or on disk by the
  // flag); a name ending in ".DAT" keeps it.
  bool TableExists(std::string_view table_name, bool in_memory);
  // A work-table name not yet in use: the thread id (up to 5 digits) and a
  // counter, with ".DAT". The name is reserved before it is returned: its
  // data file is created empty with an exclusive create (disk) or registered
  // empty (in memory), so no other thread or process can be handed the same
  // name. Create the table over it (overwriting) or delete it.
  std::string GetTempTableName(bool in_memory);

  // Finds or creates the shared table object for a cursor and opens it once
  // more. 0, or -11013 when the table is in use against an exclusive open.
  // `result` and `source` are the cursor's SQL flags (see TDataTable use
  // counts). Errors of opening the files are raised. `index_to_build`: the
  // table's files are opened with a new index file beside it made from
  // these definitions (TDataTable::SetIndexFileToBuild; a first opener
  // only, else -11013).
  std::int32_t OpenTable(std::string_view table_name, TDataTable*& table, bool exclusive, bool clone,
                         bool in_memory, bool temporary, bool result = false, bool source = false,
                         const TTableDefinition* index_to_build = nullptr);
  // Gives back one use; the table is freed when its last opener left and no
  // transaction holds it. 0, or -11010 when the table is not registered.
  std::int32_t ReleaseTable(TDataTable* table, bool discard, bool result = false, bool source = false);
  // Registers the table (exclusive) and writes its new files. 0, or -11013
  // when the table is in use. The table stays registered, opened once.
  std::int32_t CreateTableEntry(std::string_view table_name, bool in_memory, bool temporary,
                                const TTableDefinition& definition, TDataTable*& table);
  // 0, or -11013 when an opener holds the table. `to_backup` renames to the
  // backup extensions (".DBK", ".IBK", ".BBK").
  std::int32_t RenameTableFiles(std::string_view table_name, std::string_view new_name, bool in_memory,
                                bool to_backup);
  std::int32_t DeleteTableFiles(std::string_view table_name, bool in_memory);

  // The registered table of that name and in-memory flag, or null.
  TDataTable* FindTable(std::string_view table_name, bool in_memory) const;
  const std::vector<std::unique_ptr<TDataTable>>& Tables() const { return tables_; }

  // ---- Transactions ----

  bool InTransaction() const { return in_transaction_; }
  // Starts a transaction on every open table; a failure rolls every table
  // back and is raised again, leaving no transaction.
  void StartTransaction(bool no_request = false);
  // Writes every table's buffered changes under its write lock. `final_commit`
  // ends the tables' transactions; an interim commit keeps them. InTransaction
  // is cleared either way, also when the commit fails.
  void Commit(bool final_commit = true, bool flush = false, bool no_request = false);
  // Discards every table's buffered changes.
  void Rollback(bool no_request = false);

 private:
  // Runs `end` on every table, last opened first, and releases the tables
  // whose last cursor left meanwhile; every step runs, the first failure is
  // kept in `failure`. Clears the transaction flag.
  void EndTableTransactions(const std::function<void(TDataTable&)>& end, std::exception_ptr& failure);
  friend class TDataSession;
  friend class TParkedCursor;

  // The parked cursors on `table`.
  std::size_t ParkedOn(const TDataTable* table) const;
  // Closes the parked cursors on the registered table of that name, if any.
  void DropParkedOn(std::string_view table_name, bool in_memory) noexcept;
  // Closes the parked cursors on `table` (null: all); never raises.
  void DropParked(const TDataTable* table) noexcept;
  void Unpark(TParkedCursor& place) noexcept;

  void SetIdentity(std::string_view database_name, std::string_view directory_path, std::string folder_key);
  std::size_t IndexOf(const TDataTable* table) const;

  TDataSession& session_;
  std::string database_name_;
  std::string directory_path_;
  std::string folder_key_;
  std::vector<std::unique_ptr<TDataTable>> tables_;
  std::vector<TDataCursor*> cursors_;
  std::vector<TQueryStatement*> statements_;
  std::vector<TParkedCursor*> parked_;
  std::uint16_t ref_count_ = 0;
  bool in_transaction_ = false;
};

// Runs a transaction on a database for its lifetime: started at
// construction, rolled back at destruction unless committed.
class TDatabaseTransaction {
 public:
  explicit TDatabaseTransaction(TDataDirectory& database) : database_(&database) {
    database.StartTransaction();
  }
  ~TDatabaseTransaction() {
    if (database_ == nullptr) return;
    try {
      database_->Rollback();
    } catch (...) {
      // A destructor raises nothing: the error that left the scope is the one reported.
    }
  }
  TDatabaseTransaction(const TDatabaseTransaction&) = delete;
  TDatabaseTransaction& operator=(const TDatabaseTransaction&) = delete;

  // Each ends the transaction once; later calls do nothing.
  void Commit(bool flush = false) {
    TDataDirectory* database = database_;
    database_ = nullptr;
    if (database != nullptr) database->Commit(true, flush);
  }
  void Rollback() {
    TDataDirectory* database = database_;
    database_ = nullptr;
    if (database != nullptr) database->Rollback();
  }

 private:
  TDataDirectory* database_;
};

}  // namespace engine
