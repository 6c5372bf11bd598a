// Two connected stream sockets in this process (a socket pair): what one
// sends the other reads, as over a connection.
#pragma once

#include <sys/socket.h>

#include "engine/core/remote/socket.h"

namespace engine::remote::linked_sockets {

struct TLinkedSockets {
  TLinkedSockets() {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
      reader = TSocket(fds[0]);
      writer = TSocket(fds[1]);
    }
  }
  TSocket reader;
  TSocket writer;
};

}  // namespace engine::remote::linked_sockets
