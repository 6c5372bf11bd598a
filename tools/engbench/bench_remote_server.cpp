// EngineSrv as the child process of a remote run (see bench_remote_server.h).
#include "tools/engbench/bench_remote_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engbench {
namespace {

using Clock = std::chrono::steady_clock;

bool IsProgram(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// Takes the folder from the running binary's own link, so the result depends neither on the
// working directory nor on argv[0]. Empty when the link cannot be read.
std::string OwnFolder() {
  char path[PATH_MAX] = {};
  // readlink adds no terminating zero; the string below is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path().string();
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Owns a descriptor for the start's error paths.
struct TFd {
  // -1 means nothing is owned, and the destructor then closes nothing.
  int fd = -1;
  ~TFd() {
    if (fd >= 0) ::close(fd);
  }
};

// The first line the child writes on `fd`, waiting at most until `deadline`
// (empty when it ends or falls silent first).
std::string FirstLine(int fd, Clock::time_point deadline) {
  std::string line;
  for (;;) {
    // Worked out anew on each turn, so interrupted polls and slowly arriving bytes cannot stretch
    // the wait past the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char c = 0;
    // One byte at a time, each after its own poll: the read does not block, and nothing after the
    // newline is taken from the pipe.
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    // End of the pipe before a newline: the part of the line already read is dropped.
    if (got <= 0) return {};
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

std::string FindEngineSrv() {
  // A path given in the environment decides alone: if it is not executable, the result is empty
  // and the neighbouring folders are not tried.
  if (const char* given = std::getenv("ENGBENCH_ENGINESRV"); given != nullptr && *given != '\0') {
    return IsProgram(given) ? given : std::string();
  }
  const std::string own = OwnFolder();
  // From /b/tools/engbench the first candidate normalizes to /b/tools/enginesrv/EngineSrv.
  for (const std::string& path : {own + "/../enginesrv/EngineSrv", own + "/EngineSrv"}) {
    if (IsProgram(path)) return std::filesystem::path(path).lexically_normal().string();
  }
  return {};
}

// Returns only once the server has announced its port; each failure before that throws.
TBenchServer::TBenchServer(const std::string& data_folder, const std::string& work_folder,
                           const std::vector<int>& cpus, std::size_t sessions_per_user, bool tcp_only) {
  const std::string program = FindEngineSrv();
  if (program.empty()) {
    throw std::runtime_error("EngineSrv not found beside engbench; give its path in ENGBENCH_ENGINESRV");
  }
  const std::string folder = work_folder + "/EngineSrv";
  std::filesystem::create_directories(folder);
  const std::string password_file = folder + "/password";
  const std::string log_file = folder + "/EngineSrv.log";
  {
    TFd out{::open(password_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    const std::string line = std::string(kBenchPassword) + "\n";
    if (out.fd < 0 || ::write(out.fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      throw std::runtime_error("cannot write " + password_file);
    }
  }
  // With 0 no ini file is written here.
  if (sessions_per_user != 0) {
    std::ofstream ini(folder + "/EngineSrv.ini");
    ini << "[Server Parameters]\nMax Connections Per User=" << sessions_per_user << "\n";
    if (!ini.flush()) throw std::runtime_error("cannot write " + folder + "/EngineSrv.ini");
  }
  TFd log{::open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
  int pipe_fds[2] = {-1, -1};
  // Close-on-exec drops both original pipe ends in the server; the copies dup2 makes for stdout
  // and stderr lack that flag and survive execv.
  if (log.fd < 0 || ::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot prepare EngineSrv's output");
  TFd read_end{pipe_fds[0]};
  TFd write_end{pipe_fds[1]};

  std::vector<std::string> args = {program,    "--folder", folder,        "--port",          "0",
                                   "--data",   data_folder, "--user", kBenchUser, "--password-file",
                                   password_file};
  if (tcp_only) args.insert(args.end(), {"--local-channel", "0"});
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until execv. Built
  // before the fork, since allocating in the child would not be async-signal-safe.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  cpu_set_t cpu_set;
  CPU_ZERO(&cpu_set);
  for (const int cpu : cpus) CPU_SET(cpu, &cpu_set);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot start EngineSrv");
  if (pid_ == 0) {
    // Only async-signal-safe calls until exec. The server ends with us.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that.
    if (::getppid() != parent) ::_exit(127);
    // The processor set survives execv, so the server's threads inherit it.
    if (!cpus.empty() && ::sched_setaffinity(0, sizeof cpu_set, &cpu_set) != 0) ::_exit(127);
    if (::dup2(write_end.fd, STDOUT_FILENO) < 0 || ::dup2(log.fd, STDERR_FILENO) < 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(write_end.fd);
  // With the parent's write end closed, a server that dies early ends the pipe and FirstLine
  // returns at once instead of waiting out kStartSeconds. The -1 prevents a second close.
  write_end.fd = -1;
  // "listening on ADDRESS:PORT"
  const std::string line = FirstLine(read_end.fd, Clock::now() + std::chrono::seconds(kStartSeconds));
  const std::size_t colon = line.rfind(':');
  const long port = line.rfind("listening on ", 0) == 0 && colon != std::string::npos
                        ? std::strtol(line.c_str() + colon + 1, nullptr, 10)
                        : 0;
  if (port <= 0 || port > 65535) {
    // The destructor does not run when a constructor throws, so the child is ended and reaped
    // here, before its log is read.
    Stop();
    throw std::runtime_error("EngineSrv did not start (" + program + "); its log:\n" + ReadWhole(log_file));
  }
  port_ = static_cast<std::uint16_t>(port);
}

// True only for a child that exited by itself with code 0; one still running at the deadline is
// killed and reaped.
bool WaitForChild(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  pid_t done = 0;
  for (;;) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno == EINTR) continue;
    // The deadline is tested after waitpid, so a child that has already ended still counts when
    // the time is up.
    if (done != 0 || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (done != 0) return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

bool TBenchServer::Stop() {
  // Later calls return the first call's result and send no signal to a pid the system may have
  // reused.
  if (pid_ <= 0) return stopped_in_order_;
  ::kill(pid_, SIGTERM);
  stopped_in_order_ = WaitForChild(pid_, Clock::now() + std::chrono::seconds(kStopSeconds));
  pid_ = -1;
  return stopped_in_order_;
}

}  // namespace engbench
