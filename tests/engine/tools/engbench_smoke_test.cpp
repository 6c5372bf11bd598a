// engbench runs end to end on a small table: every operation line comes out
// with positive rates on both sides, and both sides agreed after each phase
// (a disagreement ends the run with exit code 3).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

TEST(EngbenchSmoke, RunsEveryOperationOnBothSides) {
  storage_testing::TempDir dir("engbench");
  ASSERT_TRUE(dir.Ok());
  const std::string command =
      ShellQuote(ENGBENCH_PATH) + " --n 2000 --seed 5 --dir " + ShellQuote(dir.Path()) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << out;

  std::istringstream lines(out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("settings: n=2000 seed=5", 0), 0u) << line;
  std::vector<std::string> operations;
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::string name;
    double engine_rate = 0;
    double sqlite_rate = 0;
    double ratio = 0;
    ASSERT_TRUE(std::getline(columns, name, '\t')) << line;
    ASSERT_TRUE(columns >> engine_rate >> sqlite_rate >> ratio) << line;
    EXPECT_GT(engine_rate, 0) << line;
    EXPECT_GT(sqlite_rate, 0) << line;
    EXPECT_NEAR(ratio, engine_rate / sqlite_rate, 0.01 * ratio + 0.001) << line;
    operations.push_back(name);
  }
  EXPECT_EQ(operations, (std::vector<std::string>{"insert_exclusive", "insert_shared_tx", "lookup_matricula",
                                                  "range_scan_km", "full_scan", "update_km", "update_coste",
                                                  "delete_codigo", "cold_full_scan"}));
}

}  // namespace
}  // namespace engine::testing
