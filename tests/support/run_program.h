// Running a program from a test: by a shell line (popen) or by its argument
// vector (fork and exec), with its exit status and what it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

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

// Runs `argv` (argv[0] a path) with standard output and error into one
// pipe: the whole output and the exit status (127 when it could not start).
inline TProgramRun RunProgram(const std::vector<std::string>& argv) {
  TProgramRun run;
  int out[2];
  if (argv.empty() || ::pipe(out) != 0) return run;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace garvento::testing
