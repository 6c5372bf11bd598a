// The same-machine channel: how a client on the server's machine gets a
// lane (local_lane.h) instead of a TCP connection.
//
// A server that listens on a loopback or wildcard address also listens on
// the abstract AF_UNIX name LocalChannelName(port). A client whose server
// address is a loopback one connects there first, and takes the channel only
// when the listener is the TCP server's user (the SO_PEERCRED uid of the
// unix peer is the uid of every TCP listener of that port in /proc/net/tcp
// and /proc/net/tcp6, and there is one): another user cannot take a free
// name and receive the logins. The server answers each connection with one
// byte carrying the lane's shared file (SCM_RIGHTS), sealed at its size;
// from then on the connection is a lane socket. Anything that fails on the
// client's way (no such name, another user, no file, a file of the wrong
// size or seals) closes the unix socket and the client connects over TCP,
// as it would without the channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/remote/socket.h"

namespace engine::remote {

// The abstract socket name (with its leading NUL) of the server on `port`.
std::string LocalChannelName(std::uint16_t port);

// The uid owning the TCP listeners on `port` in `table` (the text of
// /proc/net/tcp or /proc/net/tcp6); none when there is no listener on the
// port or two of them differ in uid or a line cannot be read.
std::optional<unsigned> ListenerUid(std::string_view table, std::uint16_t port);

// The server's end: listens on the channel name of a port.
class TLocalChannelListener {
 public:
  // False when the name is taken or anything else fails (errno says why).
  bool Listen(std::uint16_t port);
  bool IsOpen() const { return socket_.IsOpen(); }
  int Fd() const { return socket_.Fd(); }
  void Close() { socket_.Close(); }
  // Accepts one client that is waiting (or none), hands it a new lane and
  // returns its socket with the lane attached; unopened when none came or
  // the lane could not be made or sent.
  TSocket Accept() const;

 private:
  TSocket socket_;
};

// The client's end: connects `socket` to the channel of the server at
// `host`:`port_or_service` when that is a loopback address and the channel
// is there and sound (see the top of this file); false otherwise, with
// `socket` closed.
bool ConnectLocalChannel(TSocket& socket, const std::string& host, const std::string& port_or_service,
                         int timeout_ms);

}  // namespace engine::remote
