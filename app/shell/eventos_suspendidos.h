// Keeps a dataset's AfterScroll and OnCalcFields handlers, clears them, and
// puts them back when it goes (also when an exception passes).
#pragma once

#include "engine/sql/datasets/dataset.h"

namespace app::shell {

class TEventosSuspendidos {
 public:
  enum Cuales : unsigned { kAfterScroll = 1, kOnCalcFields = 2, kAmbos = 3 };
  explicit TEventosSuspendidos(engine::TDataSet& dataset, unsigned cuales = kAmbos)
      : dataset_(dataset), cuales_(cuales) {
    if (cuales_ & kAfterScroll) std::swap(after_scroll_, dataset_.AfterScroll);
    if (cuales_ & kOnCalcFields) std::swap(on_calc_fields_, dataset_.OnCalcFields);
  }
  ~TEventosSuspendidos() {
    if (cuales_ & kAfterScroll) dataset_.AfterScroll = std::move(after_scroll_);
    if (cuales_ & kOnCalcFields) dataset_.OnCalcFields = std::move(on_calc_fields_);
  }
  TEventosSuspendidos(const TEventosSuspendidos&) = delete;
  TEventosSuspendidos& operator=(const TEventosSuspendidos&) = delete;

 private:
  engine::TDataSet& dataset_;
  unsigned cuales_;
  engine::TDataSet::TNotifyEvent after_scroll_;
  engine::TDataSet::TNotifyEvent on_calc_fields_;
};

}  // namespace app::shell
