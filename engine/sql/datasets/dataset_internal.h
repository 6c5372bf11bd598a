// What the dataset's source files share: the guard that lets the fields read
// another buffer (and, for calculated fields, in calc state) for a while.
#pragma once

#include "engine/sql/datasets/dataset.h"

namespace engine {

class TDataSet::TActiveBufferSwap {
 public:
  TActiveBufferSwap(TDataSet& dataset, TRecordBuffer& buffer, TDataSetState state)
      : dataset_(dataset), buffer_(dataset.active_), state_(dataset.state_) {
    dataset.active_ = &buffer;
    dataset.state_ = state;
  }
  ~TActiveBufferSwap() {
    dataset_.active_ = buffer_;
    dataset_.state_ = state_;
  }
  TActiveBufferSwap(const TActiveBufferSwap&) = delete;
  TActiveBufferSwap& operator=(const TActiveBufferSwap&) = delete;

 private:
  TDataSet& dataset_;
  TRecordBuffer* buffer_;
  TDataSetState state_;
};

}  // namespace engine
