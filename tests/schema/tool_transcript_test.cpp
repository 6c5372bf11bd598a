// The command-line programs as a user meets them, kept as data: every
// *.transcript file of tests/schema/transcripts is run by this one runner,
// command after command in one scratch folder, and each command's standard
// output, standard error and exit code must be the ones written down. The
// README's "Try it" block is run the same way, so the README cannot drift
// from the programs.
//
// Transcript format (one item a line; '#' starts a comment; blank lines are
// ignored):
//   $ COMMAND        a shell command line (sh), run in the scratch folder
//                    with engsh, EngineSrv, crear_bd, engbench and uidemo of
//                    this build first on PATH (a build without uidemo, the
//                    sanitized one, skips the commands that run it)
//   > TEXT           the next line of its standard output
//   ! TEXT           the next line of its standard error
//   >...  !...       the rest of that output is not checked
//   >= TEXT          some line of its standard output is TEXT (anywhere)
//   ? N              its exit code (0 when not given)
//   @server DIR      starts EngineSrv --folder DIR (in the scratch folder) on
//                    a free port, until the transcript ends
//   @readme [TITLE]  the next expectations are those of the first block of
//                    README.md's section TITLE (default "Try it"), run
//                    whole by bash -e in a folder of its own
// A command with no ">" line must print nothing on standard output, one
// with no "!" line nothing on standard error. In commands and in expected
// texts $PORT is the port of the server of "@server", $ADMIN its
// administration port and $FREE a port no one listens on.
//
// A README block is run as written but for two things: the lines that set
// up and build (scripts/setup, cmake ...) are left out, this test running on
// the build they made (the block's "build" folder is this build tree), and
// the server is started on port 0, so that it picks a free one itself (no
// port is chosen first and bound later, which another run could take in
// between); the commands use the port its "listening on" line reports.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/remote/server_process.h"
#include "tests/support/text_lines.h"
#include "tests/schema/schema_test_support.h"
#include "tests/schema/tool_run.h"

namespace schema {
namespace {

using testing::TempFolder;
using testing::ToolPath;
using garvento::testing::Lines;

std::filesystem::path SourceRoot() { return std::filesystem::path(GARVENTO_SOURCE_DIR); }

#if defined(GARVENTO_TRANSCRIPT_UIDEMO)
constexpr bool kHaveUidemo = true;
#else
constexpr bool kHaveUidemo = false;
#endif

// Whether the command line runs uidemo (the word alone, not in a longer name).
bool RunsUidemo(const std::string& command) {
  std::istringstream words(command);
  std::string word;
  while (words >> word) {
    if (word == "uidemo") return true;
  }
  return false;
}

// A port of the loopback that nothing listens on right now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// What one output must hold.
struct TExpectedOutput {
  std::vector<std::string> lines;
  bool more = false;                  // ">...": more lines may follow
  std::vector<std::string> anywhere;  // ">= TEXT"
};

struct TStep {
  enum class TKind { Command, Server, Readme };
  TKind kind = TKind::Command;
  std::string text;  // the command line, or the server's folder
  int line = 0;
  TExpectedOutput out;
  TExpectedOutput err;
  int status = 0;
};

std::vector<TStep> ReadTranscript(const std::filesystem::path& path) {
  std::vector<TStep> steps;
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const auto starts = [&line](const char* prefix) { return line.rfind(prefix, 0) == 0; };
    const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    if (starts("$ ") || starts("@server ") || line == "@readme" || starts("@readme ")) {
      TStep step;
      step.kind = starts("$ ") ? TStep::TKind::Command : starts("@server ") ? TStep::TKind::Server : TStep::TKind::Readme;
      step.text = starts("@server ") ? line.substr(8)
                  : starts("@readme") ? (line.size() > 8 ? line.substr(8) : std::string("Try it"))
                                      : rest;
      step.line = number;
      steps.push_back(step);
      continue;
    }
    if (steps.empty()) {
      ADD_FAILURE() << path << ":" << number << ": an expectation before any command";
      continue;
    }
    TStep& step = steps.back();
    if (line == ">...") {
      step.out.more = true;
    } else if (line == "!...") {
      step.err.more = true;
    } else if (starts(">= ")) {
      step.out.anywhere.push_back(line.substr(3));
    } else if (starts("> ") || line == ">") {
      step.out.lines.push_back(rest);
    } else if (starts("! ") || line == "!") {
      step.err.lines.push_back(rest);
    } else if (starts("? ")) {
      step.status = std::stoi(rest);
    } else {
      ADD_FAILURE() << path << ":" << number << ": unreadable line: " << line;
    }
  }
  return steps;
}

void ExpectOutput(const std::string& what, const std::string& actual, TExpectedOutput expected,
                  const std::vector<std::pair<std::string, std::string>>& variables) {
  for (auto* texts : {&expected.lines, &expected.anywhere}) {
    for (std::string& line : *texts) {
      for (const auto& [name, value] : variables) line = ReplaceAll(line, name, value);
    }
  }
  std::vector<std::string> lines = Lines(actual);
  for (const std::string& wanted : expected.anywhere) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << what << " lacks the line: " << wanted
                                                                          << "\n" << actual;
  }
  if (expected.more && lines.size() > expected.lines.size()) lines.resize(expected.lines.size());
  if (!expected.more && expected.anywhere.size() > 0 && expected.lines.empty()) return;
  EXPECT_EQ(lines, expected.lines) << what << ":\n" << actual;
}

// The first fenced block after the README's heading "## TITLE", without
// the lines that set up and build, its server on a port of its own choice:
// "--port 12005" becomes "--port 0" and "127.0.0.1:12005" the port the
// server's "listening on" line in demo/EngineSrv.out reports; a block that
// sets its ports in variables (PORT=12005 ADMIN_PORT=12006) gets 0 there and
// reads the reported port itself.
std::string ReadmeScript(const std::string& title) {
  static const std::pair<const char*, const char*> kPorts[] = {
      {"--port 12005", "--port 0"},
      {"127.0.0.1:12005", "127.0.0.1:$(sed -n 's/^listening on .*://p' demo/EngineSrv.out)"},
      {"PORT=12005 ADMIN_PORT=12006", "PORT=0 ADMIN_PORT=0"},
  };
  std::ifstream in(SourceRoot() / "README.md");
  std::string line;
  bool in_section = false;
  bool in_block = false;
  std::string script;
  while (std::getline(in, line)) {
    if (!in_section) {
      in_section = line == "## " + title;
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      if (in_block) break;
      in_block = true;
      continue;
    }
    if (!in_block || line.rfind("scripts/setup", 0) == 0 || line.rfind("cmake ", 0) == 0) continue;
    for (const auto& [from, to] : kPorts) line = ReplaceAll(line, from, to);
    script += line + "\n";
  }
  return script;
}

class ToolTranscript : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    const std::filesystem::path bin = dir_.Path("bin");
    std::filesystem::create_directory(bin);
    const std::pair<const char*, const char*> programs[] = {{"engsh", "tools/engsh"},
                                                            {"EngineSrv", "tools/enginesrv/EngineSrv"},
                                                            {"crear_bd", "tools/crear_bd/crear_bd"},
                                                            {"engbench", "tools/engbench/engbench"},
                                                            {"uidemo", "tools/uidemo/uidemo"}};
    for (const auto& [name, relative] : programs) {
      if (!kHaveUidemo && std::string(name) == "uidemo") continue;
      const std::string program = ToolPath(relative);
      ASSERT_TRUE(std::filesystem::exists(program)) << program;
      std::filesystem::create_symlink(program, bin / name);
    }
    work_ = dir_.Path("work");
    std::filesystem::create_directory(work_);
    free_port_ = FreePort();
  }
  void TearDown() override {
    // A README block that failed half way may leave its server running.
    for (const char* pid_path : {"readme/demo/EngineSrv.pid", "readme/red/EngineSrv.pid"}) {
      std::ifstream pid_file(dir_.Path(pid_path));
      pid_t pid = 0;
      if (pid_file >> pid && pid > 0) ::kill(pid, SIGTERM);
    }
  }

  testing::TSplitRun Run(const std::string& command, const std::string& folder) {
    const std::string environment = "export PATH='" + dir_.Path("bin") + "':\"$PATH\" PORT=" + std::to_string(port_) +
                                    " ADMIN=" + std::to_string(admin_port_) + " FREE=" + std::to_string(free_port_) + "; cd '" + folder + "' && ";
    return testing::RunToolApart(environment + command, dir_.Path());
  }

  testing::TSplitRun RunReadme(const std::string& title) {
    const std::string folder = dir_.Path("readme");
    std::filesystem::create_directories(folder);
    if (!std::filesystem::exists(folder + "/build")) {
      std::filesystem::create_directory_symlink(std::filesystem::path(ToolPath("tools")).parent_path(),
                                                folder + "/build");
    }
    const std::string script = ReadmeScript(title);
    EXPECT_FALSE(script.empty()) << "README.md has no block under ## " << title;
    std::ofstream(folder + "/readme.sh") << script;
    return Run("timeout 240 bash -e readme.sh", folder);
  }

  TempFolder dir_{"tool_transcript"};
  std::string work_;
  int free_port_ = 0;
  int port_ = 0;
  int admin_port_ = 0;
  std::unique_ptr<engine::testing::TServerProcess> server_;
};

TEST_P(ToolTranscript, EveryCommandPrintsWhatItsTranscriptSays) {
  const std::filesystem::path path = SourceRoot() / "tests/schema/transcripts" / GetParam();
  const std::vector<TStep> steps = ReadTranscript(path);
  ASSERT_FALSE(steps.empty()) << path;
  for (const TStep& step : steps) {
    SCOPED_TRACE(GetParam() + ":" + std::to_string(step.line) + ": " + step.text);
    if (!kHaveUidemo && step.kind == TStep::TKind::Command && RunsUidemo(step.text)) continue;
    if (step.kind == TStep::TKind::Server) {
      server_ = std::make_unique<engine::testing::TServerProcess>(ToolPath("tools/enginesrv/EngineSrv"),
                                                                  std::vector<std::string>{"--folder", work_ + "/" + step.text});
      port_ = server_->Port();
      admin_port_ = server_->AdminPort();
      ASSERT_GT(port_, 0) << "EngineSrv did not start";
      continue;
    }
    const testing::TSplitRun run = step.kind == TStep::TKind::Readme ? RunReadme(step.text) : Run(step.text, work_);
    const std::vector<std::pair<std::string, std::string>> variables = {{"$PORT", std::to_string(port_)},
                                                                        {"$ADMIN", std::to_string(admin_port_)},
                                                                        {"$FREE", std::to_string(free_port_)}};
    EXPECT_EQ(run.status, step.status) << run.out << run.err;
    ExpectOutput("standard output", run.out, step.out, variables);
    ExpectOutput("standard error", run.err, step.err, variables);
  }
}

std::vector<std::string> TranscriptFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SourceRoot() / "tests/schema/transcripts")) {
    if (entry.path().extension() == ".transcript") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Files, ToolTranscript, ::testing::ValuesIn(TranscriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace schema
