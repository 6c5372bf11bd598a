#include "engine/files/expr/evaluate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/expr/sql_hooks.h"
#include "tests/engine/files/expr/evaluate_test_fixture.h"

namespace engine {
namespace {

using namespace expr_test;

class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The columns have to exist before values can be set by name.
    AddVehicleColumns(table_);
    table_.Set("KM", std::int32_t{1200});
    table_.SetText("NOMBRE", "Jose");
    table_.Set("FECHA", Day(2023, 5, 31));
    table_.Set("PLAZAS", std::int16_t{5});
    table_.SetBcd("PRECIO", "2.50");
    table_.Set("CONSUMO", 2.5);
    // The time part is in milliseconds: 13:05:07 is 46800000 + 300000 + 7000 = 47107000.
    table_.Set("ALTA", MakeTimeStamp(Day(2023, 5, 31), 13 * 3600000 + 5 * 60000 + 7000));
    table_.Set("HORA", std::int32_t{8 * 3600000 + 30 * 60000});
    table_.Set("ACTIVO", std::uint16_t{1});
    table_.SetText("NOTAS", "nota");
    table_.Set("EJES", std::uint16_t{2});
    // 2^40 does not fit 32 bits, so comparing TOTAL with KM needs 64-bit arithmetic.
    table_.Set("TOTAL", std::int64_t{1} << 40);
  }

  // The parsed tree is destroyed on return, so the result token must hold its value without
  // pointing into the tree.
  TExpTokenPtr Eval(std::string_view text) {
    const TExpTokenPtr tree = ParseFilterTree(table_, text);
    return EvaluateExpression(*tree, nullptr, &table_, 0, 0);
  }
  bool Truth(std::string_view text) {
    const TExpTokenPtr result = Eval(text);
    // A filter has to yield a Boolean; checking the type here reports the filter text before
    // TruthOf interprets the value.
    EXPECT_EQ(result->DataType, dtBoolean) << text;
    return TruthOf(*result);
  }

  // Google Test creates a new fixture for each test, so values changed in one test do not reach
  // another.
  TTestTable table_;
};

struct TTruthCase {
  const char* filter;
  bool expected;
};

// Matches do not overlap: 'aa' occurs once in 'aaa', and replacing 'an' by 'o' in 'banana' gives
// b, o, o, a. Replacing 'a' by itself must still end. Positions start at 1, and a start of 0 is
// treated as 1. A text trimmed to nothing is NULL, and so is a division by zero.
TEST_F(EvaluateTest, PredicatesAndFunctionsAsFilters) {
  // 31 May 2023 is a Wednesday, day 3 when Monday is 1, and day 31 + 28 + 31 + 30 + 31 = 151 of
  // the year. ALTA - FECHA counts whole days, so the 13:05:07 in ALTA does not matter.
  const std::vector<TTruthCase> cases = {
      {"KM > 1000 AND NOMBRE = 'Jose'", true},
      {"KM > 1000 AND NOT NOMBRE = 'Jose' OR PLAZAS = 5", true},
      {"NOMBRE LIKE 'J%'", true},
      {"NOMBRE LIKE 'j%'", false},
      {"NOMBRE LIKE 'J_se'", true},
      {"NOMBRE NOT LIKE 'J%'", false},
      {"KM IN (1, 1200, 3)", true},
      {"KM NOT IN (1, 2)", true},
      {"KM BETWEEN 1000 AND 1200", true},
      {"KM BETWEEN 1201 AND 2000", false},
      {"KM NOT BETWEEN 1201 AND 2000", true},
      {"UPPER(NOMBRE) = 'JOSE'", true},
      {"LOWER(NOMBRE) = 'jose'", true},
      {"SUBSTRING(NOMBRE FROM 2 FOR 2) = 'os'", true},
      {"SUBSTRING(NOMBRE FROM 0 FOR 2) = 'Jo'", true},
      {"SUBSTRING(NOMBRE FROM 3) = 'se'", true},
      {"POS('se' IN NOMBRE) = 3", true},
      {"POS('x' IN NOMBRE) = 0", true},
      {"OCCURS('aa' IN 'aaaa') = 2", true},
      {"OCCURS('aa' IN 'aaa') = 1", true},
      {"REPLACE('a' WITH 'a' IN 'banana') = 'banana'", true},
      {"REPLACE('an' WITH 'o' IN 'banana') = 'booa'", true},
      {"TRIM(LEADING 'x' FROM 'xxaxx') = 'axx'", true},
      {"TRIM(TRAILING 'x' FROM 'xxaxx') = 'xxa'", true},
      {"TRIM(BOTH 'x' FROM 'xxx') IS NULL", true},
      {"LENGTH(NOMBRE) = 4", true},
      {"EXTRACT(YEAR FROM FECHA) = 2023", true},
      {"EXTRACT(HOUR FROM FECHA) = 0", true},
      {"EXTRACT(YEAR FROM HORA) = 0", true},
      {"EXTRACT(MINUTE FROM HORA) = 30", true},
      {"EXTRACT(SECOND FROM ALTA) = 7", true},
      {"EXTRACT(DAYOFWEEK FROM FECHA) = 3", true},
      {"EXTRACT(DAYOFYEAR FROM FECHA) = 151", true},
      {"EXTRACT(WEEK FROM FECHA) = 22", true},
      {"ROUND(2.5) = 3", true},
      {"ROUND(-2.5) = -3", true},
      {"ROUND(CONSUMO TO 0) = 3", true},
      {"ABS(-7) = 7", true},
      {"IF(KM > 1000 THEN 'alto' ELSE 'bajo') = 'alto'", true},
      {"IFNULL(NOMBRE THEN 'nadie' ELSE NOMBRE) = 'Jose'", true},
      {"COALESCE(NULL, KM, 5) = 1200", true},
      {"CAST(KM AS CHAR(10)) = '1200'", true},
      {"CAST('abc' AS INTEGER) IS NULL", true},
      {"FECHA - 1 = CAST('2023-05-30' AS DATE)", true},
      {"PRECIO * 2 = 5", true},
      {"KM / 0 IS NULL", true},
      {"NOMBRE || '!' = 'Jose!'", true},
      {"HORA + 90000000 > HORA", true},
      {"ALTA - FECHA = 0", true},
      {"EJES + 1 = 3", true},
      {"TOTAL > KM", true},
  };
  for (const TTruthCase& c : cases) EXPECT_EQ(Truth(c.filter), c.expected) << c.filter;
}

// Logic has two values, not three: a comparison with NULL is false, so its negation is true. That
// is why KM BETWEEN -1 AND 1 fails while NOT BETWEEN holds. A NULL in an IN list matches a NULL
// operand, concatenation treats NULL as empty text, and a NULL condition takes the ELSE branch.
TEST_F(EvaluateTest, NullValues) {
  // FECHA keeps its value, so the last case shows that other columns are unaffected.
  table_.SetNull("NOMBRE");
  table_.SetNull("KM");
  table_.SetNull("ACTIVO");
  const std::vector<TTruthCase> cases = {
      {"NOMBRE NOT LIKE 'a%'", true},
      {"NOMBRE LIKE 'a%'", false},
      {"NOMBRE IN ('a', NULL)", true},
      {"NOMBRE IS NULL", true},
      {"NOMBRE < 'a'", false},
      {"KM >= 0", false},
      {"KM <= 0", false},
      {"KM BETWEEN -1 AND 1", false},
      {"KM NOT BETWEEN -1 AND 1", true},
      {"KM + 1 IS NULL", true},
      {"-KM IS NULL", true},
      {"NOT ACTIVO", true},
      {"'a' || NOMBRE = 'a'", true},
      {"LENGTH(NOMBRE) IS NULL", true},
      {"COALESCE(KM, 7) = 7", true},
      {"IFNULL(KM THEN 1 ELSE 2) = 1", true},
      {"IF(ACTIVO THEN 1 ELSE 2) = 2", true},
      {"EXTRACT(YEAR FROM FECHA) = 2023", true},
  };
  for (const TTruthCase& c : cases) EXPECT_EQ(Truth(c.filter), c.expected) << c.filter;
}

TEST_F(EvaluateTest, OverflowGivesNull) {
  // With the smallest 32-bit integer, -2147483648, the results would be 2147483648, -2147483649
  // and 2^62. None fits the integer type, so NULL is expected rather than a wrapped number.
  table_.Set("KM", std::numeric_limits<std::int32_t>::min());
  EXPECT_TRUE(Truth("ABS(KM) IS NULL"));
  EXPECT_TRUE(Truth("KM - 1 IS NULL"));
  EXPECT_TRUE(Truth("KM * KM IS NULL"));
  table_.Set("KM", std::int32_t{-5});
  EXPECT_TRUE(Truth("ABS(KM) = 5"));
}

// Whatever node is evaluated, the result must be a plain constant without operands or arguments.
TEST_F(EvaluateTest, ResultTokenIsAConstantWithTheNodeTypes) {
  const TExpTokenPtr result = Eval("KM + 1 > 0");
  EXPECT_EQ(result->Kind, ekConstant);
  EXPECT_EQ(result->Left, nullptr);
  EXPECT_EQ(result->Right, nullptr);
  EXPECT_TRUE(result->Arguments.empty());

  const TExpTokenPtr tree = ParseFilterTree(table_, "SUBSTRING(NOMBRE FROM 1 FOR 2) = 'Jo'");
  const TExpTokenPtr substring = EvaluateExpression(*tree->Left, nullptr, &table_, 0, 0);
  EXPECT_EQ(substring->DataType, dtString);
  EXPECT_EQ(substring->StringValue(), "Jo");
  // The result keeps the size declared by the node, not one derived from the two characters it
  // holds.
  EXPECT_EQ(substring->DataSize, tree->Left->DataSize);
}

// An empty result is NULL, whether the start lies behind the last character or the count is
// negative.
TEST_F(EvaluateTest, SubstringPastTheEndIsNull) {
  for (const char* filter : {"SUBSTRING('abc' FROM 5) IS NULL", "SUBSTRING('abc' FROM 5 FOR 3) IS NULL",
                             "SUBSTRING('abc' FROM 2 FOR -1) IS NULL"})
    EXPECT_TRUE(Truth(filter)) << filter;
}

// Rounding a BCD goes through currency, which has only four places, so 1.23456 becomes 1.2346, or
// 12346 ten-thousandths, although six places are requested.
TEST_F(EvaluateTest, RoundingABcdToSixPlacesUsesFour) {
  table_.Column("PRECIO").scale = 4;
  table_.SetBcd("PRECIO", "1.23456");
  const TExpTokenPtr tree = ParseFilterTree(table_, "ROUND(PRECIO TO 6) > 0");
  const TExpTokenPtr value = EvaluateExpression(*tree->Left, nullptr, &table_, 0, 0);
  TBcd bcd;
  // The value is a raw byte buffer, so it is copied into a TBcd instead of being read through a
  // cast pointer.
  std::memcpy(&bcd, value->ValueData(), sizeof bcd);
  EXPECT_EQ(BcdToCurrency(bcd), 12346);
}

// The right operand is evaluated first. When it settles the result, false for AND or true for OR,
// the left one is skipped and KM is never read.
TEST_F(EvaluateTest, AndSkipsItsLeftOperandWhenTheRightOneIsFalse) {
  const TExpTokenPtr tree = ParseFilterTree(table_, "KM > 0 AND NOMBRE = 'nadie'");
  // Reset after parsing, so that only reads made by the evaluation are counted.
  table_.reads = 0;
  EXPECT_FALSE(TruthOf(*EvaluateExpression(*tree, nullptr, &table_, 0, 0)));
  EXPECT_EQ(table_.reads, 1);
  const TExpTokenPtr either = ParseFilterTree(table_, "KM > 0 OR NOMBRE = 'Jose'");
  table_.reads = 0;
  EXPECT_TRUE(TruthOf(*EvaluateExpression(*either, nullptr, &table_, 0, 0)));
  EXPECT_EQ(table_.reads, 1);
}

TEST_F(EvaluateTest, LongMemoValuesKeepTheirFullSize) {
  // 600 characters are more than a one-byte size could express, so a result cut to such a size
  // would show.
  const std::string text(600, 'm');
  table_.SetText("NOTAS", text);
  for (const char* filter : {"IF(KM > 0 THEN NOTAS ELSE NOTAS) = 'x'", "COALESCE(NULL, NOTAS) = 'x'",
                             "NOTAS || NOTAS = 'x'", "UPPER(NOTAS) = 'x'"}) {
    const TExpTokenPtr tree = ParseFilterTree(table_, filter);
    const TExpTokenPtr value = EvaluateExpression(*tree->Left, nullptr, &table_, 0, 0);
    // Stops the test on a NULL result, because the next line reads its bytes as a terminated
    // string.
    ASSERT_EQ(value->IsNull, 0) << filter;
    const std::string got(reinterpret_cast<const char*>(value->ValueData()));
    // At least, not exactly: NOTAS || NOTAS yields 1200 characters, of which the first 600 are
    // compared.
    EXPECT_GE(got.size(), text.size()) << filter;
    // UPPER is the only filter starting with U and the only one that changes the letters.
    EXPECT_EQ(got.substr(0, 600), filter[0] == 'U' ? std::string(600, 'M') : text) << filter;
  }
}

// Reading a column needs a record source; without one the evaluation throws an error naming the
// column instead of using a null pointer.
TEST_F(EvaluateTest, ColumnWithoutARecordSource) {
  const TExpTokenPtr tree = ParseFilterTree(table_, "KM > 0");
  try {
    EvaluateExpression(*tree, nullptr, nullptr, 0, 0);
    FAIL() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE);
    EXPECT_EQ(e.ErrorDetail(), "Internal error: Column 'KM' specified illegally");
  }
  // A column made from a string constant keeps the value it carries.
  TExpTokenPtr column = NewExpToken();
  column->Kind = ekColumn;
  column->ColumnName = "x";
  // This flag makes the evaluation take the token's own value, so the missing record source does
  // no harm.
  column->FromStringConstant = 1;
  column->SetStringValue("x");
  const TExpTokenPtr value = EvaluateExpression(*column, nullptr, nullptr, 0, 0);
  EXPECT_EQ(value->StringValue(), "x");
}

TEST_F(EvaluateTest, TextSearchAndLastAutoIncAskTheColumnsSource) {
  // Fixed answers in the table show that evaluation passes on what the source reports and does not
  // search the text itself.
  table_.text_search_answer = true;
  table_.text_occurs_answer = 3;
  table_.last_autoinc = 77;
  const TExpTokenPtr tree = ParseFilterTree(table_, "TEXTSEARCH('nota' IN NOTAS)");
  const TExpTokenPtr search = EvaluateExpression(*tree->Left, nullptr, &table_, 0, 0);
  EXPECT_EQ(search->WordValue(), 0xFFFF) << "TEXTSEARCH stores True with all bits set";
  EXPECT_TRUE(TruthOf(*EvaluateExpression(*tree, nullptr, &table_, 0, 0)));
  EXPECT_TRUE(Truth("TEXTOCCURS('nota' IN NOTAS) = 3"));

  TExpTokenPtr last = NewExpToken();
  last->Kind = ekFunction;
  last->OpCode = opLastAutoInc;
  last->DataType = dtInteger;
  last->SetDataSize(4);
  // Without a ColumnSource the result is 0, even though a table is passed as record source. Only
  // the token's own source is asked.
  EXPECT_EQ(EvaluateExpression(*last, nullptr, &table_, 0, 0)->IntegerValue(), 0);
  last->ColumnSource = &table_;
  EXPECT_EQ(EvaluateExpression(*last, nullptr, &table_, 0, 0)->IntegerValue(), 77);
}

// A sub-select's query: only its identity matters to evaluation.
class TFakeQuery : public TDataQuery {
 public:
  // There is no statement to return a reference to, so a call ends the test program at once.
  // Evaluation must not get here.
  TQueryStatement& Statement() const override { std::abort(); }
  std::uint8_t SubSelect() const override { return 1; }
  void SetSubSelect(std::uint8_t) override {}
  void ParseStatement(bool, std::int32_t, TDataQuery*) override {}
  bool ResolveColumn(TExpToken&) override { return false; }
  bool ResolveSourceColumn(TExpToken&) override { return false; }
  bool ResolveResultColumn(TExpToken&) override { return false; }
  void ApplyFilterExpression(const TExpToken&) override {}
  TDataCursor* ResultCursor() const override { return nullptr; }
  std::size_t ResultFieldCount() const override { return 1; }
  std::size_t ResultColumnCount() const override { return 1; }
  std::size_t SourceTableCount() const override { return 0; }
  TSourceTable& SourceTable(std::size_t) const override { std::abort(); }
  TSourceTable& AddSourceTable() override { std::abort(); }
};

class TSubSelectTable : public TTestTable {
 public:
  TTestTable result;  // the sub-select's result cursor
  std::int64_t matches = 0;
  TDataQuery* applied_query = nullptr;
  bool condition_shape_ok = false;

  // Stands in for running the sub-select. It notes the query and checks that the condition has the
  // outer value, 1200, on the left and a column on the right, then returns a cursor whose record
  // count is the number of matches chosen by the test.
  TExprRecordSource* ApplySubSelectFilter(TDataQuery& query, const TExpToken& condition) override {
    applied_query = &query;
    condition_shape_ok = condition.Kind == ekBinaryOperator && condition.OpCode == opEqual &&
                         condition.Left != nullptr && condition.Left->IntegerValue() == 1200 &&
                         condition.Right != nullptr && condition.Right->Kind == ekColumn;
    result_count_ = matches;
    return &counter_;
  }

 private:
  struct TCounter : TTestTable {
    // Not owned; the count is read at the time of the call, so a later change to it is seen.
    std::int64_t* count;
    explicit TCounter(std::int64_t* c) : count(c) {}
    std::int64_t GetRecordCount() override { return *count; }
  };
  std::int64_t result_count_ = 0;
  // Points at a member of the same object, so a TSubSelectTable must stay where it was created: a
  // copy would still read the count of the original.
  TCounter counter_{&result_count_};
};

TEST_F(EvaluateTest, InSubSelectFiltersTheSubSelectsResult) {
  TSubSelectTable owner;
  AddVehicleColumns(owner);
  owner.Set("KM", std::int32_t{1200});
  TFakeQuery query;
  // IN is true when the filtered sub-select has records and NOT IN when it has none. The four
  // combinations of negation and 0 or 4 matches cover both answers of both operators.
  for (const bool negated : {false, true}) {
    for (const std::int64_t matches : {0, 4}) {
      TExpTokenPtr predicate = NewExpToken();
      predicate->Kind = ekPredicate;
      predicate->OpCode = negated ? opNotInSelect : opInSelect;
      predicate->DataType = dtBoolean;
      predicate->SetDataSize(2);
      TExpTokenPtr km = NewExpToken();
      km->Kind = ekColumn;
      km->ColumnName = "KM";
      // Resolving ties the token to the owner's column and has to happen before the token is moved
      // into the predicate.
      ASSERT_TRUE(owner.Resolve(*km));
      predicate->AddArgument(std::move(km));
      TExpTokenPtr sub = NewExpToken();
      sub->Kind = ekSubSelect;
      sub->SubQuery = &query;
      sub->DataType = dtInteger;
      sub->SetDataSize(4);
      // Order matters: the value to look for is the first argument and the sub-select the second.
      predicate->AddArgument(std::move(sub));
      owner.matches = matches;
      const TExpTokenPtr result = EvaluateExpression(*predicate, nullptr, &owner, 0, 0);
      EXPECT_EQ(TruthOf(*result), (matches != 0) != negated);
      EXPECT_EQ(owner.applied_query, &query);
      EXPECT_TRUE(owner.condition_shape_ok);
    }
  }
}

// 5000 nested NOT nodes must end in ENGINE_INVALIDFILTER, a regular error the caller can handle,
// and not in an exhausted call stack.
TEST_F(EvaluateTest, DeepTreesAreRefusedNotOverflowed) {
  TExpTokenPtr tree = NewExpToken();
  tree->Kind = ekConstant;
  tree->SetBooleanValue(true);
  for (int i = 0; i < 5000; ++i) {
    TExpTokenPtr parent = NewExpToken();
    parent->Kind = ekUnaryOperator;
    parent->OpCode = opNot;
    parent->DataType = dtBoolean;
    parent->SetDataSize(2);
    // Hands the tree built so far to its new parent, which then becomes the root, so the nesting
    // grows from the leaf upwards.
    parent->SetLeft(std::move(tree));
    tree = std::move(parent);
  }
  try {
    EvaluateExpression(*tree, nullptr, &table_, 0, 0);
    FAIL() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_INVALIDFILTER);
  }
}

// Evaluation must store nothing in the nodes, so that the same tree can be evaluated again. The
// filter combines arithmetic, concatenation and an argument list to reach different kinds of
// nodes.
TEST_F(EvaluateTest, EvaluationLeavesTheTreeUnchanged) {
  const TExpTokenPtr tree = ParseFilterTree(table_, "KM + 1 > 1000 AND NOMBRE || 'x' = 'Josex' AND KM IN (1, 1200)");
  // A deep copy taken beforehand, since a second pointer to the same nodes would change along with
  // them.
  const TExpTokenPtr before = CopyExpressionTree(tree.get());
  EXPECT_TRUE(TruthOf(*EvaluateExpression(*tree, nullptr, &table_, 0, 0)));
  EXPECT_TRUE(SameExpressionTree(before.get(), tree.get()));
}

}  // namespace
}  // namespace engine
