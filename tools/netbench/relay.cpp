// netbench_relay: a delaying TCP relay in front of a database server, for
// measuring the programs as a workstation on a network sees them (this
// machine's kernel has no traffic shaper).
//
//   netbench_relay [--delay-us D] -- SERVER ARGS...
//
// Starts SERVER ARGS... (EngineSrv, which prints "listening on ADDRESS:PORT"
// on its first line), listens on 127.0.0.1 on a port the system picks and
// prints "listening on 127.0.0.1:PORT" itself: a program that starts
// EngineSrv and reads its port (engbench through ENGBENCH_ENGINESRV, the
// netbench script) starts this instead and talks through it. Every
// connection is relayed to the server's port; each chunk of bytes read is
// written on D microseconds later (each way), in order. The server is
// stopped when the relay gets SIGTERM or SIGINT, or when the server ends.
//
// Exit codes: 0 stopped, 1 the server did not start, 2 usage.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};
pid_t g_server = -1;

void OnSignal(int) { g_stop = true; }

void NoDelay(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// One direction of a connection: what is read from `from` is written to
// `to` `delay` later, in order. Ends both sockets' writing sides when
// either end closes.
void Pump(int from, int to, std::chrono::microseconds delay) {
  struct TChunk {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<TChunk> queue;
  bool ended = false;
  std::thread writer;
  if (delay.count() > 0) {
    writer = std::thread([&] {
      for (;;) {
        TChunk chunk;
        {
          std::unique_lock lock(mutex);
          ready.wait(lock, [&] { return ended || !queue.empty(); });
          if (queue.empty()) return;
          chunk = std::move(queue.front());
          queue.pop_front();
        }
        std::this_thread::sleep_until(chunk.due);
        if (!WriteAll(to, chunk.bytes.data(), chunk.bytes.size())) return;
      }
    });
  }
  std::vector<std::uint8_t> buffer(256 * 1024);
  for (;;) {
    const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (delay.count() == 0) {
      if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n))) break;
      continue;
    }
    std::lock_guard lock(mutex);
    queue.push_back({Clock::now() + delay, {buffer.begin(), buffer.begin() + n}});
    ready.notify_one();
  }
  {
    std::lock_guard lock(mutex);
    ended = true;
    ready.notify_one();
  }
  if (writer.joinable()) writer.join();
  ::shutdown(to, SHUT_WR);
  ::shutdown(from, SHUT_RD);
}

void Relay(int client, const sockaddr_in& server_address, std::chrono::microseconds delay) {
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&server_address), sizeof server_address) != 0) {
    if (server >= 0) ::close(server);
    ::close(client);
    return;
  }
  NoDelay(client);
  NoDelay(server);
  std::thread up([&] { Pump(client, server, delay); });
  Pump(server, client, delay);
  up.join();
  ::close(server);
  ::close(client);
}

// Starts the server with its standard output on a pipe and reads its
// "listening on ADDRESS:PORT" line; 0 when it does not come.
int StartServer(char** argv, std::string& address) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
  g_server = ::fork();
  if (g_server < 0) return 0;
  if (g_server == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(fds[1], STDOUT_FILENO);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string line;
  char c = 0;
  pollfd waiting{fds[0], POLLIN, 0};
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline && ::poll(&waiting, 1, 200) >= 0) {
    if (!(waiting.revents & (POLLIN | POLLHUP))) continue;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  ::close(fds[0]);
  const std::size_t colon = line.rfind(':');
  if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return 0;
  address = line.substr(13, colon - 13);
  return std::atoi(line.c_str() + colon + 1);
}

int Usage() {
  std::fprintf(stderr, "usage: netbench_relay [--delay-us D] -- SERVER ARGS...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long delay_us = 0;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--") {
      ++i;
      break;
    }
    if (option == "--delay-us" && i + 1 < argc) {
      char* end = nullptr;
      delay_us = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || delay_us < 0 || delay_us > 10'000'000) return Usage();
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();

  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);

  std::string server_host;
  const int server_port = StartServer(argv + i, server_host);
  if (server_port <= 0) {
    std::fprintf(stderr, "netbench_relay: the server did not say its port\n");
    if (g_server > 0) ::kill(g_server, SIGTERM);
    return 1;
  }
  sockaddr_in server_address{};
  server_address.sin_family = AF_INET;
  server_address.sin_port = htons(static_cast<std::uint16_t>(server_port));
  if (::inet_pton(AF_INET, server_host == "0.0.0.0" ? "127.0.0.1" : server_host.c_str(), &server_address.sin_addr) != 1) {
    ::inet_pton(AF_INET, "127.0.0.1", &server_address.sin_addr);
  }

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in own{};
  own.sin_family = AF_INET;
  own.sin_port = 0;
  ::inet_pton(AF_INET, "127.0.0.1", &own.sin_addr);
  const int one = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  socklen_t own_length = sizeof own;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 || ::listen(listener, 128) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&own), &own_length) != 0) {
    std::fprintf(stderr, "netbench_relay: cannot listen on the loopback\n");
    ::kill(g_server, SIGTERM);
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", ntohs(own.sin_port));
  std::fflush(stdout);

  const std::chrono::microseconds delay(delay_us);
  while (!g_stop) {
    int status = 0;
    if (::waitpid(g_server, &status, WNOHANG) == g_server) {
      g_server = -1;
      break;
    }
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 200) <= 0) continue;
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::thread([client, server_address, delay] { Relay(client, server_address, delay); }).detach();
  }
  ::close(listener);
  if (g_server > 0) {
    ::kill(g_server, SIGTERM);
    int status = 0;
    ::waitpid(g_server, &status, 0);
  }
  return 0;
}
