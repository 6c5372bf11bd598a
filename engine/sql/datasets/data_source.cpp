// Data sources and data links: passing the dataset's notifications on.
#include "engine/sql/datasets/data_source.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------- data source

TDataSource::TDataSource(TDataSet* dataset) { SetDataSet(dataset); }

TDataSource::~TDataSource() {
  // The owner's handlers are not called from here: what they capture may
  // already be gone (a window's fields, a caller's locals). The links still
  // hear that the data went.
  OnStateChange = nullptr;
  OnDataChange = nullptr;
  OnUpdateData = nullptr;
  SetDataSet(nullptr);
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) link->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataset) {
  if (dataset == dataset_) return;
  if (dataset_ != nullptr) {
    auto& list = dataset_->sources_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  dataset_ = dataset;
  if (dataset_ != nullptr) dataset_->sources_.push_back(this);
  NotifyActivity();
}

void TDataSource::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  NotifyActivity();
}

TDataSetState TDataSource::State() const {
  return (dataset_ != nullptr && enabled_) ? dataset_->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit() {
  if (AutoEdit && State() == TDataSetState::dsBrowse) dataset_->Edit();
}

void TDataSource::DataSetGone() {
  // A closed dataset told the links already.
  const bool was_active = dataset_->Active();
  dataset_ = nullptr;
  if (was_active) NotifyActivity();
}

// The links see another dataset, or the same one switched on or off.
void TDataSource::NotifyActivity() {
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->ActiveChanged();
  if (OnStateChange) OnStateChange(*this);
}

void TDataSource::AddLink(TDataLink* link) { links_.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) { links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end()); }

void TDataSource::DataEvent(TDataEvent event, TField* field, int distance) {
  if (!enabled_) return;
  // A link may remove itself (or another) while we go.
  const std::vector<TDataLink*> links = links_;
  auto live = [this](TDataLink* link) { return std::find(links_.begin(), links_.end(), link) != links_.end(); };
  for (TDataLink* link : links) {
    if (!live(link)) continue;
    switch (event) {
      case TDataEvent::deActiveChange: link->ActiveChanged(); break;
      case TDataEvent::deStateChange: link->StateChanged(); break;
      case TDataEvent::deDataSetChange: link->DataSetChanged(); break;
      case TDataEvent::deDataSetScroll: link->DataSetScrolled(distance); break;
      case TDataEvent::deRecordChange: link->RecordChanged(field); break;
      case TDataEvent::deUpdateData: link->UpdateData(); break;
    }
  }
  switch (event) {
    case TDataEvent::deActiveChange:
    case TDataEvent::deStateChange:
      if (OnStateChange) OnStateChange(*this);
      break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
    case TDataEvent::deRecordChange:
      if (OnDataChange) OnDataChange(*this, field);
      break;
    case TDataEvent::deUpdateData:
      if (OnUpdateData) OnUpdateData(*this);
      break;
  }
}

// ---------------------------------------------------------------- data link

TDataLink::~TDataLink() {
  if (source_ != nullptr) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_ != nullptr) source_->RemoveLink(this);
  source_ = source;
  if (source_ != nullptr) source_->AddLink(this);
  ActiveChanged();
}

bool TDataLink::Editing() const {
  const TDataSetState state = source_ != nullptr ? source_->State() : TDataSetState::dsInactive;
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TDataLink::Edit() {
  if (source_ != nullptr && !Editing()) source_->Edit();
  return Editing();
}

}  // namespace engine
