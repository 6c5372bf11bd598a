/*
 * Runs the expression type checker over trees parsed from filter text or built by hand, and
 * compares the error texts, result types and rewrites it leaves behind. The fixture's settings
 * carry a resolver that looks names up in a fixed column list. CheckText parses a text and passes
 * the tree to CheckTree, which checks it in place and turns a thrown engine error into its detail
 * text, so an empty string means success. Settings are shared by all calls within one test, so a
 * flag changed halfway stays changed until it is set again. A fake query answers for sub-selects
 * and collects added source tables.
 */
#include "engine/files/expr/type_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"
#include "engine/files/text/sql_text.h"

namespace engine {
namespace type_check_test {

// The lists below fill this by position, so the order of the fields matters; a row that stops
// early gets no subtype and scale 0. String sizes count one byte more than the characters: a
// CHAR(20) cast is expected to give 21, and NOMBRE with 41 holds 40 characters.
struct Column {
  std::string name;
  TEngineDataType type;
  std::int32_t size;
  TEngineSubType subtype = stNone;
  std::uint8_t scale = 0;
};

// The columns of a vehicle table, as a cursor's field definitions would
// give them.
const std::vector<Column> kColumns = {
    {"ID", dtInteger, 4, stAutoInc},   {"KM", dtInteger, 4},
    {"NOMBRE", dtString, 41},          {"MATRICULA", dtString, 11},
    {"FECHA", dtDate, 4},              {"HORA", dtTime, 4},
    {"MOMENTO", dtTimeStamp, 8},       {"ACTIVO", dtBoolean, 2},
    {"PRECIO", dtFloat, 8, stMoney},   {"LITROS", dtFloat, 8},
    {"IMPORTE", dtBcd, 34, stNone, 2}, {"NOTAS", dtBlob, 8, stMemo},
    {"FOTO", dtBlob, 8, stGraphic},    {"PLAZAS", dtSmallInt, 2},
    {"EJES", dtWord, 2},               {"TOTAL", dtLargeInt, 8},
    {"DATOS", dtBytes, 16},            {"ORDER DATE", dtDate, 4},
};

// Compares without regard to case. The length test comes first so that the index stays inside both
// views, and the casts to unsigned char are needed because toupper is undefined for negative char
// values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A resolver over kColumns that counts its calls.
struct FakeColumns {
  // Counts failed lookups too, and quoted texts that are tried as column names. It is not reset
  // between checks of one test, so a test on the count must read it before it checks another text.
  int calls = 0;
  char source = 0;  // the object column values are read from

  // Writes to the token only on a match. A miss leaves it untouched and returns false, which the
  // checker reports as an invalid name for a column but accepts for a quoted text, which then
  // stays a constant.
  bool Resolve(TExpToken& column) {
    ++calls;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      const Column& c = kColumns[i];
      if (!SameName(c.name, column.ColumnName)) continue;
      // Field numbers start at 1 and follow the position in kColumns: KM is 2, NOMBRE 3 and ACTIVO
      // 8. Tests name these numbers, so new columns belong at the end of the list.
      column.FieldNumber = static_cast<std::uint16_t>(i + 1);
      // One address serves for all columns, since the tests only ask whether a source was set. It
      // points into this object, so a resolved token must not use it after the fixture is gone.
      column.ColumnSource = &source;
      column.DataType = c.type;
      column.SubType = c.subtype;
      column.SetDataSize(c.size);
      column.Scale = c.scale;
      return true;
    }
    return false;
  }
};

struct FakeSourceTable : TSourceTable {
  std::string name;
  void SetTableName(std::string_view text) override { name = text; }
  const std::string& TableName() const override { return name; }
  const std::string& CorrelationName() const override { return name; }
};

// A query that answers for a sub-select or receives LASTAUTOINC tables.
class FakeQuery : public TDataQuery {
 public:
  // Drives two answers at once: the column count reported to the checker, and whether
  // ResolveColumn succeeds. 0 makes the lookup fail, 1 is the good case, and 2 resolves but has
  // one column too many.
  std::size_t fields = 1;
  Column result{"CODIGO", dtInteger, 4};
  // Held by pointer so that a table keeps its address when the vector grows. AddSourceTable hands
  // out references, and tokens store those addresses in ColumnSource.
  std::vector<std::unique_ptr<FakeSourceTable>> tables;

  // There is no statement to return a reference to, so a checker that came to need one would end
  // the test program here instead of reading something invalid.
  TQueryStatement& Statement() const override { std::abort(); }
  std::uint8_t SubSelect() const override { return 1; }
  void SetSubSelect(std::uint8_t) override {}
  void ParseStatement(bool, std::int32_t, TDataQuery*) override {}
  bool ResolveColumn(TExpToken& column) override {
    if (fields == 0) return false;
    column.FieldNumber = 1;
    column.DataType = result.type;
    column.SubType = result.subtype;
    column.SetDataSize(result.size);
    column.Scale = result.scale;
    return true;
  }
  bool ResolveSourceColumn(TExpToken&) override { return false; }
  bool ResolveResultColumn(TExpToken&) override { return false; }
  void ApplyFilterExpression(const TExpToken&) override {}
  TDataCursor* ResultCursor() const override { return nullptr; }
  std::size_t ResultFieldCount() const override { return fields; }
  std::size_t ResultColumnCount() const override { return fields; }
  std::size_t SourceTableCount() const override { return tables.size(); }
  TSourceTable& SourceTable(std::size_t index) const override { return *tables.at(index); }
  TSourceTable& AddSourceTable() override {
    tables.push_back(std::make_unique<FakeSourceTable>());
    return *tables.back();
  }
};

// With these switched on, the aggregate, search and predicate texts of the tables get past the
// parser, and a refusal then comes from the checker under test.
constexpr TParseFlags kAllFlags = pfAggregates | pfAllColumns | pfExtendedPredicates | pfParameters;

// The test framework builds a new fixture for each test, so changed settings and the resolver's
// call count do not reach the next one. The defaults describe a table filter with string resolving
// and Boolean wrapping both on; tests switch these off where they would blur the result.
class TypeCheckTest : public ::testing::Test {
 protected:
  TypeCheckTest() {
    settings_.error_code = ENGINE_INVALIDFILTER;
    settings_.database = "Maestro";
    settings_.table = "VEHICULOS";
    settings_.resolve_strings = true;
    settings_.wrap_booleans = true;
    // Captures the fixture by address. That holds because settings_ is a member of the same
    // fixture and goes away together with columns_.
    settings_.resolver = [this](TExpToken& column) { return columns_.Resolve(column); };
    settings_.clause = "filter expression";
  }

  // The order is fixed: error settings, then the text, then one NextToken to load the first token,
  // then the parse. A parse error is not caught here or in CheckText, so a text the parser refuses
  // fails the test with an exception instead of being taken for a checker message.
  TExpTokenPtr Parse(std::string_view text) {
    TExpressionParser parser;
    parser.SetErrorCode(ENGINE_INVALIDFILTER);
    parser.SetErrorWhere("filter expression");
    parser.SetExpression(text);
    parser.NextToken();
    return parser.ParseCompleteExpression(kAllFlags);
  }

  // Parses and checks; the detail text of the error, "" when none.
  std::string CheckText(std::string_view text, TExpTokenPtr* tree = nullptr) {
    TExpTokenPtr root = Parse(text);
    std::string error = CheckTree(*root);
    // The tree is handed over after a failed check as well, and may then be typed only in part.
    // That is why callers assert an empty error before they look into it.
    if (tree != nullptr) *tree = std::move(root);
    return error;
  }

  std::string CheckTree(TExpToken& root) {
    try {
      // The root goes in by reference and is rewritten in place. A wrapped root therefore keeps
      // its address, and the caller's pointer now leads to the new comparison node.
      CheckExpressionTypes(settings_, nullptr, root);
    } catch (const EEngineError& e) {
      // Compared with the current settings and not with fixed values, so each test that provokes
      // an error also checks that its code, table and database were passed through, even after it
      // has changed them.
      EXPECT_EQ(e.ErrorCode(), settings_.error_code);
      EXPECT_EQ(e.ErrorTable(), settings_.table);
      EXPECT_EQ(e.ErrorDatabase(), settings_.database);
      return e.ErrorDetail();
    }
    return "";
  }

  FakeColumns columns_;
  TTypeCheckSettings settings_;
};

// Every node below the root points at its parent.
void ExpectParents(const TExpToken& node) {
  // Tests one link and then descends, so a wrong parent is reported with the text of the child
  // concerned. Empty sides are skipped, which lets the same two calls serve leaves, unary and
  // binary nodes.
  auto check = [&](const TExpToken* child) {
    if (child == nullptr) return;
    EXPECT_EQ(child->Parent, &node) << child->Text;
    ExpectParents(*child);
  };
  check(node.Left);
  check(node.Right);
  // CAST needs its own branch because only its first argument is checked and linked. Asking for a
  // parent on the length or scale constants would fail on a correct tree.
  if (node.Kind == ekFunction && node.OpCode == opCast) {
    check(node.GetArgument(0));  // the size arguments are not typed
    return;
  }
  for (const TExpToken* argument : node.Arguments) check(argument);
}

// ---- Messages -------------------------------------------------------------------

TEST_F(TypeCheckTest, ErrorMessages) {
  struct Case {
    const char* text;
    const char* message;  // " in filter expression" follows unless it ends otherwise
  };
  // Operands are checked and rewritten before their operator compares them, and the messages show
  // it: in KM - PLAZAS AND ACTIVO the lone ACTIVO has already become ACTIVO = True, so the right
  // side is reported as expression '='. Function names appear in capitals however they were typed,
  // as the runsum and Min rows show.
  const std::vector<Case> cases = {
      // Operators.
      {"NOT KM", "Type mismatch between 'NOT' operator and 'KM'"},
      {"-EJES > 1", "Type mismatch between '-' operator and 'EJES'"},
      {"KM = 'abc'", "Type mismatch between column 'KM' and constant 'abc'"},
      {"NULL = KM", "Type mismatch between constant 'NULL' and column 'KM'"},
      {"FECHA + FECHA > 1", "Type mismatch between column 'FECHA' and column 'FECHA'"},
      {"ACTIVO < ACTIVO", "Type mismatch between column 'ACTIVO' and column 'ACTIVO'"},
      {"DATOS < DATOS", "Type mismatch between column 'DATOS' and column 'DATOS'"},
      {"(KM + 1) = NOMBRE", "Type mismatch between expression '+' and column 'NOMBRE'"},
      {"UPPER(NOMBRE) = 1", "Type mismatch between function 'UPPER' and constant '1'"},
      {"KM - PLAZAS AND ACTIVO", "Type mismatch between expression '-' and expression '='"},
      {"FECHA = 'abc'", "Date, time, or timestamp expression expected, instead found 'abc'"},
      {"'31/02/2023' < MOMENTO", "Date, time, or timestamp expression expected, instead found '31/02/2023'"},
      {"HORA = '25:00'", "Date, time, or timestamp expression expected, instead found '25:00'"},
      // Columns.
      {"KMS > 1", "Invalid column name 'KMS' or table correlation name '' specified"},
      {"V.KMS > 1", "Invalid column name 'KMS' or table correlation name 'V' specified"},
      // Aggregates.
      {"SUM(NOMBRE) > 1", "SUM aggregate function must contain a numeric expression"},
      {"runsum(FECHA) > 1", "RUNSUM aggregate function must contain a numeric expression"},
      {"Min(NOMBRE) = 'a'", "MIN aggregate function must contain a numeric, date, time, or timestamp expression"},
      {"AVG(ACTIVO) > 1", "AVG aggregate function must contain a numeric, date, time, or timestamp expression"},
      // Text functions.
      {"UPPER(KM) = 'A'", "Type mismatch between UPPER function and function argument"},
      {"LOWER(FOTO) = 'A'", "Type mismatch between LOWER function and function argument"},
      {"SUBSTRING(KM FROM 1) = 'A'", "Expression argument of SUBSTRING function must be a string or memo"},
      {"SUBSTRING(NOMBRE FROM 'x') = 'A'", "FROM argument of SUBSTRING function must be an integer value"},
      {"SUBSTRING(NOMBRE FROM PLAZAS) = 'A'", "FROM argument of SUBSTRING function must be an integer value"},
      {"SUBSTRING(NOMBRE FROM 1 FOR 2.5) = 'A'", "FOR argument of SUBSTRING function must be an integer value"},
      {"REPLACE('a' WITH 'b' IN KM) = 'A'", "IN argument of REPLACE function must be a string or memo"},
      {"REPLACE(1 WITH 'b' IN NOMBRE) = 'A'", "Type mismatch between REPLACE function and search string argument"},
      {"REPLACE('a' WITH 2 IN NOMBRE) = 'A'",
       "Type mismatch between REPLACE function and replacement string argument"},
      {"POS('a' IN KM) > 0", "Type mismatch between POS function and IN argument"},
      {"POS(1 IN NOMBRE) > 0", "Type mismatch between POS function and search string argument"},
      {"OCCURS('a' IN FECHA) > 0", "Type mismatch between OCCURS function and IN argument"},
      {"OCCURS(NOTAS IN NOMBRE) > 0", "Type mismatch between OCCURS function and search string argument"},
      {"TRIM(LEADING 'a' FROM KM) = 'x'", "FROM argument of TRIM function must be a string or memo"},
      {"TRIM(BOTH 'ab' FROM NOMBRE) = 'x'",
       "Trim character argument of TRIM function must be a single character constant"},
      {"TRIM(TRAILING MATRICULA FROM NOMBRE) = 'x'",
       "Trim character argument of TRIM function must be a single character constant"},
      {"LENGTH(KM) > 1", "Type mismatch between LENGTH function and function argument"},
      // CAST.
      {"CAST(LITROS AS BOOLEAN)", "Type mismatch between column 'LITROS' and AS argument"},
      {"CAST(FECHA AS TIME) = HORA", "Type mismatch between column 'FECHA' and AS argument"},
      {"CAST(KM + 1 AS DATE) = FECHA", "Type mismatch between expression '+' and AS argument"},
      {"CAST(NOMBRE AS CHAR(251)) = 'a'",
       "Length argument must be an integer greater than 0 and less than or equal to 250"},
      {"CAST(NOMBRE AS CHAR(0)) = 'a'",
       "Length argument must be an integer greater than 0 and less than or equal to 250"},
      // EXTRACT.
      {"EXTRACT(YEAR FROM KM) = 1", "FROM argument of EXTRACT function must be a date, time, or timestamp"},
      {"EXTRACT(YEAR FROM 'abc') = 1", "FROM argument of EXTRACT function must be a date, time, or timestamp"},
      {"EXTRACT(DAY FROM NOMBRE) = 1", "FROM argument of EXTRACT function must be a date, time, or timestamp"},
      // IF, COALESCE, IFNULL.
      {"IF(KM THEN 1 ELSE 2) = 1", "First expression argument of IF function must be a boolean type"},
      {"IF(KM > 1 THEN 1 ELSE 'a') = 1", "Type mismatch between IF expression arguments"},
      {"COALESCE(1, 'a') = 1", "Type mismatch between COALESCE expression arguments"},
      {"COALESCE(KM, NOMBRE, 3) = 1", "Type mismatch between COALESCE expression arguments"},
      {"IFNULL(KM, FECHA, 2) = 1", "Type mismatch between IFNULL expression arguments"},
      // Numbers.
      {"ABS(NOMBRE) > 1", "Expression argument of ABS function must be an integer, floating-point, or BCD type"},
      {"ROUND(KM) > 1", "Expression argument of ROUND function must be a floating-point or BCD type"},
      {"ROUND(LITROS TO 'a') > 1", "Decimal places argument of ROUND function must be an integer constant"},
      {"ROUND(LITROS TO PLAZAS) > 1", "Decimal places argument of ROUND function must be an integer constant"},
      {"ROUND(LITROS TO 33) > 1",
       "Decimal places argument of ROUND function must be an integer constant between 0 and 32"},
      // Text search.
      {"TEXTSEARCH(1 IN NOMBRE)", "Type mismatch between TEXTSEARCH function and search text function argument"},
      {"TEXTSEARCH(MATRICULA IN NOMBRE)", "TEXTSEARCH search text function argument must be a string constant"},
      {"TEXTSEARCH('x' IN 5)", "TEXTSEARCH function column argument must be a valid column name"},
      {"TEXTSEARCH('x' IN KM)", "Type mismatch between TEXTSEARCH function and column function argument"},
      {"TEXTOCCURS('x' IN KM) > 1", "Type mismatch between TEXTOCCURS function and column function argument"},
      {"TEXTOCCURS('x' IN 'abc') > 1", "TEXTOCCURS function column argument must be a valid column name"},
      {"LASTAUTOINC(5) > 1", "Type mismatch between LASTAUTOINC function and table name function argument"},
      {"IDENT_CURRENT(NOMBRE) > 1", "IDENT_CURRENT table name function argument must be a string constant"},
      // Predicates.
      {"KM LIKE 'a%'", "Type mismatch between LIKE operator and expression 'KM'"},
      {"NOMBRE NOT LIKE 5", "Type mismatch between NOT LIKE operator and expression '5'"},
      {"NOMBRE LIKE NOTAS", "Type mismatch between LIKE operator and expression 'NOTAS'"},
      {"KM IN (1, 'a')", "Type mismatch between IN operator and expression 'a'"},
      {"KM NOT IN (1, FECHA)", "Type mismatch between NOT IN operator and expression 'FECHA'"},
      {"KM BETWEEN 1 AND 'z'", "Type mismatch between BETWEEN operator and expression 'z'"},
      {"NOMBRE NOT BETWEEN 'a' AND 5", "Type mismatch between NOT BETWEEN operator and expression '5'"},
      {"FECHA IN ('2023-01-01', 'abc')", "Date, time, or timestamp expression expected, instead found 'abc'"},
  };
  for (const Case& c : cases) {
    // The clause is put behind every message of the table, so a message that carries the clause in
    // its middle cannot be a row here; the next test covers those.
    const std::string expected = std::string(c.message) + " in filter expression";
    EXPECT_EQ(CheckText(c.text), expected) << c.text;
  }
}

// Changes all the texts a caller supplies and expects each to come back, including empty database
// and table names. It also holds the messages in which the clause does not stand at the end.
TEST_F(TypeCheckTest, MessagesEndWithTheCallersClause) {
  settings_.error_code = ENGINE_SQLPARSE;
  settings_.database = "";
  settings_.table = "";
  settings_.clause = "WHERE or JOIN clause";
  EXPECT_EQ(CheckText("KM = NOMBRE"), "Type mismatch between column 'KM' and column 'NOMBRE' in WHERE or JOIN clause");
  // With nothing but NULL constants there is no argument to take a type from, so the call is
  // refused instead of being given a default type.
  EXPECT_EQ(CheckText("COALESCE(NULL, NULL) = 1"),
            "At least one of the COALESCE expression arguments in WHERE or JOIN clause must be a non-NULL value");
  EXPECT_EQ(CheckText("IF(KM > 1 THEN NULL ELSE NULL) = 1"),
            "At least one of the IF expression arguments in WHERE or JOIN clause must be a non-NULL value");
  // Scale 5 is the first value past the limit of 4. The same cast with scale 3 is among the
  // accepted cases of ResultTypes.
  EXPECT_EQ(CheckText("CAST(KM AS DECIMAL(10, 5)) > 1"),
            "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0 for the BCD "
            "data type WHERE or JOIN clause");
  // The second number is the one refused: 4 is missing from the permitted list, while BLOB(1, 5)
  // is accepted in ResultTypes and gives a graphic subtype.
  EXPECT_EQ(CheckText("CAST(NOTAS AS BLOB(1, 4)) = 'a'"),
            "BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in WHERE or JOIN clause");
}

// ---- Result types ---------------------------------------------------------------

TEST_F(TypeCheckTest, ResultTypes) {
  // With wrapping on, a Boolean root such as TEXTSEARCH would be replaced by an = node of the same
  // type and size, and the rows would test that node instead of the function.
  settings_.wrap_booleans = false;
  struct Case {
    const char* text;
    TEngineDataType type;
    std::int32_t size;
    // A row that leaves this out still tests it: the result must then have no subtype. MIN(ID)
    // relies on that to show that stAutoInc is not carried over.
    TEngineSubType subtype = stNone;
    std::uint8_t scale = 0;
  };
  // Joined texts lose one of the two end bytes: NOMBRE || MATRICULA is 41 + 11 - 1 = 51, and with
  // 'xyz', itself 4, it is 44. Operand order matters elsewhere: PRECIO * 2 keeps the money subtype
  // but 2 - PRECIO does not, and IF over PLAZAS and TOTAL takes the small integer of its first
  // branch although the second is wider.
  const std::vector<Case> cases = {
      {"KM + PLAZAS", dtInteger, 4},
      {"PLAZAS * EJES", dtInteger, 4},
      {"KM * TOTAL", dtLargeInt, 8},
      {"KM / 2", dtFloat, 8},
      {"KM / IMPORTE", dtBcd, 34, stNone, 2},
      {"IMPORTE / LITROS", dtFloat, 8},
      {"PRECIO * 2", dtFloat, 8, stMoney},
      {"2 - PRECIO", dtFloat, 8},
      {"EJES - 1", dtInteger, 4},
      {"+EJES", dtWord, 2},
      {"-IMPORTE", dtBcd, 34, stNone, 2},
      {"FECHA - FECHA", dtInteger, 4},
      {"FECHA + 30", dtDate, 4},
      {"MOMENTO - HORA", dtInteger, 4},
      {"MOMENTO - MOMENTO", dtFloat, 8},
      {"MOMENTO - FECHA", dtInteger, 4},
      {"NOMBRE || MATRICULA", dtString, 51},
      {"NOMBRE || 'xyz'", dtString, 44},
      {"NOMBRE + NOTAS", dtBlob, 48, stMemo},
      {"KM + NULL", dtInteger, 4},
      {"KM > 5 AND NOMBRE = 'x'", dtBoolean, 2},
      {"NOT ACTIVO", dtBoolean, 2},
      {"SUM(PLAZAS)", dtInteger, 4},
      {"SUM(EJES)", dtInteger, 4},
      {"SUM(KM)", dtLargeInt, 8},
      {"SUM(TOTAL)", dtLargeInt, 8},
      {"RUNSUM(PRECIO)", dtFloat, 8, stMoney},
      {"SUM(IMPORTE)", dtBcd, 34, stNone, 2},
      {"COUNT(*)", dtInteger, 4},
      {"COUNT(NOMBRE)", dtInteger, 4},
      {"MIN(ID)", dtInteger, 4},  // the AutoInc subtype is dropped
      {"MAX(FECHA)", dtDate, 4},
      {"MAX(PRECIO)", dtFloat, 8, stMoney},
      {"AVG(PLAZAS)", dtFloat, 8},
      {"AVG(IMPORTE)", dtBcd, 34, stNone, 2},
      {"AVG(MOMENTO)", dtTimeStamp, 8},
      {"UPPER(NOMBRE)", dtString, 41},
      {"LOWER(NOTAS)", dtBlob, 8, stMemo},
      {"SUBSTRING(NOMBRE FROM 2 FOR 3)", dtString, 41},
      {"SUBSTRING(NOTAS FROM 2)", dtBlob, 8, stMemo},
      {"REPLACE('a' WITH 'bb' IN MATRICULA)", dtString, 11},
      {"POS('a' IN NOTAS)", dtInteger, 4},
      {"OCCURS('a' IN NOMBRE)", dtInteger, 4},
      {"TRIM(BOTH ' ' FROM MATRICULA)", dtString, 11},
      {"TRIM(LEADING #48 FROM NOTAS)", dtBlob, 8, stMemo},
      {"LENGTH(NOMBRE)", dtInteger, 4},
      {"CAST(KM AS CHAR(20))", dtString, 21},
      {"CAST(NOMBRE AS DECIMAL(10, 3))", dtBcd, 34, stNone, 3},
      {"CAST(KM AS BOOLEAN)", dtBoolean, 2},
      {"CAST(NULL AS DATE)", dtDate, 4},
      {"CAST('x' AS DATE)", dtDate, 4},
      {"CAST(NOMBRE AS MEMO)", dtBlob, 41, stMemo},
      {"CAST(NOMBRE AS BLOB(1, 5))", dtBlob, 41, stGraphic},
      {"EXTRACT(YEAR FROM FECHA)", dtInteger, 4},
      {"EXTRACT(HOUR FROM HORA)", dtInteger, 4},
      {"IF(KM > 1 THEN NOMBRE ELSE MATRICULA)", dtString, 41},
      {"IF(KM > 1 THEN 'a' ELSE NOMBRE)", dtString, 41},
      {"IF(KM > 1 THEN NOMBRE ELSE NOTAS)", dtString, 41},
      {"IF(KM > 1 THEN PLAZAS ELSE TOTAL)", dtSmallInt, 2},
      {"IF(KM > 1 THEN IMPORTE ELSE 2)", dtBcd, 34, stNone, 2},
      {"COALESCE(MATRICULA, NOMBRE, 'x')", dtString, 41},
      {"COALESCE(KM, 0)", dtInteger, 4},
      {"IFNULL(FECHA THEN MOMENTO ELSE FECHA)", dtTimeStamp, 8},
      // A NULL constant fits any value: the type comes from the first other one.
      {"COALESCE(NULL, KM)", dtInteger, 4},
      {"IF(KM > 1 THEN NULL ELSE NOMBRE)", dtString, 41},
      {"IFNULL(KM, NULL, FECHA)", dtDate, 4},
      {"ABS(IMPORTE)", dtBcd, 34, stNone, 2},
      {"ABS(-PLAZAS)", dtSmallInt, 2},
      {"ROUND(PRECIO TO 2)", dtFloat, 8, stMoney},
      {"ROUND(IMPORTE)", dtBcd, 34, stNone, 2},
      {"TEXTSEARCH('abc' IN NOTAS)", dtBoolean, 2},
      {"TEXTOCCURS('abc' IN NOMBRE)", dtInteger, 4},
      {"LASTAUTOINC('VEHICULOS')", dtInteger, 4},
      {"KM IN (1, 2, PLAZAS)", dtBoolean, 2},
      {"NOMBRE LIKE 'a%'", dtBoolean, 2},
      {"NOTAS LIKE '%x%'", dtBoolean, 2},
      {"FECHA BETWEEN '2023-01-01' AND MOMENTO", dtBoolean, 2},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree;
    // Stops the test at the first row that fails to check, since the types of a half-checked tree
    // would only add misleading failures.
    ASSERT_EQ(CheckText(c.text, &tree), "") << c.text;
    EXPECT_EQ(tree->DataType, c.type) << c.text;
    EXPECT_EQ(tree->DataSize, c.size) << c.text;
    EXPECT_EQ(tree->SubType, c.subtype) << c.text;
    EXPECT_EQ(tree->Scale, c.scale) << c.text;
    // The root must have no parent, because walks up the tree such as HasNotAncestor need an end.
    // ExpectParents covers only the nodes below it.
    EXPECT_EQ(tree->Parent, nullptr) << c.text;
    ExpectParents(*tree);
  }
}

// ---- Rewrites -------------------------------------------------------------------

TEST_F(TypeCheckTest, StringConstantsNamingColumns) {
  TExpTokenPtr tree;
  // The column against its own name: the quoted side stays a text.
  ASSERT_EQ(CheckText("Nombre = 'Nombre'", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Left->FieldNumber, 3);
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_EQ(tree->Right->DataType, dtString);
  // Six characters and the end byte make 7. The column's size of 41 here would mean that the text
  // kept data from its lookup.
  EXPECT_EQ(tree->Right->DataSize, 7);
  // The quoted side matched a column before it was turned back, so the mark, the field number and
  // the column name must all be cleared. Anything left over would make the constant look like a
  // column to later code.
  EXPECT_EQ(tree->Right->FromStringConstant, 0);
  EXPECT_EQ(tree->Right->FieldNumber, 0);
  EXPECT_TRUE(tree->Right->ColumnName.empty());
  EXPECT_EQ(tree->Right->StringValue(), "Nombre");

  // A quoted column name against a text: the column is compared.
  ASSERT_EQ(CheckText("'Nombre' = 'x'", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Left->FromStringConstant, 1);
  EXPECT_EQ(tree->Left->FieldNumber, 3);
  EXPECT_EQ(tree->Left->DataSize, 41);
  // The constant's own type and size are kept beside those of the column, 7 for the quoted text
  // against 41 for NOMBRE. They are what a return to a text needs.
  EXPECT_EQ(tree->Left->SavedDataType, dtString);
  EXPECT_EQ(tree->Left->SavedSize, 7);
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_TRUE(tree->Right->ColumnName.empty());

  // Two quoted column names: the right one goes back to a text.
  ASSERT_EQ(CheckText("'NOMBRE' = 'MATRICULA'", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  // Nine characters and the end byte. MATRICULA the column has size 11, so 10 shows that the
  // text's own size came back.
  EXPECT_EQ(tree->Right->DataSize, 10);

  // Through a function that reads a column.
  ASSERT_EQ(CheckText("UPPER(NOMBRE) = 'matricula'", &tree), "");
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_EQ(tree->Right->StringValue(), "matricula");

  // Not a comparison or +: both stay columns.
  ASSERT_EQ(CheckText("NOMBRE LIKE 'x' AND 'KM' > 5", &tree), "");
  // Each comparison is judged by itself: 'KM' stands against the constant 5, which reads no
  // column, so the quoted name stays a column. The NOMBRE on the other side of the AND has no
  // influence.
  EXPECT_EQ(tree->Right->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Right->Left->FieldNumber, 2);

  // A quoted name with a blank compared with a date text: the column is
  // a Date, so the text is read as one.
  ASSERT_EQ(CheckText("'Order Date' > '2023-01-01'", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  // The lookup ignores case, but the token keeps the spelling of the text and not the one in the
  // column list.
  EXPECT_EQ(tree->Left->ColumnName, "Order Date");
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_EQ(tree->Right->DataType, dtDate);
  // Against the column itself the quoted side is a text again, and that
  // text is no date.
  EXPECT_EQ(CheckText("'Order Date' = [ORDER DATE]"),
            "Date, time, or timestamp expression expected, instead found 'Order Date' in filter expression");

  // Without the flag a quoted name is a text.
  settings_.resolve_strings = false;
  // Now that 'KM' is no longer looked up, a text is compared with a number, and the message calls
  // it a constant.
  EXPECT_EQ(CheckText("'KM' > 5"), "Type mismatch between constant 'KM' and constant '5' in filter expression");
  // The pattern of LIKE is always a text.
  settings_.resolve_strings = true;
  ASSERT_EQ(CheckText("NOMBRE LIKE 'MATRICULA'", &tree), "");
  EXPECT_EQ(tree->GetArgument(1)->Kind, ekConstant);
  // A text that names no column stays a constant, unchanged.
  ASSERT_EQ(CheckText("NOMBRE = 'Jose'", &tree), "");
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  // Four characters and the end byte.
  EXPECT_EQ(tree->Right->DataSize, 5);
  EXPECT_TRUE(tree->Right->ColumnName.empty());
}

// Follows texts that meet a date, time or timestamp and must be stored as such a value, so that a
// later comparison need not read the text again. The constant may stand on either side of the
// operator, in a list, in a range or inside EXTRACT.
TEST_F(TypeCheckTest, DateTimeTextsBecomeValues) {
  settings_.wrap_booleans = false;
  struct Case {
    const char* text;
    TEngineDataType type;
    std::int32_t size;
    // Tells on which side of the operator the constant stands, so that the loop looks at the
    // converted node and not at the column.
    bool left;
  };
  const std::vector<Case> cases = {
      {"FECHA = '2023-05-31'", dtDate, 4, false},
      {"'2023-05-31' <= FECHA", dtDate, 4, true},
      {"HORA > '10:20:30'", dtTime, 4, false},
      {"MOMENTO < '2023-05-31 10:20:30'", dtTimeStamp, 8, false},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree;
    ASSERT_EQ(CheckText(c.text, &tree), "") << c.text;
    const TExpToken& constant = c.left ? *tree->Left : *tree->Right;
    EXPECT_EQ(constant.DataType, c.type) << c.text;
    EXPECT_EQ(constant.DataSize, c.size) << c.text;
    EXPECT_EQ(constant.Kind, ekConstant) << c.text;
  }
  TExpTokenPtr tree;
  ASSERT_EQ(CheckText("FECHA = '2023-05-31'", &tree), "");
  // The expected number comes from the same text conversion that filters use, so the test does not
  // fix how a day is counted. Text must survive the conversion unchanged.
  EXPECT_EQ(tree->Right->IntegerValue(), SqlTextToDate("2023-05-31"));
  EXPECT_EQ(tree->Right->Text, "2023-05-31");
  ASSERT_EQ(CheckText("HORA = '10:20:30'", &tree), "");
  EXPECT_EQ(tree->Right->IntegerValue(), SqlTextToTime("10:20:30"));

  // In lists and ranges the texts take the tested value's type.
  ASSERT_EQ(CheckText("FECHA IN ('2023-01-01', '2023-12-31')", &tree), "");
  EXPECT_EQ(tree->GetArgument(1)->DataType, dtDate);
  EXPECT_EQ(tree->GetArgument(2)->IntegerValue(), SqlTextToDate("2023-12-31"));
  // The texts have no time part, yet they become 8-byte timestamps and not 4-byte dates, because
  // the type comes from MOMENTO and not from the look of the text.
  ASSERT_EQ(CheckText("MOMENTO NOT BETWEEN '2023-01-01' AND '2023-01-02'", &tree), "");
  EXPECT_EQ(tree->GetArgument(1)->DataType, dtTimeStamp);
  EXPECT_EQ(tree->GetArgument(2)->DataSize, 8);

  // EXTRACT reads a text as a date, else a time, else a timestamp.
  ASSERT_EQ(CheckText("EXTRACT(YEAR FROM '2023-05-31')", &tree), "");
  EXPECT_EQ(tree->GetArgument(0)->DataType, dtDate);
  // This text is no date, so the second attempt applies. The one with both parts below fails as a
  // date and as a time and is taken by the third.
  ASSERT_EQ(CheckText("EXTRACT(MINUTE FROM '10:20:30')", &tree), "");
  EXPECT_EQ(tree->GetArgument(0)->DataType, dtTime);
  ASSERT_EQ(CheckText("EXTRACT(SECOND FROM '2023-05-31 10:20:30')", &tree), "");
  EXPECT_EQ(tree->GetArgument(0)->DataType, dtTimeStamp);
  EXPECT_EQ(tree->GetArgument(0)->DataSize, 8);

  // A text column is no text constant: no conversion, a mismatch.
  EXPECT_EQ(CheckText("FECHA = NOMBRE"), "Type mismatch between column 'FECHA' and column 'NOMBRE' in filter expression");
}

// Follows the rewrite that turns a Boolean value standing alone as a condition into a comparison
// with True. Checks where it happens, what the new node holds, that no parent link is left
// pointing at the old place, and that the flag turns it off.
TEST_F(TypeCheckTest, BooleanWrap) {
  TExpTokenPtr tree;
  // A lone Boolean column becomes the comparison with True.
  ASSERT_EQ(CheckText("ACTIVO", &tree), "");
  // An assertion and not an expectation, because the lines below follow Left and Right, which a
  // node that was not wrapped would not have.
  ASSERT_EQ(tree->Kind, ekBinaryOperator);
  EXPECT_EQ(tree->OpCode, opEqual);
  EXPECT_EQ(tree->DataType, dtBoolean);
  EXPECT_EQ(tree->DataSize, 2);
  EXPECT_EQ(tree->Text, "=");
  EXPECT_EQ(tree->Parent, nullptr);
  ASSERT_NE(tree->Left, nullptr);
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Left->ColumnName, "ACTIVO");
  EXPECT_EQ(tree->Left->FieldNumber, 8);
  // The column moved down into a node of its own while the root changed in place, so both children
  // must point at the address the caller holds.
  EXPECT_EQ(tree->Left->Parent, tree.get());
  ASSERT_NE(tree->Right, nullptr);
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_EQ(tree->Right->Text, "True");
  EXPECT_EQ(tree->Right->DataType, dtBoolean);
  EXPECT_TRUE(tree->Right->BooleanValue());
  EXPECT_EQ(tree->Right->Parent, tree.get());
  // The root was the column token before the wrap. Its column data must have moved down with the
  // copy, or the = node would still pass for field 8.
  EXPECT_TRUE(tree->ColumnName.empty());
  EXPECT_EQ(tree->FieldNumber, 0);

  // Under =, left alone.
  ASSERT_EQ(CheckText("ACTIVO = FALSE", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekColumn);
  // Under NOT, AND, OR: wrapped.
  ASSERT_EQ(CheckText("NOT ACTIVO", &tree), "");
  EXPECT_EQ(tree->Left->OpCode, opEqual);
  EXPECT_EQ(tree->Left->Parent, tree.get());
  EXPECT_EQ(tree->Left->Left->Parent, tree->Left);
  // AND binds tighter, so the root is the OR, with the AND on its left and the quoted name on its
  // right. The quoted 'ACTIVO' has to be resolved to a column before the wrap, since as a text it
  // would not be Boolean.
  ASSERT_EQ(CheckText("KM > 1 AND ACTIVO OR 'ACTIVO'", &tree), "");
  EXPECT_EQ(tree->Left->Right->OpCode, opEqual);
  EXPECT_EQ(tree->Left->Right->Left->Kind, ekColumn);
  EXPECT_EQ(tree->Right->OpCode, opEqual);
  EXPECT_EQ(tree->Right->Left->FromStringConstant, 1);
  ExpectParents(*tree);

  // Functions: the wrapped copy keeps its arguments, whose parent is the copy.
  ASSERT_EQ(CheckText("TEXTSEARCH('abc' IN NOTAS) AND CAST(KM AS BOOLEAN)", &tree), "");
  // The first Left is the = node made by the wrap, the second is the function that moved below it.
  const TExpToken* search = tree->Left->Left;
  EXPECT_EQ(search->Kind, ekFunction);
  EXPECT_EQ(search->OpCode, opTextSearch);
  ASSERT_EQ(search->ArgumentCount(), 2u);
  EXPECT_EQ(search->GetArgument(1)->ColumnName, "NOTAS");
  // The arguments were linked to the node at its former address. After the move they must name the
  // copy, or a walk upwards would skip the function.
  EXPECT_EQ(search->GetArgument(0)->Parent, search);
  EXPECT_EQ(tree->Right->Left->OpCode, opCast);
  ExpectParents(*tree);
  ASSERT_EQ(CheckText("IF(KM > 1 THEN ACTIVO ELSE FALSE)", &tree), "");
  EXPECT_EQ(tree->OpCode, opEqual);
  EXPECT_EQ(tree->Left->OpCode, opIf);
  EXPECT_EQ(tree->Left->GetArgument(1)->Kind, ekColumn);  // inside IF: not wrapped
  ASSERT_EQ(CheckText("NOT COALESCE(ACTIVO, FALSE)", &tree), "");
  // The NOT stays the root, its operand is the new =, and the function sits one level lower. In
  // the IFNULL case below the function is itself the root, so one Left is enough.
  EXPECT_EQ(tree->Left->Left->OpCode, opCoalesce);
  ASSERT_EQ(CheckText("IFNULL(ACTIVO, TRUE, FALSE)", &tree), "");
  EXPECT_EQ(tree->Left->OpCode, opIfNull);

  // Without the flag nothing is wrapped.
  settings_.wrap_booleans = false;
  ASSERT_EQ(CheckText("ACTIVO", &tree), "");
  EXPECT_EQ(tree->Kind, ekColumn);
  ASSERT_EQ(CheckText("NOT TEXTSEARCH('a' IN NOMBRE)", &tree), "");
  EXPECT_EQ(tree->Left->Kind, ekFunction);
}

// Shows which names reach the resolver and that the check also works without one.
TEST_F(TypeCheckTest, ResolverUseAndAbsence) {
  TExpTokenPtr tree;
  ASSERT_EQ(CheckText("KM > 1 AND NOMBRE = 'x' AND COUNT(*) > 0", &tree), "");
  EXPECT_EQ(columns_.calls, 3);  // KM, NOMBRE, 'x'; * is never asked
  // Three steps to the left lead from the outer AND through the inner AND and the > to KM, which
  // is field 2.
  EXPECT_EQ(tree->Left->Left->Left->FieldNumber, 2);
  EXPECT_NE(tree->Left->Left->Left->ColumnSource, nullptr);

  // Insert values: no resolver, names stay unresolved and raise nothing.
  settings_.resolver = nullptr;
  // Turned off together with the resolver, so that a quoted text is not taken for a name when
  // nothing could look it up.
  settings_.resolve_strings = false;
  ASSERT_EQ(CheckText("UNKNOWN", &tree), "");
  EXPECT_EQ(tree->FieldNumber, 0);
  ASSERT_EQ(CheckText("'NOMBRE'", &tree), "");
  EXPECT_EQ(tree->Kind, ekConstant);
}

// ---- SQL hooks ------------------------------------------------------------------

TExpTokenPtr Node(TExpTokenKind kind, std::uint8_t op, std::string text) {
  // Only kind, code and text are set here. A constant still needs its value and a column its
  // ColumnName from the caller, since neither is derived from the text.
  TExpTokenPtr node = NewExpToken();
  node->Kind = kind;
  node->OpCode = op;
  node->Text = std::move(text);
  return node;
}

// Builds the tree of a test for membership in a sub-select by hand: the tested column is argument
// 0 and the sub-select argument 1.
TExpTokenPtr InSelect(std::string column, FakeQuery& query) {
  TExpTokenPtr predicate = Node(ekPredicate, opInSelect, "IN");
  TExpTokenPtr tested = Node(ekColumn, opNone, column);
  tested->ColumnName = column;
  predicate->AddArgument(std::move(tested));
  TExpTokenPtr select = Node(ekSubSelect, opNone, "SELECT");
  // A plain pointer to the caller's query, which must outlive the tree.
  select->SubQuery = &query;
  predicate->AddArgument(std::move(select));
  return predicate;
}

// Lets a fake query play the sub-select and varies its column count and type. The tree is built
// anew before each check, because a check writes types and links into the nodes it visits.
TEST_F(TypeCheckTest, SubSelects) {
  settings_.error_code = ENGINE_SQLPARSE;
  settings_.clause = "WHERE or JOIN clause";
  FakeQuery query;
  TExpTokenPtr tree = InSelect("KM", query);
  ASSERT_EQ(CheckTree(*tree), "");
  EXPECT_EQ(tree->DataType, dtBoolean);
  // The sub-select node takes over the type of the query's single column, which is what allows it
  // to be compared with KM like an ordinary value.
  EXPECT_EQ(tree->GetArgument(1)->DataType, dtInteger);
  EXPECT_EQ(tree->GetArgument(1)->FieldNumber, 1);
  EXPECT_EQ(tree->GetArgument(1)->Parent, tree.get());

  // The lookup in the fake still succeeds with two columns, so the refusal can only come from the
  // column count.
  query.fields = 2;
  tree = InSelect("KM", query);
  EXPECT_EQ(CheckTree(*tree), "More than 1 column for sub-select  specified in WHERE or JOIN clause");

  query.fields = 0;
  tree = InSelect("KM", query);
  // The names are empty because the sub-select token has no ColumnName or TableName of its own;
  // the failed lookup is reported like that of a column.
  EXPECT_EQ(CheckTree(*tree), "Invalid column name '' or table correlation name '' specified in WHERE or JOIN clause");

  query.fields = 1;
  tree = InSelect("NOMBRE", query);
  EXPECT_EQ(CheckTree(*tree), "Type mismatch between IN operator and expression 'SELECT' in WHERE or JOIN clause");
  tree = InSelect("NOMBRE", query);
  // Only the code changes and Text still reads IN, so the NOT IN of the message shows that the
  // operator's name is taken from the code.
  tree->OpCode = opNotInSelect;
  EXPECT_EQ(CheckTree(*tree), "Type mismatch between NOT IN operator and expression 'SELECT' in WHERE or JOIN clause");
}

// A table named in LASTAUTOINC or IDENT_CURRENT must be added to the query as a source, and the
// function token must point at it. Without a query the same text still has to pass.
TEST_F(TypeCheckTest, LastAutoIncAddsASourceTable) {
  FakeQuery query;
  settings_.query = &query;
  TExpTokenPtr tree;
  ASSERT_EQ(CheckText("LASTAUTOINC('VEHICULOS') > IDENT_CURRENT('AVERIAS')", &tree), "");
  // One table per call, added from left to right. Asserted because the lines below index both
  // entries.
  ASSERT_EQ(query.tables.size(), 2u);
  EXPECT_EQ(query.tables[0]->name, "VEHICULOS");
  EXPECT_EQ(query.tables[1]->name, "AVERIAS");
  EXPECT_EQ(tree->Left->ColumnSource, query.tables[0].get());
  EXPECT_EQ(tree->Right->ColumnSource, query.tables[1].get());
  // A filter has no query: nothing is added.
  settings_.query = nullptr;
  ASSERT_EQ(CheckText("LASTAUTOINC('VEHICULOS') > 1", &tree), "");
  EXPECT_EQ(tree->Left->ColumnSource, nullptr);
  EXPECT_EQ(query.tables.size(), 2u);
}

// ---- Robustness -----------------------------------------------------------------

TEST_F(TypeCheckTest, DeepTreesAreRefused) {
  // A chain of unary minus nodes deeper than any parse could give.
  for (int depth : {kMaxExpressionDepth, kMaxExpressionDepth + 1, 10000}) {
    TExpTokenPtr root = Node(ekColumn, opNone, "KM");
    root->ColumnName = "KM";
    // The column is already level 1, so the loop starts at 1 and the finished chain has exactly
    // depth nodes. The first two depths lie on either side of the limit, which is therefore still
    // allowed itself.
    for (int i = 1; i < depth; ++i) {
      TExpTokenPtr sign = Node(ekUnaryOperator, opNegate, "-");
      sign->SetLeft(std::move(root));
      root = std::move(sign);
    }
    const std::string error = CheckTree(*root);
    if (depth <= kMaxExpressionDepth) {
      EXPECT_EQ(error, "") << depth;
      // The minus keeps the integer type on its way up, so a typed root shows that the whole chain
      // was visited.
      EXPECT_EQ(root->DataType, dtInteger);
    } else {
      EXPECT_EQ(error, "Expression nested too deeply in filter expression") << depth;
    }
  }
  // A wrap that would push a Boolean column past the limit is refused too.
  TExpTokenPtr root = Node(ekColumn, opNone, "ACTIVO");
  root->ColumnName = "ACTIVO";
  // Leaves kMaxExpressionDepth - 1 NOT nodes with the column on the last permitted level. The wrap
  // would put the = there and push the column one level deeper, so the tree is refused although it
  // fits as built.
  for (int i = 1; i < kMaxExpressionDepth; ++i) {
    TExpTokenPtr negation = Node(ekUnaryOperator, opNot, "NOT");
    negation->SetLeft(std::move(root));
    root = std::move(negation);
  }
  EXPECT_EQ(CheckTree(*root), "Expression nested too deeply in filter expression");
}

// Leaves out operands that a checker could otherwise follow through a null pointer, and expects an
// ordinary error for each. The trees are built by hand to get such gaps.
TEST_F(TypeCheckTest, MissingOperandsAreErrors) {
  TExpTokenPtr binary = Node(ekBinaryOperator, opEqual, "=");
  binary->SetLeft(Node(ekConstant, opNone, "1"));
  // The left operand is made complete, with a value and a type, so that the empty right side is
  // the only thing left to complain about.
  binary->Left->SetIntegerValue(1);
  EXPECT_EQ(CheckTree(*binary), "Missing operand of '=' operator in filter expression");
  TExpTokenPtr function = Node(ekFunction, opUpper, "UPPER");
  EXPECT_EQ(CheckTree(*function), "Missing argument of UPPER in filter expression");
  TExpTokenPtr between = Node(ekPredicate, opBetween, "BETWEEN");
  between->AddArgument(Node(ekConstant, opNone, "1"));
  between->GetArgument(0)->SetIntegerValue(1);
  // BETWEEN needs three arguments, the tested value and both bounds. This stops at two, so a test
  // for an empty list alone would not catch it.
  between->AddArgument(Node(ekConstant, opNone, "2"));
  between->GetArgument(1)->SetIntegerValue(2);
  EXPECT_EQ(CheckTree(*between), "Missing argument of BETWEEN in filter expression");
  // A function node whose code the checker does not accept. The message quotes its Text, since the
  // code gives no name to print.
  TExpTokenPtr unknown = Node(ekFunction, 13, "FOO");
  EXPECT_EQ(CheckTree(*unknown), "Unknown or unexpected function 'FOO' found in filter expression");
}

// Pins the limit on the length of an error text. The cut is made at the end, so the clause is the
// first part to be lost.
TEST_F(TypeCheckTest, LongMessagesAreCutToAShortString) {
  // The opening of the message has 21 characters, and 21 + 250 = 271 is already more than 255.
  // What remains is the opening and 234 of the X characters, without the closing quote and the
  // clause.
  const std::string name(250, 'X');
  TExpTokenPtr column = Node(ekColumn, opNone, name);
  column->ColumnName = name;
  const std::string error = CheckTree(*column);
  EXPECT_EQ(error.size(), 255u);
  EXPECT_EQ(error, ("Invalid column name '" + name).substr(0, 255));
}

// ---- Common argument type directly -----------------------------------------------

TEST_F(TypeCheckTest, CommonArgumentTypeSizes) {
  // A text result takes the largest size and scale unless a blob takes part.
  TExpTokenPtr node = Node(ekFunction, opCoalesce, "COALESCE");
  // Sets type and size directly, because CheckCommonArgumentType is called here without the full
  // check that would normally have typed the arguments. Added arguments stay, so the later calls
  // see a growing list.
  const auto add = [&](TEngineDataType type, std::int32_t size, TEngineSubType subtype = stNone) {
    TExpTokenPtr argument = Node(ekColumn, opNone, "C");
    argument->DataType = type;
    argument->SubType = subtype;
    argument->SetDataSize(size);
    node->AddArgument(std::move(argument));
  };
  add(dtString, 5);
  add(dtString, 30);
  add(dtString, 12);
  // Sizes 5, 30 and 12 give 30: the largest wins although the type is taken from the first
  // argument.
  CheckCommonArgumentType(settings_, "COALESCE", *node, 0);
  EXPECT_EQ(node->DataType, dtString);
  EXPECT_EQ(node->DataSize, 30);
  add(dtBlob, 8, stMemo);
  CheckCommonArgumentType(settings_, "COALESCE", *node, 0);
  // With the memo in the list the largest size no longer counts, and the result keeps the 5 of its
  // first argument, not 30 and not the memo's 8.
  EXPECT_EQ(node->DataSize, 5);
  // From a later first value: earlier arguments take no part.
  CheckCommonArgumentType(settings_, "COALESCE", *node, 3);
  EXPECT_EQ(node->DataType, dtBlob);
  EXPECT_EQ(node->SubType, stMemo);
  EXPECT_EQ(node->DataSize, 8);
}

// ---- Tree predicates -----------------------------------------------------------------

TEST_F(TypeCheckTest, TreePredicates) {
  // Keeps the trees as they were written, so that the answers concern the operators of the text
  // and not nodes added by a wrap.
  settings_.wrap_booleans = false;
  struct Case {
    const char* text;
    bool has_or, has_and, column, aggregate;
  };
  // The OR and AND tests look through NOT but not below another operator: NOT over an OR counts as
  // an OR, while an OR inside an AND is not reported. The column and aggregate tests search the
  // whole tree, including function arguments and lists.
  const std::vector<Case> cases = {
      {"KM > 1 OR KM < 0", true, false, true, false},
      {"NOT (KM > 1 OR KM < 0)", true, false, true, false},
      {"KM > 1 AND (KM < 0 OR KM = 5)", false, true, true, false},
      {"NOT (NOT (KM = 1))", false, false, true, false},
      {"1 + 2 > 0", false, false, false, false},
      {"UPPER('abc') = 'ABC'", false, false, false, false},
      {"LENGTH(UPPER(NOMBRE)) > 0", false, false, true, false},
      {"5 IN (1, KM)", false, false, true, false},
      {"SUM(KM) > 1", false, false, true, true},
      {"1 + MAX(KM) > 1", false, false, true, true},
      {"COUNT(*) > 1", false, false, true, true},  // * is a column node
      {"ABS(AVG(PLAZAS)) > 1", false, false, true, true},
  };
  for (const Case& c : cases) {
    TExpTokenPtr tree;
    ASSERT_EQ(CheckText(c.text, &tree), "") << c.text;
    EXPECT_EQ(ContainsOrOperator(tree.get()), c.has_or) << c.text;
    EXPECT_EQ(ContainsAndOperator(tree.get()), c.has_and) << c.text;
    EXPECT_EQ(ExpressionReferencesColumn(tree.get()), c.column) << c.text;
    EXPECT_EQ(ContainsAggregate(tree.get()), c.aggregate) << c.text;
  }
  // An empty tree is a valid question and is answered with false, so callers need not test for
  // null first.
  EXPECT_FALSE(ContainsOrOperator(nullptr));
  EXPECT_FALSE(ExpressionReferencesColumn(nullptr));

  // HasNotAncestor follows the Parent links the check set.
  TExpTokenPtr tree;
  ASSERT_EQ(CheckText("NOT (KM > 1 AND KM < 5) AND -KM < 0", &tree), "");
  // The steps to the left pass the outer AND, the NOT, the inner AND and the >. The links upwards
  // exist only because the check above has set them.
  const TExpToken* inner_km = tree->Left->Left->Left->Left;  // KM of KM > 1
  EXPECT_EQ(inner_km->ColumnName, "KM");
  // The walk starts at the > and has to pass the inner AND before it reaches the NOT, so looking
  // at the direct parent alone would not be enough.
  EXPECT_TRUE(HasNotAncestor(inner_km->Parent));
  EXPECT_TRUE(HasNotAncestor(tree->Left));  // the NOT itself
  // The root AND stands above the NOT. Only nodes on the way up count, so a NOT further down must
  // not be found.
  EXPECT_FALSE(HasNotAncestor(tree.get()));
  const TExpToken* negated_km = tree->Right->Left->Left;  // KM under unary minus
  EXPECT_FALSE(HasNotAncestor(negated_km->Parent));       // another unary operator
  EXPECT_FALSE(HasNotAncestor(negated_km));               // a column
  EXPECT_FALSE(HasNotAncestor(nullptr));
}

}  // namespace type_check_test
}  // namespace engine
