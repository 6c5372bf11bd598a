// A SELECT that names one record of a unique index keeps its source cursor
// open between runs (parked in its database) while another opener of the
// session holds the table: the next run places that cursor again. The
// parked cursor must never stand in anybody's way: what other sessions
// change between runs is seen, the table is let go as soon as its last
// other opener closes it (so another session may then take it exclusively,
// delete or re-create it), and the cursor goes with the statement's text,
// the query and the session.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::query_parked_source_test {
namespace {

constexpr const char* kSeekText = "Select Codigo, Marca From VEHICULOS Where Codigo = :P";

class QueryParkedSourceTest : public QueryRerunFixture {
 protected:
  // The cursors parked in the databases of `session`.
  static std::size_t Parked(TEngineSession& session) {
    std::size_t count = 0;
    for (const auto& directory : session.EngineSession().Directories()) count += directory->ParkedCount();
    return count;
  }

  // Expects `parked` cursors of session A parked behind its open `held`
  // table, closes that and expects them gone with it.
  static void CloseHeld(TEngineSession& session, TEngineTable& held, std::size_t parked) {
    EXPECT_EQ(Parked(session), parked);
    held.Close();
    EXPECT_EQ(Parked(session), 0u);
  }

  // Session B takes VEHICULOS exclusively and empties it.
  void EmptyExclusively() {
    auto exclusive = Table(session_b_);
    exclusive->SetExclusive(true);
    ASSERT_NO_THROW(exclusive->Open());
    exclusive->EmptyTable();
    exclusive->Close();
  }

  // The rows of the query run with CODIGO = code ("CODIGO MARCA").
  static std::vector<std::string> RunFor(TEngineQuery& query, int code) {
    query.ParamByName("P").SetAsInteger(code);
    query.Open();
    std::vector<std::string> rows = Rows(query);
    query.Close();
    return rows;
  }
};

TEST_F(QueryParkedSourceTest, ChangesOfAnotherSessionBetweenRunsAreSeen) {
  // Session A holds VEHICULOS open the whole time, so the query's cursor
  // stays parked between runs; session B changes the table in between.
  auto held = OpenWith(kFourVehicles);
  auto query = Query(session_a_, kSeekText);
  ASSERT_EQ(RunFor(*query, 2), std::vector<std::string>{"2 Iveco"});
  ASSERT_EQ(Parked(session_a_), 1u);
  struct TCase {
    const char* what;
    std::function<void(TEngineTable&)> change;  // on B's open VEHICULOS
    int code;
    std::vector<std::string> rows;
  };
  auto locate = [](TEngineTable& table, int code) {
    for (table.First(); !table.Eof(); table.Next()) {
      if (Codigo(table) == code) return;
    }
    FAIL() << "no row " << code;
  };
  const std::vector<TCase> cases = {
      {"modify", [&](TEngineTable& t) { locate(t, 2); t.Edit(); t.FieldByName("MARCA").SetAsString("Scania"); t.Post(); },
       2, {"2 Scania"}},
      {"delete", [&](TEngineTable& t) { locate(t, 2); t.Delete(); }, 2, {}},
      {"append", [](TEngineTable& t) { t.Append(); t.FieldByName("MARCA").SetAsString("Man"); t.Post(); }, 5, {"5 Man"}},
      {"neighbour still there", [](TEngineTable&) {}, 3, {"3 Volvo"}},
  };
  for (const TCase& one : cases) {
    SCOPED_TRACE(one.what);
    auto other = Table(session_b_);
    other->Open();
    one.change(*other);
    other->Close();
    EXPECT_EQ(RunFor(*query, one.code), one.rows);
  }
  // A change made through A's own open table is seen as well.
  locate(*held, 3);
  held->Edit();
  held->FieldByName("MARCA").SetAsString("Pegaso");
  held->Post();
  EXPECT_EQ(RunFor(*query, 3), std::vector<std::string>{"3 Pegaso"});
  EXPECT_EQ(Parked(session_a_), 1u);
}

TEST_F(QueryParkedSourceTest, TheTableIsLetGoWithItsLastOtherOpener) {
  // After each run A's open table closes; then session B takes VEHICULOS
  // exclusively, deletes it, and makes it anew, while A's statement stays
  // prepared: each next run answers for the table as it is, or reports its
  // absence. Once with A's database going with that table, once kept by
  // another open table of A.
  for (const bool database_kept : {false, true}) {
    SCOPED_TRACE(database_kept ? "database kept" : "database let go");
    std::unique_ptr<TEngineTable> keeper;
    if (database_kept) {
      keeper = Table(session_a_, "TALLERES");
      DefineVehicles(*keeper);
      keeper->CreateTable({{"", "CODIGO", kIndexPrimary | kIndexUnique, 0}});
      keeper->Open();
    }
    auto held = OpenWith(kFourVehicles);
    auto query = Query(session_a_, kSeekText);
    ASSERT_EQ(RunFor(*query, 2), std::vector<std::string>{"2 Iveco"});
    CloseHeld(session_a_, *held, 1);
    EmptyExclusively();
    EXPECT_EQ(RunFor(*query, 2), std::vector<std::string>{});

    // Parked again behind a new opener of A, then B deletes the table once
    // that opener closed.
    held = Table(session_a_);
    held->Open();
    EXPECT_EQ(RunFor(*query, 2), std::vector<std::string>{});
    CloseHeld(session_a_, *held, 1);
    auto gone = Table(session_b_);
    ASSERT_NO_THROW(gone->DeleteTable());
    query->ParamByName("P").SetAsInteger(2);
    EXPECT_THROW(query->Open(), EEngineError);
    EXPECT_FALSE(query->Active());

    auto remade = Table(session_b_);
    DefineVehicles(*remade);
    remade->CreateTable(
        {{"", "CODIGO", kIndexPrimary | kIndexUnique, 0}, {"Orden_Marca", "MARCA;CODIGO", 0, 0}});
    remade->Open();
    for (const char* marca : {"Daf", "Seat", "Pegaso"}) {
      remade->Append();
      remade->FieldByName("MARCA").SetAsString(marca);
      remade->Post();
    }
    remade->Close();
    EXPECT_EQ(RunFor(*query, 2), std::vector<std::string>{"2 Seat"});
    // The next round starts from an empty table and no TALLERES.
    query.reset();
    EmptyExclusively();
    if (keeper) {
      keeper->Close();
      keeper->DeleteTable();
    }
  }
}

TEST_F(QueryParkedSourceTest, TheSameSessionMayTakeTheTableOnceItsOtherOpenerClosed) {
  // Two statements on the table are parked behind A's open table; when it
  // closes, A itself takes the table exclusively, renames and deletes it.
  auto held = OpenWith(kFourVehicles);
  auto first = Query(session_a_, kSeekText);
  auto second = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Codigo = :P And Marca = 'Volvo'");
  ASSERT_EQ(RunFor(*first, 1), std::vector<std::string>{"1 Renault"});
  ASSERT_EQ(RunFor(*second, 3), std::vector<std::string>{"3 Volvo"});
  CloseHeld(session_a_, *held, 2);

  auto own = Table(session_a_);
  own->SetExclusive(true);
  ASSERT_NO_THROW(own->Open());
  own->Close();
  ASSERT_NO_THROW(own->RenameTable("CAMIONES"));
  EXPECT_THROW(RunFor(*first, 1), EEngineError);
  auto renamed = Table(session_a_, "CAMIONES");
  ASSERT_NO_THROW(renamed->DeleteTable());
  EXPECT_EQ(Parked(session_a_), 0u);
}

TEST_F(QueryParkedSourceTest, TheParkedCursorGoesWithTheTextTheQueryAndTheSession) {
  auto held = OpenWith(kFourVehicles);
  // A new text closes the cursor the old one kept.
  auto query = Query(session_a_, kSeekText);
  ASSERT_EQ(RunFor(*query, 4), std::vector<std::string>{"4 Iveco"});
  ASSERT_EQ(Parked(session_a_), 1u);
  query->SQL().Clear();
  query->SQL().Add("Select Codigo, Marca From VEHICULOS Where Codigo = :P");
  EXPECT_EQ(Parked(session_a_), 0u);
  EXPECT_EQ(RunFor(*query, 4), std::vector<std::string>{"4 Iveco"});
  ASSERT_EQ(Parked(session_a_), 1u);
  // So does the query.
  query.reset();
  EXPECT_EQ(Parked(session_a_), 0u);
  // A query that outlives its session's databases: closing the session
  // (A's table still open) frees them with the parked cursor; the query runs
  // again once the session is back.
  query = Query(session_a_, kSeekText);
  ASSERT_EQ(RunFor(*query, 4), std::vector<std::string>{"4 Iveco"});
  ASSERT_EQ(Parked(session_a_), 1u);
  session_a_.Close();
  EXPECT_EQ(Parked(session_a_), 0u);
  held = Table(session_a_);
  held->Open();
  EXPECT_EQ(RunFor(*query, 4), std::vector<std::string>{"4 Iveco"});
  EXPECT_EQ(Parked(session_a_), 1u);
  held->Close();
  query.reset();
}

}  // namespace
}  // namespace engine::testing::query_parked_source_test
