// Local and remote work give the same output: every command list in
// parity/*.cmds runs through the engsh program twice, once on a local folder
// and once through the EngineSrv program serving a copy of that folder as
// "DbGarvento", and the two outputs (stdout and stderr together, and the
// exit code) must be identical byte for byte. Only the folder and the
// database name are normalised where a command prints them (a folder in
// front of a file name goes; the folder alone and the database name read
// DIR).
//
// A .cmds file holds one engsh command per line, its arguments separated by
// blanks, with DIR where the folder goes (the database name remotely).
// Blank lines and lines starting with '#' are skipped. Lines starting with
// "setup: " build the fixture: they run locally only, in order, before the
// server starts on a copy of the folder. Every other line runs both ways.
// The remote runs alternate between plain and compressed bodies, line by
// line, so that every list travels both ways.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/remote/server_process.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/support/run_program.h"

#if defined(ENGSH_PATH) && defined(ENGINESRV_PATH)

namespace engine::remote {
namespace parity_test {

namespace fs = std::filesystem;
using engine::testing::TServerProcess;
using storage_testing::TempDir;

constexpr const char* kUser = "paridad";
constexpr const char* kPassword = "clave-de-paridad";
constexpr const char* kDatabase = "DbGarvento";
constexpr const char* kSetup = "setup: ";

using TRun = garvento::testing::TProgramRun;
using garvento::testing::RunProgram;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

fs::path ParityFolder() { return fs::path(GARVENTO_SOURCE_DIR) / "tests/engine/core/remote/parity"; }

std::vector<std::string> CommandLists() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ParityFolder(), error)) {
    if (entry.path().extension() == ".cmds") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ParityTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParityTest, LocalAndRemoteOutputsAreIdentical) {
  TempDir dir("parity");
  ASSERT_TRUE(dir.Ok());
  const std::string local = dir.Path("local");
  const std::string served = dir.Path("served");
  const std::string server_folder = dir.Path("server");
  const std::string password_file = dir.Path("clave.txt");
  fs::create_directories(local);
  fs::create_directories(server_folder);
  std::ofstream(password_file) << kPassword << "\n";

  std::ifstream list(ParityFolder() / GetParam());
  ASSERT_TRUE(list.good());
  std::vector<std::string> setup;
  std::vector<std::string> commands;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind(kSetup, 0) == 0) {
      setup.push_back(line.substr(std::string(kSetup).size()));
    } else {
      commands.push_back(line);
    }
  }
  ASSERT_FALSE(commands.empty());

  auto command_line = [](const std::string& line, const std::string& folder, std::vector<std::string> prefix) {
    std::vector<std::string> argv = {ENGSH_PATH};
    argv.insert(argv.end(), prefix.begin(), prefix.end());
    for (std::string word : Words(line)) {
      if (word == "DIR") word = folder;
      argv.push_back(word);
    }
    return argv;
  };
  for (const std::string& line : setup) {
    const TRun run = RunProgram(command_line(line, local, {}));
    ASSERT_EQ(run.status, 0) << line << "\n" << run.output;
  }
  fs::copy(local, served, fs::copy_options::recursive);

  TServerProcess server(ENGINESRV_PATH, {"--folder", server_folder, "--data", served, "--user", kUser,
                                         "--password-file", password_file});
  ASSERT_GT(server.Port(), 0);
  const std::string target = "127.0.0.1:" + std::to_string(server.Port());

  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string& line = commands[i];
    TRun here = RunProgram(command_line(line, local, {}));
    std::vector<std::string> remote_prefix = {"--remote", target, "--user", kUser, "--password-file", password_file};
    if (i % 2 == 1) remote_prefix.push_back("--compress");
    TRun there = RunProgram(command_line(line, kDatabase, remote_prefix));
    for (TRun* run : {&here, &there}) {
      // A local file name carries the folder; the server names its files
      // without one.
      ReplaceAll(run->output, local + "/", "");
      ReplaceAll(run->output, local, "DIR");
      ReplaceAll(run->output, kDatabase, "DIR");
    }
    EXPECT_EQ(there.status, here.status) << GetParam() << ": " << line;
    EXPECT_EQ(there.output, here.output) << GetParam() << ": " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLists, ParityTest, ::testing::ValuesIn(CommandLists()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace parity_test
}  // namespace engine::remote

#endif  // ENGSH_PATH && ENGINESRV_PATH
