// A WHERE that bounds one column from both sides (`c >= :A and c <= :B`, in
// any order or form) accepts exactly the records whose value lies between
// the bounds, whatever NULLs the column holds and wherever the pair stands
// in the condition; and when an index covers the column, the SELECT reads
// only the records it gives back, not those of one of the two half ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/support.h"
#include "engine/sql/executor.h"
#include "engine/sql/statement.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::perf_sql_range_test {
namespace {

constexpr int kRows = 3000;

// Row n (1-based): KM (n * 37) mod 1000, NULL for every 25th row; COSTE
// the same value halved (no index), NULL for every 30th row.
std::optional<int> KmOf(int n) {
  if (n % 25 == 0) return std::nullopt;
  return (n * 37) % 1000;
}
std::optional<double> CosteOf(int n) {
  if (n % 30 == 0) return std::nullopt;
  return ((n * 37) % 1000) / 2.0;
}

class PerfSqlRangeTest : public sql_testing::TSqlDatabaseTest {
 protected:
  PerfSqlRangeTest() : TSqlDatabaseTest("perf_sql_range") {}
  void SetUp() override {
    TSqlDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    sql_testing::TSqlTestTable table{"Partes", {}, {}};
    table.params.fields = {sql_testing::FieldOfType(1, "CODIGO", "autoinc", 0),
                           sql_testing::FieldOfType(2, "KM", "integer", 0),
                           sql_testing::FieldOfType(3, "COSTE", "float", 0)};
    const std::vector<std::uint16_t> km_field{2};
    table.params.indexes[++table.params.secondary_index_count] = MakeIndexDesc("IKM", km_field, false);
    for (int n = 1; n <= kRows; ++n) {
      const std::optional<int> km = KmOf(n);
      const std::optional<double> coste = CosteOf(n);
      table.rows.push_back(std::to_string(n) + "|" + (km ? std::to_string(*km) : "") + "|" +
                           (coste ? std::to_string(*coste) : ""));
    }
    sql_testing::BuildFixture(*database_, {table});
  }

  // The CODIGO values of the result.
  std::set<int> Run(TSqlStatement& statement) {
    const TSqlOutcome outcome = ExecuteStatement(statement, *database_);
    const std::vector<std::int32_t> codes = sql_testing::FirstFieldIntegers(outcome.result->Cursor());
    return std::set<int>(codes.begin(), codes.end());
  }
  static std::set<int> Expected(const std::function<bool(int)>& accepts) {
    std::set<int> codes;
    for (int n = 1; n <= kRows; ++n) {
      if (accepts(n)) codes.insert(n);
    }
    return codes;
  }
};

TEST_F(PerfSqlRangeTest, BothBoundsAcceptWhatLiesBetweenThemInEveryForm) {
  const auto km_in = [](int n, int low, int high) { return KmOf(n) && *KmOf(n) >= low && *KmOf(n) <= high; };
  const auto coste_in = [](int n, int low, int high) {
    return CosteOf(n) && *CosteOf(n) >= low && *CosteOf(n) <= high;
  };
  struct TCase {
    const char* where;
    std::function<bool(int, int, int)> accepts;
  } cases[] = {
      {"Km >= :A and Km <= :B", km_in},
      {"Km <= :B and Km >= :A", km_in},
      {":A <= Km and :B >= Km", km_in},
      {"Km >= :A and Codigo > 10 and Km <= :B", [&](int n, int a, int b) { return km_in(n, a, b) && n > 10; }},
      {"Codigo > 10 and (Km >= :A and Km <= :B)", [&](int n, int a, int b) { return km_in(n, a, b) && n > 10; }},
      {"Km >= :A and Km <= :B or Codigo = 1", [&](int n, int a, int b) { return km_in(n, a, b) || n == 1; }},
      // A comparison with NULL is false, so NOT lets the NULL rows through.
      {"not (Km >= :A and Km <= :B)", [&](int n, int a, int b) { return !km_in(n, a, b); }},
      {"Km > :A and Km < :B",
       [](int n, int a, int b) { return KmOf(n) && *KmOf(n) > a && *KmOf(n) < b; }},
      {"Km >= :A and Km <= :A", [&](int n, int a, int) { return km_in(n, a, a); }},
      {"Coste >= :A and Coste <= :B", coste_in},
      {"Km >= :A and Coste <= :B", [](int n, int a, int b) { return KmOf(n) && *KmOf(n) >= a && CosteOf(n) &&
                                                                     *CosteOf(n) <= b; }},
  };
  const std::pair<int, int> bounds[] = {{300, 520}, {520, 300}, {111, 111}, {-5, 36}};
  for (const TCase& c : cases) {
    for (const auto& [low, high] : bounds) {
      SCOPED_TRACE(std::string(c.where) + " A=" + std::to_string(low) + " B=" + std::to_string(high));
      TSqlStatement statement;
      statement.SetText(std::string("Select Codigo from Partes Where ") + c.where);
      statement.ParamByName("A").SetAsInteger(low);
      if (statement.FindParam("B") != nullptr) statement.ParamByName("B").SetAsInteger(high);
      EXPECT_EQ(Run(statement), Expected([&](int n) { return c.accepts(n, low, high); }));
    }
  }
}

TEST_F(PerfSqlRangeTest, AnIndexedRangeReadsOnlyTheRecordsItGives) {
  // The table stays open (and keeps the records it read buffered) while
  // this cursor holds it; it stands on no record yet.
  TDataCursor probe(*database_);
  probe.SetTableName("Partes");
  probe.Open();
  const std::size_t before = probe.Table()->DataFile().BufferedCount();
  TSqlStatement statement;
  statement.SetText("Select Codigo, Coste from Partes Where Km >= :A and Km <= :B");
  // A narrow lower half range and a wide upper one: the wide one's key
  // range costs more than reading the records the narrow one leaves.
  statement.ParamByName("A").SetAsInteger(900);
  statement.ParamByName("B").SetAsInteger(950);
  const std::set<int> codes = Run(statement);
  const std::size_t read = probe.Table()->DataFile().BufferedCount() - before;
  ASSERT_EQ(codes, Expected([](int n) { return KmOf(n) && *KmOf(n) >= 900 && *KmOf(n) <= 950; }));
  EXPECT_LE(read, codes.size() + 1) << "records read for " << codes.size() << " rows";
}

}  // namespace
}  // namespace engine::perf_sql_range_test
