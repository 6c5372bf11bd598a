// Running a program from a test: by a shell line (popen) or by its argument
// vector (spawned), with its exit status and what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace garvento::testing {

struct TProgramRun {
  int status = -1;  // exit status, -1 when the program did not run or end normally
  std::string output;
};

// The standard output of `shell_line` run by sh (redirections are the
// line's own), and its exit status.
inline TProgramRun RunShellLine(const std::string& shell_line) {
  TProgramRun run;
  FILE* pipe = ::popen(shell_line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs `argv` (argv[0] a path) with its standard output (and its error
// output too unless `with_stderr` is false, which sends that to /dev/null)
// into one pipe: the whole output and the exit status (127 when it could not
// start). Started by posix_spawn, with no shell in between: no allocation
// in a forked copy of a test process whose other threads may hold the
// allocator's lock, and no copy of the test process's pages.
inline TProgramRun RunProgram(const std::vector<std::string>& argv, bool with_stderr = true) {
  TProgramRun run;
  int out[2];
  if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0) return run;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (with_stderr) {
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  } else {
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    run.status = 127;
    return run;
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace garvento::testing
