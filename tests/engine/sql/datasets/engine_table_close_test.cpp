// The close of an engine table dataset: a failure to write the table there
// is the caller's error, not a silent loss.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace engine_table_close_test {

// An exclusive table keeps its rows in memory until it closes. A close
// whose write cannot run (the table's journal cannot be made: a folder has
// its name) raises, leaves the dataset closed and the table as it was.
TEST_F(EngineTableTest, AWriteThatFailsAtTheCloseIsTheClosesError) {
  auto table = Table(session_a_);
  table->SetExclusive(true);
  table->Open();
  for (int i = 1; i <= 3; ++i) {
    table->Append();
    table->FieldByName("MATRICULA").SetAsInteger(i);
    table->Post();
  }
  std::filesystem::create_directory(dir_.Path("VEHICULOS.JNL"));
  EXPECT_ANY_THROW(table->Close());
  EXPECT_FALSE(table->Active());
  std::filesystem::remove(dir_.Path("VEHICULOS.JNL"));

  auto again = Table(session_b_);
  again->Open();
  EXPECT_EQ(again->RecordCount(), 0);
}

}  // namespace engine_table_close_test
}  // namespace engine::testing
