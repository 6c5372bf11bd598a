// The query component: SELECT results as read-only datasets (parameters,
// order, fields, Locate, bookmarks, SUM), ExecSQL and RowsAffected, the
// parameter list across text changes, and the errors of unset parameters,
// bad statements and attempted changes.
#include "engine/sql/datasets/engine_query.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

// Each test fills VEHICULOS and closes it, then works through query components alone. Exec makes a
// change and Codes reads the table back with a fresh query, so a change is checked by what the
// table holds and not just by what the query reports.
class EngineQueryTest : public EngineTableTest {
 protected:
  // A closed query of session A on the fixture's folder, its text given one
  // line per element.
  std::unique_ptr<TEngineQuery> Query(const std::vector<std::string>& lines) {
    // The text goes in line by line, as the SQL list holds it, so a clause may start on any line.
    // The query is returned closed.
    auto query = std::make_unique<TEngineQuery>();
    query->SetSessionName(session_a_.SessionName());
    query->SetDatabaseName(folder_);
    for (const std::string& line : lines) query->SQL().Add(line);
    return query;
  }

  // Uses a new query for each call, so no parameter or filter of an earlier statement can act on
  // it. It takes no parameters: values are written in the text.
  std::int64_t Exec(const std::string& text) {
    auto query = Query({text});
    query->ExecSQL();
    return query->RowsAffected();
  }

  // CODIGO of every VEHICULOS row matching `where`, read through a query.
  std::vector<int> Codes(const std::string& where = "") {
    // `where` goes into the text as it stands and must bring its own "Where"; empty gives all
    // rows. The order by Codigo lets the tests compare with a sorted list, however the table
    // stores its rows.
    auto query = Query({"Select Codigo From VEHICULOS " + where, "Order By Codigo"});
    query->Open();
    return Walk(*query);
  }

  // Gives 0 when the action raises nothing. Exceptions other than EEngineError are not caught here
  // and fail the test.
  static TEngineErrorCode CodeOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EEngineError& e) {
      return e.ErrorCode();
    }
    return 0;
  }
};

// ---------------------------------------------------------------- SELECT

TEST_F(EngineQueryTest, SelectWithParametersAndOrderReadsFields) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select Codigo, Marca, Estado Into Memory BdTabla", "From VEHICULOS",
                      "Where Estado = :Estado or Marca = :Marca", "Order By Marca"});
  query->ParamByName("Estado").SetAsInteger(1);
  // Written in lower case on purpose: parameter names are found whatever their case.
  query->ParamByName("marca").SetAsString("Renault");
  query->Open();

  EXPECT_EQ(query->RecordCount(), 3);
  ASSERT_EQ(query->FieldCount(), 3);
  // The field is named as the Select writes it, and FieldByName("MARCA") below still finds it.
  EXPECT_EQ(query->Fields(1).FieldName(), "Marca");
  std::vector<std::string> seen;
  for (query->First(); !query->Eof(); query->Next())
    seen.push_back(std::to_string(Codigo(*query)) + " " + query->FieldByName("MARCA").AsString() + " " +
                   std::to_string(query->FieldByName("Estado").AsInteger()));
  // Estado 1 lets in vehicles 2 and 3, and Marca lets in 1 (Renault). Vehicle 4 is an Iveco with
  // Estado 2 and meets neither condition. Marca then sets the order: Iveco, Renault, Volvo.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 Iveco 1", "1 Renault 0", "3 Volvo 1"}));

  query->Last();
  query->Prior();
  EXPECT_EQ(query->RecNo(), 2);
  EXPECT_EQ(query->FieldByName("MARCA").AsString(), "Renault");
}

TEST_F(EngineQueryTest, LocateIsExactAndBookmarksReturnToTheRow) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select * Into Memory BdTabla From VEHICULOS"});
  query->Open();
  EXPECT_EQ(query->FieldCount(), 8);  // every column of the source

  EXPECT_FALSE(query->Locate("MARCA", TValue("volvo")));
  EXPECT_EQ(Codigo(*query), 1);  // a failed Locate does not move
  // Two vehicles are Iveco, 2 and 4, so only both values together pick out 4. The values go in the
  // order of the field names between the semicolons.
  ASSERT_TRUE(query->Locate("Marca;Estado", {TValue("Iveco"), TValue(2)}));
  EXPECT_EQ(Codigo(*query), 4);

  const TBookmark mark = query->GetBookmark();
  query->First();
  EXPECT_EQ(Codigo(*query), 1);
  query->GotoBookmark(mark);
  EXPECT_EQ(Codigo(*query), 4);
  // A second column is read to show that the whole row came back, not only its key.
  EXPECT_EQ(query->FieldByName("MATRICULA").AsInteger(), 1);
}

TEST_F(EngineQueryTest, SumGivesOneRowAndNullOverNoRows) {
  OpenWith(kFourVehicles)->Close();
  // Only the two rows of Iveco get a price, so the sum over the whole table is 2 * 919.5 = 1839,
  // and the other two must add nothing.
  ASSERT_EQ(Exec("Update VEHICULOS Set Precio = 919.5 Where Marca = 'Iveco'"), 2);

  struct Case {
    const char* where;
    bool null;
    double total;
  };
  for (const Case& c : {Case{"", false, 1839.0}, Case{"Where Codigo = 99", true, 0.0}}) {
    SCOPED_TRACE(c.where);
    auto query = Query({"Select SUM(Precio) as Total Into Memory BdTabla From VEHICULOS", c.where});
    query->Open();
    EXPECT_EQ(query->RecordCount(), 1);
    // A null total also reads as 0.0 through AsFloat, so this check is the one that tells "no
    // rows" from a sum of zero.
    EXPECT_EQ(query->FieldByName("Total").IsNull(), c.null);
    EXPECT_DOUBLE_EQ(query->FieldByName("Total").AsFloat(), c.total);
  }
}

TEST_F(EngineQueryTest, ResultIsCannedUntilClosedAndOpenRunsAgain) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select Codigo, Marca From VEHICULOS Where Estado = :Estado"});
  query->ParamByName("Estado").SetAsInteger(1);
  query->Open();
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 3}));

  // Vehicle 1 now meets the condition of the open query, so it would appear in a result that
  // followed the table.
  ASSERT_EQ(Exec("Update VEHICULOS Set Estado = 1, Marca = 'Man' Where Codigo = 1"), 1);
  query->First();
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 3}));  // later changes do not show
  // Walk has run to the end, which leaves the last row current: vehicle 3, the Volvo.
  EXPECT_EQ(query->FieldByName("MARCA").AsString(), "Volvo");

  query->Close();
  query->Open();  // the statement runs again, with today's rows
  EXPECT_EQ(Walk(*query), (std::vector<int>{1, 2, 3}));
  query->Close();
  // Parameters are read when the statement runs, so a new value needs a Close and an Open to take
  // effect. Only vehicle 4 has Estado 2.
  query->ParamByName("Estado").SetAsInteger(2);
  query->Open();  // ... and with the parameter values of now
  EXPECT_EQ(Walk(*query), (std::vector<int>{4}));
}

TEST_F(EngineQueryTest, ResultRefusesEveryChange) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select Codigo, Marca From VEHICULOS"});
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"Edit", [&] { query->Edit(); }},
      {"Append", [&] { query->Append(); }},
      {"Insert", [&] { query->Insert(); }},
      {"Delete", [&] { query->Delete(); }},
  };
  query->Open();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Puts the query on a real row, so that Edit and Delete are refused because the result is
    // read-only and not for want of a row.
    query->First();
    EXPECT_THROW(change(), EDatabaseError);
    // A refused change must not leave the dataset half way into editing or inserting.
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query->RecordCount(), 4);
  }
  // Writing straight to a field, without Edit, is refused as well. The table is then read through
  // another query to show that no row was added or lost.
  EXPECT_THROW(query->FieldByName("MARCA").SetAsString("Otra"), EDatabaseError);
  EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 4}));
}

// ---------------------------------------------------------------- ExecSQL

TEST_F(EngineQueryTest, ExecSqlReportsRowsAffected) {
  OpenWith(kFourVehicles)->Close();
  // The cases run in order on one table, and each starts from the rows the one before left.
  struct Case {
    const char* text;
    std::int64_t affected;
    std::vector<int> iveco_after;  // CODIGO of the rows of Iveco afterwards
  };
  // The first case gives vehicles 2 and 4 Estado 7, which is what the fourth one deletes by. The
  // inserted row gets Codigo 5 by itself, the next after the four, and is the only Iveco left at
  // the end.
  const std::vector<Case> cases = {
      {"Update VEHICULOS Set Estado = 7 Where Marca = 'Iveco'", 2, {2, 4}},
      {"Update VEHICULOS Set Marca = 'Iveco' Where Codigo = 99", 0, {2, 4}},
      {"Insert Into VEHICULOS (Matricula, Marca) Values (9, 'Iveco')", 1, {2, 4, 5}},
      {"Delete From VEHICULOS Where Estado = 7", 2, {5}},
      {"Delete From VEHICULOS Where Marca = 'Nadie'", 0, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The reported count and the table are checked apart, so a right count over the wrong rows
    // still fails.
    EXPECT_EQ(Exec(c.text), c.affected);
    EXPECT_EQ(Codes("Where Marca = 'Iveco'"), c.iveco_after);
  }
}

// Each case writes one column of vehicle 3 through a parameter of its type and reads it back with
// a second query, so the value has gone through the table and not only through the parameter.
TEST_F(EngineQueryTest, TypedParametersReachTheirColumns) {
  OpenWith(kFourVehicles)->Close();
  const TDateTime day = EncodeDateTime(2024, 2, 29);
  struct Case {
    const char* column;
    std::function<void(TEngineParam&)> set;
    std::function<void(const TField&)> check;
  };
  // SetAsDate drops the time: day + 0.75 is six in the evening and comes back as the bare day. The
  // quote in "Km's" needs no doubling, as it is a value and not part of the text. The empty string
  // comes last, after Marca holds "Km's", so the null read back is its own doing.
  const std::vector<Case> cases = {
      {"Estado", [](TEngineParam& p) { p.SetAsInteger(-5); },
       [](const TField& f) { EXPECT_EQ(f.AsInteger(), -5); }},
      {"Precio", [](TEngineParam& p) { p.SetAsFloat(12.25); },
       [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsFloat(), 12.25); }},
      {"Alta", [&](TEngineParam& p) { p.SetAsDate(day + 0.75); },
       [&](const TField& f) { EXPECT_DOUBLE_EQ(f.AsDateTime(), day); }},
      {"Activo", [](TEngineParam& p) { p.SetAsBoolean(true); },
       [](const TField& f) { EXPECT_TRUE(f.AsBoolean()); }},
      {"Marca", [](TEngineParam& p) { p.SetAsString("Km's"); },
       [](const TField& f) { EXPECT_EQ(f.AsString(), "Km's"); }},
      {"Marca", [](TEngineParam& p) { p.SetAsString(""); },
       [](const TField& f) { EXPECT_TRUE(f.IsNull()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The column name has to be joined into the text; only the value and the key go as parameters.
    auto update = Query({std::string("Update VEHICULOS Set ") + c.column + " = :Valor Where Codigo = :Codigo"});
    c.set(update->ParamByName("Valor"));
    update->ParamByName("Codigo").SetAsInteger(3);
    update->ExecSQL();
    EXPECT_EQ(update->RowsAffected(), 1);

    auto select = Query({std::string("Select Codigo, ") + c.column + " From VEHICULOS Where Codigo = 3"});
    select->Open();
    ASSERT_EQ(select->RecordCount(), 1);
    // Field 0 is Codigo, so the column under test is field 1.
    c.check(select->Fields(1));
  }
}

// ---------------------------------------------------------------- parameters

TEST_F(EngineQueryTest, ChangingTheTextKeepsValuesOfSameNamedParameters) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select Codigo From VEHICULOS Where Marca = :Marca and Estado = :Estado"});
  ASSERT_EQ(query->ParamCount(), 2);
  query->ParamByName("Marca").SetAsString("Iveco");
  query->ParamByName("Estado").SetAsInteger(1);
  const TDateTime when = EncodeDateTime(2023, 5, 6, 7, 8, 9);

  // Marca appears twice in different case and counts as one parameter, which keeps "Iveco". Cuando
  // is new and starts null, and Estado is no longer named and goes. The line break inside the text
  // separates words like a space.
  query->SQL().SetText("Select Codigo From VEHICULOS\r\nWhere MARCA = :MARCA or Alta = :Cuando or Marca = :marca");
  ASSERT_EQ(query->ParamCount(), 2);  // one parameter per name
  EXPECT_EQ(query->Params(0).Value(), TValue("Iveco"));
  EXPECT_TRUE(query->ParamByName("Cuando").IsNull());
  // The two lookups differ for an unknown name: FindParam gives null and ParamByName throws.
  EXPECT_EQ(query->FindParam("Estado"), nullptr);
  EXPECT_THROW(query->ParamByName("Estado"), EDatabaseError);
  query->ParamByName("Cuando").SetAsDateTime(when);
  EXPECT_EQ(query->ParamByName("Cuando").Value(), TValue(when));
  query->ParamByName("Cuando").SetAsDate(when);
  // SetAsDate keeps only the day of 07:08:09 on 6 May 2023, where SetAsDateTime above kept the
  // time too.
  EXPECT_EQ(query->ParamByName("Cuando").Value(), TValue(EncodeDateTime(2023, 5, 6)));

  query->Open();
  // No vehicle has that day in Alta, so only Marca selects: the Ivecos 2 and 4.
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 4}));
  query->SQL().Add("Order By Codigo");  // a change of text closes the query
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(query->ParamByName("Marca").Value(), TValue("Iveco"));

  // An empty text names no parameter: the values go with it.
  query->SQL().Clear();
  // The list is rebuilt at each change of text, so Clear followed by Add loses the values even if
  // the new text names the same parameters. SetText replaces the text in one step and keeps them.
  EXPECT_EQ(query->ParamCount(), 0);
  query->SQL().Add("Select Marca, Estado From VEHICULOS Where Marca = :Marca");
  EXPECT_TRUE(query->ParamByName("Marca").IsNull());

  // The same component with other columns: the fields follow the result.
  query->ParamByName("Marca").SetAsString("Volvo");
  query->Open();
  ASSERT_EQ(query->FieldCount(), 2);
  // Codigo was a field of the earlier result and must not linger once the statement no longer
  // selects it.
  EXPECT_EQ(query->FindField("Codigo"), nullptr);
  EXPECT_EQ(query->Fields(0).AsString(), "Volvo");
  EXPECT_EQ(query->Fields(1).AsInteger(), 1);
}

TEST_F(EngineQueryTest, ParameterInsideQuotesIsText) {
  // Vehicle 1 has the very text ":Marca" as its Marca, so the row found shows that the quoted text
  // was compared letter by letter.
  OpenWith({{1, 0, ":Marca"}, {2, 0, "Iveco"}})->Close();
  auto query = Query({"Select Codigo From VEHICULOS Where Marca = ':Marca'"});
  EXPECT_EQ(query->ParamCount(), 0);
  query->Open();
  EXPECT_EQ(Walk(*query), (std::vector<int>{1}));
}

// ---------------------------------------------------------------- errors

TEST_F(EngineQueryTest, UnsetParameterFailsAndChangesNothing) {
  OpenWith(kFourVehicles)->Close();
  auto update = Query({"Update VEHICULOS Set Estado = :Estado Where Codigo = :Codigo"});
  // Only one of the two parameters gets a value, so the statement must be refused as a whole.
  // Vehicle 1 still having Estado 0 shows that nothing was written.
  update->ParamByName("Codigo").SetAsInteger(1);
  EXPECT_EQ(CodeOf([&] { update->ExecSQL(); }), ENGINE_SQLPARSE);
  EXPECT_EQ(Codes("Where Estado = 0"), (std::vector<int>{1}));

  // A value given and cleared again counts as none.
  update->ParamByName("Estado").SetAsInteger(5);
  update->ParamByName("Estado").Clear();
  EXPECT_EQ(CodeOf([&] { update->ExecSQL(); }), ENGINE_SQLPARSE);

  auto select = Query({"Select Codigo From VEHICULOS Where Estado = :Estado"});
  // Open refuses an unset parameter in the same way as ExecSQL, and the query stays closed.
  EXPECT_EQ(CodeOf([&] { select->Open(); }), ENGINE_SQLPARSE);
  EXPECT_FALSE(select->Active());
}

TEST_F(EngineQueryTest, BadStatementsRaiseTheEngineError) {
  OpenWith(kFourVehicles)->Close();
  struct Case {
    const char* text;
    // Chooses ExecSQL for a change and Open for a Select, so that each text fails for its own
    // fault and not for being run the wrong way.
    bool exec;
    TEngineErrorCode code;
  };
  const std::vector<Case> cases = {
      {"Select Codigo, NoExiste From VEHICULOS", false, ENGINE_SQLPARSE},
      {"Select Marca From VEHICULOS Group By Marca", false, ENGINE_SQLPARSE},
      {"Select Codigo, SUM(Precio) as T From VEHICULOS", false, ENGINE_SQLPARSE},
      {"Update VEHICULOS Set Marca = 'x' Where", true, ENGINE_SQLPARSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto query = Query({c.text});
    const TEngineErrorCode code = CodeOf([&] { c.exec ? query->ExecSQL() : query->Open(); });
    EXPECT_EQ(code, c.code);
    // A failed statement must not leave the query open.
    EXPECT_FALSE(query->Active());
  }
  // The engine's own error for a missing table, not a statement error.
  auto missing = Query({"Select * From NoExiste"});
  const TEngineErrorCode code = CodeOf([&] { missing->Open(); });
  EXPECT_NE(code, 0);
  EXPECT_NE(code, ENGINE_SQLPARSE);
}

TEST_F(EngineQueryTest, OpenOfAChangeRaisesWithoutRunningIt) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Delete From VEHICULOS"});
  // The statement is a valid one and would empty the table, so the four codes read below prove
  // that Open refused it before running it.
  EXPECT_THROW(query->Open(), EDatabaseError);
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 4}));
}

// ---------------------------------------------------------------- filters

// The result takes the filter settings of a table: the text compared as
// FilterOptions says, and OnFilterRecord asked only about the rows the text
// let through.
TEST_F(EngineQueryTest, FilterOptionsAndOnFilterRecordWorkOnTheResult) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query({"Select Codigo, Marca From VEHICULOS", "Order By Codigo"});
  query->SetFilter("Marca = 'IVECO'");
  query->SetFiltered(true);
  query->Open();
  // By default the comparison minds the case, so 'IVECO' does not match "Iveco".
  EXPECT_EQ(query->RecordCount(), 0);
  // Takes effect at once on the open result, without setting the filter again.
  query->SetFilterOptions(kFilterCaseInsensitive);
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 4}));

  std::vector<int> asked;
  // Notes each vehicle it is asked about and turns down 4, so that of the two Ivecos only 2 is
  // left.
  query->OnFilterRecord = [&](TDataSet& ds, bool& accept) {
    asked.push_back(Codigo(ds));
    accept = Codigo(ds) != 4;
  };
  // Turning the filter off and on makes the rows be judged again, now with the handler in place.
  // While it is off the handler must not be asked, or vehicles 1 and 3 would turn up in the list.
  query->SetFiltered(false);
  query->SetFiltered(true);
  EXPECT_EQ(Walk(*query), (std::vector<int>{2}));
  EXPECT_EQ(query->RecordCount(), 1);
  // Without this the loop below would pass on an empty list, even if the handler had never been
  // called.
  ASSERT_FALSE(asked.empty());
  for (int codigo : asked) EXPECT_TRUE(codigo == 2 || codigo == 4) << codigo;
}

}  // namespace
}  // namespace engine::testing
