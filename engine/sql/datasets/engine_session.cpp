// TEngineSession: the registry of sessions, settings, opening and the
// engine's callbacks.
#include "engine/sql/datasets/engine_session.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/remote_link.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"

namespace engine {
namespace {

inline constexpr const char* kSSessionNotFound = "Session '%s' not found";
inline constexpr const char* kSDuplicateSessionName = "Duplicate session name '%s'";
inline constexpr const char* kSSessionActive = "Cannot perform this operation on an active session";

// Every session component alive, the default one included once made.
std::vector<TEngineSession*>& Sessions() {
  // Function-local, so the list exists before the first session registers, whichever source file
  // that session lives in. The default session's constructor calls this function, so the list
  // finishes construction before that session does and is destroyed after it; the destructor can
  // still erase itself at program exit.
  static std::vector<TEngineSession*> sessions;
  return sessions;
}

bool IsDefaultName(std::string_view name) {
  // An empty name and the default name in any letter case mean the same session, for lookup as
  // well as for renaming.
  return name.empty() || SameTextNoCase(name, kDefaultSessionName);
}

}  // namespace

// One hook shared by every session, asked when a session has no OnPassword handler of its own.
TEngineSession::TPasswordDialog TEngineSession::PasswordDialog;

TEngineSession::TEngineSession() { Sessions().push_back(this); }

TEngineSession::TEngineSession(TDefaultTag) : name_(kDefaultSessionName), is_default_(true) {
  Sessions().push_back(this);
}

// Closes first, while the session is still registered, and then leaves the registry even when the
// close raised, so Find cannot return a dead pointer.
TEngineSession::~TEngineSession() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the engine session is gone either way.
  }
  auto& sessions = Sessions();
  sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

TEngineSession& TEngineSession::Default() {
  // Made on first use. Being a static object, it lives until the program ends.
  static TEngineSession session{TDefaultTag{}};
  return session;
}

TEngineSession* TEngineSession::Find(std::string_view name) {
  // Answered before the loop, so asking for the default session creates it when it does not exist
  // yet. The loop then skips it, and its name is matched in one place.
  if (IsDefaultName(name)) return &Default();
  for (TEngineSession* session : Sessions())
    if (!session->is_default_ && SameTextNoCase(session->name_, name)) return session;
  return nullptr;
}

TEngineSession& TEngineSession::Get(std::string_view name) {
  TEngineSession* session = Find(name);
  // Raises for an unknown name, so the dereference below is reached with a real session.
  if (session == nullptr) DatabaseErrorFmt(kSSessionNotFound, {name});
  return *session;
}

// ---------------------------------------------------------------- settings

void TEngineSession::CheckInactive() const {
  if (Active()) DatabaseError(kSSessionActive);
}

void TEngineSession::SetSessionName(std::string_view name) {
  // The comparison is exact, and setting the same name again is allowed even while the session is
  // open. A change of letter case, such as Main to MAIN, goes on to the checks below and passes
  // them on a closed session, because the loop leaves this session out.
  if (name == name_) return;
  CheckInactive();
  // The default session keeps its name, and no other session may take that name or the empty one:
  // both would be unreachable through Find.
  if (is_default_ || IsDefaultName(name)) DatabaseErrorFmt(kSDuplicateSessionName, {name});
  for (TEngineSession* session : Sessions())
    if (session != this && SameTextNoCase(session->name_, name))
      DatabaseErrorFmt(kSDuplicateSessionName, {name});
  name_ = name;
}

void TEngineSession::SetSessionType(TEngineSessionType type) {
  // This and the remote settings below are just stored here. Open hands them to the engine session
  // before it connects, so they are refused while the session is open.
  CheckInactive();
  type_ = type;
}

void TEngineSession::SetRemoteType(TEngineRemoteType type) {
  CheckInactive();
  remote_type_ = type;
}

void TEngineSession::SetRemoteHost(std::string_view host) {
  CheckInactive();
  remote_host_ = host;
}

void TEngineSession::SetRemoteAddress(std::string_view address) {
  CheckInactive();
  remote_address_ = address;
}

void TEngineSession::SetRemotePort(std::int32_t port) {
  CheckInactive();
  remote_port_ = port;
}

void TEngineSession::SetRemoteProtocolVersion(std::int64_t version) {
  CheckInactive();
  remote_protocol_version_ = version;
}

void TEngineSession::SetRemoteService(std::string_view service) {
  CheckInactive();
  remote_service_ = service;
}

void TEngineSession::SetRemoteUser(std::string_view user) {
  CheckInactive();
  remote_user_ = user;
}

void TEngineSession::SetRemotePassword(std::string_view password) {
  CheckInactive();
  remote_password_ = password;
}

void TEngineSession::SetRemoteTrace(bool value) {
  remote_trace_ = value;
  // Takes effect at once on an open session; on a closed one the stored value waits for
  // ApplySettings. The lock, progress and folder setters below work the same way.
  if (engine_ != nullptr) engine_->RemoteTrace = value;
}

void TEngineSession::SetLockRetryCount(std::uint8_t count) {
  lock_retry_count_ = count;
  if (engine_ != nullptr) engine_->SetLockRetryCount(count);
}

void TEngineSession::SetLockWaitTime(std::uint16_t milliseconds) {
  lock_wait_time_ = milliseconds;
  if (engine_ != nullptr) engine_->SetLockWaitTime(milliseconds);
}

void TEngineSession::SetLockProtocol(std::uint8_t protocol) {
  // Any value other than kLockOptimistic is stored as kLockPessimistic, so the engine receives one
  // of these two.
  lock_protocol_ = protocol == kLockOptimistic ? kLockOptimistic : kLockPessimistic;
  if (engine_ != nullptr) engine_->SetLockProtocol(lock_protocol_);
}

void TEngineSession::SetProgressSteps(std::uint16_t steps) {
  progress_steps_ = steps;
  if (engine_ != nullptr) engine_->SetProgressSteps(steps);
}

void TEngineSession::SetPrivateDir(std::string_view folder) {
  private_dir_ = folder;
  if (engine_ != nullptr) engine_->SetPrivateDir(folder);
}

// Brings a newly opened engine session up to the stored settings. It dereferences engine_, so Open
// assigns that pointer first.
void TEngineSession::ApplySettings() {
  TDataSession& s = *engine_;
  s.SetLockRetryCount(lock_retry_count_);
  s.SetLockWaitTime(lock_wait_time_);
  s.SetLockProtocol(lock_protocol_);
  s.SetProgressSteps(progress_steps_);
  // With no folder set, the engine session keeps the private folder it already has.
  if (!private_dir_.empty()) s.SetPrivateDir(private_dir_);
  s.RemoteTrace = remote_trace_;
  for (const std::string& password : passwords_) s.AddPassword(password);
}

// ---------------------------------------------------------------- opening

void TEngineSession::Open() {
  // Opening an open session does nothing, which lets EngineSession call this on every use.
  if (Active()) return;
  TEngineSessionLock lock(*this);
  InitializeEngine();
  std::unique_ptr<TDataSession> owned;
  TDataSession* session = nullptr;
  if (is_default_) {
    // The default component borrows the engine's own session and leaves owned empty, so closing
    // the component does not destroy it. Other components own the session created below.
    session = &GetEngineSession();
  } else {
    CreateEngineSession(owned);
    session = owned.get();
  }
  // Settings that only a closed engine session takes.
  if (!is_default_) {
    session->SetRemote(type_ == TEngineSessionType::stRemote);
    // Bodies travel plain on a local network and compressed over the
    // Internet.
    session->SetNoCompression(remote_type_ == TEngineRemoteType::rtLAN);
    session->RemoteHost = remote_host_;
    session->RemoteAddress = remote_address_;
    session->RemotePort = remote_port_;
    session->RemoteProtocolVersion = remote_protocol_version_;
    session->RemoteService = remote_service_;
    session->RemoteUser = remote_user_;
    session->RemotePassword = remote_password_;
  }
  // The handlers capture this component and look up its events at call time, so an event assigned
  // after opening still works. Without OnRemoteLogin the login request is answered with false.
  session->SetRemoteLoginHandler([this](std::string& user, std::string& password) {
    if (OnRemoteLogin) return OnRemoteLogin(*this, user, password);
    return false;
  });
  session->SetRemoteTraceHandler([this](std::string_view line) {
    if (OnRemoteTrace) OnRemoteTrace(*this, line);
    return true;
  });
  // Set before connecting, because ApplySettings works through engine_; the catch block below
  // undoes both assignments on failure.
  engine_ = session;
  owned_ = std::move(owned);
  try {
    // A remote session starts a new server session: connect (the server
    // hands out the session id), log in, then the settings and passwords
    // go to the server. Without the connect the first request would try to
    // resume a session id the server never gave, which it refuses.
    const bool remote = session->IsRemote();
    if (remote) {
      session->Connect();
      session->Login();
    }
    ApplySettings();
    if (remote) session->SendSessionParams();
  } catch (...) {
    // Uses the local pointer while the session still exists; resetting owned_ destroys a session
    // of our own. The component is then closed again, so a later Open starts from the beginning,
    // and the caller gets the original error.
    if (session->IsRemote()) session->Disconnect();
    engine_ = nullptr;
    owned_.reset();
    throw;
  }
}

namespace {

// Marks the remote session as being logged out for its lifetime (see
// TRemoteLink::SetEnding); cleared again however the close ends.
class TRemoteEndingScope {
 public:
  TRemoteEndingScope(TDataSession& session, bool ending) : session_(session), ending_(ending) {
    // With ending false, neither the constructor nor the destructor touches the link, so Close can
    // create the scope for local sessions too.
    if (ending_) session_.RemoteLink().SetEnding(true);
  }
  ~TRemoteEndingScope() {
    if (ending_) session_.RemoteLink().SetEnding(false);
  }
  TRemoteEndingScope(const TRemoteEndingScope&) = delete;
  TRemoteEndingScope& operator=(const TRemoteEndingScope&) = delete;

 private:
  TDataSession& session_;
  bool ending_;
};

}  // namespace

void TEngineSession::Close() {
  if (!Active()) return;
  TEngineSessionLock lock(*this);
  // A session of its own over a server ends with a logout, which closes on
  // the server everything the session holds: the tables and databases close
  // below without a request each.
  {
    // The inner block ends this scope before owned_ is reset below: its destructor still calls
    // into the engine session.
    TRemoteEndingScope ending(*engine_, !is_default_ && engine_->IsRemote());
    // Tables first, then databases; each removes itself from the lists.
    while (!datasets_.empty()) {
      // Works from the back until the list is empty. The explicit removal guarantees progress even
      // if closing did not take the dataset off the list, and does nothing if it did.
      TDataSet* dataset = datasets_.back();
      dataset->Close();
      RemoveDataSet(*dataset);
    }
    // Kept results live in the engine session's in-memory database: they go
    // while it is still there.
    while (!result_keepers_.empty()) {
      TEngineQuery* query = result_keepers_.back();
      // Taken off the list before the call, so the loop moves on whether or not the query also
      // unregisters itself.
      result_keepers_.pop_back();
      query->DropKeptResult();
    }
    // Iterates over a copy, since a database that removes itself while closing would invalidate
    // iterators into databases_.
    const std::vector<TEngineDatabase*> databases = databases_;
    for (TEngineDatabase* database : databases) database->Close();
    if (is_default_) {
      // The engine's default session outlives this component, so handlers holding its pointer must
      // not stay behind.
      engine_->SetRemoteLoginHandler({});
      engine_->SetRemoteTraceHandler({});
    } else if (engine_->IsRemote()) {
      // Ends the server session at once instead of leaving it to time out.
      try {
        engine_->Logout();
      } catch (const EEngineError&) {
        // When the logout raises an engine error, the connection is dropped instead and the close
        // carries on.
        engine_->Disconnect();
      }
    }
  }
  // The engine's default session lives on and keeps counting.
  if (!is_default_) closed_traffic_ += engine_->RemoteTraffic();
  // The traffic was added up above because resetting owned_ destroys the counters along with the
  // session.
  engine_ = nullptr;
  owned_.reset();
}

TRemoteTraffic TEngineSession::RemoteTraffic() const {
  // Adds the live session's count to that of earlier openings: with 300 and 200 from two closed
  // ones and 50 so far in this one, the result is 550. The default session adds nothing to
  // closed_traffic_, so its continuing count is not taken twice.
  TRemoteTraffic traffic = closed_traffic_;
  if (engine_ != nullptr) traffic += engine_->RemoteTraffic();
  return traffic;
}

TDataSession& TEngineSession::EngineSession() {
  // Opens the session on demand, so a caller may get an exception from connecting or logging in
  // here.
  Open();
  return *engine_;
}

// ---------------------------------------------------------------- passwords

void TEngineSession::AddPassword(std::string_view password) {
  if (password.empty()) return;
  // Kept once in the list, which ApplySettings replays at each opening; an open engine session is
  // told right away as well.
  if (std::find(passwords_.begin(), passwords_.end(), password) == passwords_.end())
    passwords_.emplace_back(password);
  if (engine_ != nullptr) engine_->AddPassword(password);
}

void TEngineSession::RemovePassword(std::string_view password) {
  const auto it = std::find(passwords_.begin(), passwords_.end(), password);
  // An unknown password is no error, and the engine session is still asked to remove it.
  if (it != passwords_.end()) passwords_.erase(it);
  if (engine_ != nullptr) engine_->RemovePassword(password);
}

void TEngineSession::RemoveAllPasswords() {
  passwords_.clear();
  if (engine_ != nullptr) engine_->RemoveAllPasswords();
}

bool TEngineSession::PasswordRequest(TDataCursor& cursor) {
  (void)cursor;
  if (OnPassword) {
    // Starts as false, so a handler that leaves it alone declines. An assigned OnPassword decides
    // alone; the shared dialog is not asked after it.
    bool continue_ = false;
    OnPassword(*this, continue_);
    return continue_;
  }
  if (PasswordDialog) return PasswordDialog(*this);
  return false;
}

// ---------------------------------------------------------------- members

TEngineDatabase* TEngineSession::FindDatabase(std::string_view database_name) const {
  return TEngineDatabase::Find(*this, database_name);
}

void TEngineSession::AddDatabase(TEngineDatabase& database) {
  // Adding twice keeps one entry, so a single removal is enough. The dataset and result keeper
  // lists follow the same rule.
  if (std::find(databases_.begin(), databases_.end(), &database) == databases_.end())
    databases_.push_back(&database);
}

void TEngineSession::RemoveDatabase(TEngineDatabase& database) {
  databases_.erase(std::remove(databases_.begin(), databases_.end(), &database), databases_.end());
}

void TEngineSession::AddDataSet(TDataSet& dataset) {
  if (std::find(datasets_.begin(), datasets_.end(), &dataset) == datasets_.end())
    datasets_.push_back(&dataset);
}

void TEngineSession::RemoveDataSet(TDataSet& dataset) {
  // Removing a dataset that is not listed changes nothing, which Close relies on when the dataset
  // has already unregistered itself.
  datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), &dataset), datasets_.end());
}

void TEngineSession::AddResultKeeper(TEngineQuery& query) {
  if (std::find(result_keepers_.begin(), result_keepers_.end(), &query) == result_keepers_.end())
    result_keepers_.push_back(&query);
}

void TEngineSession::RemoveResultKeeper(TEngineQuery& query) {
  // Also harmless for a query that Close has just popped from the list.
  result_keepers_.erase(std::remove(result_keepers_.begin(), result_keepers_.end(), &query), result_keepers_.end());
}

}  // namespace engine
