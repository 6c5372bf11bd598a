// TEngineSession: the dataset-level session, the programs' handle on one
// engine session (TDataSession, engine/core/session.h).
//
// Sessions are found by name (SessionName, letter case ignored). Databases
// and tables name the session they work on; an empty name is the default
// session, named "Default", which wraps the engine's own session and starts
// the engine the first time it is used. A named session owns an engine
// session of its own from Open to Close: two named sessions on one folder
// behave as two workstations (each has its own record locks).
//
// Settings are kept on the component and handed to the engine session when
// it opens and whenever they change while it is open. The remote settings
// can be changed only while the session is closed (RemoteTrace also while it
// is open). Lock settings default to the engine's: LockRetryCount 15,
// LockWaitTime 100 milliseconds, pessimistic protocol.
//
// Closing a session closes every table and database that works on it.
//
// The engine calls back into the session: for a table password it lacks
// (OnPassword, or the password dialog the user-interface layer installs),
// for the remote login (OnRemoteLogin) and for remote trace lines
// (OnRemoteTrace).
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/session.h"

namespace engine {

class TDataCursor;
class TDataSet;
class TEngineDatabase;
class TEngineQuery;

enum class TEngineSessionType : std::uint8_t { stLocal, stRemote };
enum class TEngineRemoteType : std::uint8_t { rtLAN, rtInternet };

// The name of the default session.
inline constexpr std::string_view kDefaultSessionName = "Default";

class TEngineSession {
 public:
  // Asked for a table password the session lacks; `continue_` starts false:
  // set it (normally after AddPassword) to look for the password again.
  using TPasswordEvent = std::function<void(TEngineSession&, bool& continue_)>;
  // Asked for the remote user name and password; true: try them.
  using TRemoteLoginEvent = std::function<bool(TEngineSession&, std::string& user, std::string& password)>;
  using TRemoteTraceEvent = std::function<void(TEngineSession&, std::string_view line)>;
  // The user-interface layer's password dialog, asked when OnPassword is not
  // assigned: true when the user gave a password (added to the session).
  using TPasswordDialog = std::function<bool(TEngineSession&)>;

  TEngineSession();
  // Closes the session and forgets its name.
  ~TEngineSession();
  TEngineSession(const TEngineSession&) = delete;
  TEngineSession& operator=(const TEngineSession&) = delete;

  // The default session (created on first use; the engine starts then).
  static TEngineSession& Default();
  // The session of that name (letter case ignored; empty or "Default": the
  // default session); null when there is none.
  static TEngineSession* Find(std::string_view name);
  // The same, raising "Session '%s' not found" when there is none.
  static TEngineSession& Get(std::string_view name);

  // ---- Name and kind (while closed)
  const std::string& SessionName() const { return name_; }
  // "Duplicate session name '%s'" when another session has it.
  void SetSessionName(std::string_view name);
  bool IsDefault() const { return is_default_; }
  TEngineSessionType SessionType() const { return type_; }
  void SetSessionType(TEngineSessionType type);

  // ---- Remote settings (while closed; RemoteTrace always)
  TEngineRemoteType RemoteType() const { return remote_type_; }
  void SetRemoteType(TEngineRemoteType type);
  const std::string& RemoteHost() const { return remote_host_; }
  void SetRemoteHost(std::string_view host);
  const std::string& RemoteAddress() const { return remote_address_; }
  void SetRemoteAddress(std::string_view address);
  std::int32_t RemotePort() const { return remote_port_; }
  void SetRemotePort(std::int32_t port);
  const std::string& RemoteService() const { return remote_service_; }
  void SetRemoteService(std::string_view service);
  const std::string& RemoteUser() const { return remote_user_; }
  void SetRemoteUser(std::string_view user);
  // Kept only to hand to the engine session; never shown or logged.
  void SetRemotePassword(std::string_view password);
  bool RemoteTrace() const { return remote_trace_; }
  void SetRemoteTrace(bool value);
  // The newest protocol version the session speaks (0: the engine's own;
  // TDataSession::RemoteProtocolVersion): an older one plays an older
  // workstation.
  std::int64_t RemoteProtocolVersion() const { return remote_protocol_version_; }
  void SetRemoteProtocolVersion(std::int64_t version);

  // ---- Lock and progress settings (any time)
  std::uint8_t LockRetryCount() const { return lock_retry_count_; }
  void SetLockRetryCount(std::uint8_t count);
  std::uint16_t LockWaitTime() const { return lock_wait_time_; }
  void SetLockWaitTime(std::uint16_t milliseconds);
  std::uint8_t LockProtocol() const { return lock_protocol_; }
  void SetLockProtocol(std::uint8_t protocol);  // kLockPessimistic, kLockOptimistic
  std::uint16_t ProgressSteps() const { return progress_steps_; }
  void SetProgressSteps(std::uint16_t steps);
  const std::string& PrivateDir() const { return private_dir_; }
  void SetPrivateDir(std::string_view folder);

  // ---- Opening
  void Open();   // nothing when open
  void Close();  // nothing when closed
  bool Active() const { return engine_ != nullptr; }
  void SetActive(bool value) { value ? Open() : Close(); }
  // The engine session; opens the session first when it is closed.
  TDataSession& EngineSession();
  // What this session's engine sessions exchanged with the server: the
  // ones closed and the one open (TDataSession::RemoteTraffic).
  TRemoteTraffic RemoteTraffic() const;

  // ---- Table passwords (kept across Close and Open)
  void AddPassword(std::string_view password);
  void RemovePassword(std::string_view password);
  void RemoveAllPasswords();

  // ---- The session lock around calls on the engine session (re-entrant)
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

  // ---- Administration of the server (engine_session_admin.cpp)
  // For a session connected to the server's administration port: each runs
  // its request (session.h) under the session lock; texts passed in are cut
  // to 255 characters. A local session sends nothing and answers empty
  // results. Engine errors reach the caller as EEngineError.
  // A set of rights 0 (read), 1 (create), 2 (modify), 3 (delete) and 4 to
  // 6 (tables, structure, maintenance): bit i stands for right i.
  using TDatabaseRights = std::bitset<7>;
  static std::uint8_t EncodeDatabaseRights(const TDatabaseRights& rights);
  void GetRemoteUserNames(std::vector<std::string>& names);
  void AddRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                     bool administrator);
  void ModifyRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                        bool administrator);
  void DeleteRemoteUser(std::string_view name);
  void AddRemoteDatabaseUser(std::string_view database, std::string_view name, const TDatabaseRights& rights);
  void ModifyRemoteDatabaseUser(std::string_view database, std::string_view name, const TDatabaseRights& rights);
  void DeleteRemoteDatabaseUser(std::string_view database, std::string_view name);
  // Both lists are cleared, then filled.
  TRemoteConfig GetRemoteConfig();
  void ModifyRemoteConfig(const TRemoteConfig& config);
  void StartRemoteServer();
  void StopRemoteServer();
  std::int32_t GetRemoteUpTime();
  double GetRemoteMemoryUsage();
  std::string GetRemoteMainAddress();
  std::int32_t GetRemoteMainPort();
  std::string GetRemoteAdminAddress();
  std::int32_t GetRemoteAdminPort();
  std::int32_t GetRemoteSessionCount();
  std::int32_t GetRemoteConnectedSessionCount();
  // False (and empty texts) for a number the server does not know.
  bool GetRemoteSessionInfo(std::int32_t number, TRemoteSessionInfo& info);
  bool RemoveRemoteSession(std::int32_t id);

  // ---- Events
  TPasswordEvent OnPassword;
  TRemoteLoginEvent OnRemoteLogin;
  TRemoteTraceEvent OnRemoteTrace;
  static TPasswordDialog PasswordDialog;

  // The answer to a cursor's password request (installed in the cursors of
  // this session's tables): OnPassword's Continue flag, else the dialog's
  // answer, else false.
  bool PasswordRequest(TDataCursor& cursor);

  // ---- For databases and tables of this session
  // The database component of that name working on this session, or null.
  TEngineDatabase* FindDatabase(std::string_view database_name) const;
  void AddDatabase(TEngineDatabase& database);
  void RemoveDatabase(TEngineDatabase& database);
  // Open datasets; closing the session closes them.
  void AddDataSet(TDataSet& dataset);
  void RemoveDataSet(TDataSet& dataset);
  // Closed queries that keep the open result table of their last run in
  // this session's in-memory database for the next run; closing the
  // session lets those tables go (after closing the datasets).
  void AddResultKeeper(TEngineQuery& query);
  void RemoveResultKeeper(TEngineQuery& query);

 private:
  struct TDefaultTag {};
  explicit TEngineSession(TDefaultTag);
  void CheckInactive() const;
  void ApplySettings();

  std::string name_;
  bool is_default_ = false;
  TEngineSessionType type_ = TEngineSessionType::stLocal;
  TEngineRemoteType remote_type_ = TEngineRemoteType::rtLAN;
  std::string remote_host_;
  std::string remote_address_ = "127.0.0.1";
  std::int32_t remote_port_ = 12005;
  std::int64_t remote_protocol_version_ = 0;
  std::string remote_service_;
  std::string remote_user_;
  std::string remote_password_;
  bool remote_trace_ = false;
  std::uint8_t lock_retry_count_ = 15;
  std::uint16_t lock_wait_time_ = 100;
  std::uint8_t lock_protocol_ = kLockPessimistic;
  std::uint16_t progress_steps_ = 20;
  std::string private_dir_;
  std::vector<std::string> passwords_;

  // The engine session while open: owned_ for a named session, the engine's
  // own session for the default one.
  std::unique_ptr<TDataSession> owned_;
  TDataSession* engine_ = nullptr;
  TRemoteTraffic closed_traffic_;
  std::vector<TEngineDatabase*> databases_;
  std::vector<TDataSet*> datasets_;
  std::vector<TEngineQuery*> result_keepers_;
  std::recursive_mutex mutex_;
};

// Holds a session's lock for its lifetime.
class TEngineSessionLock {
 public:
  explicit TEngineSessionLock(TEngineSession& session) : session_(session) { session.Lock(); }
  ~TEngineSessionLock() { session_.Unlock(); }
  TEngineSessionLock(const TEngineSessionLock&) = delete;
  TEngineSessionLock& operator=(const TEngineSessionLock&) = delete;

 private:
  TEngineSession& session_;
};

}  // namespace engine
