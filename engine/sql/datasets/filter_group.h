// Filters changed on several datasets at once.
//
// While a TFilterGroup lives on this thread, a dataset whose filter changes
// (SetFilter, SetFiltered, ReapplyFilter) hands the new filter to its
// storage at once and leaves the move to its first row, with its events
// (BeforeScroll, the data-set change, AfterScroll), to Finish. A storage
// over a remote session holds the filters of all of them (with their first
// rows) for one exchange (engine/core/held_requests.h), so a screen that
// filters four detail tables by the same master row asks the server once.
//
// Finish, or the end of the group, sends what was held and moves each
// dataset to its first row, in the order they joined. A dataset whose
// filter its storage refused is given back the filter it had when it joined
// (as SetFilter leaves the previous one in force) and the first refusal is
// raised once every dataset was seen to; the end of a group not finished
// raises nothing. Between the change and Finish a dataset's current row is
// the one from before: only filter changes belong inside a group. Groups
// nest: an inner one's datasets join the outermost, which alone finishes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TDataSet;
class THeldRequests;

class TFilterGroup {
 public:
  TFilterGroup();
  ~TFilterGroup();
  TFilterGroup(const TFilterGroup&) = delete;
  TFilterGroup& operator=(const TFilterGroup&) = delete;

  void Finish();
  // The outermost group of this thread that is not finished, or null.
  static TFilterGroup* Current();

 private:
  friend class TDataSet;
  // `dataset`'s filter changed; `filter` and `filtered` were its settings
  // before (a dataset that joined already keeps its first ones).
  void Join(TDataSet& dataset, const std::string& filter, bool filtered);
  // A dataset going away leaves the group.
  void Leave(const TDataSet& dataset) noexcept;

  struct TJoined {
    TDataSet* dataset = nullptr;
    std::string filter;
    bool filtered = false;
  };
  TFilterGroup* outer_ = nullptr;
  bool finished_ = false;
  std::vector<TJoined> joined_;
  std::unique_ptr<THeldRequests> held_;
};

}  // namespace engine
