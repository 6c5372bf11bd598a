// TFilterGroup (filter_group.h): the datasets whose filters changed
// together, and their moves to the first row once their storages were told.
#include "engine/sql/datasets/filter_group.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/held_requests.h"
#include "engine/sql/datasets/dataset.h"

namespace engine {

namespace {

thread_local TFilterGroup* current_group = nullptr;

}  // namespace

TFilterGroup::TFilterGroup() : outer_(current_group) {
  if (outer_ != nullptr) return;
  held_ = std::make_unique<THeldRequests>();
  current_group = this;
}

TFilterGroup::~TFilterGroup() {
  if (outer_ != nullptr || finished_) return;
  try {
    Finish();
  } catch (...) {
    // A group left by an exception: each dataset has a filter in force.
  }
}

TFilterGroup* TFilterGroup::Current() { return current_group; }

void TFilterGroup::Join(TDataSet& dataset, const std::string& filter, bool filtered) {
  for (const TJoined& joined : joined_) {
    if (joined.dataset == &dataset) return;
  }
  joined_.push_back({&dataset, filter, filtered});
  dataset.in_filter_group_ = true;
}

void TFilterGroup::Leave(const TDataSet& dataset) noexcept {
  joined_.erase(std::remove_if(joined_.begin(), joined_.end(),
                               [&](const TJoined& joined) { return joined.dataset == &dataset; }),
                joined_.end());
}

void TFilterGroup::Finish() {
  if (outer_ != nullptr || finished_) return;
  finished_ = true;
  current_group = nullptr;
  std::exception_ptr first;
  // The held requests go, then the scope ends: what follows is sent as
  // usual (a filter given back, the rows read).
  try {
    held_->Send();
  } catch (...) {
    // Each dataset whose request it was raises it at its first row.
  }
  held_.reset();
  std::vector<TJoined> joined = std::move(joined_);
  joined_.clear();
  for (TJoined& each : joined) {
    TDataSet& dataset = *each.dataset;
    dataset.in_filter_group_ = false;
    if (!dataset.Active()) continue;
    try {
      dataset.AfterFilterChanged();
    } catch (...) {
      if (!first) first = std::current_exception();
      // As SetFilter: the previous filter in force again.
      try {
        dataset.filter_ = std::move(each.filter);
        dataset.filtered_ = each.filtered;
        dataset.InternalFilterChanged();
        dataset.AfterFilterChanged();
      } catch (...) {
        // Giving the previous filter back is best effort: the refusal is raised.
      }
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
