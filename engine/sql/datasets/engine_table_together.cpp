// Opening many tables at once (TEngineTable::OpenTogether): on a remote
// session the server opens the tables of a database in one request before
// each table opens as usual and takes what was prepared for it.
#include <set>
#include <utility>

#include "engine/core/database.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {

namespace {

// Frees what the opens made ahead left on each session's server.
class TOpensAheadDrop {
 public:
  TOpensAheadDrop() = default;
  TOpensAheadDrop(const TOpensAheadDrop&) = delete;
  TOpensAheadDrop& operator=(const TOpensAheadDrop&) = delete;
  ~TOpensAheadDrop() {
    for (TDataSession* session : sessions_) {
      if (session->IsRemote()) session->RemoteLink().DropOpensAhead();
    }
  }
  void Add(TDataSession& session) { sessions_.insert(&session); }

 private:
  std::set<TDataSession*> sessions_;
};

// The connected database component of a closed table on a remote session,
// or null (a table whose database opens with it asks on its own).
TDataDirectory* RemoteDirectoryOf(const TEngineTable& table) {
  TEngineSession* session = TEngineSession::Find(table.SessionName());
  if (session == nullptr || !session->Active()) return nullptr;
  TEngineDatabase* database = TEngineDatabase::Find(*session, table.DatabaseName());
  if (database == nullptr || !database->Connected()) return nullptr;
  TDataDirectory& directory = database->Handle();
  return directory.Session().IsRemote() ? &directory : nullptr;
}

}  // namespace

void TEngineTable::OpenTogether(const std::vector<TEngineTable*>& tables,
                                const std::function<void(TEngineTable&)>& open_one) {
  TOpensAheadDrop drop;
  std::set<TDataDirectory*> asked;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    TEngineTable* table = tables[i];
    if (table == nullptr || table->Active()) continue;
    TDataDirectory* directory = RemoteDirectoryOf(*table);
    if (directory != nullptr && asked.insert(directory).second) {
      // This table and every later closed plain one on the same database.
      std::vector<TRemoteLink::TOpenAheadTable> ahead;
      for (std::size_t j = i; j < tables.size(); ++j) {
        const TEngineTable* other = tables[j];
        if (other == nullptr || other->Active() || other->exclusive_ || other->table_name_.empty()) continue;
        if (RemoteDirectoryOf(*other) != directory) continue;
        ahead.push_back({other->table_name_, other->read_only_, other->index_name_});
      }
      drop.Add(directory->Session());
      try {
        directory->Session().RemoteLink().OpenAhead(*directory, ahead);
      } catch (const EDatabaseError&) {
        // The tables open one by one and meet the failure themselves.
      }
    }
    open_one(*table);
  }
}

}  // namespace engine
