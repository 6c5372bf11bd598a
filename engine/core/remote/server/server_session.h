// One client session of the database server (see server.h): its engine
// session, its login, its open databases by handle, and what the replay of
// a resent request needs.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"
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

struct TServerSession {
  std::uint32_t id = 0;
  // Computer name and process id the client gave at connect, and its
  // address: a reconnect must come from the same client.
  std::string identity;
  std::string peer;

  // Held while a request runs and while the session's state changes.
  std::mutex mutex;
  std::unique_ptr<TDataSession> engine;
  bool no_compression = true;
  bool logged_in = false;
  std::string user;
  int failed_logins = 0;
  // While a request runs: the channel for server callbacks (else null).
  TCallbackChannel* callback = nullptr;
  // Set when the session must end after the current reply.
  bool closing = false;
  std::map<std::uint32_t, TDataDirectory*> databases;
  // The session's cursors by handle (freed before its databases).
  std::map<std::uint32_t, std::unique_ptr<TDataCursor>> cursors;
  std::uint32_t next_handle = 1;

  // The last executed request as received, its reply as sent, and whether
  // the client is known to have read that reply.
  std::vector<std::uint8_t> last_request;
  std::vector<std::uint8_t> last_reply;
  bool reply_acknowledged = true;
  // True from a RECONNECT to the first request after it.
  bool replay_window = false;

  // Attachment to a connection (guarded by the server's mutex): each attach
  // increments the generation, so a superseded connection thread knows it
  // lost the session; `fd` lets a reconnect wake that thread.
  std::uint64_t generation = 0;
  int fd = -1;
  bool attached = false;
  std::chrono::steady_clock::time_point detached_at;

  // Frees every database (releasing locks, rolling back transactions).
  void Close();
};

// Runs one decoded request of a logged-in (or logging-in) session and builds
// its reply (result code and parameters) in `reply`. Engine errors become
// error replies; the reply is not ended.
void ExecuteRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                    TParamReader& request, TFrameBuilder& reply);

// An error reply: the code and six texts (user, database, table, field,
// index, detail), each cut to 255 characters.
void BuildErrorReply(TFrameBuilder& reply, std::uint16_t code, std::string_view user = {},
                     std::string_view database = {}, std::string_view table = {},
                     std::string_view detail = {});

}  // namespace engine::remote
