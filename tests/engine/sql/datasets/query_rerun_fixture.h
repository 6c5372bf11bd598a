// Queries over the VEHICULOS table of EngineTableTest that are opened again
// and again: the query on a session, its rows, and the in-memory files a
// kept result leaves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/files/file_layer.h"
#include "engine/sql/datasets/engine_query.h"
#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {

class QueryRerunFixture : public EngineTableTest {
 protected:
  // Every in-memory file of the process.
  static std::vector<std::string> MemoryFiles() {
    std::vector<std::string> files;
    FileRegistry()->ListFiles(true, "*", files, true);
    return files;
  }

  std::unique_ptr<TEngineQuery> Query(TEngineSession& session, const std::string& text) {
    auto query = std::make_unique<TEngineQuery>();
    query->SetSessionName(session.SessionName());
    query->SetDatabaseName(folder_);
    query->SQL().Add(text);
    return query;
  }

  // Expects the open query's result in the table noted in `table_name` (when
  // one is) and notes its table: a refilled result keeps its table.
  static void ExpectSameResultTable(TEngineQuery& query, std::string& table_name) {
    if (!table_name.empty()) {
      EXPECT_EQ(query.Cursor()->TableName(), table_name);
    }
    table_name = query.Cursor()->TableName();
  }

  // The rows of the open query as "CODIGO MARCA".
  static std::vector<std::string> Rows(TEngineQuery& query) {
    std::vector<std::string> rows;
    for (query.First(); !query.Eof(); query.Next())
      rows.push_back(std::to_string(Codigo(query)) + " " + query.FieldByName("MARCA").AsString());
    return rows;
  }
};

}  // namespace engine::testing
