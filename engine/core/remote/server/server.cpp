// The database server: listener, connection threads, the session registry
// and the handshakes (behaviour in server.h).
#include "engine/core/remote/server/server.h"

#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <span>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/files/support.h"

namespace engine::remote {

namespace {

// How long a wait in steps (Pause) sleeps before it looks at the stop flag.
constexpr int kPollMs = 200;
constexpr int kListenBacklog = 1024;
// The acceptor's look at sessions when the configuration asks for one at
// every turn; and while refused connections wait to read their reply.
constexpr int kLookMs = 1000;
constexpr int kRefusedLookMs = 50;

// The peer address of a same-machine channel's connection.
constexpr const char* kChannelPeer = "127.0.0.1";

bool OffersChannel(const std::string& address) { return address == "0.0.0.0" || address.rfind("127.", 0) == 0; }

std::uint32_t RandomSessionId() {
  // Session ids are unguessable: a reconnect resumes a logged-in session.
  static std::mutex mutex;
  static std::mt19937 generator{std::random_device{}()};
  // The generator's state is shared by the threads that make sessions, so each draw is made under
  // the lock.
  std::lock_guard lock(mutex);
  // Zero is drawn again, so no session gets id 0. Whether an id is already taken is not known
  // here; NewSession checks that.
  std::uint32_t id = 0;
  while (id == 0) id = generator();
  return id;
}

}  // namespace

// Milliseconds of the monotonic clock: setting the system time does not disturb the differences
// taken from them. The value has no calendar meaning; NowAsDateTime gives that.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Now as days since 30 December 1899, local time.
double NowAsDateTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // tm_gmtoff is the offset in seconds east of UTC, so adding it turns UTC seconds into local
  // ones: one hour east adds 3600.
  const double epoch_seconds =
      std::chrono::duration<double>(now.time_since_epoch()).count() + static_cast<double>(local.tm_gmtoff);
  // 25569 is the number of days from 30 December 1899 to 1 January 1970. Noon local time on that
  // day is 43200 seconds, which gives 25569.5.
  return 25569.0 + epoch_seconds / 86400.0;
}

// Stop and EndTakenSession call this with the session's mutex held, so no request is using the
// cursors meanwhile. Cursors refer to the engine session, so they go first and the engine goes
// after the databases. The commit holds are released last, when the session has nothing open any
// more.
void TServerSession::Close() {
  cursors.clear();
  databases.clear();
  grants.clear();
  lost_work.clear();
  if (engine) engine->FreeAllDirectories();
  engine.reset();
  logged_in = false;
  if (server != nullptr) server->ReleaseCommitHolds(*this);
}

// A given configuration is taken whole, and session_timeout_seconds then plays no part. Otherwise
// only the expiry is set from it, clamped to the 16-bit field: 100000 becomes 65535 instead of
// wrapping to 34464.
TEngineServer::TEngineServer(TServerOptions options)
    : options_(std::move(options)) {
  if (options_.config) {
    config_ = *options_.config;
  } else {
    config_.dead_session_expiry = static_cast<std::uint16_t>(std::clamp(options_.session_timeout_seconds, 0, 65535));
  }
}

// Stop joins the acceptor before the descriptor is closed, because the acceptor polls it and Wake
// writes to it. Stop itself leaves it open, and Start makes one only when there is none.
TEngineServer::~TEngineServer() {
  Stop();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

// Makes the acceptor's poll return before its time is up. The result of the write can be ignored:
// the descriptor does not block, and a counter too full to add to is readable already.
void TEngineServer::Wake() {
  if (wake_fd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
}

// The callback can run while mutex_ is held (from Refuse) or a session's mutex (from
// EndTakenSession), so it should not call back into methods that take them, such as SessionCount.
void TEngineServer::Log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

// Only a failure to listen on the data port makes this return false. The channel and the
// administration port are extras whose failure is logged. The acceptor thread starts last, when
// the listeners, the wake descriptor and the flags it reads are set.
bool TEngineServer::Start() {
  InitializeSupportLibrary();
  // A deep backlog: a burst of connections waits for the acceptor instead
  // of having its connects dropped and retried a second later.
  if (!listener_.Listen(options_.address, options_.port, kListenBacklog)) {
    listen_error_ = std::strerror(errno);
    Log("cannot listen on " + options_.address + ":" + std::to_string(options_.port) + ": " + listen_error_);
    return false;
  }
  listen_error_.clear();
  // Read back from the socket, so a configured port of 0 gives the port the system chose. The
  // channel is offered under this number too.
  port_ = listener_.LocalPort();
  if (options_.local_channel && OffersChannel(options_.address)) {
    if (channel_listener_.Listen(port_)) {
      Log("same-machine channel offered on port " + std::to_string(port_));
    } else {
      Log(std::string("same-machine channel not offered: ") + std::strerror(errno));
    }
  }
  // The administration port: a server that cannot have it still serves
  // its data (AdminPort() is then 0).
  if (options_.administration) {
    if (admin_listener_.Listen(options_.admin_address, options_.admin_port, kListenBacklog)) {
      admin_port_ = admin_listener_.LocalPort();
      Log("administration on " + options_.admin_address + ":" + std::to_string(admin_port_));
    } else {
      Log("administration not offered on " + options_.admin_address + ":" + std::to_string(options_.admin_port) +
          ": " + std::strerror(errno));
    }
  }
  if (wake_fd_ < 0) wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Must be cleared before the thread starts: after an earlier Stop it is still true, and
  // AcceptLoop would return at once.
  stopping_ = false;
  serving_ = true;
  serving_since_ = SteadyMs();
  acceptor_ = std::thread([this] { AcceptLoop(); });
  Log("listening on " + options_.address + ":" + std::to_string(port_));
  return true;
}

// Ends the server from the outside in: first the acceptor, then the connection threads, then the
// sessions, then the listeners. Each stage relies on the one before having ended. On a server with
// no connections the wait below is over at its first look.
void TEngineServer::Stop() {
  stopping_ = true;
  Wake();
  // Once the acceptor has ended, no connection can be added behind the waits below, and
  // refused_sockets_, which only it uses while running, can be cleared here without a lock.
  if (acceptor_.joinable()) acceptor_.join();
  // Idle connections see the stop and end; a request that is running
  // finishes and sends its reply first (a commit's outcome reaches its
  // client), within kStopGrace; then whatever is left is cut.
  constexpr auto kStopGrace = std::chrono::seconds(10);
  const auto grace_end = std::chrono::steady_clock::now() + kStopGrace;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (std::all_of(connections_.begin(), connections_.end(), [](const TConnection& c) { return c.state->done.load(); }))
        break;
    }
    if (std::chrono::steady_clock::now() >= grace_end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<TConnection> connections;
  {
    std::lock_guard lock(mutex_);
    for (auto& connection : connections_) {
      // Only shut down, not closed: the thread owns the socket, and the shutdown ends a read or
      // write it is blocked in.
      if (connection.state->fd >= 0) ::shutdown(connection.state->fd, SHUT_RDWR);
    }
    // The list is moved out so that the joins run without mutex_. A connection thread may need
    // that mutex to finish, in Detach for example, and joining it with the mutex held would hang.
    connections = std::move(connections_);
    connections_.clear();
  }
  for (auto& connection : connections) connection.thread.join();
  refused_sockets_.clear();
  std::map<std::uint32_t, std::shared_ptr<TServerSession>> sessions;
  {
    std::lock_guard lock(mutex_);
    // Taken out of the registry first, so that no session's mutex is waited for while mutex_ is
    // held. EndTakenSession takes the two in the order session, then registry; the opposite order
    // here could deadlock with it.
    sessions = std::move(sessions_);
    sessions_.clear();
  }
  for (auto& [id, session] : sessions) {
    std::lock_guard lock(session->mutex);
    session->Close();
  }
  listener_.Close();
  channel_listener_.Close();
  admin_listener_.Close();
}

// The longest the acceptor may wait for a connection before it has other work: draining refused
// sockets, or the next ReapSessions.
int TEngineServer::AcceptorSleepMs() const {
  if (!refused_sockets_.empty()) return kRefusedLookMs;
  const std::uint16_t interval = Config().cleanup_interval;
  if (interval == 0) return kLookMs;
  const auto due = last_reap_ + std::chrono::seconds(interval) - std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due).count();
  // With an interval of 30 seconds and the last look 12 seconds ago this gives 18000. An overdue
  // look gives 1, not a negative number, which poll would take as a wait without end.
  return static_cast<int>(std::clamp<long long>(ms, 1, std::int64_t{interval} * 1000));
}

// One turn waits for at most one connection, then does the housekeeping whether one came or not,
// and only then admits or refuses it. Places of ended connections are therefore free before Admit
// counts.
void TEngineServer::AcceptLoop() {
  while (!stopping_) {
    std::string peer;
    bool administration = false;
    TSocket socket = AcceptOne(peer, administration, AcceptorSleepMs());
    // Called before mutex_ is taken, because it locks that mutex itself and may wait for a
    // session's running request.
    ReapSessions();
    std::lock_guard lock(mutex_);
    // Threads of closed connections are joined here.
    for (auto it = connections_.begin(); it != connections_.end();) {
      // Only threads that have marked themselves done are joined, so the acceptor does not wait
      // for a connection still being served.
      if (it->state->done) {
        it->thread.join();
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
    DrainRefused();
    if (!socket.IsOpen()) continue;
    if (stopping_) break;
    std::string why;
    if (!Admit(peer, administration, why)) {
      Refuse(std::move(socket), why);
      continue;
    }
    // Shared by the list entry and the thread, so either may outlive the other. It is filled in
    // before the thread starts, and the descriptor is noted before the socket is moved away.
    auto state = std::make_shared<TConnectionState>();
    state->fd = socket.Fd();
    state->administration = administration;
    state->peer = peer;
    // mutex_ is still held, so a thread that takes it at once finds its own entry in the list. The
    // lambda is mutable because it gives its socket on to ServeConnection.
    connections_.push_back({std::thread([this, s = std::move(socket), peer, administration, state]() mutable {
                              ServeConnection(std::move(s), peer, administration, state);
                            }),
                            state});
  }
}

// Takes one connection per call, the data port before the administration port and the channel
// last. Others stay queued, and the next poll reports them at once. A timeout, a failed or
// interrupted poll and a mere wake all return a socket that is not open.
TSocket TEngineServer::AcceptOne(std::string& peer, bool& administration, int wait_ms) {
  administration = false;
  pollfd listeners[4] = {{listener_.Fd(), POLLIN, 0}, {channel_listener_.Fd(), POLLIN, 0},
                         {admin_listener_.Fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  // Unopened listeners (fd -1) are not polled.
  if (!channel_listener_.IsOpen()) listeners[1].fd = -1;
  if (!admin_listener_.IsOpen()) listeners[2].fd = -1;
  if (::poll(listeners, 4, wait_ms) <= 0) return TSocket();
  if (listeners[3].revents != 0) {
    // Reading sets the counter back to zero; left alone, it would make every later poll return
    // immediately.
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wake_fd_, &count, sizeof count);
  }
  if (listeners[0].revents != 0) return listener_.Accept(0, &peer);
  if (listeners[2].revents != 0) {
    administration = true;
    return admin_listener_.Accept(0, &peer);
  }
  if (listeners[1].revents == 0) return TSocket();
  // A channel connection counts under the loopback address, so it shares the per-address limits
  // and login delays with TCP connections from there.
  peer = kChannelPeer;
  return channel_listener_.Accept();
}

// ---- Refused connections and wrong logins -----------------------------------------

namespace {

// How long a refused connection may stay to read its reply, and how many
// may wait at once (beyond that the oldest is closed).
constexpr auto kRefusedLinger = std::chrono::seconds(2);
constexpr std::size_t kMaxRefused = 64;
// Wrong logins older than this are forgotten.
constexpr auto kLoginMemory = std::chrono::minutes(15);

// Reads what the peer has sent, without waiting and at most 64 KB a call
// (a peer that keeps sending cannot hold the acceptor); true when the
// stream ended or failed.
bool DrainInput(const TSocket& socket) {
  std::uint8_t scratch[4096];
  // 16 reads of 4096 bytes make the 64 KB. A wait of 0 only asks whether there is input. When the
  // rounds run out or nothing is there, the stream counts as still open.
  for (int reads = 0; reads < 16 && socket.WaitReadable(0) == TSocket::TWait::kReady; ++reads) {
    if (socket.ReadSome(scratch, sizeof scratch) <= 0) return true;
  }
  return socket.WaitReadable(0) == TSocket::TWait::kFailed;
}

}  // namespace

// The caller holds mutex_. A connection that was cut is left out although its thread may still be
// ending, so cutting one frees its place at once.
std::size_t TEngineServer::PortConnections(bool administration) const {
  return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), [&](const TConnection& c) {
    return c.state->administration == administration && !c.state->done && !c.state->cut;
  }));
}

std::size_t TEngineServer::UnauthenticatedConnections(bool administration, const std::string* peer) const {
  return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), [&](const TConnection& c) {
    return c.state->administration == administration && !c.state->logged_in && !c.state->done && !c.state->cut &&
           (peer == nullptr || c.state->peer == *peer);
  }));
}

// Makes room for one arrival and returns false when there is nothing to cut. Logged-in connections
// are left alone. With a peer given, only that address is looked at. Without one the busiest
// address pays: if A holds five waiting connections and B one, A's oldest goes, even when B's is
// older.
bool TEngineServer::CutOldestUnauthenticated(bool administration, const std::string& peer) {
  std::string victim = peer;
  if (victim.empty()) {
    // The address holding the most connections not logged in.
    std::map<std::string, std::size_t> by_address;
    std::size_t most = 0;
    for (const TConnection& connection : connections_) {
      const TConnectionState& state = *connection.state;
      if (state.administration != administration || state.logged_in || state.done || state.cut) continue;
      const std::size_t held = ++by_address[state.peer];
      if (held > most) most = held, victim = state.peer;
    }
  }
  TConnectionState* oldest = nullptr;
  for (const TConnection& connection : connections_) {
    TConnectionState& state = *connection.state;
    if (state.administration != administration || state.peer != victim || state.logged_in || state.done ||
        state.cut || state.fd < 0)
      continue;
    if (oldest == nullptr || state.started < oldest->started) oldest = &state;
  }
  if (oldest == nullptr) return false;
  // Marked under the caller's lock, so the counts drop now and a second call picks another
  // connection. The shutdown then wakes the thread.
  oldest->cut = true;
  ::shutdown(oldest->fd, SHUT_RDWR);
  return true;
}

// Checks the port's total, then the address, then the port's waiting logins; the caller holds
// mutex_. A full limit refuses only when no connection waiting to log in can be cut for the
// newcomer. One cut is enough, since one connection is admitted at a time.
bool TEngineServer::Admit(const std::string& peer, bool administration, std::string& why) {
  const std::size_t limit = administration ? options_.max_admin_connections : options_.max_connections;
  // On the administration port half the places may wait to log in, and at least one: 9 places
  // allow 4, a single place allows 1.
  const std::size_t before_login =
      administration ? std::max<std::size_t>(1, options_.max_admin_connections / 2) : options_.max_unauthenticated;
  const std::string port = administration ? " on the administration port" : "";
  if (PortConnections(administration) >= limit && !CutOldestUnauthenticated(administration)) {
    why = std::to_string(limit) + " connections already served" + port;
    return false;
  }
  if (UnauthenticatedConnections(administration, &peer) >= options_.max_unauthenticated_per_address &&
      !CutOldestUnauthenticated(administration, peer)) {
    why = std::to_string(options_.max_unauthenticated_per_address) + " connections of " + peer + " waiting to log in";
    return false;
  }
  if (UnauthenticatedConnections(administration) >= before_login && !CutOldestUnauthenticated(administration)) {
    why = std::to_string(before_login) + " connections waiting to log in" + port;
    return false;
  }
  return true;
}

// Takes mutex_ itself, unlike Admit. The user's connections are counted over both ports together,
// the reserve only on the administration port.
bool TEngineServer::LoginAllowed(const std::string& user, bool administration, std::string& why) const {
  std::lock_guard lock(mutex_);
  std::size_t of_user = 0, on_port = 0;
  for (const TConnection& connection : connections_) {
    const TConnectionState& state = *connection.state;
    if (state.done || state.cut || !state.logged_in) continue;
    if (state.user == user) ++of_user;
    if (state.administration == administration) ++on_port;
  }
  if (of_user >= options_.max_sessions_per_user) {
    why = "user " + user + " already holds " + std::to_string(of_user) + " connections";
    return false;
  }
  // If the port had 8 places and the reserve were 2, a user who is no administrator would be
  // turned away once 6 are logged in there. Without a lookup nobody is known as an administrator,
  // so the last places stay closed.
  if (administration && on_port + kAdminReserve >= options_.max_admin_connections) {
    const std::optional<TServerUser> found = options_.user_lookup ? options_.user_lookup(user) : std::nullopt;
    if (!found || !found->administrator) {
      why = "the administration port's last places are kept for an administrator";
      return false;
    }
  }
  return true;
}

void TEngineServer::Refuse(TSocket socket, const std::string& why) {
  ++refused_;
  // The client's connect request is read first: closing a socket with unread
  // input resets the connection, and the reset may destroy the reply.
  DrainInput(socket);
  TFrameBuilder reply;
  BuildErrorReply(reply, ENGINE_REMOTEMAXCONNECT, {}, {}, {}, "too many connections");
  reply.End(false);
  socket.SendAll(reply.Frame().data(), reply.Frame().size());
  ::shutdown(socket.Fd(), SHUT_WR);
  // Entries are added in order of time, so the first is the oldest.
  if (refused_sockets_.size() >= kMaxRefused) refused_sockets_.erase(refused_sockets_.begin());
  refused_sockets_.push_back({std::move(socket), std::chrono::steady_clock::now() + kRefusedLinger});
  Log("connection refused: " + why);
}

void TEngineServer::DrainRefused() {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(refused_sockets_,
                [&](TRefused& refused) { return DrainInput(refused.socket) || now >= refused.until; });
}

namespace {

// The prefixes keep both kinds of key apart in one map: a user named like an address does not
// share that address's failures. LoginTurn also tells the kinds apart by them.
std::string AddressKey(const std::string& peer) { return "address:" + peer; }
std::string UserKey(const std::string& user) { return "user:" + user; }

}  // namespace

// Lets one login per address be checked at a time. After true the address is marked and the caller
// must call LoginChecked, or later logins from it wait until their deadline. After false nothing
// was marked. The deadline is tested only while another check is in the way.
bool TEngineServer::AwaitLoginCheck(const std::string& peer, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(login_mutex_);
  while (checking_.count(peer) != 0) {
    if (stopping_ || std::chrono::steady_clock::now() >= deadline) return false;
    login_checked_.wait_for(lock, std::chrono::milliseconds(kPollMs));
  }
  checking_.insert(peer);
  return true;
}

void TEngineServer::LoginChecked(const std::string& peer) {
  {
    std::lock_guard lock(login_mutex_);
    checking_.erase(peer);
  }
  // Waiters for different addresses share this condition variable, so all are woken; waking one
  // could pick a waiter whose address is still busy.
  login_checked_.notify_all();
}

// Returns how many milliseconds this attempt must wait before its check, 0 when neither the
// address nor the name has failures remembered. With both, the later turn counts.
int TEngineServer::LoginTurn(const std::string& peer, const std::string& user) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(login_mutex_);
  std::erase_if(login_failures_, [&](const auto& entry) { return now - entry.second.last > kLoginMemory; });
  auto turn = now;
  for (const std::string& key : {AddressKey(peer), UserKey(user)}) {
    const auto found = login_failures_.find(key);
    if (found == login_failures_.end()) continue;
    TLoginFailures& failures = found->second;
    // This attempt takes the key's next turn, the one after waits a delay
    // more. An address waits for every turn it took; a name's turn is
    // never further off than the longest delay, so guesses under someone's
    // name from elsewhere cannot keep that user out past the login time.
    const bool address = key.rfind("address:", 0) == 0;
    // (An address's turn past the login time is never checked: its
    // connection is cut first.)
    const auto latest = address ? now + std::chrono::seconds(options_.login_timeout_seconds + 1)
                                : now + std::chrono::milliseconds(kMaxLoginDelayMs);
    // With a delay of 500 ms and two failures, the last at time 0, next stands at 1000. An attempt
    // at 200 gets slot 1000 and waits 800; next moves to 2000, so another at 200 waits 1800, as
    // long as latest lies beyond. The max below keeps next from moving back when the slot was
    // capped.
    const auto slot = std::min(std::max(now, failures.next), latest);
    failures.next = std::max(failures.next, slot + std::chrono::milliseconds(LoginDelay(failures.count)));
    turn = std::max(turn, slot);
  }
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(turn - now).count());
}

// Grows in step with the failures up to the cap. The product is formed in 64 bits, so a high count
// cannot overflow before it is clamped.
int TEngineServer::LoginDelay(int failures) const {
  const long long delay = static_cast<long long>(options_.login_delay_ms) * failures;
  return static_cast<int>(std::clamp<long long>(delay, 0, kMaxLoginDelayMs));
}

// Counts the failure under the address and under the name, and returns the delay of the higher
// count: one failure of the address and four of the name give the delay for four.
int TEngineServer::LoginFailed(const std::string& peer, const std::string& user) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(login_mutex_);
  int count = 0;
  for (const std::string& key : {AddressKey(peer), UserKey(user)}) {
    TLoginFailures& failures = login_failures_[key];
    ++failures.count;
    failures.last = now;
    failures.next = std::max(failures.next, now + std::chrono::milliseconds(LoginDelay(failures.count)));
    count = std::max(count, failures.count);
  }
  return LoginDelay(count);
}

// Only the name is cleared. The address keeps its count until kLoginMemory has passed, so a
// correct login does not wipe out failures made from there under other names.
void TEngineServer::LoginSucceeded(const std::string& user) {
  std::lock_guard lock(login_mutex_);
  login_failures_.erase(UserKey(user));
}

// True when the whole time was waited, false when the server stops or until comes first: 3000 ms
// with until one second away returns false after that second.
bool TEngineServer::Pause(int ms, std::chrono::steady_clock::time_point until) const {
  const auto end = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
  while (!stopping_) {
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return end != until;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kPollMs)));
  }
  return false;
}

// ---- Sessions ----------------------------------------------------------------------

std::size_t TEngineServer::SessionCount() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::size_t TEngineServer::OpenDatabaseCount(std::uint32_t session_id) const {
  std::shared_ptr<TServerSession> session;
  {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(session_id);
    if (found == sessions_.end()) return 0;
    // The shared pointer keeps the session alive after mutex_ is released. Its own mutex is taken
    // only then, and that may wait for a running request.
    session = found->second;
  }
  std::lock_guard lock(session->mutex);
  return session->databases.size();
}

std::shared_ptr<TServerSession> TEngineServer::NewSession(const std::string& identity,
                                                          const std::string& peer, bool administration,
                                                          bool no_compression, int fd,
                                                          std::uint64_t& generation) {
  auto session = std::make_shared<TServerSession>();
  session->identity = identity;
  session->peer = peer;
  session->server = this;
  session->administration = administration;
  session->login_time = NowAsDateTime();
  session->login_ms = SteadyMs();
  session->last_active_ms = session->login_ms.load();
  session->no_compression = no_compression;
  session->engine = std::make_unique<TDataSession>(false);
  std::lock_guard lock(mutex_);
  // Drawn and registered under one hold of mutex_, so two new sessions cannot end up with the same
  // id.
  do {
    session->id = RandomSessionId();
  } while (sessions_.count(session->id) != 0);
  session->generation = generation = 1;
  session->fd = fd;
  session->attached = true;
  sessions_[session->id] = session;
  return session;
}

// Looks at every byte and gathers the differences, so the time taken does not tell how many
// leading bytes were right.
bool SameSecret(std::span<const std::uint8_t> shown, const std::array<std::uint8_t, kSessionSecretSize>& kept) {
  if (shown.size() != kept.size()) return false;
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) difference |= static_cast<std::uint8_t>(shown[i] ^ kept[i]);
  return difference == 0;
}

// Hands a session to a new connection, or returns null and changes nothing. The caller keeps the
// new generation for its later Detach. The old thread still has the lower number, so its Detach no
// longer touches the session.
std::shared_ptr<TServerSession> TEngineServer::ResumeSession(const TResumeRequest& resume, const std::string& peer,
                                                             int fd, std::uint64_t& generation) {
  std::shared_ptr<TServerSession> session;
  {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(resume.id);
    if (found == sessions_.end()) return nullptr;
    session = found->second;
    // Nothing of the session changes unless every check passes: a refused
    // resume leaves its owner's connection alone.
    if (session->identity != resume.identity || session->peer != peer || !session->resume_secret ||
        session->resume_user != resume.user || !SameSecret(resume.secret, *session->resume_secret)) {
      return nullptr;
    }
    // The connection that held the session loses it; wake its thread.
    generation = ++session->generation;
    if (session->fd >= 0) ::shutdown(session->fd, SHUT_RDWR);
    session->fd = fd;
    session->attached = true;
  }
  // Waits for a request still running on the old connection.
  std::lock_guard lock(session->mutex);
  // Set only under the session's mutex, so a request still running on the old connection ends
  // under the settings it began with.
  session->no_compression = resume.no_compression;
  session->replay_window = true;
  return session;
}

void TEngineServer::Detach(TServerSession& session, std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  // After a resume the generation is 2 while the old thread still brings 1. Without this test it
  // would mark the session as dropped under its new connection.
  if (session.generation != generation) return;
  session.fd = -1;
  session.attached = false;
  session.detached_at = std::chrono::steady_clock::now();
}

void TEngineServer::EndSession(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(id);
}

// Picks the sessions to end under mutex_ and ends them after releasing it, because ending one may
// wait for its request. Once out of the registry they can no longer be resumed. Only the acceptor
// uses last_reap_, so it needs no lock.
void TEngineServer::ReapSessions() {
  const TServerConfig config = Config();
  const auto now = std::chrono::steady_clock::now();
  if (now - last_reap_ < std::chrono::seconds(config.cleanup_interval)) return;
  last_reap_ = now;
  const auto timeout = std::chrono::seconds(config.dead_session_expiry);
  const std::int64_t now_ms = SteadyMs();
  std::vector<std::shared_ptr<TServerSession>> expired, idle, surplus;
  {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<TServerSession>> dropped;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      TServerSession& session = *it->second;
      if (!session.attached && now - session.detached_at >= timeout) {
        expired.push_back(it->second);
        it = sessions_.erase(it);
        continue;
      }
      if (!session.attached) {
        dropped.push_back(it->second);
      } else if (config.inactivity_limit != 0 &&
                 now_ms - session.last_active_ms >= std::int64_t{config.inactivity_limit} * 1000) {
        idle.push_back(it->second);
      }
      ++it;
    }
    // Beyond the most dropped sessions kept, the oldest go first.
    if (dropped.size() > config.max_dead_sessions) {
      std::sort(dropped.begin(), dropped.end(),
                [](const auto& a, const auto& b) { return a->detached_at < b->detached_at; });
      // With 12 dropped sessions and a maximum of 10, the first two after sorting go, those
      // detached longest ago.
      surplus.assign(dropped.begin(), dropped.end() - config.max_dead_sessions);
      for (const auto& session : surplus) sessions_.erase(session->id);
    }
    for (const auto& session : idle) sessions_.erase(session->id);
  }
  for (auto& session : expired) EndTakenSession(session, "timed out");
  for (auto& session : surplus) EndTakenSession(session, "ended: too many dropped sessions");
  for (auto& session : idle) EndTakenSession(session, "ended: inactive");
}

// The caller has already removed the session from the registry; its shared pointer keeps it alive
// until the end of this call.
void TEngineServer::EndTakenSession(const std::shared_ptr<TServerSession>& session, const std::string& why) {
  {
    // The session is no longer its connection's: an idle connection ends
    // by itself, a callback's wait ends.
    std::lock_guard lock(mutex_);
    ++session->generation;
  }
  // A request that is running finishes and sends its reply first (the
  // connection's thread holds the session while it does): a commit that
  // stood is reported so. Only then is the connection cut.
  std::lock_guard lock(session->mutex);
  {
    // The registry mutex is taken inside the session's, and no method here does the reverse. The
    // descriptor is read under it because Detach changes it there, and a dropped session has -1.
    std::lock_guard registry(mutex_);
    if (session->fd >= 0) ::shutdown(session->fd, SHUT_RDWR);
  }
  session->Close();
  Log("session " + std::to_string(session->id) + " " + why +
      (session->user.empty() ? std::string() : ": user " + session->user + " logged out"));
}

}  // namespace engine::remote
