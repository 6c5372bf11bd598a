// A server session driven frame by frame over a plain TCP socket, for the
// tests that must send what the client never would (another client's
// reconnect, a wrong secret) or hold a connection the client would drop.
//
//   TRawSession raw;                   raw.Connect(port)  CONNECTPARAMS
//   raw.Login(user, password)          LOGIN, keeps the secret it gave
//   raw.Request(code, parameters)      any plain request, its reply code
//   RawReconnect(port, resume)         RECONNECT on a new socket; its reply
//                                      code and the socket it holds
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"

namespace engine::remote_testing {

inline constexpr int kRawWaitMs = 5000;
inline constexpr const char* kRawIdentity = "PUESTO-DE-PRUEBA7";

// A TCP connection to 127.0.0.1:`port` from the address `source` (any
// 127.x.y.z stands for another machine); unopened when it failed.
inline remote::TSocket ConnectFrom(const std::string& source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  remote::TSocket socket(fd);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
    return {};
  return socket;
}

struct TRawSession {
  remote::TSocket socket;
  std::uint32_t id = 0;
  std::vector<std::uint8_t> secret;
  std::vector<std::uint8_t> reply;

  // Sends one plain frame and reads its reply: the reply's code, or -1
  // when the connection gave none.
  int Exchange(remote::TFrameBuilder& frame) {
    frame.End(false);
    if (!socket.SendAll(frame.Frame().data(), frame.Frame().size())) return -1;
    if (remote::ReceiveFrame(socket, reply, kRawWaitMs) != remote::TReceiveResult::kFrame) return -1;
    return remote::ReadFrameHeader(reply.data()).code;
  }
  remote::TParamReader ReplyParams() const {
    return remote::TParamReader({reply.data() + remote::kFrameHeaderSize,
                                 remote::ReadFrameHeader(reply.data()).body_length});
  }

  // `source`: the loopback address the connection comes from (another
  // machine, as the server sees it); empty: the system's choice.
  bool Connect(int port, const std::string& identity = kRawIdentity, const std::string& source = {}) {
    if (!source.empty()) {
      socket = ConnectFrom(source, port);
      if (!socket.IsOpen()) return false;
    } else if (!socket.Connect("127.0.0.1", std::to_string(port), kRawWaitMs)) {
      return false;
    }
    remote::TFrameBuilder frame;
    frame.Begin(remote::REQUEST_CONNECTPARAMS);
    frame.WriteI64(remote::kClientVersion);
    frame.WriteBool(true);  // plain bodies
    frame.WriteText(identity);
    frame.WriteU32(1);
    if (Exchange(frame) != 0) return false;
    id = ReplyParams().ReadU32();
    return true;
  }

  // The login's reply code; on success the secret it gave is kept.
  int Login(const std::string& user, const std::string& password) {
    remote::TFrameBuilder frame;
    frame.Begin(remote::REQUEST_LOGIN);
    frame.WriteText(user);
    frame.WriteText(password);
    const int code = Exchange(frame);
    if (code == 0) {
      remote::TParamReader params = ReplyParams();
      const auto bytes = params.ReadSpan(64);
      secret.assign(bytes.begin(), bytes.end());
    }
    return code;
  }

  // A request with the parameters `write` adds; its reply code.
  int Request(std::uint16_t code, const std::function<void(remote::TFrameBuilder&)>& write = {}) {
    remote::TFrameBuilder frame;
    frame.Begin(code);
    if (write) write(frame);
    return Exchange(frame);
  }
};

// What a RECONNECT shows; `secret` and `user` are left out when empty.
struct TRawResume {
  std::uint32_t id = 0;
  std::string identity = kRawIdentity;
  std::vector<std::uint8_t> secret;
  std::string user;
  bool with_secret = true;
};

// A RECONNECT on a new connection (kept in `socket`); the reply's code, or
// -1 when none came.
inline int RawReconnect(int port, const TRawResume& resume, TRawSession& into) {
  if (!into.socket.Connect("127.0.0.1", std::to_string(port), kRawWaitMs)) return -1;
  remote::TFrameBuilder frame;
  frame.Begin(remote::REQUEST_RECONNECT);
  frame.WriteI64(remote::kClientVersion);
  frame.WriteU32(resume.id);
  frame.WriteBool(true);
  frame.WriteText(resume.identity);
  frame.WriteU32(1);
  if (resume.with_secret) {
    frame.WriteParam(resume.secret.data(), resume.secret.size());
    frame.WriteText(resume.user);
  }
  into.id = resume.id;
  return into.Exchange(frame);
}

}  // namespace engine::remote_testing
