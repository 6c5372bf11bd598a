// TEngineDataSet (engine_dataset.h): attaching to the database, and the
// Filter/Filtered, FilterOptions and OnFilterRecord of a table or query as
// filters of its cursor (engine/core/cursor_filter.h). Both filters are
// rebuilt whenever the filter settings change on the open component.
#include "engine/sql/datasets/engine_dataset.h"

#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"

namespace engine {

void TEngineDataSet::SetSessionName(std::string_view name) {
  CheckInactive();
  session_name_ = name;
}

void TEngineDataSet::SetDatabaseName(std::string_view name) {
  CheckInactive();
  database_name_ = name;
}

void TEngineDataSet::SetFilterOptions(unsigned options) {
  if (filter_options_ == options) return;
  filter_options_ = options;
  if (Active() && Filtered()) {
    CheckBrowseMode();
    InternalFilterChanged();
    First();
  }
}

TEngineSession& TEngineDataSet::Session() const {
  return session_ != nullptr ? *session_ : TEngineSession::Get(session_name_);
}

std::string TEngineDataSet::DatabaseText() const {
  return directory_ != nullptr ? directory_->GetDisplayName() : database_name_;
}

void TEngineDataSet::AttachDatabase(std::string_view table) {
  TEngineSession& session = TEngineSession::Get(session_name_);
  TEngineDatabase* database = TEngineDatabase::Find(session, database_name_);
  if (database != nullptr) {
    directory_ = &database->Handle();
    database_ = database;
  } else {
    TDataSession& engine_session = session.EngineSession();
    TDataDirectory* directory =
        CallFor(table, [&] { return engine_session.OpenDirectory(database_name_, database_name_); });
    if (directory == nullptr) SignalEngineError(ENGINE_OSENOENT, {.database = database_name_, .table = table});
    directory_ = directory;
    own_directory_ = true;
  }
  session_ = &session;
}

void TEngineDataSet::DetachDatabase() noexcept {
  if (own_directory_ && session_ != nullptr && session_->Active()) {
    try {
      session_->EngineSession().CloseDirectory(directory_);
    } catch (...) {
      // Releasing a reference does not fail in a way a caller could mend.
    }
  }
  own_directory_ = false;
  directory_ = nullptr;
  database_ = nullptr;
  session_ = nullptr;
}

void TEngineDataSet::DropFilters(TDataCursor* cursor) noexcept {
  if (cursor == nullptr) {
    expression_filter_ = record_filter_ = nullptr;
    return;
  }
  // The callback filter goes first: dropping the text filter before it would
  // make the cursor rebuild it, asking OnFilterRecord about every record.
  for (TFilter** filter : {&record_filter_, &expression_filter_}) {
    if (*filter == nullptr) continue;
    try {
      cursor->DropFilter(*filter);
    } catch (...) {
      // The cursor frees its filters when it closes in any case.
    }
    *filter = nullptr;
  }
}

void TEngineDataSet::ApplyFilters(TDataCursor& cursor, std::string_view table) {
  if (!Filtered()) return;
  if (!Filter().empty()) {
    TFilterSpec settings;
    settings.callback_data = this;
    settings.text = Filter().c_str();
    settings.estimate_costs = true;
    settings.use_threshold = true;
    settings.case_insensitive = (filter_options_ & kFilterCaseInsensitive) != 0;
    settings.no_partial_compare = (filter_options_ & kFilterNoPartialCompare) != 0;
    settings.activate = true;
    CallFor(table, [&] { expression_filter_ = cursor.AddFilter(settings); });
  }
  if (OnFilterRecord) {
    TFilterSpec settings;
    settings.callback_data = this;
    settings.after_others = true;
    settings.estimate_costs = true;
    settings.use_threshold = true;
    settings.callback = [this](void*, TDataCursor& source, const std::uint8_t* record, std::int32_t) {
      // The fields read a copy: blob reads open buffers on the record.
      std::vector<std::uint8_t> copy(record, record + source.RecordSize());
      filter_row_.assign(static_cast<std::size_t>(FieldCount()), TValue());
      FilterRecordToBuffer(copy.data(), filter_row_);
      return TestRow(filter_row_, [this](TDataSet& dataset) {
        bool accept = true;
        OnFilterRecord(dataset, accept);
        return accept;
      });
    };
    CallFor(table, [&] {
      record_filter_ = cursor.AddFilter(settings);
      cursor.ActivateFilter(record_filter_);
    });
  }
}

}  // namespace engine
