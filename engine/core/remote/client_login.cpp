// Connecting, reconnecting, logging in and out, and the session settings of
// a remote session.
//
// Connect request CONNECTPARAMS (82), plain body:
//   client version (i64, 32800), NoCompression (1 byte), computer name (at
//   most 15 characters) followed by the decimal process id (text), thread id
//   (u32). Reply: SessionId (u32), then the server version (i64) when the
//   reply holds it (else the server is taken to be 30300).
// Reconnect request RECONNECT (0), plain body:
//   client version (i64), SessionId (u32), NoCompression (1 byte), the same
//   identity text, thread id (u32), then the session secret (16 bytes) and
//   the user name (text) of the session's login. Reply: no parameter. A
//   server resumes only a session whose login gave that secret to that
//   user; older servers read the first five parameters only.
// LOGIN (1): user name, password (texts). Reply: the session secret (16
//   bytes, random; older servers send none). Each login gives a new one.
// LOGOUT (2): no parameter, no reply.
// SESSIONPARAMS (3): ForceBufferFlush (1), StrictChangeDetection (1),
//   LockRetryCount (1), LockWaitTime (2), LockProtocol (1, only to servers of
//   version 30400 or later), ProgressSteps (2).
#include <algorithm>
#include <chrono>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/flag_scope.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/local_channel.h"
#include "engine/core/session.h"
#include "engine/files/support.h"

namespace engine::remote {

namespace {

constexpr int kLoginAttempts = 3;

std::uint32_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
          .count());
}

}  // namespace

std::string TRemoteClient::ClientIdentity() const {
  return GetComputerNameText().substr(0, 15) + std::to_string(GetCurrentProcessIdValue());
}

void TRemoteClient::OpenSocket(bool again) {
  const auto started = std::chrono::steady_clock::now();
  const std::string host = !session_.RemoteHost.empty() ? session_.RemoteHost : session_.RemoteAddress;
  const std::string port =
      !session_.RemoteService.empty() ? session_.RemoteService : std::to_string(session_.RemotePort);
  // A server on this machine is reached through its same-machine channel
  // when it offers one (local_channel.h), over TCP otherwise.
  if (host.empty() ||
      !(ConnectLocalChannel(socket_, host, port, WaitMs()) || socket_.Connect(host, port, WaitMs()))) {
    Disconnect();
    // The refusal names where it tried: host and port (or service).
    SignalEngineError(ENGINE_REMOTECONNECT, {.server = host.empty() ? host : host + ":" + port});
  }
  session_.connected_ = true;
  if (session_.RemoteTrace) {
    const std::string what = !session_.RemoteService.empty() ? "service " + session_.RemoteService
                                                             : "port " + std::to_string(session_.RemotePort);
    Trace(std::string(again ? "Re-connection to " : "Connection to ") + what + " at host " + host +
          " completed in " + std::to_string(ElapsedMs(started)) + " msecs");
  }
}

void TRemoteClient::HandshakeExchange(TFrameBuilder& request) {
  TFlagScope handshake(handshake_);
  request.End(false);
  SendFrame(request);
  ReceiveReply();
  if (GetReplyCode() != 0) {
    const std::uint16_t code = GetReplyCode();
    Disconnect();
    SignalEngineError(code, {.server = GetServerName()});
  }
}

void TRemoteClient::Connect() {
  if (session_.connected_) return;
  // A new server session: the old one's cursors are not its own.
  DropQueued();
  session_.session_id_ = 0;
  session_.session_secret_.clear();
  session_.session_user_.clear();
  OpenSocket(false);
  SendConnectParams();
}

std::int64_t TRemoteClient::SpokenVersion() const {
  const std::int64_t asked = session_.RemoteProtocolVersion;
  return asked > 0 ? std::min(asked, kClientVersion) : kClientVersion;
}

void TRemoteClient::SendConnectParams() {
  TFrameBuilder request;
  request.Begin(REQUEST_CONNECTPARAMS);
  request.WriteI64(SpokenVersion());
  request.WriteBool(session_.NoCompression());
  request.WriteText(ClientIdentity());
  request.WriteU32(GetCurrentThreadIdValue());
  HandshakeExchange(request);
  session_.session_id_ = reply_reader_.ReadU32();
  session_.server_version_ = reply_reader_.BytesLeft() >= 4 ? reply_reader_.ReadI64() : kOldestServerVersion;
  // Newer forms than the client speaks are not used, whatever the server.
  session_.server_version_ = std::min(session_.server_version_, SpokenVersion());
}

void TRemoteClient::Reconnect() {
  if (session_.connected_) return;
  OpenSocket(true);
  SendReconnect();
}

void TRemoteClient::SendReconnect() {
  // The pending request stays in request_: the reconnect travels in a
  // buffer of its own.
  TFrameBuilder request;
  request.Begin(REQUEST_RECONNECT);
  request.WriteI64(SpokenVersion());
  request.WriteU32(session_.session_id_);
  request.WriteBool(session_.NoCompression());
  request.WriteText(ClientIdentity());
  request.WriteU32(GetCurrentThreadIdValue());
  request.WriteParam(session_.session_secret_.data(), session_.session_secret_.size());
  request.WriteText(session_.session_user_);
  HandshakeExchange(request);
}

bool TRemoteClient::DoRemoteLogin() {
  if (!session_.RemoteUser.empty() && !session_.RemotePassword.empty()) return true;
  const TRemoteLoginCallback& handler = session_.RemoteLoginHandler();
  if (!handler) return false;
  std::string user = session_.RemoteUser;
  std::string password = session_.RemotePassword;
  if (!handler(user, password)) return false;
  // The login fields are short strings on both ends.
  session_.RemoteUser = user.substr(0, kMaxShortText);
  session_.RemotePassword = password.substr(0, kMaxShortText);
  return true;
}

void TRemoteClient::Login() {
  bool ready = !session_.RemoteUser.empty() && !session_.RemotePassword.empty();
  for (int attempts = 0;;) {
    if (!ready && !DoRemoteLogin()) {
      Disconnect();
      throw ERemoteLoginAborted();
    }
    StartRequest(REQUEST_LOGIN);
    WriteText(session_.RemoteUser.substr(0, kMaxShortText));
    WriteText(session_.RemotePassword.substr(0, kMaxShortText));
    EndRequest();
    SendRequest();
    ReceiveReply();
    const std::uint16_t code = GetReplyCode();
    if (code == 0) {
      session_.logged_in_ = true;
      std::uint8_t secret[kSessionSecretSize] = {};
      const std::size_t length = reply_reader_.BytesLeft() > 0 ? reply_reader_.ReadParam(secret, sizeof secret) : 0;
      session_.session_secret_.assign(reinterpret_cast<const char*>(secret), length);
      // A new login: commits are counted from here (client_commit_outcome.cpp).
      commits_sent_ = 0;
      session_.session_user_ = session_.RemoteUser.substr(0, kMaxShortText);
      return;
    }
    if (code != ENGINE_REMOTEINVLOGIN) {
      Disconnect();
      SignalEngineError(code, {.server = GetServerName(), .user = session_.RemoteUser});
    }
    session_.RemoteUser.clear();
    session_.RemotePassword.clear();
    ready = false;
    if (++attempts >= kLoginAttempts) {
      Disconnect();
      SignalEngineError(ENGINE_REMOTEINVLOGIN, {.server = GetServerName(), .user = session_.RemoteUser});
    }
  }
}

void TRemoteClient::Logout() {
  if (!session_.connected_) return;
  DropQueued();
  StartRequest(REQUEST_LOGOUT);
  EndRequest();
  try {
    SendRequest();
  } catch (const EEngineError&) {
    // One reconnect and one more send; a second failure is reported, the
    // session ends logged out and disconnected either way.
    session_.logged_in_ = false;
    Reconnect();
    SendRequest();
  }
  session_.logged_in_ = false;
  // When the closes of the session's tables were left to the logout
  // (Ending), the server ends the connection once it has closed them: that
  // end is awaited (a few seconds at most), so that what the session held
  // is free for every other session when the logout returns.
  if (ending_) {
    constexpr int kLogoutEndMs = 5000;
    std::uint8_t rest[256];
    while (socket_.Receive(rest, sizeof rest, std::min(WaitMs(), kLogoutEndMs)) > 0) {
    }
  }
  Disconnect();
}

void TRemoteClient::SendSessionParams() {
  StartRequest(REQUEST_SESSIONPARAMS);
  WriteBool(session_.ForceBufferFlush());
  WriteBool(session_.StrictChangeDetection());
  WriteU8(session_.LockRetryCount());
  WriteU16(session_.LockWaitTime());
  if (session_.server_version_ >= kLockProtocolServerVersion) WriteU8(session_.LockProtocol());
  WriteU16(session_.ProgressSteps());
  EndRequest();
  SendAndReceive();
  CheckReplyError();
}

}  // namespace engine::remote
