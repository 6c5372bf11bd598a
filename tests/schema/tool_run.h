// Running the build tree's programs from the schema tests: where a tool
// lies relative to this test binary, and one run with its exit status and
// its standard output and error together.
#pragma once

#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace schema::testing {

// `relative` below the build tree's folder of this binary's tools.
inline std::string ToolPath(const std::string& relative) {
  char self[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return relative;
  return (std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path().parent_path() /
          relative)
      .string();
}

struct TRun {
  int status = -1;
  std::string output;  // standard output and error
};

inline TRun RunTool(const std::string& command) {
  TRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace schema::testing
