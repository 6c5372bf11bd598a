// TEngineDatabase: the dataset-level database, one open database of an
// engine session (TDataDirectory, engine/core/database.h): a folder of table
// files, the in-memory database "Memory", or a database of the remote server
// (RemoteDatabase names it there).
//
// Tables find a database component by its DatabaseName on their session
// (letter case ignored). A table whose DatabaseName names no component takes
// the name as the folder of its tables instead, and opens that folder on its
// own for as long as it is open.
//
// The database opens when a table on it opens (or on Open) and closes on
// Close, which closes its tables first. Without KeepConnection it also
// closes when its last table closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TDataDirectory;
class TDataSet;
class TEngineSession;

class TEngineDatabase {
 public:
  TEngineDatabase();
  ~TEngineDatabase();  // closes
  TEngineDatabase(const TEngineDatabase&) = delete;
  TEngineDatabase& operator=(const TEngineDatabase&) = delete;

  // The component named `database_name` on `session`, or null.
  static TEngineDatabase* Find(const TEngineSession& session, std::string_view database_name);

  // ---- Settings (while closed)
  const std::string& DatabaseName() const { return database_name_; }
  void SetDatabaseName(std::string_view name);
  const std::string& SessionName() const { return session_name_; }
  void SetSessionName(std::string_view name);
  // The folder of a local database; empty: the session's current folder.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(std::string_view folder);
  // The server's name of the database on a remote session.
  const std::string& RemoteDatabase() const { return remote_database_; }
  void SetRemoteDatabase(std::string_view name);
  bool KeepConnection() const { return keep_connection_; }
  void SetKeepConnection(bool value) { keep_connection_ = value; }

  // The session the component works on ("Session '%s' not found").
  TEngineSession& Session() const;

  // ---- Opening
  void Open();   // opens the session too; nothing when open
  void Close();  // closes the tables on it first; nothing when closed
  bool Connected() const { return directory_handle_ != nullptr; }
  // The engine database; opens the component first.
  TDataDirectory& Handle();

  // ---- Transactions over every open table of the database
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // ---- For tables on this database
  void AddDataSet(TDataSet& dataset);
  // A table closed; without KeepConnection the last one closes the database.
  void RemoveDataSet(TDataSet& dataset);

 private:
  void CheckInactive() const;

  std::string database_name_;
  std::string session_name_;
  std::string directory_;
  std::string remote_database_;
  bool keep_connection_ = true;
  TEngineSession* session_ = nullptr;  // while open
  TDataDirectory* directory_handle_ = nullptr;
  std::vector<TDataSet*> datasets_;
};

}  // namespace engine
