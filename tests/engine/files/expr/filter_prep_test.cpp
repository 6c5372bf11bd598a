/*
 * Checks how PrepareFilterTree rewrites a parsed and type-checked filter into a form that is
 * simpler to evaluate, and that the rewriting keeps the filter's meaning. Filter text goes through
 * ParseFilterTree, the resulting tree is prepared, and the tests then inspect the new tokens or
 * evaluate them against the current record in table_. One test evaluates the prepared and the
 * original tree side by side over many operators, constants and values. The last tests call the
 * tree helpers directly: the wildcard test, the reversal of a comparison, the exchange of nodes,
 * and the refusal of very deep trees.
 */
#include "engine/files/expr/filter_prep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/files/expr/evaluate_test_fixture.h"

namespace engine {
namespace {

using namespace expr_test;

// GoogleTest builds a new fixture for each test, so values set in one test do not reach the next.
// KM and NOMBRE start with values; the other columns are NULL until a test sets them.
class FilterPrepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddVehicleColumns(table_);
    table_.Set("KM", std::int32_t{1200});
    table_.SetText("NOMBRE", "Jose");
  }

  // The copy is taken before preparing, so any change to the input shows up as a difference. The
  // input tree is freed on return, which means the prepared tree must own all its tokens and not
  // point into the original.
  TExpTokenPtr Prepare(std::string_view text, bool no_partial = false, bool case_insensitive = false) {
    const TExpTokenPtr tree = ParseFilterTree(table_, text);
    const TExpTokenPtr before = CopyExpressionTree(tree.get());
    TExpTokenPtr prepared = PrepareFilterTree(*tree, &table_, no_partial, case_insensitive, 0, 0);
    EXPECT_TRUE(SameExpressionTree(before.get(), tree.get())) << "the input tree is left as it is: " << text;
    return prepared;
  }
  // Reads table_ as it is at the time of the call, so a value set after Prepare still counts.
  bool Evaluate(const TExpToken& tree) { return TruthOf(*EvaluateExpression(tree, nullptr, &table_, 0, 0)); }

  TTestTable table_;
};

// A trailing run of asterisks on an = or <> constant asks for a prefix match. Preparation strips
// the run and records the prefix length: 'Jo**' becomes "Jo" with length 2.
TEST_F(FilterPrepTest, TrailingAsteriskMakesAPartialComparison) {
  struct TCase {
    const char* filter;
    bool no_partial;
    bool case_insensitive;
    std::uint8_t kind;
    // Number of leading characters to compare; 0 compares the whole text.
    std::int32_t length;
    const char* constant;
    std::uint8_t flag;
  };
  // With no_partial the asterisk remains an ordinary character, so "Jo*" is compared whole. An
  // asterisk elsewhere than at the end leaves a plain binary comparison. Ignoring case also turns
  // = into a partial comparison, with length 0 if there is no asterisk, while > and >= are not
  // rewritten at all.
  const std::vector<TCase> cases = {
      {"NOMBRE = 'Jo*'", false, false, ekPartialCompare, 2, "Jo", 0},
      {"NOMBRE = 'Jo**'", false, false, ekPartialCompare, 2, "Jo", 0},
      {"NOMBRE <> 'Jo*'", false, false, ekPartialCompare, 2, "Jo", 0},
      {"NOMBRE = 'Jo*'", true, false, ekPartialCompare, 0, "Jo*", 0},
      {"NOMBRE = '*Jo'", false, false, ekBinaryOperator, 0, "*Jo", 0},
      {"NOMBRE = 'J*o'", false, false, ekBinaryOperator, 0, "J*o", 0},
      {"NOMBRE = 'jo'", false, true, ekPartialCompare, 0, "jo", 1},
      {"NOMBRE = 'jo*'", false, true, ekPartialCompare, 2, "jo", 1},
      {"NOMBRE > 'jo'", false, true, ekBinaryOperator, 0, "jo", 0},
      {"NOMBRE >= 'jo*'", false, false, ekBinaryOperator, 0, "jo*", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const TExpTokenPtr p = Prepare(c.filter, c.no_partial, c.case_insensitive);
    EXPECT_EQ(p->Kind, c.kind);
    EXPECT_EQ(p->PartialLength, c.length);
    EXPECT_EQ(p->CaseInsensitive, c.flag);
    ASSERT_NE(p->Right, nullptr);
    EXPECT_EQ(p->Right->StringValue(), c.constant);
    // The size must follow the shortened constant and count its terminator: "Jo" takes 3 bytes.
    EXPECT_EQ(p->Right->DataSize, static_cast<std::int32_t>(std::string(c.constant).size() + 1));
    // A rewritten node must also be the parent its operands point back to.
    EXPECT_EQ(p->Left->Parent, p.get());
  }
}

TEST_F(FilterPrepTest, PartialComparisonsMatchLikeTheFilterMeans) {
  struct TCase {
    const char* filter;
    const char* name;
    bool case_insensitive;
    bool expected;
  };
  // The pair to compare is 'jo*' and 'jo' against "JOSE", both ignoring case: the first looks at
  // two characters and matches, the second has length 0, compares the whole text and does not.
  const std::vector<TCase> cases = {
      {"NOMBRE = 'Jo*'", "Jose", false, true},   {"NOMBRE = 'Jo*'", "Maria", false, false},
      {"NOMBRE = 'jo*'", "Jose", false, false},  {"NOMBRE = 'jo*'", "JOSE", true, true},
      {"NOMBRE = 'jose'", "JOSE", true, true},   {"NOMBRE = 'jo'", "JOSE", true, false},
      {"NOMBRE <> 'Jo*'", "Jose", false, false}, {"NOMBRE LIKE 'Jo%'", "Jose", false, true},
      {"NOMBRE LIKE 'Jo%'", "Jo", false, true},  {"NOMBRE NOT LIKE 'Jo%'", "Maria", false, true},
  };
  for (const TCase& c : cases) {
    table_.SetText("NOMBRE", c.name);
    const TExpTokenPtr p = Prepare(c.filter, false, c.case_insensitive);
    EXPECT_EQ(Evaluate(*p), c.expected) << c.filter << " with " << c.name;
  }
  // A NULL never has the prefix, so = is False, while the negated form is True.
  table_.SetNull("NOMBRE");
  EXPECT_FALSE(Evaluate(*Prepare("NOMBRE = 'Jo*'")));
  EXPECT_TRUE(Evaluate(*Prepare("NOMBRE NOT LIKE 'Jo%'")));
}

// A LIKE whose only wildcards are percent signs at the end is a prefix test, so it becomes the
// same partial comparison as an asterisk; NOT LIKE differs only in using opNotEqual.
TEST_F(FilterPrepTest, LikeWithAPrefixPattern) {
  const TExpTokenPtr like = Prepare("NOMBRE LIKE 'Jo%'");
  EXPECT_EQ(like->Kind, ekPartialCompare);
  EXPECT_EQ(like->OpCode, opEqual);
  EXPECT_EQ(like->PartialLength, 2);
  EXPECT_EQ(like->Right->StringValue(), "Jo");
  // The operands now hang from Left and Right, so the predicate's argument list must be left
  // empty.
  EXPECT_TRUE(like->Arguments.empty());
  const TExpTokenPtr not_like = Prepare("NOMBRE NOT LIKE 'Jo%%'");
  EXPECT_EQ(not_like->Kind, ekPartialCompare);
  EXPECT_EQ(not_like->OpCode, opNotEqual);
  EXPECT_EQ(not_like->PartialLength, 2);
  // An underscore, or a percent sign before other text, cannot be expressed as a prefix length.
  // Such patterns stay predicates with the column and the pattern as their two arguments.
  for (const char* stays : {"NOMBRE LIKE 'J_o%'", "NOMBRE LIKE '%o'", "NOMBRE LIKE 'J%o'"}) {
    const TExpTokenPtr p = Prepare(stays);
    EXPECT_EQ(p->Kind, ekPredicate) << stays;
    EXPECT_EQ(p->ArgumentCount(), 2u) << stays;
  }
}

// UPPER on both sides means comparing without regard to case, which the flag expresses. The node
// stays a binary operator, unlike a comparison made case-insensitive by the caller's setting, and
// the constant side is folded to "JO". LOWER is folded in the same way but does not set the flag.
TEST_F(FilterPrepTest, UpperOfAColumnAgainstUpper) {
  const TExpTokenPtr upper = Prepare("UPPER(NOMBRE) = UPPER('jo')");
  EXPECT_EQ(upper->Kind, ekBinaryOperator);
  EXPECT_EQ(upper->CaseInsensitive, 1);
  EXPECT_EQ(upper->Right->Kind, ekConstant);
  EXPECT_EQ(upper->Right->StringValue(), "JO");
  const TExpTokenPtr lower = Prepare("LOWER(NOMBRE) = LOWER('jo')");
  EXPECT_EQ(lower->CaseInsensitive, 0);
  EXPECT_EQ(lower->Right->StringValue(), "jo");
  const TExpTokenPtr in = Prepare("UPPER(NOMBRE) IN (UPPER('a'), UPPER('b'))");
  EXPECT_EQ(in->CaseInsensitive, 1);
  EXPECT_EQ(in->GetArgument(2)->StringValue(), "B");
  // The flag needs UPPER around every list item. Ignoring case here would let a stored "B" match
  // the plain 'b', although UPPER(NOMBRE) gives "B", which differs from 'b'.
  const TExpTokenPtr mixed = Prepare("UPPER(NOMBRE) IN (UPPER('a'), 'b')");
  EXPECT_EQ(mixed->CaseInsensitive, 0);
}

TEST_F(FilterPrepTest, ConstantOperandsAreFoldedToTheColumnType) {
  // Midnight loses nothing when converted to a Date, so the constant can take the column's own
  // type and its 4-byte size.
  const TExpTokenPtr date = Prepare("FECHA = CAST('2023-05-31 00:00' AS TIMESTAMP)");
  ASSERT_EQ(date->Right->Kind, ekConstant);
  EXPECT_EQ(date->Right->DataType, dtDate);
  EXPECT_EQ(date->Right->IntegerValue(), Day(2023, 5, 31));
  EXPECT_EQ(date->Right->DataSize, 4);

  // Here the conversion widens: the Date constant becomes a TimeStamp at midnight to suit ALTA.
  // The first OR branch contains a column on its right side, so the constant under test sits in
  // the second branch.
  const TExpTokenPtr stamp = Prepare("ALTA >= FECHA + 0 OR ALTA > CAST('2023-05-31' AS DATE)");
  // Points into `stamp`, which keeps owning the token.
  const TExpToken* folded = stamp->Right->Right;
  EXPECT_EQ(folded->DataType, dtTimeStamp);
  EXPECT_EQ(folded->FloatValue(), MakeTimeStamp(Day(2023, 5, 31), 0));

  const TExpTokenPtr sum = Prepare("KM = 1000 + 200");
  EXPECT_EQ(sum->Right->Kind, ekConstant);
  EXPECT_EQ(sum->Right->IntegerValue(), 1200);

  // The literal 2 takes over the column's scale and size along with its type.
  const TExpTokenPtr price = Prepare("PRECIO > 2");
  EXPECT_EQ(price->Right->DataType, dtBcd);
  EXPECT_EQ(price->Right->Scale, 2);
  EXPECT_EQ(price->Right->DataSize, 34);

  // NULL has no value to convert, so it keeps dtNone instead of becoming an Integer.
  const TExpTokenPtr null = Prepare("KM = NULL");
  EXPECT_EQ(null->Right->IsNull, 1);
  EXPECT_EQ(null->Right->DataType, dtNone);

  // Folding also reaches inside function arguments: 1 + 1 becomes the constant 2, while the column
  // argument has to stay a column.
  const TExpTokenPtr function = Prepare("SUBSTRING(NOMBRE FROM 1 + 1 FOR 2) = 'os'");
  EXPECT_EQ(function->Left->GetArgument(1)->Kind, ekConstant);
  EXPECT_EQ(function->Left->GetArgument(1)->IntegerValue(), 2);
  EXPECT_EQ(function->Left->GetArgument(0)->Kind, ekColumn);
}

// Where the constant falls between two values of the column's type, or
// beyond its range, the prepared comparison keeps the filter's meaning.
TEST_F(FilterPrepTest, BoundsBetweenAndBeyondTheColumnsValues) {
  struct TCase {
    const char* filter;
    std::uint8_t kind;  // ekConstant: decided outright
    std::uint8_t op;
    // Checked only for comparisons that keep a real constant; the constant and "not NULL" outcomes
    // ignore it.
    std::int64_t bound;
    bool constant;
  };
  // Fractions round towards the side that keeps the same integers: >= 5.5 becomes >= 6, > 5.5
  // becomes > 5. For negatives this is not truncation: <= -5.5 becomes <= -6. An = or <> with a
  // fraction is decided outright. Beyond a SmallInt's 32767, > 70000 is False for all records, but
  // < 70000 holds only for values that are not NULL, so it turns into <> NULL. By contrast <>
  // 70000 is constantly True, since a NULL also differs from 70000.
  const std::vector<TCase> cases = {
      {"KM >= 5.5", ekBinaryOperator, opGreaterOrEqual, 6, false},
      {"KM > 5.5", ekBinaryOperator, opGreater, 5, false},
      {"KM < 5.5", ekBinaryOperator, opLess, 6, false},
      {"KM <= 5.5", ekBinaryOperator, opLessOrEqual, 5, false},
      {"KM >= -5.5", ekBinaryOperator, opGreaterOrEqual, -5, false},
      {"KM <= -5.5", ekBinaryOperator, opLessOrEqual, -6, false},
      {"KM = 2.9", ekConstant, 0, 0, false},
      {"KM <> 5.5", ekConstant, 0, 0, true},
      {"KM = 5.0", ekBinaryOperator, opEqual, 5, false},
      {"PLAZAS = 70000", ekConstant, 0, 0, false},
      {"PLAZAS <> 70000", ekConstant, 0, 0, true},
      {"PLAZAS > 70000", ekConstant, 0, 0, false},
      {"PLAZAS < -70000", ekConstant, 0, 0, false},
      {"PLAZAS < 70000", ekBinaryOperator, opNotEqual, 0, false},
      {"PLAZAS >= -70000", ekBinaryOperator, opNotEqual, 0, false},
      {"EJES = -1", ekConstant, 0, 0, false},
      {"EJES >= -1", ekBinaryOperator, opNotEqual, 0, false},
      {"KM > 3000000000", ekConstant, 0, 0, false},
      {"TOTAL < 1e30", ekBinaryOperator, opNotEqual, 0, false},
      {"PLAZAS = 7", ekBinaryOperator, opEqual, 7, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const TExpTokenPtr p = Prepare(c.filter);
    ASSERT_EQ(p->Kind, c.kind);
    if (c.kind == ekConstant) {
      EXPECT_EQ(p->DataType, dtBoolean);
      EXPECT_EQ(TruthOf(*p), c.constant);
      continue;
    }
    EXPECT_EQ(p->OpCode, c.op);
    if (c.op == opNotEqual) {
      EXPECT_EQ(p->Right->IsNull, 1) << "every non-NULL value passes";
      continue;
    }
    EXPECT_EQ(p->Right->DataType, p->Left->DataType);
    EXPECT_EQ(p->Right->DataSize, p->Left->DataSize);
    // A SmallInt is stored in two bytes and needs its own accessor.
    const std::int64_t bound = p->Right->DataType == dtSmallInt ? p->Right->SmallIntValue() : p->Right->IntegerValue();
    EXPECT_EQ(bound, c.bound);
  }
}

TEST_F(FilterPrepTest, InListsAndBetweenKeepTheirMeaning) {
  // No Integer equals 1.5 or 70000000000, so both items are dropped; the column and the item 2
  // make up the two remaining arguments.
  const TExpTokenPtr in = Prepare("KM IN (1.5, 2, 70000000000)");
  ASSERT_EQ(in->Kind, ekPredicate);
  ASSERT_EQ(in->ArgumentCount(), 2u);
  EXPECT_EQ(in->GetArgument(1)->DataType, dtInteger);
  EXPECT_EQ(in->GetArgument(1)->IntegerValue(), 2);
  // With every item dropped nothing can match, so IN is decided as False and NOT IN as True.
  const TExpTokenPtr none = Prepare("KM IN (1.5, 2.5)");
  ASSERT_EQ(none->Kind, ekConstant);
  EXPECT_FALSE(TruthOf(*none));
  const TExpTokenPtr not_in = Prepare("KM NOT IN (1.5, 2.5)");
  ASSERT_EQ(not_in->Kind, ekConstant);
  EXPECT_TRUE(TruthOf(*not_in));

  // The bounds round inwards, the lower one up and the upper one down: 1.5 to 3.5 covers the
  // integers 2 to 3.
  const TExpTokenPtr between = Prepare("KM BETWEEN 1.5 AND 3.5");
  ASSERT_EQ(between->Kind, ekPredicate);
  EXPECT_EQ(between->GetArgument(1)->IntegerValue(), 2);
  EXPECT_EQ(between->GetArgument(2)->IntegerValue(), 3);
  const TExpTokenPtr out = Prepare("PLAZAS BETWEEN 70000 AND 80000");
  ASSERT_EQ(out->Kind, ekConstant);
  EXPECT_FALSE(TruthOf(*out));
  // Bounds outside the type are clamped to its limits when the range still overlaps them; the
  // range from 70000 to 80000 above has no overlap and is decided as False.
  const TExpTokenPtr wide = Prepare("PLAZAS BETWEEN -70000 AND 70000");
  ASSERT_EQ(wide->Kind, ekPredicate);
  EXPECT_EQ(wide->GetArgument(1)->SmallIntValue(), -32768);
  EXPECT_EQ(wide->GetArgument(2)->SmallIntValue(), 32767);
}

// The prepared filter answers every record as the filter itself does.
TEST_F(FilterPrepTest, PreparedAndUnpreparedFiltersAgree) {
  // The fixed seed makes the same values come up in every run, so a failure can be repeated.
  std::mt19937 random(20230531);
  const std::vector<std::string> ops = {"=", "<>", "<", ">", "<=", ">="};
  // Fractions around the sample values, whole numbers, and constants just past or far past the
  // limits of SmallInt and Word, where rounding and range decisions meet.
  const std::vector<std::string> constants = {"5.5",    "-5.5",    "5",          "2.9",  "70000",   "-70000",
                                              "32767.5", "-32768.5", "1e30",     "-1e30", "0.0001", "65535.5"};
  const std::vector<std::int16_t> values = {-32768, -6, -5, 0, 2, 3, 5, 6, 32767};
  for (const std::string& column : {std::string("PLAZAS"), std::string("KM"), std::string("EJES")}) {
    for (const std::string& op : ops) {
      for (const std::string& constant : constants) {
        const std::string filter = column + " " + op + " " + constant;
        const TExpTokenPtr tree = ParseFilterTree(table_, filter);
        // Calls PrepareFilterTree directly rather than through Prepare, because the original tree
        // is needed afterwards for the comparison.
        const TExpTokenPtr prepared = PrepareFilterTree(*tree, &table_, false, false, 0, 0);
        for (int round = 0; round < 4; ++round) {
          const std::int16_t value = values[random() % values.size()];
          // The first round always tests NULL, which is where a decided or "not NULL" comparison
          // could most easily drift from the filter; the other three draw a random value.
          if (round == 0) {
            table_.SetNull(column);
          } else if (column == "PLAZAS") {
            table_.Set(column, value);
          } else if (column == "KM") {
            // Scaling by 1000 takes KM beyond 16 bits, and -32768000 still fits an Integer.
            table_.Set(column, static_cast<std::int32_t>(value) * 1000);
          } else {
            // Negative samples wrap into the upper half of Word: -6 is stored as 65530.
            table_.Set(column, static_cast<std::uint16_t>(value));
          }
          EXPECT_EQ(Evaluate(*prepared), Evaluate(*tree)) << filter << " round " << round;
        }
      }
    }
  }
  // A date against timestamps inside and at the start of a day.
  for (const std::string& op : ops) {
    // Noon and 23:59 fall between two Date values, so they need the same care as a fraction: a
    // date of the 31st is before noon of the 31st but after 23:59 of the 30th.
    for (const char* stamp : {"2023-05-31 12:00", "2023-05-31 00:00", "2023-05-30 23:59"}) {
      const std::string filter = "FECHA " + op + " CAST('" + stamp + "' AS TIMESTAMP)";
      const TExpTokenPtr tree = ParseFilterTree(table_, filter);
      const TExpTokenPtr prepared = PrepareFilterTree(*tree, &table_, false, false, 0, 0);
      for (int day : {29, 30, 31}) {
        table_.Set("FECHA", Day(2023, 5, day));
        EXPECT_EQ(Evaluate(*prepared), Evaluate(*tree)) << filter << " on day " << day;
      }
      table_.SetNull("FECHA");
      EXPECT_EQ(Evaluate(*prepared), Evaluate(*tree)) << filter << " on NULL";
    }
  }
}

// True needs some text before the closing run of wildcards and no wildcard inside that text. Hence
// "ab**" passes, while "a*b*" fails for its inner asterisk and "*" for having no prefix.
TEST_F(FilterPrepTest, EndsWithWildcardTable) {
  struct TCase {
    const char* text;
    bool expected;
  };
  for (const TCase& c : std::vector<TCase>{{"ab*", true},
                                           {"ab**", true},
                                           {"a*", true},
                                           {"a*b", false},
                                           {"a*b*", false},
                                           {"*ab", false},
                                           {"*", false},
                                           {"", false},
                                           {"ab", false}})
    EXPECT_EQ(EndsWithWildcard(c.text, '*'), c.expected) << c.text;
  EXPECT_TRUE(EndsWithWildcard("ab%", '%'));
  EXPECT_FALSE(EndsWithWildcard("ab*", '%'));
}

// Swapping the operands must also turn the operator round: A < B becomes B > A. Operators that do
// not depend on the order, including AND, keep their code but still have their operands swapped.
TEST_F(FilterPrepTest, ComparisonReversal) {
  struct TCase {
    std::uint8_t op;
    std::uint8_t mirrored;
  };
  for (const TCase& c : std::vector<TCase>{{opLess, opGreater},
                                           {opGreater, opLess},
                                           {opLessOrEqual, opGreaterOrEqual},
                                           {opGreaterOrEqual, opLessOrEqual},
                                           {opEqual, opEqual},
                                           {opNotEqual, opNotEqual},
                                           {opAnd, opAnd}}) {
    // The node is built by hand with named columns, so the swap can be seen from the names without
    // parsing or type checking.
    TExpTokenPtr node = NewExpToken();
    node->Kind = ekBinaryOperator;
    node->OpCode = c.op;
    TExpTokenPtr a = NewExpToken();
    a->Kind = ekColumn;
    a->ColumnName = "A";
    TExpTokenPtr b = NewExpToken();
    b->Kind = ekColumn;
    b->ColumnName = "B";
    node->SetLeft(std::move(a));
    node->SetRight(std::move(b));
    ReverseComparison(*node);
    EXPECT_EQ(node->OpCode, c.mirrored);
    EXPECT_EQ(node->Left->ColumnName, "B");
    EXPECT_EQ(node->Right->ColumnName, "A");
  }
}

TEST_F(FilterPrepTest, ExchangeTreeNodesMovesSubtreesBetweenParents) {
  TExpTokenPtr tree = ParseFilterTree(table_, "(KM > 1 AND PLAZAS = 2) AND NOMBRE IN ('a', 'b')");
  // Parent links as the type check left them.
  TExpToken* first_and = tree->Left;
  // These are plain pointers to nodes the tree owns; they stay valid because an exchange moves
  // nodes and does not copy them.
  TExpToken* km = first_and->Left;
  TExpToken* in = tree->Right;
  // The two nodes sit at different depths under different parents, so both the child links and the
  // Parent links have to change.
  ExchangeTreeNodes(*km, *in);
  EXPECT_EQ(first_and->Left, in);
  EXPECT_EQ(tree->Right, km);
  EXPECT_EQ(in->Parent, first_and);
  EXPECT_EQ(km->Parent, tree.get());
  // A node and its own subtree stay where they are.
  ExchangeTreeNodes(*first_and, *in);
  // `in` now lies below `first_and`; exchanging those two would hang a node beneath itself, so the
  // call must change nothing.
  EXPECT_EQ(first_and->Left, in);
  EXPECT_EQ(tree->Left, first_and);
  // The tree is still whole: (NOMBRE IN ('a', 'b') AND PLAZAS = 2) AND KM > 1.
  table_.SetText("NOMBRE", "b");
  // KM still holds 1200 from SetUp, so all three conditions are met. Setting it to 0 afterwards
  // shows that the moved KM branch still takes part.
  table_.Set("PLAZAS", std::int16_t{2});
  EXPECT_TRUE(Evaluate(*tree));
  table_.Set("KM", std::int32_t{0});
  EXPECT_FALSE(Evaluate(*tree));
}

// The chain grows upwards: each pass makes the old tree the operand of a new NOT, leaving the
// constant under 1000 operators. Preparation must answer such depth with an EEngineError; the test
// does not fix the exact limit.
TEST_F(FilterPrepTest, DeepTreesAreRefused) {
  TExpTokenPtr tree = NewExpToken();
  tree->Kind = ekConstant;
  tree->SetBooleanValue(true);
  for (int i = 0; i < 1000; ++i) {
    TExpTokenPtr parent = NewExpToken();
    parent->Kind = ekUnaryOperator;
    parent->OpCode = opNot;
    parent->SetLeft(std::move(tree));
    tree = std::move(parent);
  }
  EXPECT_THROW(PrepareFilterTree(*tree, &table_, false, false, 0, 0), EEngineError);
}

}  // namespace
}  // namespace engine
