// TEngineDataSet: what the engine's table and query components share: where
// they work (SessionName, DatabaseName, attached while they run), and the
// records Filter/Filtered, FilterOptions and OnFilterRecord let through, as
// filters of the cursor they browse (engine_dataset.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_error.h"

namespace engine {

class TDataCursor;
class TDataDirectory;
class TEngineDatabase;
class TEngineSession;
class TFilter;

// Options of the filter text (FilterOptions): texts compare without regard
// to case; a constant ending in "*" is no prefix match.
inline constexpr unsigned kFilterCaseInsensitive = 1;
inline constexpr unsigned kFilterNoPartialCompare = 2;

class TEngineDataSet : public TDataSet {
 public:
  // Decides whether a record is visible; the fields read the record under
  // test. Set `accept` false to hide it.
  using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

  // ---- Where the component works (while closed)
  const std::string& SessionName() const { return session_name_; }
  void SetSessionName(std::string_view name);
  const std::string& DatabaseName() const { return database_name_; }
  void SetDatabaseName(std::string_view name);

  // ---- Filter
  // Records OnFilterRecord accepts (with Filtered); assign it before
  // opening, or switch Filtered off and on after a change.
  TFilterRecordEvent OnFilterRecord;
  // kFilterCaseInsensitive, kFilterNoPartialCompare for the filter text.
  unsigned FilterOptions() const { return filter_options_; }
  void SetFilterOptions(unsigned options);

  // ---- For the layer and tests
  TEngineSession& Session() const;
  // Raised engine errors name this database text.
  std::string DatabaseText() const;

 protected:
  // Opens the engine database the component works on (directory_, and
  // database_ when a database component gives it); `table` names a failure.
  void AttachDatabase(std::string_view table = {});
  void DetachDatabase() noexcept;

  // The filter text (an expression filter the cursor's optimiser may answer
  // through indexes, compared as FilterOptions says) and OnFilterRecord (a
  // callback filter after it, asked only about records the text let
  // through) installed on `cursor` while Filtered; and their removal.
  void ApplyFilters(TDataCursor& cursor, std::string_view table);
  void DropFilters(TDataCursor* cursor) noexcept;
  // The fields' values of a record under test, for OnFilterRecord.
  virtual void FilterRecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) = 0;

  template <class F>
  decltype(auto) CallFor(std::string_view table, F&& action) const {
    return EngineCall([this] { return DatabaseText(); }, table, std::forward<F>(action));
  }

  std::string session_name_;
  std::string database_name_;
  unsigned filter_options_ = 0;

  // While attached.
  TEngineSession* session_ = nullptr;
  TEngineDatabase* database_ = nullptr;  // a database component, or
  TDataDirectory* directory_ = nullptr;  // the engine database opened here
  bool own_directory_ = false;

 private:
  TFilter* expression_filter_ = nullptr;
  TFilter* record_filter_ = nullptr;
  TRecordBuffer filter_row_;
};

}  // namespace engine
