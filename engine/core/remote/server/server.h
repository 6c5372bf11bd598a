// The database server: serves remote sessions over TCP with the local engine.
//
// One thread accepts connections; each connection gets a thread of its own.
// A connection starts with CONNECTPARAMS (a new server session) or RECONNECT
// (an existing one, resumed); each server session owns a local engine
// session with its own databases, so two clients conflict through the
// process's lock tables exactly as two machines would.
//
// A lost connection. When the connection of a logged-in session is gone
// (the client closed it or died, which the operating system reports as a
// close; or TCP keep-alive found the peer dead, within about 10 s: socket.cpp)
// and no reconnect took the session over, its work in progress goes at
// once: every record lock its cursors hold is given back and every
// transaction rolled back, so other workstations wait for none of it. The
// session itself (its databases, cursors and positions) waits
// `session_timeout_seconds` for its client to come back; then its databases
// are freed. A resumed session that lost work is told at its first request
// on each such database: 11278 ENGINE_REMOTEWORKLOST (a COMMITTXN too, so a
// lost transaction is never reported committed); a ROLLBACKTXN instead
// succeeds with nothing left to do. Either way the database is clear again.
//
// Resuming. A login's reply gives the client a random secret (16 bytes from
// the system's random source, new at each login; client_login.cpp). A
// RECONNECT resumes a session only when the session is logged in and the
// request comes from the client that made it (identity and peer address)
// with that secret and the login's user name; otherwise it is refused with
// 11281 and nothing of the session or its live connection changes. The log
// shows session ids (they name a session to the administrator; alone they
// resume nothing) but never a secret.
//
// Resending after a reconnect. The frame carries no sequence number, so the
// server keeps, per session, the last request it executed (its bytes as
// received) and its reply, and whether the client is known to have received
// that reply: it is, as soon as any further request arrives on the
// connection that carried it (the client sends nothing before it has read
// its reply). The first request after a RECONNECT is answered with the
// stored reply, without running it again, when it is byte-identical to the
// stored request and that reply was never acknowledged. So a request whose
// reply was lost runs once. The edge that remains: when the reply did arrive,
// the connection dropped before the next request, and the client's next
// request happens to be byte-identical to the previous one (the same
// request twice in a row, e.g. two identical appends), it is answered with
// the stored reply instead of running again.
//
// Server callbacks. While a request runs, the server may send callback
// frames (11284) on its connection and read the client's CALLBACKRESPONSE
// frames (server_session.h, TSocketCallbackChannel); neither is a request or
// a reply for the rule above, which sees only the final reply. So a request
// whose final reply was lost after its callbacks is replayed without its
// callbacks (their answers were already given). When the connection fails
// during a callback, the request ends with 11276 as its stored reply, and
// the resend after the reconnect gets that reply: a request cut off in a
// callback is reported failed, never run a second time. A CALLBACKRESPONSE
// outside a request (the client answered a callback whose request had
// already ended) is dropped unanswered and changes no replay state, since
// the client waits for no reply to it.
//
// Logins are checked by the caller's TLoginCheck (the server program keeps a
// file of salted password hashes); every wrong login is answered 11287 and a
// session that failed three times is closed. Wrong logins are counted per
// peer address and per user name, across connections, and forgotten after
// 15 quiet minutes; a successful login clears only its user's count. Each
// wrong login is answered late: `login_delay_ms` times the larger of the
// two counts (at most kMaxLoginDelayMs). A login of an address or name with
// failures is checked only in its turn: each such attempt takes the next
// free slot of that delay. An address's password checks run one at a time
// and its turns follow one another however many connections it opens, so
// parallel connections guess no faster than one (those whose turn lies
// past the login time are cut); a name's turn is
// never further off than kMaxLoginDelayMs, so a user whose name is being
// guessed from elsewhere still logs in within the login time. A right
// password is not told apart by a quicker answer. The waits hold only the
// waiting connection's thread; other connections are served on. Until a
// session is logged in it may only log in or out.
//
// Handshake and login together must end within `login_timeout_seconds` of
// the connection's start (waits for a wrong login's turn included), or the
// connection is closed. Frames before the login are capped at
// kMaxLoginFrame bytes (a bigger one is malformed and ends the
// connection); after it, a frame's buffer grows as its bytes arrive
// (frame_io.h). A session that never logged in ends with its connection.
//
// Admission. The data port (with the same-machine channel) and the
// administration port count their connections apart: `max_connections`
// and `max_admin_connections`. Of each port's connections, those not yet
// logged in (a resumed session counts as logged in) are held to
// `max_unauthenticated` per port (the administration port: half its
// limit) and `max_unauthenticated_per_address` per source address. A new
// connection beyond the address's share closes that address's oldest one
// not logged in; beyond the port's share, the oldest one not logged in of
// the address holding the most. So idle connections from one machine
// cannot cut a real client's login from another. A logged-in user holds at
// most `max_sessions_per_user` connections over both ports (a login beyond
// that is refused with 11282). On the administration port only an
// administrator may take its last kAdminReserve places: a full port makes
// room by closing its oldest connection not logged in, so an administrator
// always gets in.
//
// The log names the user of every login and logout, the address of every
// wrong login, and ends every connection with an "ended" line (a refused
// connection is logged as refused). GETUSER answers a user's
// description and administrator flag (never anything of the password): of
// any user to an administrator, of oneself to anyone logged in; others are
// refused with 11289.
//
// Databases are opened by the names the server was given (the client never
// names a folder); "Memory" is each session's own in-memory database. Error
// replies never show the server's folders (HideServerFolders).
//
// Connections beyond a port's limit (with no connection not logged in to
// close) get the error reply 11282 and are closed at once, without a
// thread of their own.
//
// The acceptor sleeps until a connection comes, a connection ends (its
// thread is joined at once), the server stops, or the next look at idle
// and dropped sessions is due: it never polls.
//
// Many clients. A request takes no lock of the whole server: its
// connection thread holds its own session's mutex, reads whether the
// session is still its own from an atomic generation, enters the commit
// hold without a lock while no backup holds it, and notes its time on the
// steady clock. After a reply a thread looks for its client's next request
// for a while before it sleeps until the request comes.
//
// Stopping. StopServing, REMOVESESSION, an inactivity end and Stop let a
// request that is running finish and send its reply before the
// connection is closed, so a commit that stood is never reported lost.
// A commit's outcome is also kept past its connection: the session's last
// COMMITTXN (committed or not) stays known to the server for
// kOutcomeMemory after its session ended, and TXNOUTCOME on a new login of
// the same user, showing the old session's id and secret, tells it
// (server_outcome.cpp).
//
// Clients on this machine: a server listening on a loopback or wildcard
// address also offers the same-machine channel (local_channel.h) unless
// `local_channel` is off; when its name is taken it serves over TCP only
// (and logs so). A channel connection is served as any other, with
// "127.0.0.1" as its peer address.
//
// Nothing a client sends is trusted: frames are checked and capped as in
// frame_io.h (a malformed frame gets an error reply and the connection is
// closed), every parameter is bounds-checked, bodies inflate within a cap,
// and unknown or unexpected requests get the error reply 11299.
#pragma once

#include <atomic>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/remote/local_channel.h"
#include "engine/core/remote/server/server_commit_hold.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"

namespace engine::remote {

struct TServerSession;

// True when `password` is the password of `user`.
using TLoginCheck = std::function<bool(const std::string& user, const std::string& password)>;
// What GETUSER tells of a user of the server's list (its password never
// leaves the server).
struct TServerUser {
  std::string description;
  bool administrator = false;
};
// The user `name`, or nothing when the list has no such user.
using TUserLookup = std::function<std::optional<TServerUser>(const std::string& name)>;
// The rights byte of `user` on the served database `database` (its name as
// the server was given it; server_rights.h); 0: none.
using TRightsLookup = std::function<std::uint8_t(const std::string& user, const std::string& database)>;
using TServerLog = std::function<void(const std::string& line)>;

// The settings the administration requests read and change (GETCONFIG,
// MODIFYCONFIG). Times in seconds.
struct TServerConfig {
  // Two values the administration program keeps for itself: stored and
  // reported back, nothing more.
  std::uint8_t flag = 0;
  std::uint16_t value = 0;
  // A connected session idle this long is ended (0: never).
  std::uint16_t inactivity_limit = 0;
  // How often dropped and idle sessions are looked at (0: at every turn of
  // the acceptor, about every second).
  std::uint16_t cleanup_interval = 0;
  // How long a dropped session waits for its client.
  std::uint16_t dead_session_expiry = 300;
  // Dropped sessions kept at most; beyond that the oldest ends.
  std::uint16_t max_dead_sessions = 64;
  // Kept and reported only.
  std::string temp_folder;
  // Client addresses of the data port: a peer must match an authorised
  // entry ("*" matches any) and no blocked one. Each list holds at most
  // kMaxConfigAddresses entries of at most 255 characters.
  std::vector<std::string> authorised{"*"};
  std::vector<std::string> blocked;
};
inline constexpr std::size_t kMaxConfigAddresses = 256;

// The server's user list as the administration requests change it. Each
// change is stored before it returns; it returns 0, or the engine error code
// that refuses it (nothing then changed): 11290 a name or password that is
// not acceptable, 11291 an unknown user, 11292 a name taken, 11294 a
// database without user rights, 11277 a change that would leave no
// administrator, 11279 a list that could not be stored. An empty password
// in Modify keeps the user's password.
class TUserAdministration {
 public:
  virtual ~TUserAdministration() = default;
  virtual std::vector<std::string> Names() = 0;
  virtual std::uint16_t Add(const std::string& name, const std::string& password, const std::string& description,
                            bool administrator) = 0;
  virtual std::uint16_t Modify(const std::string& name, const std::string& password,
                               const std::string& description, bool administrator) = 0;
  virtual std::uint16_t Remove(const std::string& name) = 0;
  // The user's rights byte on `database` (0 takes every right away).
  virtual std::uint16_t SetRights(const std::string& name, const std::string& database, std::uint8_t rights) = 0;
};

struct TServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 12005;  // 0: the system picks a free port (see Port())
  // Offer the same-machine channel (see above).
  bool local_channel = true;
  // Database names (compared ignoring case) and their folders.
  std::vector<std::pair<std::string, std::string>> databases;
  TLoginCheck login_check;
  // Unset: GETUSER is refused with 11291 for every name.
  TUserLookup user_lookup;
  // Unset: every logged-in user has every right on every database.
  TRightsLookup rights_lookup;
  TServerLog log;
  // The dead-session wait until the configuration says otherwise.
  int session_timeout_seconds = 300;
  // The administration port (server_admin.cpp): served when `administration`
  // is set. Its requests need an administrator of `user_lookup`.
  bool administration = false;
  std::string admin_address = "127.0.0.1";
  std::uint16_t admin_port = 12006;  // 0: the system picks a free port (see AdminPort())
  std::shared_ptr<TUserAdministration> user_administration;
  // The configuration at start (unset: the defaults, with
  // session_timeout_seconds as the dead-session wait), and where a changed
  // one is stored (false: not stored, the change is refused).
  std::optional<TServerConfig> config;
  std::function<bool(const TServerConfig&)> save_config;
  // Told when serving stops (false) and before it starts again (true); a
  // false answer to a start keeps the server stopped. The server program
  // gives up its claim on the served folders while stopped, so that a
  // restore may write them.
  std::function<bool(bool serving)> on_serving;
  // The protocol version the server tells its clients (at most
  // kServerVersion). A test sets an older one to play a server of that
  // version: the requests newer than it are refused as unknown.
  std::int64_t version = kServerVersion;
  // Connections served at the same time; more are refused with 11282.
  std::size_t max_connections = 256;
  // The wait before a wrong login's reply, per recent failure of the
  // address or the user name (0: none).
  int login_delay_ms = 250;
  // The time a connection has for its handshake and login.
  int login_timeout_seconds = 10;
  // Connections not yet logged in served at the same time on the data port
  // (below max_connections), and from one source address on either port.
  std::size_t max_unauthenticated = 64;
  std::size_t max_unauthenticated_per_address = 8;
  // Connections served on the administration port at the same time.
  std::size_t max_admin_connections = 16;
  // Logged-in connections of one user over both ports (a workstation
  // needs one or two).
  std::size_t max_sessions_per_user = 16;
  // Test switch: the connection is dropped at its request number
  // `drop_at_request` (handshakes not counted; 0: never). With
  // `drop_executes` that request runs first and only its reply is lost;
  // otherwise it is not run at all.
  std::uint32_t drop_at_request = 0;
  bool drop_executes = false;
  // Test switch: asked before each request runs (each one a batch
  // carries too); an answer other than 0 refuses the request with that
  // engine error, without running it. Unset: every request runs.
  std::function<std::uint16_t(std::uint16_t request_code)> refuse_request;
};

class TEngineServer {
 public:
  explicit TEngineServer(TServerOptions options);
  // Stops the server and frees every session.
  ~TEngineServer();
  TEngineServer(const TEngineServer&) = delete;
  TEngineServer& operator=(const TEngineServer&) = delete;

  // Listens and starts accepting; false when the address cannot be bound
  // (ListenError() then says why, in the system's words).
  bool Start();
  const std::string& ListenError() const { return listen_error_; }
  // Closes the listener and every connection and waits for their threads.
  void Stop();
  std::uint16_t Port() const { return port_; }

  // ---- Observations (for the administration and tests) ----
  std::size_t SessionCount() const;
  // Open database handles of a session (0 for an unknown session).
  std::size_t OpenDatabaseCount(std::uint32_t session_id) const;
  std::uint64_t ExecutedRequests() const { return executed_; }
  std::uint64_t ReplayedRequests() const { return replayed_; }
  std::uint64_t RefusedConnections() const { return refused_; }
  // Record blocks of scans prepared ahead (server_read_ahead.h): sent as
  // prepared, and prepared but dropped (a change, another request).
  std::uint64_t ReadAheadBlocksUsed() const { return read_ahead_used_; }
  std::uint64_t ReadAheadBlocksDropped() const { return read_ahead_dropped_; }

  // ---- Administration (the administration port's requests: server_admin.cpp) ----
  // The administration listener's port; 0 when it does not listen.
  std::uint16_t AdminPort() const { return admin_port_; }
  bool Serving() const { return serving_; }
  // Ends every data session (transactions rolled back, locks freed, tables
  // closed); until StartServing data logins are refused with 11281. The
  // administration port keeps serving.
  void StopServing();
  void StartServing();
  // Seconds since serving (re)started; -1 while stopped.
  std::int32_t UpTime() const;
  // A data session as the administration sees it. Times are days since
  // 30 December 1899 (local time).
  struct TSessionInfo {
    std::uint32_t id = 0;
    double login_time = 0;
    double last_request_time = 0;
    std::string user;
    std::string address;  // "" while its client is away
    std::string last_address;
    bool logged_in = false;
  };
  // Data sessions held (connected or awaiting their client), or only the
  // connected ones.
  std::size_t DataSessionCount(bool connected_only) const;
  // The data session `number` (1..n, by id); nothing beyond n. With
  // `administration`, the administration port's session `number` instead;
  // `asker` is the session whose request asks (its state is read as it
  // stands).
  std::optional<TSessionInfo> DataSession(std::size_t number, bool administration = false,
                                          std::uint32_t asker = 0) const;
  // Ends a session (of either port) as StopServing does; false when there
  // is none.
  bool RemoveDataSession(std::uint32_t id);
  TServerConfig Config() const;
  // Stores (options' save_config) and applies `config`; false when it could
  // not be stored (nothing changes).
  bool SetConfig(const TServerConfig& config);
  const TServerOptions& Options() const { return options_; }
  void Log(const std::string& line) const;

  // The longest wait before a wrong login's reply.
  static constexpr int kMaxLoginDelayMs = 4000;
  // The largest frame taken before a login (a login needs two short texts).
  static constexpr std::uint32_t kMaxLoginFrame = 4096;
  // Places of the administration port only an administrator may take.
  static constexpr std::size_t kAdminReserve = 2;

 private:
  void AcceptLoop();
  // Waits up to `wait_ms` for a connection on either listener or a wake
  // (Wake()); an unopened socket when none came.
  TSocket AcceptOne(std::string& peer, bool& administration, int wait_ms);
  // Wakes the acceptor (a connection ended, the server stops).
  void Wake();
  // How long the acceptor may sleep before its next look at sessions.
  int AcceptorSleepMs() const;
  // With mutex_ held: whether a new connection of `peer` on the port is
  // taken, closing a connection not logged in to make room when needed;
  // `why` says why not.
  bool Admit(const std::string& peer, bool administration, std::string& why);
  // Whether `user` may log in one more connection on the port; `why` says
  // why not.
  bool LoginAllowed(const std::string& user, bool administration, std::string& why) const;
  // Whether a connection from `peer` is taken (the configuration's
  // address lists; the administration port always takes 127.0.0.1).
  bool PeerAllowed(const std::string& peer, bool administration) const;
  // Ends `session` (taken out of sessions_ already): its connection is cut
  // and its databases freed.
  void EndTakenSession(const std::shared_ptr<TServerSession>& session, const std::string& why);
  struct TConnectionState {
    std::atomic<bool> done{false};
    std::atomic<bool> logged_in{false};
    std::atomic<bool> cut{false};  // closed to make room for a newer one
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int fd = -1;  // guarded by mutex_; -1 once the connection closes
    bool administration = false;
    std::string peer;
    std::string user;  // guarded by mutex_; set at a login
  };
  void ServeConnection(TSocket socket, std::string peer, bool administration,
                       std::shared_ptr<TConnectionState> state);
  // Runs the first frame of a connection; the session it attached, or null.
  std::shared_ptr<TServerSession> Handshake(TSocket& socket, const std::string& peer, bool administration,
                                            std::vector<std::uint8_t>& frame, std::uint64_t& generation,
                                            std::chrono::steady_clock::time_point deadline);
  std::shared_ptr<TServerSession> NewSession(const std::string& identity, const std::string& peer,
                                             bool administration, bool no_compression, int fd,
                                             std::uint64_t& generation);
  // What a RECONNECT asks for (the secret's bytes lie in the request).
  struct TResumeRequest {
    std::uint32_t id = 0;
    std::string identity;
    bool no_compression = true;
    std::span<const std::uint8_t> secret;
    std::string user;
  };
  std::shared_ptr<TServerSession> ResumeSession(const TResumeRequest& resume, const std::string& peer, int fd,
                                                std::uint64_t& generation);
  // After a login's reply: what a reconnect must show from now on.
  void NoteLogin(TServerSession& session);
  // A connection lost while its session was attached to it (not ended,
  // not taken over): the session's work in progress is dropped at once.
  void DropLostWork(TServerSession& session, std::uint64_t generation);
  void Detach(TServerSession& session, std::uint64_t generation);
  void EndSession(std::uint32_t id);
  void ReapSessions();
  // A connection over the cap: answered 11282 and kept only until the
  // client has read that (or a short time passed), so that closing does not
  // reset the connection under the unread reply.
  void Refuse(TSocket socket, const std::string& why);
  void DrainRefused();
  // A session's commit ran (`committed`: it stood); remembered past the
  // session's end (server_outcome.cpp).
 public:
  void NoteCommit(const TServerSession& session, bool committed);
  // TXNOUTCOME's answer for `user` about the session `id` whose login gave
  // `secret`: 0 nothing known; otherwise 1 committed or 2 not, and the
  // number of commits the session ran.
  std::pair<std::uint8_t, std::uint32_t> CommitOutcome(std::uint32_t id, std::span<const std::uint8_t> secret,
                                                       const std::string& user);
  // How long an ended session's last commit stays known.
  static constexpr auto kOutcomeMemory = std::chrono::minutes(15);

  // The hold of the data port's writes a backup takes (server_commit_hold.h,
  // server_commit_hold_entry.cpp).
  TCommitHold& CommitHold() { return commit_hold_; }
  // What `session` holds of it: its transactions' entry, and the hold itself
  // when it took one (at its end, or when its connection is lost).
  void ReleaseCommitHolds(TServerSession& session);

 private:
  // Wrong logins by peer address and by user name. LoginTurn is asked
  // before a login is checked and returns the wait for its turn; Failed
  // counts one and returns the wait before the reply; Succeeded forgets the
  // user's count.
  int LoginTurn(const std::string& peer, const std::string& user);
  // One password check of an address at a time: AwaitLoginCheck waits
  // (until `deadline`; false when it passed or the server stops) until no
  // other check of `peer` runs, then holds the address's check until
  // LoginChecked.
  bool AwaitLoginCheck(const std::string& peer, std::chrono::steady_clock::time_point deadline);
  void LoginChecked(const std::string& peer);
  // Gives the address's check back when it goes.
  class TLoginCheckHold {
   public:
    TLoginCheckHold(TEngineServer& server, std::string peer) : server_(server), peer_(std::move(peer)) {}
    ~TLoginCheckHold() { server_.LoginChecked(peer_); }
    TLoginCheckHold(const TLoginCheckHold&) = delete;
    TLoginCheckHold& operator=(const TLoginCheckHold&) = delete;

   private:
    TEngineServer& server_;
    std::string peer_;
  };
  int LoginFailed(const std::string& peer, const std::string& user);
  // The wait that `failures` recent wrong logins cost.
  int LoginDelay(int failures) const;
  void LoginSucceeded(const std::string& user);
  // Waits `ms` in short steps, ending early when the server stops or at
  // `until`; false when it ended early.
  bool Pause(int ms, std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max()) const;
  // With mutex_ held: the port's connections (all, or those not logged in,
  // of any address or of `peer`), and closing the oldest not logged in
  // of `peer` (empty: of the address holding the most) on the port; false
  // when there is none to close.
  std::size_t PortConnections(bool administration) const;
  std::size_t UnauthenticatedConnections(bool administration, const std::string* peer = nullptr) const;
  bool CutOldestUnauthenticated(bool administration, const std::string& peer = {});

  TServerOptions options_;
  TSocket listener_;
  TLocalChannelListener channel_listener_;
  TSocket admin_listener_;
  std::uint16_t port_ = 0;
  std::uint16_t admin_port_ = 0;
  // Serving data, since when; the configuration (guarded by config_mutex_)
  // and the last look at dropped sessions (acceptor thread only).
  std::atomic<bool> serving_{true};
  std::atomic<std::int64_t> serving_since_{0};
  mutable std::mutex config_mutex_;
  TServerConfig config_;
  std::chrono::steady_clock::time_point last_reap_;
  std::string listen_error_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  int wake_fd_ = -1;  // an eventfd the acceptor sleeps on with the listeners
  mutable std::mutex mutex_;  // guards sessions_ and connections_
  std::map<std::uint32_t, std::shared_ptr<TServerSession>> sessions_;
  struct TConnection {
    std::thread thread;
    std::shared_ptr<TConnectionState> state;
  };
  std::vector<TConnection> connections_;
  std::atomic<std::uint64_t> executed_{0};
  std::atomic<std::uint64_t> replayed_{0};
  std::atomic<std::uint64_t> refused_{0};
  std::atomic<std::uint64_t> read_ahead_used_{0};
  std::atomic<std::uint64_t> read_ahead_dropped_{0};
  // Refused connections waiting to close (acceptor thread only).
  struct TRefused {
    TSocket socket;
    std::chrono::steady_clock::time_point until;
  };
  std::vector<TRefused> refused_sockets_;
  // Recent wrong logins by "address:" or "user:" key; `next` is the first
  // free turn for a login of that key.
  struct TLoginFailures {
    int count = 0;
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::time_point next;
  };
  std::mutex login_mutex_;
  std::condition_variable login_checked_;
  std::map<std::string, TLoginFailures> login_failures_;
  // Addresses whose password check runs (guarded by login_mutex_).
  std::set<std::string> checking_;
  // The last commit of each session (guarded by outcomes_mutex_).
  struct TCommitOutcome {
    std::array<std::uint8_t, kSessionSecretSize> secret{};
    std::string user;
    bool committed = false;
    std::uint32_t commits = 0;
    std::chrono::steady_clock::time_point when;
  };
  std::mutex outcomes_mutex_;
  std::map<std::uint32_t, TCommitOutcome> outcomes_;
  TCommitHold commit_hold_;
};

// A data request's entry of the commit hold, for the time it runs; a
// request that leaves its session inside a transaction passes its entry to
// the transaction, and the request that ends the last one gives it back.
// Administration requests do not enter.
class TCommitHoldEntry {
 public:
  TCommitHoldEntry(TEngineServer& server, TServerSession& session);
  ~TCommitHoldEntry();
  TCommitHoldEntry(const TCommitHoldEntry&) = delete;
  TCommitHoldEntry& operator=(const TCommitHoldEntry&) = delete;
  // False: the hold lasted longer than the session waits for a lock.
  bool Entered() const { return entered_; }

 private:
  TEngineServer& server_;
  TServerSession& session_;
  bool entered_ = true;
  bool own_ = false;  // this request took an entry of its own
};

}  // namespace engine::remote
