// One client session of the database server (see server.h): its engine
// session, its login, its open databases by handle, and what the replay of
// a resent request needs.
#pragma once

#include <array>
#include <span>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_rights.h"
#include "engine/core/remote/socket.h"
#include "engine/core/session.h"

namespace engine::remote {

// The way back to the client while one of its requests runs: a server
// callback (reply code 11284, the callback kind as its first parameter) goes
// out as a reply frame; the client answers some kinds with a
// CALLBACKRESPONSE request (75). Set by the connection that runs the request.
class TCallbackChannel {
 public:
  virtual ~TCallbackChannel() = default;
  // Sends `frame` (begun with ENGINE_REMOTECALLBACK and not yet ended). With
  // `answer`, waits for the client's CALLBACKRESPONSE and leaves its
  // parameters there (valid until the next call). A lost connection raises.
  virtual void Send(TFrameBuilder& frame, TParamReader* answer) = 0;
};

// The callback channel of a connection (server_connection.cpp). The frame is
// ended (compressed when the session compresses) and sent on the socket; an
// awaited answer is the next frame from the client, which must be a
// CALLBACKRESPONSE. Failures raise and leave the channel broken, and every
// later Send raises at once:
//   the connection failed, or the server stops, or a reconnect took the
//   session over while waiting        -> 11276 (the stream is gone)
//   the client sent something else, or a malformed or undecodable frame
//                                     -> 11285 (the stream cannot be trusted)
// The request then ends with that error as its reply and the connection is
// closed after it (the session stays, for the client to resume).
class TSocketCallbackChannel final : public TCallbackChannel {
 public:
  // `keep_waiting` is asked after each quiet wait of `poll_ms` for an answer.
  TSocketCallbackChannel(const TSocket& socket, bool compress, int poll_ms, std::function<bool()> keep_waiting)
      : socket_(socket), compress_(compress), poll_ms_(poll_ms), keep_waiting_(std::move(keep_waiting)) {}
  void Send(TFrameBuilder& frame, TParamReader* answer) override;
  bool Broken() const { return broken_; }
  bool Compresses() const { return compress_; }

 private:
  [[noreturn]] void Fail(std::uint16_t code, std::string_view detail);

  const TSocket& socket_;
  bool compress_;
  int poll_ms_;
  std::function<bool()> keep_waiting_;
  std::vector<std::uint8_t> answer_;  // the last answer frame, decoded
  bool broken_ = false;
};

struct TServerSession {
  std::uint32_t id = 0;
  // Computer name and process id the client gave at connect, and its
  // address: a reconnect must come from the same client.
  std::string identity;
  std::string peer;
  // The server, and whether the session came on its administration port
  // (which serves only the administration requests, server_admin.cpp).
  TEngineServer* server = nullptr;
  bool administration = false;
  // When it connected (or logged in), as days since 30 December 1899
  // (local time), and at the same moment on the steady clock; the steady
  // time of its last request, for the inactivity limit (milliseconds).
  // A request notes only the steady time (the local time costs a look at
  // the time zone under a lock of the whole process).
  std::atomic<double> login_time{0};
  std::atomic<std::int64_t> login_ms{0};
  std::atomic<std::int64_t> last_active_ms{0};
  // When it last sent a request, as login_time counts.
  double LastRequestTime() const {
    return login_time + static_cast<double>(last_active_ms - login_ms) / 86400000.0;
  }

  // Held while a request runs and while the session's state changes.
  std::mutex mutex;
  std::unique_ptr<TDataSession> engine;
  bool no_compression = true;
  // The protocol version both ends speak: the lower of the client's (as it
  // spoke it at connect) and this server's.
  std::int64_t version = 0;
  bool logged_in = false;
  std::string user;
  int failed_logins = 0;
  // The secret the last successful login gave the client (a reconnect
  // shows it); a new one at each login.
  std::array<std::uint8_t, kSessionSecretSize> secret{};
  // The tables' work the session lost with its connection (server.h):
  // each database whose transaction was rolled back or whose record locks
  // were released, until the client is told.
  std::set<const TDataDirectory*> lost_work;
  // While a request runs: the channel for server callbacks (else null).
  TCallbackChannel* callback = nullptr;
  // Set when the session must end after the current reply.
  bool closing = false;
  // The session's transactions hold an entry of the server's commit hold
  // (server_commit_hold.h) until they end.
  bool commit_hold_entry = false;
  std::map<std::uint32_t, TDataDirectory*> databases;
  // The user's rights on each open database (server_rights.h), and the
  // rights the running request needs.
  std::map<const TDataDirectory*, TDatabaseGrant> grants;
  std::uint8_t request_rights = 0;
  // The session's cursors by handle (freed before its databases).
  std::map<std::uint32_t, std::unique_ptr<TDataCursor>> cursors;
  std::uint32_t next_handle = 1;

  // The last executed request as received, its reply as sent (the first
  // last_reply_length bytes of last_reply: the buffer keeps the size it had
  // in the reply's builder, to go back to one), and whether the client is
  // known to have read that reply.
  std::vector<std::uint8_t> last_request;
  std::vector<std::uint8_t> last_reply;
  std::size_t last_reply_length = 0;
  bool reply_acknowledged = true;
  // True from a RECONNECT to the first request after it.
  bool replay_window = false;

  // Attachment to a connection (changed under the server's mutex): each
  // attach increments the generation, so a superseded connection thread
  // knows it lost the session (it reads the generation without that
  // mutex, at every request); `fd` lets a reconnect wake that thread.
  std::atomic<std::uint64_t> generation{0};
  int fd = -1;
  bool attached = false;
  std::chrono::steady_clock::time_point detached_at;
  // What a reconnect must show (guarded by the server's mutex, set after
  // each login): the user and secret of the session's login; no secret
  // while it is not logged in.
  std::string resume_user;
  std::optional<std::array<std::uint8_t, kSessionSecretSize>> resume_secret;

  // Frees every database (releasing locks, rolling back transactions).
  void Close();
  // After its connection was lost: gives back every record lock its
  // cursors hold and rolls back every transaction, noting each database
  // that lost work in `lost_work`; true when any did.
  bool DropWorkInProgress();
};

// A new session secret from the system's random source.
std::array<std::uint8_t, kSessionSecretSize> NewSessionSecret();
// Whether `shown` is the secret `kept`; every byte is compared whatever the
// first difference, so the time taken tells nothing of how much of a guess
// was right (server.cpp).
bool SameSecret(std::span<const std::uint8_t> shown, const std::array<std::uint8_t, kSessionSecretSize>& kept);

// Raises 11278 when the session lost work on `database` with a connection
// (see server.h); the client is told once, and the database is clear again.
void CheckWorkNotLost(TServerSession& session, const TDataDirectory& database);

// Now as days since 30 December 1899 (local time), and the steady clock in
// milliseconds.
double NowAsDateTime();
std::int64_t SteadyMs();

// Runs one decoded request of a logged-in (or logging-in) session and builds
// its reply (result code and parameters) in `reply`. Engine errors become
// error replies; the reply is not ended.
void ExecuteRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                    TParamReader& request, TFrameBuilder& reply);

// Error texts for a client never show the server's folders: a text that is
// a served database's folder (as given or as resolved) becomes that
// database's name, and such a folder in front of a path is dropped with its
// separator ("/srv/Datos/FLOTA.DAT" reads "FLOTA.DAT").
std::string HideServerFolders(const TServerOptions& options, std::string_view text);

// An error reply: the code and six texts (user, database, table, field,
// index, detail), each cut to 255 characters.
void BuildErrorReply(TFrameBuilder& reply, std::uint16_t code, std::string_view user = {},
                     std::string_view database = {}, std::string_view table = {},
                     std::string_view detail = {});

}  // namespace engine::remote
