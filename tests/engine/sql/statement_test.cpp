// SQL statements: what the parser refuses, and the named parameters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/support.h"
#include "engine/sql/statement.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine {
namespace {

using storage_testing::ErrorCodeOf;

// GoogleTest builds the fixture, and with it statement_, before SetUp and destroys it after
// TearDown, so the statement outlives the support library's start and end. Each test gets a fresh
// one.
class SqlStatementTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeSupportLibrary(); }
  void TearDown() override { FinalizeSupportLibrary(); }

  // The detail text of the error SetText raises ("" when it parses).
  std::string ParseError(const std::string& text) {
    // Only EEngineError is turned into text here; an exception of another type leaves the helper
    // and fails the test.
    try {
      statement_.SetText(text);
    } catch (const EEngineError& e) {
      // EXPECT rather than ASSERT: with a wrong code the detail is still returned, so the caller
      // can also compare the message.
      EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE) << text;
      return e.ErrorDetail();
    }
    return {};
  }

  TSqlStatement statement_;
};

TEST_F(SqlStatementTest, RefusesEverythingOutsideTheDialect) {
  struct Case {
    const char* text;
    // A piece of the detail text, searched for anywhere in it, so the rest of the message may
    // change freely.
    const char* message_part;
  };
  // Near neighbours sit in separate rows: Sum(*) is refused although Count(*) is part of the
  // dialect. Union is refused here for Sum and Count selects, while the Union of plain columns
  // gets as far as the misplaced Into and is refused for that.
  const Case cases[] = {
      {"Select A from T1 Join T2 on T1.A = T2.A", "Joins are not supported"},
      {"Select A from T1 Left Outer Join T2 on T1.A = T2.A", "Joins are not supported"},
      {"Select A from T1, T2", "Only one table"},
      {"Select Sum(B) as S from T Group By A", "GROUP BY"},
      {"Select A from T Having A > 1", "HAVING"},
      {"Select Distinct A from T", "DISTINCT"},
      {"Select Top 5 A from T", "TOP"},
      {"Select A from T Order By A Desc", "Descending"},
      {"Select A, Sum(B) as S from T", "SUM or COUNT cannot be mixed"},
      {"Select A, Count(*) as N from T", "SUM or COUNT cannot be mixed"},
      {"Select Sum(*) as N from T", "Only COUNT(*) takes *"},
      {"Select Count(T.*) as N from T", "Only COUNT(*) takes *"},
      {"Select Count(*) as N from T Union Select Count(*) as N from T", "UNION"},
      {"Select Avg(B) as N from T", "Only SUM"},
      {"Select Sum(B) + 1 as N from T", "Only SUM"},
      {"Select A from T Where A In (Select A from U)", "Sub-select"},
      {"Select Sum(A) as S from T Union Select Sum(A) as S from T", "UNION"},
      {"Select A from T Union Select A Into Memory X from T", "INTO is allowed only"},
      {"Select A from T Where A = ?", "written :Name"},
      {"Select A T", "FROM expected"},
      {"Select A from T Where A = 1 B", "Unknown or unexpected symbol 'B'"},
      {"Create Table X (A Integer)", "SELECT, INSERT, UPDATE or DELETE expected"},
      {"Insert Into T (A, B) Values (1)", "Number of values"},
      {"Insert Into T Values (1)", "Left parentheses expected before column names"},
      {"Update T Where A = 1", "SET expected"},
      {"Delete T Where A = 1", "FROM expected after DELETE"},
      {"Select A from T Order By A Collate X", "Unknown or unexpected symbol"},
  };
  // One statement takes all the texts in turn, so a refusal must not disturb the parsing of the
  // next row.
  for (const Case& c : cases) {
    const std::string detail = ParseError(c.text);
    EXPECT_NE(detail.find(c.message_part), std::string::npos) << c.text << " -> " << detail;
    // A refused text must leave no half-read statement behind: the kind stays None.
    EXPECT_EQ(statement_.Kind(), TSqlStatementKind::None) << c.text;
  }
}

TEST_F(SqlStatementTest, ReadsTheDialect) {
  struct Case {
    const char* text;
    TSqlStatementKind kind;
    // Number of SELECT parts held: 2 for a Union All, 0 for an Insert with Values. Update and
    // Delete count 1, though they contain no Select.
    std::size_t selects;
  };
  // Between them the rows also cover lower-case keywords, aliases with and without As, a closing
  // semicolon, a doubled quote inside a string and a block comment.
  const Case cases[] = {
      {"select * into memory BdTabla from Matriculas where Codigo = 1 order by Matricula", TSqlStatementKind::Select, 1},
      {"Select M.Codigo, M.Matricula As Plate from Matriculas M Union All Select Codigo, Matricula from Histo;",
       TSqlStatementKind::Select, 2},
      {"Select SUM(Cantidad * Precio) as Total, Sum(Cantidad) Litros from DepoCombus", TSqlStatementKind::Select, 1},
      {"Select Count(*) as N, Count(Precio) Con, Sum(Cantidad) from DepoCombus Where Precio > 1",
       TSqlStatementKind::Select, 1},
      {"Insert Into Remolques [In DbTabla] (Matricula) Select Matriculas.Matricula From Matriculas",
       TSqlStatementKind::Insert, 1},
      {"Insert Into ConfigGrid (Nom_Col) Values ('Km''s')", TSqlStatementKind::Insert, 0},
      {"Update DepoCombus Set Cantidad = Cantidad - 1, Precio = 2 Where Codigo = 1", TSqlStatementKind::Update, 1},
      {"Delete From IntervalosEqui /* every row */", TSqlStatementKind::Delete, 1},
  };
  for (const Case& c : cases) {
    // An empty detail means the text parsed. On a refusal the message itself shows up in the
    // failure output.
    EXPECT_EQ(ParseError(c.text), "") << c.text;
    EXPECT_EQ(statement_.Kind(), c.kind) << c.text;
    EXPECT_EQ(statement_.Selects().size(), c.selects) << c.text;
  }
  // An item without an alias is named by its own source text, here Sum(B * 2), and Order By may
  // use an alias such as Total.
  statement_.SetText("Select Sum(B) Total, Sum(B * 2) from T Order By Total");
  const auto& items = statement_.Selects().front()->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "Total");
  EXPECT_EQ(items[1].name, "Sum(B * 2)");
  EXPECT_EQ(statement_.OrderBy(), std::vector<std::string>{"Total"});
  statement_.SetText("Select * Into Memory \"Memory\\BdTabla\" from T");
  EXPECT_EQ(statement_.IntoName(), "BdTabla");
}

// Four occurrences (:Valor, :valor, :Codigo, :VALOR) make two parameters, because names match in
// any case. The colons inside the string, the comment and the bracketed name make none.
TEST_F(SqlStatementTest, NamedParametersBecomeOnePerName) {
  statement_.SetText(
      "Update T Set A = :Valor, B = ':Texto' /* :Nota */, [C:D] = :valor Where Codigo = :Codigo and X = :VALOR");
  ASSERT_EQ(statement_.ParamCount(), 2u);
  // The spelling of the first occurrence is the one kept, and the parameters stand in order of
  // first appearance.
  EXPECT_EQ(statement_.Param(0).Name(), "Valor");
  EXPECT_EQ(statement_.Param(1).Name(), "Codigo");
  EXPECT_EQ(statement_.ParameterCount(), 4u);  // every occurrence is a ? node
  // The two lookups differ on an unknown name: ParamByName raises, FindParam returns null.
  EXPECT_EQ(ErrorCodeOf([&] { statement_.ParamByName("Texto"); }), ENGINE_SQLPARSE);
  EXPECT_EQ(statement_.FindParam("Nota"), nullptr);

  statement_.ParamByName("VALOR").SetAsInteger(7);
  // Codigo has no value yet: binding refuses rather than guessing.
  EXPECT_EQ(ErrorCodeOf([&] { statement_.BindParameters(); }), ENGINE_SQLPARSE);
  statement_.ParamByName("codigo").SetAsString("x");
  statement_.BindParameters();
  // Nodes follow the order of the text, so index 2 is :Codigo with "x"; 0, 1 and 3 are spellings
  // of Valor, and each receives the one value 7.
  for (std::size_t i = 0; i < statement_.ParameterCount(); ++i) {
    const TExpToken& node = statement_.Parameter(i);
    EXPECT_EQ(node.IsParameter, 1);
    if (i == 2) {
      EXPECT_EQ(node.DataType, dtString);
      EXPECT_EQ(node.StringValue(), "x");
    } else {
      EXPECT_EQ(node.DataType, dtInteger);
      EXPECT_EQ(node.IntegerValue(), 7);
    }
  }
}

TEST_F(SqlStatementTest, ANewTextKeepsTheValuesOfNamesItStillUses) {
  statement_.SetText("Select A from T Where A = :Uno and B = :Dos");
  statement_.ParamByName("Uno").SetAsFloat(1.5);
  statement_.ParamByName("Dos").SetAsBoolean(true);
  // A text that does not parse leaves the values for the corrected text.
  EXPECT_EQ(ErrorCodeOf([&] { statement_.SetText("Select A from T Where A = :Uno Group By A"); }), ENGINE_SQLPARSE);
  // The name now comes as :uno and still finds the 1.5 set for Uno. Tres is new and starts unset;
  // Dos is no longer in the text, so its parameter is gone.
  statement_.SetText("Select A from T Where A = :uno and C = :Tres");
  ASSERT_EQ(statement_.ParamCount(), 2u);
  EXPECT_EQ(statement_.ParamByName("Uno").Type(), TSqlParamType::Float);
  // Exact comparison holds, since 1.5 has an exact binary form.
  EXPECT_EQ(statement_.ParamByName("Uno").AsFloat(), 1.5);
  EXPECT_FALSE(statement_.ParamByName("Tres").IsSet());
  EXPECT_EQ(statement_.FindParam("Dos"), nullptr);
}

TEST_F(SqlStatementTest, ParameterValuesTakeTheirTypes) {
  statement_.SetText("Select A from T Where A = :P");
  // One reference serves all rows, which works because the text is not set again in this test.
  TSqlParam& param = statement_.ParamByName("P");
  struct Case {
    // The setter is stored and called only when the loop reaches its row; all rows write to the
    // same parameter, so each replaces the value before it.
    std::function<void()> set;
    TEngineDataType type;
    bool null;
  };
  // The integer type follows the size of the value: 5 fits 32 bits, 5'000'000'000 is above
  // 2'147'483'647 and becomes dtLargeInt. The .0 in the timestamp row makes the product a double;
  // as int it would overflow. An empty string binds as a null that still has the type dtString.
  const Case cases[] = {
      {[&] { param.SetAsInteger(5); }, dtInteger, false},
      {[&] { param.SetAsInteger(5'000'000'000); }, dtLargeInt, false},
      {[&] { param.SetAsFloat(2.5); }, dtFloat, false},
      {[&] { param.SetAsDate(738000); }, dtDate, false},
      {[&] { param.SetAsDateTime(738000.0 * 86400000); }, dtTimeStamp, false},
      {[&] { param.SetAsBoolean(false); }, dtBoolean, false},
      {[&] { param.SetAsString("abc"); }, dtString, false},
      {[&] { param.SetAsString(""); }, dtString, true},
  };
  for (const Case& c : cases) {
    c.set();
    // Nodes take their values at binding, so this is repeated after each set, before the node is
    // read.
    statement_.BindParameters();
    EXPECT_EQ(statement_.Parameter(0).DataType, c.type);
    EXPECT_EQ(statement_.Parameter(0).IsNull != 0, c.null);
  }
  param.SetAsString(std::string(300, 'x'));  // kept whole, for memo columns
  statement_.BindParameters();
  EXPECT_EQ(statement_.Parameter(0).StringValue().size(), 300u);
  // Clear takes the parameter back to having no value, which is not the same as null: the empty
  // string above did bind, this raises.
  param.Clear();
  EXPECT_EQ(ErrorCodeOf([&] { statement_.BindParameters(); }), ENGINE_SQLPARSE);
}

}  // namespace
}  // namespace engine
