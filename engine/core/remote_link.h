// What a remote session needs from its connection to the database server.
//
// The core keeps sessions, databases, cursors and table operations; for a
// remote session each of them hands the part that talks to the server to
// the session's link (TDataSession::RemoteLink). The link is made by the
// remote client library (engine/core/remote/client_link.cpp), which
// installs its maker when a program that links it starts; the core never
// names the client's types. A program without the client cannot open a
// remote session: its first remote operation raises 11280 (the server
// cannot be reached) with "no remote client in this program".
//
// Every operation checks the connection first, sends its request with the
// client's single reconnect-and-retry and raises the server's error reply;
// the caller changes its own state only after the operation returned.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"

namespace engine {

class TCursorBackend;
class TDataDirectory;
class TDataSession;
class TRemoteAdministration;
struct TCreateTableParams;

class TRemoteLink {
 public:
  TRemoteLink() = default;
  virtual ~TRemoteLink() = default;
  TRemoteLink(const TRemoteLink&) = delete;
  TRemoteLink& operator=(const TRemoteLink&) = delete;

  // ---- Connection and session (TDataSession's entry points) ----
  virtual void Connect() = 0;
  virtual void CheckConnected() = 0;
  virtual void Disconnect() = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  // Set just before a logout ends the server's session: the server closes
  // and frees every cursor, filter, blob and database of it at once, so the
  // cursors' and databases' own close requests are not sent (a close costs
  // no round trip). Only the logout's caller sets it (TEngineSession::Close),
  // and clears it again. A link without it sends the closes.
  virtual void SetEnding(bool /*ending*/) {}
  virtual void SendSessionParams() = 0;
  virtual void AddPassword(std::string_view password) = 0;
  virtual void RemovePassword(std::string_view password) = 0;
  virtual void RemoveAllPasswords() = 0;
  // The server's handle of the database it opened.
  virtual std::uint32_t OpenDatabase(std::string_view database_name) = 0;
  virtual void CloseDatabase(std::uint32_t handle) = 0;
  virtual void GetUser(std::string_view user_name, std::string& text1, std::string& text2, bool& flag) = 0;

  // ---- A database's requests ----
  virtual void GetTableNames(TDataDirectory& database, std::vector<std::string>& list) = 0;
  virtual bool TableExists(TDataDirectory& database, std::string_view table_name, bool in_memory) = 0;
  virtual void StartTransaction(TDataDirectory& database) = 0;
  virtual void Commit(TDataDirectory& database, bool final_commit, bool flush) = 0;
  virtual void Rollback(TDataDirectory& database) = 0;
  // The record count of each of `tables` of `database`, in order (empty
  // where a table does not open), all in one exchange; nullopt from a
  // server that cannot answer so (the caller counts them one by one).
  virtual std::optional<std::vector<std::optional<std::int32_t>>> CountRecords(
      TDataDirectory& /*database*/, const std::vector<std::string>& /*tables*/) {
    return std::nullopt;
  }

  // ---- Cursors and table operations ----
  // The backend of a new cursor of one of this session's databases.
  virtual std::unique_ptr<TCursorBackend> NewCursorBackend(TDataCursor& cursor) = 0;
  virtual void CreateTable(TDataCursor& cursor, const TCreateTableParams& params) = 0;
  virtual void DeleteTable(TDataCursor& cursor) = 0;
  virtual void RenameTable(TDataCursor& cursor, std::string_view new_name) = 0;
  virtual void EmptyTable(TDataCursor& cursor) = 0;
  virtual void BackupTableFiles(TDataCursor& cursor) = 0;
  virtual bool RepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                           bool log_wanted, bool force_rebuild) = 0;
  virtual void UpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted) = 0;
  virtual TDataCursor::TRestructureResult RestructureTable(
      TDataCursor& cursor, const TDataCursor::TRestructureDefinition& definition) = 0;
  virtual void OptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup) = 0;

  // ---- Opens made ahead ----
  // A table a caller is about to open, as its cursor will ask for it (not
  // exclusive, on disk), with the index to make current after the open.
  struct TOpenAheadTable {
    std::string table_name;
    bool read_only = false;
    std::string index_name;
  };
  // Opens `tables` of `database` on the server in one request, for the
  // plain opens that follow: each takes its server cursor and reply instead
  // of asking. A table the server could not open is left to its own open
  // (which reports the error as ever). Does nothing against an older
  // server, and a failure of the request only leaves the opens to ask.
  virtual void OpenAhead(TDataDirectory& /*database*/, const std::vector<TOpenAheadTable>& /*tables*/) {}
  // Frees on the server what OpenAhead prepared and no open took.
  virtual void DropOpensAhead() noexcept {}

  // ---- Administration of the server (remote_admin.h); null: none
  virtual TRemoteAdministration* Administration() { return nullptr; }
};

// Makes the link of a remote session; installed by the remote client.
using TRemoteLinkMaker = std::unique_ptr<TRemoteLink> (*)(TDataSession& session);
void SetRemoteLinkMaker(TRemoteLinkMaker maker);
TRemoteLinkMaker RemoteLinkMaker();

}  // namespace engine
