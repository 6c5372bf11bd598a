// The same-machine channel's handshake (local_channel.h): a client on the
// loopback takes it, and falls back to TCP, working as before, when the
// server has it off, when a listener that hands no lane holds the name,
// when no TCP listener of the port vouches for the name's owner, and when
// the client connects to an address that is not a loopback one. The owner
// check reads /proc/net/tcp texts (another user cannot be made here).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/remote/local_channel.h"
#include "engine/core/remote/local_lane.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/frame_io.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing::local_channel_test {

using remote::ConnectLocalChannel;
using remote::TSocket;

TEST(LocalChannelOwner, TheListenerOfThePortNamesTheOwner) {
  const std::string title =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
  // Port 12005 is 2EE5.
  const std::string listening = "   0: 0100007F:2EE5 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1\n";
  const std::string connected = "   1: 0100007F:2EE5 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1001        0 2 1\n";
  const std::string other_port = "   2: 00000000:2EE6 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1002        0 3 1\n";
  const std::string wildcard_same = "   3: 00000000:2EE5 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 4 1\n";
  const std::string wildcard_other = "   3: 00000000:2EE5 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 4 1\n";
  const std::string tcp6 =
      "   0: 00000000000000000000000001000000:2EE5 00000000000000000000000000000000:0000 0A "
      "00000000:00000000 00:00000000 00000000  1000        0 5 1\n";
  struct TCase {
    const char* what;
    std::string table;
    std::optional<unsigned> owner;
  };
  const TCase cases[] = {
      {"a listener", title + connected + listening + other_port, 1000u},
      {"no listener on the port", title + connected + other_port, std::nullopt},
      {"only a connection on the port", title + connected, std::nullopt},
      {"two listeners of one user", title + listening + wildcard_same, 1000u},
      {"two listeners of two users", title + listening + wildcard_other, std::nullopt},
      {"a tcp6 listener after the tcp table", title + other_port + title + tcp6, 1000u},
      {"an unreadable line", title + listening + "   4: garbage\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(remote::ListenerUid(c.table, 12005), c.owner) << c.what;
}

// Mappings of lane files in this process (the server's and the client's
// end of each channel connection, both here).
int LaneMappings() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);) count += line.find("enginesrv-lane") != std::string::npos;
  return count;
}

class LocalChannelTest : public RemoteFixture {
 protected:
  // The server with its log kept; `adjust` as StartServer's.
  void StartLogged(const std::function<void(remote::TServerOptions&)>& adjust = {}) {
    StartServer([&](remote::TServerOptions& options) {
      options.log = [this](const std::string& line) {
        std::lock_guard lock(log_mutex_);
        log_.push_back(line);
      };
      if (adjust) adjust(options);
    });
  }
  bool Logged(const std::string& part) {
    std::lock_guard lock(log_mutex_);
    for (const std::string& line : log_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // A session logged in and reading a table: it works whichever way it
  // took.
  void ExpectSessionWorks() {
    MakeVehicles(5);
    TDataCursor& cursor = OpenRemote("VEHICULOS");
    EXPECT_EQ(cursor.GetRecordCount(), 5);
  }
  std::string Port() const { return std::to_string(server_->Port()); }

  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

TEST_F(LocalChannelTest, AClientOnTheLoopbackTakesTheChannel) {
  StartLogged();
  EXPECT_TRUE(Logged("same-machine channel offered"));
  const int before = LaneMappings();
  ExpectSessionWorks();
  // The session's connection holds a lane: the server's end and the
  // client's, both in this process.
  EXPECT_EQ(LaneMappings(), before + 2);
  EXPECT_TRUE(Logged("connected from 127.0.0.1"));

  // The channel as a client takes it: a lane socket over which the
  // handshake is answered.
  TSocket socket;
  ASSERT_TRUE(ConnectLocalChannel(socket, "127.0.0.1", Port(), 5000));
  EXPECT_TRUE(socket.HasLane());
  remote::TFrameBuilder request;
  request.Begin(remote::REQUEST_CONNECTPARAMS);
  request.WriteI64(remote::kClientVersion);
  request.WriteBool(true);
  request.WriteText("tests");
  request.WriteU32(1);
  request.End(false);
  ASSERT_TRUE(socket.SendAll(request.Frame().data(), request.Frame().size()));
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(remote::ReceiveFrame(socket, reply, 5000), remote::TReceiveResult::kFrame);
  EXPECT_EQ(remote::ReadFrameHeader(reply.data()).code, 0);
}

TEST_F(LocalChannelTest, AServerWithTheChannelOffServesOverTcp) {
  StartLogged([](remote::TServerOptions& options) { options.local_channel = false; });
  TSocket socket;
  EXPECT_FALSE(ConnectLocalChannel(socket, "127.0.0.1", Port(), 2000));
  EXPECT_FALSE(socket.IsOpen());
  const int before = LaneMappings();
  ExpectSessionWorks();
  EXPECT_EQ(LaneMappings(), before);
}

// Holds the channel name of `port` and closes every connection to it at
// once, handing no lane (a name taken by someone else of this user).
class TNameSquatter {
 public:
  explicit TNameSquatter(std::uint16_t port) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = remote::LocalChannelName(port);
    std::memcpy(address.sun_path, name.data(), name.size());
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size())) == 0 &&
             ::listen(fd_, 16) == 0;
    if (bound_) thread_ = std::thread([this] { Serve(); });
  }
  ~TNameSquatter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  bool Bound() const { return bound_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) == 1) {
        const int accepted = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) ::close(accepted);
      }
    }
  }
  int fd_ = -1;
  bool bound_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port nothing listens on right now.
std::uint16_t FreePort() {
  TSocket probe;
  return probe.Listen("127.0.0.1", 0) ? probe.LocalPort() : 0;
}

TEST_F(LocalChannelTest, ATakenNameLeavesTheServerOnTcpAndTheClientFallsBack) {
  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  TNameSquatter squatter(port);
  ASSERT_TRUE(squatter.Bound());
  StartLogged([port](remote::TServerOptions& options) { options.port = port; });
  EXPECT_TRUE(Logged("same-machine channel not offered"));
  TSocket socket;
  EXPECT_FALSE(ConnectLocalChannel(socket, "127.0.0.1", Port(), 2000));
  const int before = LaneMappings();
  ExpectSessionWorks();
  EXPECT_EQ(LaneMappings(), before);
}

TEST_F(LocalChannelTest, ANameNoTcpListenerVouchesForIsNotTaken) {
  // A sound channel listener, but nothing listens on its port over TCP:
  // its owner cannot be told to be the server's.
  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  remote::TLocalChannelListener listener;
  ASSERT_TRUE(listener.Listen(port));
  std::atomic<bool> stop{false};
  std::thread acceptor([&] {
    while (!stop) {
      pollfd p{listener.Fd(), POLLIN, 0};
      if (::poll(&p, 1, 20) == 1) TSocket accepted = listener.Accept();
    }
  });
  TSocket socket;
  EXPECT_FALSE(ConnectLocalChannel(socket, "127.0.0.1", std::to_string(port), 2000));
  // Once the TCP listener of that port is this user's, the same channel
  // is taken.
  TSocket tcp;
  ASSERT_TRUE(tcp.Listen("127.0.0.1", port));
  EXPECT_TRUE(ConnectLocalChannel(socket, "127.0.0.1", std::to_string(port), 2000));
  EXPECT_TRUE(socket.HasLane());
  stop = true;
  acceptor.join();
}

// An IPv4 address of this machine that is not a loopback one (empty when
// it has none).
std::string OwnOtherAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  std::string found;
  for (const ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    if ((ntohl(address.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address, text, sizeof text) != nullptr) found = text;
  }
  ::freeifaddrs(list);
  return found;
}

TEST_F(LocalChannelTest, AClientOfAnotherAddressConnectsOverTcp) {
  StartLogged([](remote::TServerOptions& options) { options.address = "0.0.0.0"; });
  EXPECT_TRUE(Logged("same-machine channel offered"));
  const std::string own = OwnOtherAddress();
  if (own.empty()) GTEST_SKIP() << "this machine has no address but the loopback";
  // A session there works, over TCP.
  const int before = LaneMappings();
  auto session = NewClient([&own](TDataSession& client) { client.RemoteAddress = own; });
  EXPECT_NE(session->OpenDirectory(kRemoteDatabase, ""), nullptr);
  EXPECT_EQ(LaneMappings(), before);
  TSocket socket;
  EXPECT_FALSE(ConnectLocalChannel(socket, own, Port(), 2000)) << own;
  EXPECT_FALSE(ConnectLocalChannel(socket, "192.0.2.1", Port(), 2000));  // not this machine's
  EXPECT_TRUE(ConnectLocalChannel(socket, "127.0.0.1", Port(), 2000));
}

}  // namespace engine::remote_testing::local_channel_test
