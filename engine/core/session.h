// The engine session: the root object through which callers reach every
// database, table and cursor, and the engine's start and stop.
//
// A session holds the settings that govern locking, buffering and progress
// reporting (the buffer limits and switches live in the TStorageSettings
// record the session owns; every open table's files read it through their
// table), the list of table passwords, and the registry of open databases
// with their reference counts. A session is local (tables are files or
// in-memory images opened in this process) or remote (operations go to the
// database server through the session's link, engine/core/remote_link.h,
// which the remote client library in engine/core/remote makes).
//
// Engine texts are Windows-1252 bytes in std::string. A session is used by
// one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/remote_admin.h"
#include "engine/core/storage/storage_settings.h"

namespace engine {

class TDataDirectory;

class TRemoteLink;
namespace remote {
class TRemoteClient;
}  // namespace remote

// Hooks a server-side host may install; never set in a workstation. Each
// fills the buffer it receives (at most 255 characters) or leaves it alone.
using TGetMemoryDirectoryHook = std::function<void(std::string& folder)>;
using TGetDatabaseDirectoryHook = std::function<void(std::string_view database_name, std::string& folder)>;
using TGetDatabaseOptionHook = std::function<void(std::string_view database_name, std::uint8_t& option)>;
using TStatementNotifyHook = std::function<void(TDataDirectory& database, int kind)>;

// Lock protocols.
inline constexpr std::uint8_t kLockPessimistic = 0;
inline constexpr std::uint8_t kLockOptimistic = 1;

// The name of the in-memory database (compared ignoring case).
inline constexpr std::string_view kMemoryDatabaseName = "Memory";
// Table-level file locks are tried this often, 3 milliseconds apart.
inline constexpr std::uint16_t kDefaultFileLockAttempts = 32767;

// What a remote session has exchanged with its server since it was made:
// every frame sent (a request, a callback's answer, a handshake) and every
// frame received (a reply or a server callback), with their sizes on the
// wire; reconnects do not reset it. The remote client counts; programs and
// tools read it to tell the round trips an action costs.
struct TRemoteTraffic {
  std::uint64_t Requests = 0;
  std::uint64_t Replies = 0;
  std::uint64_t BytesSent = 0;
  std::uint64_t BytesReceived = 0;
  // Requests by request code (engine/core/remote/protocol.h); codes past the
  // end are counted in the last slot.
  static constexpr std::size_t kCodes = 143;
  std::uint64_t ByCode[kCodes] = {};
  TRemoteTraffic& operator+=(const TRemoteTraffic& other) {
    Requests += other.Requests;
    Replies += other.Replies;
    BytesSent += other.BytesSent;
    BytesReceived += other.BytesReceived;
    for (std::size_t i = 0; i < kCodes; ++i) ByCode[i] += other.ByCode[i];
    return *this;
  }
};

class TDataSession {
 public:
  explicit TDataSession(bool server_side = false);
  // A remote session drops its connection without logging out; a local one
  // removes its passwords; every database is then freed (a local database
  // rolls back a pending transaction first).
  ~TDataSession();
  TDataSession(const TDataSession&) = delete;
  TDataSession& operator=(const TDataSession&) = delete;

  // ---- Settings ----------------------------------------------------------
  // Each setter does nothing when the value is unchanged; a logged-in remote
  // session sends its parameters again after a change.

  bool ServerSide() const { return server_side_; }
  bool IsRemote() const { return remote_; }

  const std::string& CurrentDir() const { return current_dir_; }
  // Trimmed, with a trailing delimiter (the current folder at creation).
  void SetCurrentDir(std::string_view folder);

  // The folder for temporary files: the private folder, or CurrentDir when
  // the private folder is empty. Every temporary file of the engine is made
  // there.
  std::string GetPrivateDir() const;
  const std::string& PrivateDir() const { return settings_.PrivateDir; }
  // Empty clears the private folder; otherwise trimmed and given a trailing
  // delimiter. Folders are never cut to a length (a cut path names another
  // folder).
  void SetPrivateDir(std::string_view folder);

  std::uint16_t ProgressSteps() const { return settings_.ProgressSteps; }
  void SetProgressSteps(std::uint16_t steps);
  // 100 / ProgressSteps (integer division), 100 when ProgressSteps is 0.
  std::uint16_t GetProgressPercentStep() const;

  bool ForceBufferFlush() const { return settings_.ForceBufferFlush; }
  void SetForceBufferFlush(bool value);
  bool StrictChangeDetection() const { return settings_.StrictChangeDetection; }
  void SetStrictChangeDetection(bool value);
  std::uint8_t LockRetryCount() const { return lock_retry_count_; }
  void SetLockRetryCount(std::uint8_t value);
  std::uint16_t LockWaitTime() const { return lock_wait_time_; }
  void SetLockWaitTime(std::uint16_t milliseconds);
  std::uint8_t LockProtocol() const { return lock_protocol_; }
  // Sent again to a logged-in server only from version 30400 on.
  void SetLockProtocol(std::uint8_t protocol);
  // Only while not connected; ignored while connected.
  void SetRemote(bool remote);
  bool NoCompression() const { return no_compression_; }
  void SetNoCompression(bool value);

  // How often a table-level read, write or transaction lock is tried before
  // the table reports 10249 (32767 by default, 3 ms apart). Tools and tests
  // that must not wait long may lower it; 0 counts as 1.
  std::uint16_t FileLockAttempts() const { return file_lock_attempts_; }
  void SetFileLockAttempts(std::uint16_t attempts) { file_lock_attempts_ = attempts == 0 ? 1 : attempts; }

  // The buffer limits and switches every open table's files read.
  const TStorageSettings& StorageSettings() const { return settings_; }
  void SetMaxDataBufferSize(std::uint32_t bytes) { settings_.MaxDataBufferSize = bytes; }
  void SetMaxDataBufferCount(std::uint32_t count) { settings_.MaxDataBufferCount = count; }
  void SetMaxIndexBufferSize(std::uint32_t bytes) { settings_.MaxIndexBufferSize = bytes; }
  void SetMaxBlobBufferSize(std::uint32_t bytes) { settings_.MaxBlobBufferSize = bytes; }
  void SetMaxBlobBufferCount(std::uint32_t count) { settings_.MaxBlobBufferCount = count; }

  // What the SQL layer keeps for the session from one statement to the next
  // (its plans by statement text, engine/sql); its own to make and read.
  std::shared_ptr<void>& SqlPlans() { return sql_plans_; }

  // ---- Remote connection values (used by the remote client) ----------------

  std::uint32_t SessionId() const { return session_id_; }
  std::int64_t ServerVersion() const { return server_version_; }
  bool Connected() const { return connected_; }
  bool LoggedIn() const { return logged_in_; }
  std::string RemoteHost;
  std::string RemoteAddress = "127.0.0.1";
  std::int32_t RemotePort = 12005;
  std::string RemoteService;
  std::string RemoteUser;
  std::string RemotePassword;
  bool RemoteTrace = false;
  std::int32_t RemoteWaitTime = 300;  // seconds per wait for socket data
  // The newest protocol version the client speaks (0: its own). A client
  // set to an older one says so at connect and uses only what a server of
  // that version would answer: a test plays an older workstation with it.
  std::int64_t RemoteProtocolVersion = 0;
  void SetRemoteLoginHandler(TRemoteLoginCallback handler) { on_remote_login_ = std::move(handler); }
  void SetRemoteTraceHandler(TRemoteTraceCallback handler) { on_remote_trace_ = std::move(handler); }
  const TRemoteLoginCallback& RemoteLoginHandler() const { return on_remote_login_; }
  const TRemoteTraceCallback& RemoteTraceHandler() const { return on_remote_trace_; }
  // The frames and bytes exchanged with the server so far (zero for a local
  // session).
  const TRemoteTraffic& RemoteTraffic() const { return traffic_; }

  // ---- Table passwords ----------------------------------------------------

  // Local: an empty password or one already held is ignored. Passwords are
  // kept whole, never cut.
  void AddPassword(std::string_view password);
  // Local: the first entry equal to it (case-sensitive) goes; no match does
  // nothing.
  void RemovePassword(std::string_view password);
  void RemoveAllPasswords();
  // True when the local list holds it (case-sensitive).
  bool HasPassword(std::string_view password) const;
  const std::vector<std::string>& Passwords() const { return passwords_; }

  // ---- Database registry ----------------------------------------------------

  // The database of that folder with one more reference; created on first
  // use. Local databases are keyed by the canonical folder (an empty folder
  // means CurrentDir; "Memory" with an empty folder is the in-memory
  // database): one folder named two ways is one database, two folders never
  // share one.
  TDataDirectory* OpenDirectory(std::string_view database_name, std::string_view folder,
                                bool no_request = false);
  // Drops one reference; at zero the database is closed and freed. A null or
  // unknown database does nothing. The last reference of a database that
  // still has cursors (open or closed) is not dropped: 11013 with the
  // database and nothing changes, since each cursor refers to its database
  // until it is destroyed.
  void CloseDirectory(TDataDirectory* directory, bool no_request = false);
  // Frees every database, first to last.
  void FreeAllDirectories();
  const std::vector<std::unique_ptr<TDataDirectory>>& Directories() const { return directories_; }

  // ---- Server-side host hooks ----------------------------------------------

  TGetMemoryDirectoryHook OnGetMemoryDirectory;
  TGetDatabaseDirectoryHook OnGetDatabaseDirectory;
  TGetDatabaseOptionHook OnGetDatabaseOption;
  TStatementNotifyHook OnStatementNotify;
  void DoGetMemoryDirectory(std::string& folder) const;
  void DoGetDatabaseDirectory(std::string_view database_name, std::string& folder) const;
  void DoGetDatabaseOption(std::string_view database_name, std::uint8_t& option) const;
  void DoStatementNotify(TDataDirectory& database, int kind) const;

  // [remote: the remote client's entry points below this line]
  // The connection of a remote session (engine/core/remote_link.h), made on
  // first use by the remote client library; 11280 when the program does not
  // link it. Every remote operation of the core goes through it.
  TRemoteLink& RemoteLink();
  // The link's transport (engine/core/remote/client.h; defined by the
  // remote client library, for its own code and its tests). Every remote
  // request is built and sent there.
  remote::TRemoteClient& RemoteClient();
  // Opens the connection and runs the connect handshake (nothing when
  // connected); 11280 when the server cannot be reached.
  void Connect();
  // Reconnects (resuming this session on the server) when not connected.
  void CheckConnected();
  // Closes the connection; safe at any time.
  void Disconnect();
  // Logs in with RemoteUser/RemotePassword, asking the login handler when
  // either is empty; three wrong logins raise 11287. A refused or missing
  // handler ends with remote::ERemoteLoginAborted.
  void Login();
  // Sends LOGOUT and disconnects.
  void Logout();
  // Sends the session settings to the server.
  void SendSessionParams();
  // RemoteHost, else RemoteAddress: the server text of transport errors.
  std::string GetServerName() const;
  // Asks the server about its user `user_name` (GETUSER): two texts and a
  // flag (the administrator flag) as the server answers them; the server's
  // refusal is raised. A local session sends nothing and answers empty texts
  // and false.
  void GetRemoteUser(std::string_view user_name, std::string& text1, std::string& text2, bool& flag);
  // The administration requests (remote_admin.h; session_admin.cpp), for a
  // session connected to the server's administration port. A local session
  // sends nothing: lists come back cleared, numbers 0, texts empty, false.
  void GetRemoteUserNames(std::vector<std::string>& names);
  void AddRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                     bool administrator);
  void ModifyRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                        bool administrator);
  void DeleteRemoteUser(std::string_view name);
  void AddRemoteDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights);
  void ModifyRemoteDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights);
  void DeleteRemoteDatabaseUser(std::string_view database, std::string_view name);
  void ModifyRemoteConfig(const TRemoteConfig& config);
  TRemoteConfig GetRemoteConfig();
  void StartRemoteServer();
  void StopRemoteServer();
  std::int32_t GetRemoteUpTime();
  double GetRemoteMemoryUsage();
  std::int32_t GetRemoteMainPort();
  std::int32_t GetRemoteAdminPort();
  std::int32_t GetRemoteSessionCount();
  std::int32_t GetRemoteConnectedSessionCount();
  bool GetRemoteSessionInfo(std::int32_t number, TRemoteSessionInfo& info);
  bool RemoveRemoteSession(std::int32_t id);
  std::string GetRemoteMainAddress();
  std::string GetRemoteAdminAddress();
  // The hold of the server's data writes while a backup copies
  // (remote_admin.h); a local session holds nothing.
  void HoldRemoteCommits(std::uint32_t wait_ms);
  bool ReleaseRemoteCommits();
  // [remote: end]

 private:
  // A changed setting reaches a logged-in server.
  void SettingChanged();
  // The seams of the remote client (session_remote.cpp).
  void RemoteSendSessionParams();
  void RemoteAddPassword(std::string_view password);
  void RemoteRemovePassword(std::string_view password);
  void RemoteRemoveAllPasswords();
  TDataDirectory* RemoteOpenDirectory(std::string_view database_name, bool no_request);
  void RemoteCloseDirectory(TDataDirectory& directory);
  TDataDirectory* FindByName(std::string_view database_name) const;
  TDataDirectory* AddDirectory(std::string_view database_name, std::string_view path, std::string key);

  bool server_side_;
  std::shared_ptr<void> sql_plans_;
  std::vector<std::unique_ptr<TDataDirectory>> directories_;
  std::string current_dir_;
  TStorageSettings settings_;
  std::vector<std::string> passwords_;
  std::uint8_t lock_retry_count_ = 15;
  std::uint16_t lock_wait_time_ = 100;
  std::uint8_t lock_protocol_ = kLockPessimistic;
  std::uint16_t file_lock_attempts_ = kDefaultFileLockAttempts;
  bool remote_ = false;
  std::uint32_t session_id_ = 0;
  // What a login's reply gave to resume the session, and that login's user
  // (empty before a login, and from a server that gives none).
  std::string session_secret_;
  std::string session_user_;
  std::int64_t server_version_ = 0;
  bool no_compression_ = true;
  bool connected_ = false;
  bool logged_in_ = false;
  TRemoteLoginCallback on_remote_login_;
  TRemoteTraceCallback on_remote_trace_;
  TRemoteTraffic traffic_;
  // [remote: the remote client's state below this line]
  friend class remote::TRemoteClient;
  std::unique_ptr<TRemoteLink> remote_link_;
  // [remote: end]
};

// ---- Engine start and stop, the current session ------------------------------

// First call only: starts the support library and creates the engine's own
// session, which becomes the current one. Later calls do nothing.
void InitializeEngine();
// Frees the engine's own session, clears the current one and stops the
// support library.
void FinalizeEngine();
bool EngineInitialized();
// The current session; 10758 before InitializeEngine and after FinalizeEngine.
TDataSession& GetEngineSession();
// Replaces the current session (the old one is not freed; the caller keeps
// owning what it passes). Null makes the engine's own session current again.
void SetCurrentEngineSession(TDataSession* session);
// A new session into `session`.
void CreateEngineSession(std::unique_ptr<TDataSession>& session, bool server_side = false);
// Frees it when assigned.
void FreeEngineSession(std::unique_ptr<TDataSession>& session);

}  // namespace engine
