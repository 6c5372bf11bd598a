// One connection of the database server: its handshake and its request
// loop, with the replay rule and the drop switch described in server.h.
//
// Handshake replies (always plain):
//   CONNECTPARAMS -> session id (u32), server version (i64, 32800)
//   RECONNECT     -> no parameter; refused with 11281 unless the session is
//                    known, logged in, and asked for by the same client
//                    (identity and address) with the secret its last login
//                    gave (16 bytes) and that login's user name, the two
//                    parameters after the thread id (client_login.cpp)
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <span>

#include "engine/base/errors.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_read_ahead.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/remote/socket_look.h"

namespace engine::remote {

namespace {

constexpr int kPollMs = 200;

// How long the connection's thread looks for the next request without
// sleeping (socket_look.h) after a reply went out; once the next block of a
// scan is ready, longer: about what a client takes to read a block.
constexpr auto kNextRequestLook = std::chrono::microseconds(TSocketLook::kNextRequestUs);
constexpr auto kNextBlockLook = std::chrono::microseconds(200);

bool Send(const TSocket& socket, std::span<const std::uint8_t> bytes) {
  return socket.SendAll(bytes.data(), bytes.size());
}

std::span<const std::uint8_t> LastReply(const TServerSession& session) {
  return {session.last_reply.data(), session.last_reply_length};
}

// Makes the complete frame of `out` the session's last reply (kept for the
// replay rule) without copying it: the builder's buffer and the session's
// trade places (a record block is tens of kilobytes, copied while the
// client waits), each keeping its size, so that no builder grows (and
// clears) its buffer again. The builder keeps its header; its next Begin
// starts over in the buffer it got.
std::span<const std::uint8_t> KeepAsLastReply(TFrameBuilder& out, TServerSession& session) {
  out.Buffer().swap(session.last_reply);
  session.last_reply_length = out.Header().total_length;
  return LastReply(session);
}

// Points the session at a connection's callback channel while one request
// runs.
class TCallbackScope {
 public:
  TCallbackScope(TServerSession& session, TCallbackChannel& channel) : session_(session) {
    session_.callback = &channel;
  }
  ~TCallbackScope() { session_.callback = nullptr; }
  TCallbackScope(const TCallbackScope&) = delete;
  TCallbackScope& operator=(const TCallbackScope&) = delete;

 private:
  TServerSession& session_;
};

}  // namespace

// ---- Server callbacks ---------------------------------------------------------------

void TSocketCallbackChannel::Fail(std::uint16_t code, std::string_view detail) {
  broken_ = true;
  SignalEngineError(code, {.detail = detail});
}

void TSocketCallbackChannel::Send(TFrameBuilder& frame, TParamReader* answer) {
  if (broken_) SignalEngineError(ENGINE_REMOTECOMMLOST, {.detail = "callback channel closed"});
  frame.End(compress_);
  const auto bytes = frame.Frame();
  if (!socket_.SendAll(bytes.data(), bytes.size())) Fail(ENGINE_REMOTECOMMLOST, "callback not sent");
  if (answer == nullptr) return;
  switch (ReceiveFrame(socket_, answer_, poll_ms_, keep_waiting_)) {
    case TReceiveResult::kFrame:
      break;
    case TReceiveResult::kMalformed:
      Fail(ENGINE_REMOTECALLBACKERR, "malformed callback response");
    case TReceiveResult::kClosed:
    case TReceiveResult::kStopped:
      Fail(ENGINE_REMOTECOMMLOST, "no callback response");
  }
  if (ReadFrameHeader(answer_.data()).code != REQUEST_CALLBACKRESPONSE) {
    Fail(ENGINE_REMOTECALLBACKERR, "expected a callback response");
  }
  TFrameHeader header;
  try {
    header = DecodeFrame(answer_, compress_);
  } catch (const EEngineError&) {
    Fail(ENGINE_REMOTECALLBACKERR, "undecodable callback response");
  }
  answer->Reset({answer_.data() + kFrameHeaderSize, header.body_length});
}

void TEngineServer::NoteLogin(TServerSession& session) {
  std::lock_guard lock(mutex_);
  session.resume_user = session.logged_in ? session.user : std::string();
  if (session.logged_in) {
    session.resume_secret = session.secret;
  } else {
    session.resume_secret.reset();
  }
}

void TEngineServer::DropLostWork(TServerSession& session, std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    // Taken over by a reconnect: the new connection carries on with it.
    if (session.generation != generation) return;
  }
  if (session.DropWorkInProgress()) {
    Log("session " + std::to_string(session.id) +
        ": connection lost, its transactions rolled back and its record locks released");
  }
  ReleaseCommitHolds(session);
}

std::shared_ptr<TServerSession> TEngineServer::Handshake(TSocket& socket, const std::string& peer,
                                                         bool administration,
                                                         std::vector<std::uint8_t>& frame,
                                                         std::uint64_t& generation,
                                                         std::chrono::steady_clock::time_point deadline) {
  const auto keep_waiting = [&] { return !stopping_ && std::chrono::steady_clock::now() < deadline; };
  TFrameBuilder reply;
  const TReceiveResult received = ReceiveFrame(socket, frame, kPollMs, keep_waiting, kMaxLoginFrame);
  if (received == TReceiveResult::kMalformed) {
    BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, {}, {}, {}, "malformed frame");
    reply.End(false);
    Send(socket, reply.Frame());
  }
  if (received != TReceiveResult::kFrame) return nullptr;

  const TFrameHeader header = ReadFrameHeader(frame.data());
  TParamReader request({frame.data() + kFrameHeaderSize, header.body_length});
  std::shared_ptr<TServerSession> session;
  try {
    if (!PeerAllowed(peer, administration)) {
      BuildErrorReply(reply, ENGINE_REMOTEADDRESSBLOCK, {}, {}, {}, "address not authorised");
      Log("connection from " + peer + " refused: address not authorised");
    } else if (header.code == REQUEST_CONNECTPARAMS) {
      // The client's version: a form the server alone decides on (a packed
      // table state) goes only to a client that speaks it.
      const std::int64_t client_version = request.ReadI64();
      const bool no_compression = request.ReadBool();
      const std::string identity = request.ReadText();
      request.ReadU32();
      session = NewSession(identity, peer, administration, no_compression, socket.Fd(), generation);
      const std::int64_t version = std::min(options_.version, kServerVersion);
      session->version = std::min(client_version, version);
      reply.Begin(0);
      reply.WriteU32(session->id);
      reply.WriteI64(version);
      Log("session " + std::to_string(session->id) + " connected from " + peer);
    } else if (header.code == REQUEST_RECONNECT) {
      request.ReadI64();
      TResumeRequest resume;
      resume.id = request.ReadU32();
      resume.no_compression = request.ReadBool();
      resume.identity = request.ReadText();
      request.ReadU32();
      // A client that shows no secret resumes nothing.
      if (request.BytesLeft() > 0) resume.secret = request.ReadSpan(kSessionSecretSize);
      if (request.BytesLeft() > 0) resume.user = request.ReadText();
      session = ResumeSession(resume, peer, socket.Fd(), generation);
      if (session) {
        reply.Begin(0);
      } else {
        BuildErrorReply(reply, ENGINE_REMOTENOLOGIN, {}, {}, {}, "unknown session");
        Log("session resume refused from " + peer);
      }
    } else {
      BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, {}, {}, {}, "a connection starts with a handshake");
    }
  } catch (const EEngineError&) {
    BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, {}, {}, {}, "malformed handshake");
  }
  reply.End(false);
  if (!Send(socket, reply.Frame()) && session) {
    Detach(*session, generation);
    return nullptr;
  }
  return session;
}

void TEngineServer::ServeConnection(TSocket socket, std::string peer, bool administration,
                                    std::shared_ptr<TConnectionState> state) {
  // Handshake and login must be done by then.
  const auto login_deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options_.login_timeout_seconds);
  std::vector<std::uint8_t> frame;
  std::uint64_t generation = 0;
  std::shared_ptr<TServerSession> session = Handshake(socket, peer, administration, frame, generation, login_deadline);
  bool ended = false;
  std::string why;
  if (!session) why = std::chrono::steady_clock::now() >= login_deadline ? "no login in time" : "no handshake";
  const auto still_ours = [&] { return session->generation == generation; };
  // Guarded by the session's mutex, like the login it mirrors.
  bool logged_in = false;
  const auto in_time = [&] { return logged_in || std::chrono::steady_clock::now() < login_deadline; };
  // Made once: each request hands it on (to the frame reception and the
  // callback channel) without a copy of its own.
  const std::function<bool()> keep_waiting = [&] { return !stopping_ && still_ours() && in_time(); };

  TFrameBuilder reply;
  TRecordBlockReadAhead read_ahead;
  TSocketLook next_request;
  std::vector<std::uint8_t> raw;
  std::optional<TSocketCallbackChannel> channel;
  std::uint32_t count = 0;
  while (session) {
    {
      std::lock_guard lock(session->mutex);
      logged_in = session->logged_in;
      // A resumed session comes logged in: the registry learns its user
      // once (a login's reply tells it below).
      if (logged_in && !state->logged_in) {
        std::lock_guard registry(mutex_);
        state->user = session->user;
      }
    }
    state->logged_in = logged_in;
    // Only after a reply: a connection that has not been answered yet waits
    // for its first request asleep.
    if (count > 0) {
      const bool prepared = read_ahead.Ready();
      next_request.Await(socket, prepared ? kNextBlockLook : kNextRequestLook, prepared);
    }
    const TReceiveResult received =
        ReceiveFrame(socket, frame, kPollMs, keep_waiting, logged_in ? kMaxFrameLength : kMaxLoginFrame);
    std::unique_lock lock(session->mutex);
    if (!still_ours()) break;
    const bool compress = !session->no_compression;
    if (received == TReceiveResult::kMalformed) {
      // The stream cannot be trusted past this point: say why and close.
      BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, session->user, {}, {}, "malformed frame");
      reply.End(compress);
      Send(socket, reply.Frame());
      why = "malformed frame";
      break;
    }
    if (received == TReceiveResult::kStopped && !in_time()) why = "no login in time";
    if (received != TReceiveResult::kFrame) break;

    const TFrameHeader header = ReadFrameHeader(frame.data());
    // An answer to a callback of a request that has ended: the client waits
    // for no reply, so none is sent (server.h).
    if (header.code == REQUEST_CALLBACKRESPONSE) continue;
    ++count;
    // The request as received (kept for the replay rule; its buffer and the
    // session's copy trade places, so steady traffic allocates nothing).
    raw.assign(frame.begin(), frame.begin() + header.total_length);
    if (session->replay_window) {
      session->replay_window = false;
      if (!session->reply_acknowledged && raw == session->last_request) {
        // The replayed reply may be lost again: it stays unacknowledged
        // until the client sends something new.
        ++replayed_;
        if (!Send(socket, LastReply(*session))) break;
        continue;
      }
    }
    // The client sent something new: it has read the previous reply.
    session->reply_acknowledged = true;
    session->last_active_ms = SteadyMs();
    if (options_.drop_at_request != 0 && count == options_.drop_at_request && !options_.drop_executes) break;

    if (header.code == REQUEST_LOGOUT) {
      if (session->logged_in) Log("session " + std::to_string(session->id) + ": user " + session->user + " logged out");
      session->Close();
      ended = true;
      break;
    }
    // One channel per connection and encoding (a broken one ends the
    // connection below).
    if (!channel || channel->Compresses() != compress) channel.emplace(socket, compress, kPollMs, keep_waiting);
    std::string login_user;
    // Holds the address's password check while this login runs.
    std::optional<TLoginCheckHold> checking;
    // The reply that goes out: `reply`, or a record block prepared ahead.
    TFrameBuilder* out = &reply;
    // The decoded body, once the request was decoded.
    std::span<const std::uint8_t> body;
    try {
      if (header.code == REQUEST_CONNECTPARAMS || header.code == REQUEST_RECONNECT) {
        BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, session->user, {}, {}, "handshake inside a session");
      } else {
        const TFrameHeader plain = DecodeFrame(frame, compress);
        body = {frame.data() + kFrameHeaderSize, plain.body_length};
        TParamReader request(body);
        if (header.code == REQUEST_LOGIN) {
          // A login of an address or name with recent failures waits for
          // its turn before it is checked (server.h).
          TParamReader peek = request;
          login_user = peek.ReadText();
          if (!AwaitLoginCheck(peer, login_deadline)) {
            why = "no login in time";
            break;
          }
          checking.emplace(*this, peer);
          if (!Pause(LoginTurn(peer, login_user), login_deadline)) {
            why = "no login in time";
            break;
          }
        }
        std::string refused;
        if (header.code == REQUEST_LOGIN && !LoginAllowed(login_user, administration, refused)) {
          // Checked before the password: a refusal tells nothing of it.
          BuildErrorReply(reply, ENGINE_REMOTEMAXCONNECT, session->user, {}, {}, "too many connections");
          Log("session " + std::to_string(session->id) + ": login as " + login_user + " refused: " + refused);
        } else if (TFrameBuilder* prepared = read_ahead.Take(*session, header.code, body)) {
          out = prepared;
        } else if (TCommitHoldEntry entry(*this, *session); !entry.Entered()) {
          // A backup holds the data port's writes longer than this session
          // waits for a lock.
          BuildErrorReply(reply, ENGINE_LOCKTIMEOUT, session->user, {}, {}, "writes held for a backup");
        } else {
          TCallbackScope callbacks(*session, *channel);
          ExecuteRequest(*session, options_, header.code, request, reply);
          if (header.code == REQUEST_COMMITTXN) NoteCommit(*session, reply.Code() == 0);
        }
      }
    } catch (const EEngineError&) {
      out = &reply;
      body = {};
      BuildErrorReply(reply, ENGINE_REMOTEINVREQUEST, session->user, {}, {}, "undecodable request body");
    }
    if (header.code == REQUEST_LOGIN) {
      // A wrong login is answered late; other connections go on meanwhile.
      if (reply.Code() == ENGINE_REMOTEINVLOGIN) {
        Log("session " + std::to_string(session->id) + ": wrong login as " + login_user + " from " + peer);
        const int delay = LoginFailed(peer, login_user);
        checking.reset();
        Pause(delay, login_deadline);
      }
      checking.reset();
      NoteLogin(*session);
      if (reply.Code() == 0) {
        LoginSucceeded(login_user);
        {
          std::lock_guard registry(mutex_);
          state->user = session->user;
        }
        state->logged_in = true;
        Log("session " + std::to_string(session->id) + ": user " + session->user + " logged in from " + peer);
      }
    }
    try {
      out->End(compress);
    } catch (const EEngineError&) {
      out = &reply;
      BuildErrorReply(reply, ENGINE_COMPRESS, session->user);
      reply.End(false);
    }
    ++executed_;
    session->last_request.swap(raw);
    const std::span<const std::uint8_t> bytes = KeepAsLastReply(*out, *session);
    session->reply_acknowledged = false;
    if (options_.drop_at_request != 0 && count == options_.drop_at_request && options_.drop_executes) break;
    if (!Send(socket, bytes)) break;
    if (channel->Broken()) {
      why = "callback exchange failed";
      break;
    }
    if (session->closing) {
      why = "too many wrong logins";
      session->Close();
      ended = true;
      break;
    }
    // While the client reads this reply, the next block of its scan.
    if (!body.empty()) read_ahead.AfterReply(*session, options_, header.code, body, out->Code());
  }
  read_ahead.Release();

  if (session) {
    // A session that never logged in has nothing to resume: it goes with
    // its connection, so connections that only shake hands leave nothing.
    {
      std::lock_guard lock(session->mutex);
      if (!ended && !session->logged_in && still_ours()) {
        session->Close();
        ended = true;
      }
      if (!ended) DropLostWork(*session, generation);
    }
    if (ended) EndSession(session->id);
    Detach(*session, generation);
  }
  read_ahead_used_ += read_ahead.Used();
  read_ahead_dropped_ += read_ahead.Dropped();
  if (state->cut) why = "closed to make room for a newer connection";
  std::string line = "connection from " + peer;
  if (session) line += " (session " + std::to_string(session->id) + (ended ? ", ended" : "") + ")";
  Log(line + " ended" + (why.empty() ? "" : ": " + why));
  {
    std::lock_guard lock(mutex_);
    state->fd = -1;
  }
  socket.Close();
  state->done = true;
  Wake();
}

}  // namespace engine::remote
