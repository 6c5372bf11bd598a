// Data sources and data links: how controls and grids follow a dataset
// without the dataset knowing them.
//
// A TDataSource connects to one dataset; any number of TDataLink objects
// (one per bound control or grid) connect to a data source. The dataset
// sends its notifications (TDataEvent) to its data sources, which pass them
// to their links while enabled and call their own handlers:
//   OnStateChange  opened, closed, or browse/edit/insert changed
//   OnDataChange   a data-set change, a scroll or a record change (the
//                  changed field, null for the whole row)
//   OnUpdateData   before a post: controls write their pending edits
//
// Lifetimes: each side unregisters itself when destroyed; destroying a
// dataset detaches its data sources, destroying a data source detaches its
// links. Objects are used on one thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/sql/datasets/dataset.h"

namespace engine {

class TDataLink;

class TDataSource {
 public:
  explicit TDataSource(TDataSet* dataset = nullptr);
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TDataSet* DataSet() const { return dataset_; }
  // Links get ActiveChanged when the activity they see changes.
  void SetDataSet(TDataSet* dataset);
  // A disabled data source passes nothing on and its links see the dataset
  // as inactive.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Whether Edit() puts a browsing dataset into edit state.
  bool AutoEdit = true;
  // The dataset's state; inactive without a dataset or while disabled.
  TDataSetState State() const;
  // Puts the dataset in edit state when it browses and AutoEdit is set.
  void Edit();

  std::function<void(TDataSource&)> OnStateChange;
  std::function<void(TDataSource&, TField*)> OnDataChange;
  std::function<void(TDataSource&)> OnUpdateData;

  int LinkCount() const { return static_cast<int>(links_.size()); }

 private:
  friend class TDataSet;
  friend class TDataLink;

  void DataEvent(TDataEvent event, TField* field, int distance);
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);
  void DataSetGone();
  void NotifyActivity();

  TDataSet* dataset_ = nullptr;
  bool enabled_ = true;
  std::vector<TDataLink*> links_;
};

// One listener on a data source. A control or grid derives from it and
// overrides the notifications it cares about.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const { return source_ != nullptr ? source_->DataSet() : nullptr; }
  // The data source is enabled and its dataset open.
  bool Active() const { return source_ != nullptr && source_->State() != TDataSetState::dsInactive; }
  // The dataset is in edit or insert state.
  bool Editing() const;
  // Puts the dataset in edit state (through the data source's AutoEdit);
  // whether it is editing afterwards.
  bool Edit();

 protected:
  friend class TDataSource;

  virtual void ActiveChanged() {}
  virtual void StateChanged() {}
  virtual void DataSetChanged() {}
  // `distance`: rows moved (+1 Next, -1 Prior), 0 for a jump.
  virtual void DataSetScrolled(int distance) { (void)distance; }
  // `field`: the field whose value changed; null for the whole row.
  virtual void RecordChanged(TField* field) { (void)field; }
  virtual void UpdateData() {}

 private:
  TDataSource* source_ = nullptr;
};

}  // namespace engine
