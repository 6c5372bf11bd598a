// Helpers shared by the engine tests: running the engine shell, and running
// a second process with a simple signal between the two.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"
#include "tests/support/run_program.h"
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <utility>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::testing {

// The engine code an action raised, 0 when it raised nothing.
template <class F>
TEngineErrorCode ErrorCodeOf(F&& action) {
  try {
    std::forward<F>(action)();
  } catch (const EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

struct EngshRun {
  int status;  // exit status, -1 when the shell did not run or end normally
  std::string out;
};

inline std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the engine shell with `words` already in shell syntax (quoted as the
// caller needs); stderr is kept in the output only when asked.
inline EngshRun RunEngshLine(const std::string& words, bool with_stderr = false) {
  const std::string command = ShellQuote(ENGSH_PATH) + " " + words + (with_stderr ? " 2>&1" : " 2>/dev/null");
  garvento::testing::TProgramRun run = garvento::testing::RunShellLine(command);
  return {run.status, std::move(run.output)};
}

// Runs the engine shell with one argument per element (started directly,
// without a shell).
inline EngshRun RunEngsh(const std::vector<std::string>& args, bool with_stderr = false) {
  std::vector<std::string> argv = {ENGSH_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  garvento::testing::TProgramRun run = garvento::testing::RunProgram(argv, with_stderr);
  return {run.status, std::move(run.output)};
}

// A one-way pipe carrying single bytes between two processes, with a bounded
// wait.
class Signal {
 public:
  Signal() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Signal() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void Send() { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }
  bool Wait(int timeout_ms = 10000) {
    pollfd p{fds_[0], POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) != 1) return false;
    char c;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// In a forked child, another workstation: its own support library (own
// handles, so its locks are another process's) and a session that does not
// wait for a lock, handed to `body`; body's result. The parent's file
// registry is left, not freed: a server thread of the parent may have held
// one of its locks at the fork, and no thread here would ever release it.
template <class F>
int AsAnotherWorkstation(F&& body) {
  LeaveFileRegistry();
  FinalizeSupportLibrary();
  InitializeSupportLibrary();
  TDataSession session;
  session.SetFileLockAttempts(1);
  session.SetLockRetryCount(0);
  return std::forward<F>(body)(session);
}

// Runs `child` in a forked process (its int result is the exit status, 0 for
// success; an exception is status 100; the child dies after 20 s at most)
// while `parent` runs here. Returns the child's status, -1 when it did not
// exit normally.
template <class Child, class Parent>
int RunForked(Child child, Parent parent) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::alarm(20);
    int result = 100;
    try {
      result = child();
    } catch (...) {
    }
    ::_exit(result);
  }
  parent();
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace engine::testing
