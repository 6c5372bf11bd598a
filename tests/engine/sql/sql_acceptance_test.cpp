// Runs the statement suites of tests/engine/sql/acceptance (*.sqltest, the
// format in acceptance/sqltest_format.h): every case on a freshly built
// fixture, each statement with its parameters against its expected rows,
// number of changed records or error code.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"

namespace engine::sql_testing {
namespace {

// One case, as its position in a parsed file. The file is shared by its cases, so each is parsed
// once and stays alive as long as a parameter refers to it.
struct TLoadedCase {
  std::shared_ptr<const TSqlTestFile> file;
  std::size_t index;
};

std::vector<TLoadedCase> LoadCases() {
  std::vector<TLoadedCase> cases;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(AcceptanceDir())) {
    if (entry.path().extension() == ".sqltest") paths.push_back(entry.path());
  }
  // A directory iterator gives no fixed order; sorting keeps the order of the cases, and so the
  // number that ends each test's name, the same from run to run.
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    auto file = std::make_shared<const TSqlTestFile>(LoadSqlTestFile(path));
    for (std::size_t i = 0; i < file->cases.size(); ++i) cases.push_back({file, i});
  }
  return cases;
}

class SqlAcceptance : public ::testing::TestWithParam<TLoadedCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    session_->SetFileLockAttempts(50);
    database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
  }
  void TearDown() override {
    // Held results belong to the session's database, so they go before the session, and the
    // session before the support library.
    held_.clear();
    session_.reset();
    FinalizeSupportLibrary();
  }

  storage_testing::TempDir dir_{"sql_accept"};
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
  // Results kept open across steps, with the statements that made them.
  std::map<std::string, std::pair<std::unique_ptr<TSqlStatement>, std::unique_ptr<TSqlResult>>> held_;
};

// The steps share one database, so each sees the rows its predecessors changed. A failed ASSERT
// ends the case; a failed EXPECT lets the later steps run.
TEST_P(SqlAcceptance, Case) {
  const TSqlTestFile& file = *GetParam().file;
  const TSqlTestCase& test = file.cases[GetParam().index];
  BuildFixture(*database_, file.tables);
  for (const TSqlTestStep& step : test.steps) {
    SCOPED_TRACE(test.file + ":" + std::to_string(step.line) + ": " + (step.sql.empty() ? "show " + step.show : step.sql));
    if (!step.show.empty()) {
      // Checked first because operator[] would insert an empty pair, whose null result is then
      // dereferenced.
      ASSERT_TRUE(held_.count(step.show)) << "no held result " << step.show;
      EXPECT_EQ(ResultLines(*held_[step.show].second), step.lines);
      continue;
    }
    auto statement = std::make_unique<TSqlStatement>();
    TSqlOutcome outcome;
    // Parsing, binding and execution are all inside, so an expected error may come from any of
    // them. A code of 0 means none was raised.
    const TEngineErrorCode code = storage_testing::ErrorCodeOf([&] {
      statement->SetText(step.sql);
      for (const TSqlTestParam& param : step.params) SetTestParam(*statement, param);
      outcome = ExecuteStatement(*statement, *database_);
    });
    switch (step.kind) {
      case TSqlTestStep::TKind::Error:
        EXPECT_EQ(code, step.number);
        break;
      case TSqlTestStep::TKind::Affected:
        ASSERT_EQ(code, 0) << GetEngineErrorMessage(code);
        EXPECT_EQ(outcome.result, nullptr);
        EXPECT_EQ(outcome.rows_affected, step.number);
        break;
      case TSqlTestStep::TKind::Rows:
        ASSERT_EQ(code, 0) << GetEngineErrorMessage(code);
        ASSERT_NE(outcome.result, nullptr);
        EXPECT_EQ(ResultLines(*outcome.result), step.lines);
        break;
    }
    // Moved only after the checks above have read the outcome. A step without a hold name drops
    // its result and statement here.
    if (!step.hold.empty()) held_[step.hold] = {std::move(statement), std::move(outcome.result)};
  }
}

// Test names may hold only letters, digits and underscores, and must be unique. The suffix is the
// position among the cases of all files: "Sum, empty" at 3 becomes "Sum__empty_3".
std::string CaseName(const ::testing::TestParamInfo<TLoadedCase>& info) {
  std::string name = info.param.file->cases[info.param.index].name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Suites, SqlAcceptance, ::testing::ValuesIn(LoadCases()), CaseName);

}  // namespace
}  // namespace engine::sql_testing
