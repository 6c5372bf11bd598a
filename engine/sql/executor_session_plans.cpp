// SQL executor: the plans of a session's statements kept by their text, so
// that another query object running the same text (a window opened again,
// a controller made anew for each call) starts from the checks and the seek
// plan the last run left instead of making them again.
//
// The session keeps, for each of the last kMostKeptTexts texts run on a
// database (its folder and name before the text), each SELECT part's kept
// checks (TSqlQuery::CheckedItemsCache: the checked items, what they were
// checked against, the seek plan) and the index its last run sought in
// (TSqlQuery::SeekIndex). The kept checks are never changed once made (a
// new seek plan makes a new copy, KeepSeekPlan), so statements share them
// as they are. Every use checks them again against the open table, as for
// the query object's own: items checked against other fields or another
// locale are made again, and a seek plan is followed only while the
// table keeps its index as planned (SeekPlanHolds) — a table whose
// structure or indexes changed answers through the whole way.
//
// The checked items name the query that checked them only as a mark of
// where a column comes from (TExpToken::ColumnSource, never followed when a
// SELECT reads its table), so another query of the text reads through them
// as its own.
//
// A statement takes the session's plans only when it has none of its own
// (its first run), and hands them back only when one of them changed; a
// lock keeps the session's list whole when connections of one session run
// statements at the same time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/session.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

namespace {

constexpr std::size_t kMostKeptTexts = 64;

struct TSessionPlans {
  struct TEntry {
    std::vector<std::shared_ptr<void>> checks;  // per SELECT part
    std::vector<std::uint8_t> seek_indexes;
    std::uint64_t used = 0;
  };
  std::mutex mutex;
  std::unordered_map<std::string, TEntry> by_text;
  std::uint64_t clock = 0;
};

TSessionPlans& PlansOf(TDataSession& session) {
  // Made once per session, under a lock of all sessions (taken at a
  // statement's first run and when its plans change, not at every run).
  static std::mutex making;
  const std::lock_guard<std::mutex> hold(making);
  std::shared_ptr<void>& slot = session.SqlPlans();
  if (slot == nullptr) slot = std::make_shared<TSessionPlans>();
  return *static_cast<TSessionPlans*>(slot.get());
}

std::string PlanKey(const TSqlStatement& statement, const TDataDirectory& database) {
  return database.FolderKey() + '\n' + database.DatabaseName() + '\n' + statement.Text();
}

}  // namespace

void TakeSessionPlans(TSqlStatement& statement, TDataDirectory& database) {
  const std::vector<TSqlQuery*>& selects = statement.Selects();
  for (const TSqlQuery* query : selects) {
    if (query->SessionPlansSeen()) return;  // its own, or taken already
  }
  TSessionPlans& plans = PlansOf(database.Session());
  const std::string key = PlanKey(statement, database);
  const std::lock_guard<std::mutex> hold(plans.mutex);
  const auto it = plans.by_text.find(key);
  const bool found = it != plans.by_text.end() && it->second.checks.size() == selects.size();
  if (found) it->second.used = ++plans.clock;
  for (std::size_t i = 0; i < selects.size(); ++i) {
    if (found) {
      selects[i]->CheckedItemsCache() = it->second.checks[i];
      selects[i]->SetSeekIndex(it->second.seek_indexes[i]);
    }
    // Looked for once: the statement's own plans go on from here.
    selects[i]->NoteSessionPlans();
  }
}

void KeepSessionPlans(TSqlStatement& statement, TDataDirectory& database) {
  const std::vector<TSqlQuery*>& selects = statement.Selects();
  bool changed = false;
  for (const TSqlQuery* query : selects) changed = changed || query->SessionPlansChanged();
  if (!changed) return;
  TSessionPlans& plans = PlansOf(database.Session());
  std::string key = PlanKey(statement, database);
  const std::lock_guard<std::mutex> hold(plans.mutex);
  if (plans.by_text.size() >= kMostKeptTexts && plans.by_text.find(key) == plans.by_text.end()) {
    auto oldest = plans.by_text.begin();
    for (auto it = plans.by_text.begin(); it != plans.by_text.end(); ++it) {
      if (it->second.used < oldest->second.used) oldest = it;
    }
    plans.by_text.erase(oldest);
  }
  TSessionPlans::TEntry& entry = plans.by_text[std::move(key)];
  entry.checks.clear();
  entry.seek_indexes.clear();
  for (TSqlQuery* query : selects) {
    // Checks that attached a table of their own to the query (a function
    // naming a table) stay with it: another statement's query has none.
    entry.checks.push_back(query->SourceTableCount() == 1 ? query->CheckedItemsCache() : nullptr);
    entry.seek_indexes.push_back(query->SeekIndex());
    query->NoteSessionPlans();
  }
  entry.used = ++plans.clock;
}

}  // namespace engine::sql_detail
