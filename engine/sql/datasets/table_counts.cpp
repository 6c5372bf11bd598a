/*
 * Counts the records of several tables, asking a remote session for all of them in one call and,
 * when that gives no answer or the session is local, opening each table read-only in turn.
 */
#include "engine/sql/datasets/table_counts.h"

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {

std::vector<std::optional<std::int32_t>> CountTableRecords(TEngineDatabase& database,
                                                           const std::vector<std::string>& tables) {
  TDataDirectory& directory = database.Handle();
  if (directory.Session().IsRemote()) {
    if (auto counts = directory.Session().RemoteLink().CountRecords(directory, tables)) return *counts;
  }
  std::vector<std::optional<std::int32_t>> counts;
  counts.reserve(tables.size());
  for (const std::string& table : tables) {
    try {
      TDataCursor cursor(directory);
      cursor.SetTableName(table);
      cursor.SetReadOnly(true);
      cursor.Open();
      counts.emplace_back(cursor.GetRecordCount());
    } catch (const EEngineError&) {
      // An empty entry holds the failed table's place, so counts[i] still belongs to tables[i] and
      // the remaining tables are counted.
      counts.emplace_back();
    }
  }
  return counts;
}

}  // namespace engine
