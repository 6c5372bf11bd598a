// Running the build tree's programs from the schema tests: where a tool
// lies relative to this test binary, and one run with its exit status and
// its standard output and error together (RunTool) or apart
// (RunToolApart).
#pragma once

#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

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

// A run's exit status and output (standard output and error for RunTool).
using TRun = garvento::testing::TProgramRun;
using garvento::testing::RunShellLine;

inline TRun RunTool(const std::string& command) { return RunShellLine(command + " 2>&1"); }

struct TSplitRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `command` run by sh with its standard error kept apart (in a file of
// `scratch`, a folder of the caller's).
inline TSplitRun RunToolApart(const std::string& command, const std::string& scratch) {
  const std::string err_file = scratch + "/.stderr";
  const TRun run = RunShellLine("{ " + command + "\n} 2>'" + err_file + "'");
  TSplitRun split;
  split.status = run.status;
  split.out = run.output;
  FILE* err = std::fopen(err_file.c_str(), "r");
  if (err != nullptr) {
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, err)) > 0) split.err.append(buffer, read);
    std::fclose(err);
  }
  std::remove(err_file.c_str());
  return split;
}

}  // namespace schema::testing
