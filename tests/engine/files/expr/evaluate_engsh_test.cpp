// Runs the engsh binary's expr command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace engine {
namespace {

// Each column is written as name:type, with a size after the type where the text column needs one.
const std::string kSchema = "KM:int,NOMBRE:string:40,FECHA:date";
const std::string kRow = "KM=1200,NOMBRE=Jose,FECHA=2023-05-31";

TEST(EngshExpr, PrintsTreesAndValue) {
  struct TCase {
    std::string expression;
    std::string value_line;
    std::string prepared_part;  // a line the prepared tree must hold
  };
  // Preparing rewrites constants to suit the column: for an integer, KM >= 5.5 equals KM >= 6, and
  // 'Jo*' becomes a comparison of the first 2 characters with 'Jo', stored in 3 bytes with its
  // terminator. 1200 * 10000000 is 12000000000, beyond 32 bits, so the value is NULL.
  const std::vector<TCase> cases = {
      {"KM > 1000 AND NOMBRE = 'Jose'", "value: True\n", "column NOMBRE"},
      {"KM >= 5.5", "value: True\n", "constant 6 type=6 size=4"},
      {"NOMBRE = 'Jo*'", "value: True\n", "partial = op=3 type=4 size=2 length=2"},
      {"NOMBRE = 'Jo*'", "value: True\n", "constant 'Jo' type=1 size=3"},
      {"FECHA + 1", "value: 2023-06-01\n", "constant 1 type=6 size=4"},
      {"KM * 10000000", "value: NULL\n", "binary * op=19"},
      {"NOMBRE || '!'", "value: 'Jose!'\n", "constant '!'"},
  };
  for (const TCase& c : cases) {
    const auto run = engine::testing::RunEngsh({"expr", "--schema", kSchema, "--row", kRow, c.expression});
    EXPECT_EQ(run.status, 0) << c.expression;
    const std::size_t prepared = run.out.find("prepared:\n");
    ASSERT_NE(run.out.find("tree:\n"), std::string::npos) << c.expression;
    ASSERT_NE(prepared, std::string::npos) << c.expression;
    // The search starts at the prepared heading, so a match in the earlier, unprepared tree does
    // not count.
    EXPECT_NE(run.out.find(c.prepared_part, prepared), std::string::npos) << c.expression << "\n" << run.out;
    // Taking everything from the last value label to the end also proves that nothing is printed
    // after it.
    EXPECT_EQ(run.out.substr(run.out.rfind("value: ")), c.value_line) << c.expression;
  }
}

TEST(EngshExpr, ReportsErrorsAndBadArguments) {
  const auto trailing = engine::testing::RunEngsh({"expr", "--schema", kSchema, "KM > 1000 ANDD X = 1"}, true);
  // A faulty expression exits with 1; unusable schema or row arguments exit with 2.
  EXPECT_EQ(trailing.status, 1);
  EXPECT_NE(trailing.out.find("Unknown or unexpected symbol 'ANDD' found in filter expression"), std::string::npos)
      << trailing.out;
  const auto no_reader = engine::testing::RunEngsh({"expr", "--schema", "KM:int", "--row", "KM=abc", "KM"});
  EXPECT_EQ(no_reader.status, 2);
  const auto bad_type = engine::testing::RunEngsh({"expr", "--schema", "KM:integr", "KM"});
  EXPECT_EQ(bad_type.status, 2);
  // An empty value after the equals sign makes the column NULL, and the row may leave out other
  // columns.
  const auto null_row = engine::testing::RunEngsh({"expr", "--schema", kSchema, "--row", "KM=", "KM IS NULL"});
  EXPECT_EQ(null_row.status, 0);
  EXPECT_NE(null_row.out.find("value: True"), std::string::npos);
}

}  // namespace
}  // namespace engine
