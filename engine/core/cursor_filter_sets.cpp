// TLocalCursorBackend: the record sets of a local cursor in bitmap mode
// (some filter active, or physical order), and their upkeep.
//
// Sets, each sized to the table's record slots while in bitmap mode and to
// 0 records otherwise:
//   range    the records whose key in the current index lies in the range
//            (only while a range is active);
//   active   the records that are not deleted;
//   Bitmap   of every active filter: the records that pass it;
//   visible  = range (when active) AND active AND every active Bitmap, and
//            the visible count its number of set records.
//
// A rebuild runs in passes: a read that notices a change of the table by
// another cursor or program (the cursor has re-synchronised meanwhile)
// ends the pass and the next one starts from the beginning. filter_rebuild_
// (and the range computation's own guard) keeps a rebuild or visible-set
// update from starting again inside one. The cursor's own writes update the
// sets for the one record they wrote or deleted.
#include <algorithm>
#include <cstring>

#include "engine/base/flag_scope.h"
#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"

namespace engine {

// ---- Rebuilding ---------------------------------------------------------------------------

void TLocalCursorBackend::RebuildRecordSets() { RunRebuildPasses({}); }

void TLocalCursorBackend::RebuildFilterBitmap(TFilter& filter) {
  if (filter_rebuild_ || cursor_.range_guard_ || !filter.Active()) return;
  // Sets never built (bitmap mode just began): everything.
  if (cursor_.visible_records_->RecordCount() == 0) {
    RebuildRecordSets();
    return;
  }
  RunRebuildPasses({&filter});
}

void TLocalCursorBackend::RebuildDependentFilters(std::size_t from) {
  if (!cursor_.bitmap_mode_ || cursor_.visible_records_->RecordCount() == 0) return;
  std::vector<const TFilter*> dependents;
  for (std::size_t i = from; i < cursor_.filters_.size(); ++i) {
    const TFilter& filter = *cursor_.filters_[i];
    if (filter.Active() && filter.AfterOthers() && filter.OptimizeLevel() != 2) dependents.push_back(&filter);
  }
  if (!dependents.empty()) RunRebuildPasses(dependents);
}

void TLocalCursorBackend::RunRebuildPasses(const std::vector<const TFilter*>& only) {
  if (filter_rebuild_ || cursor_.range_guard_ || !cursor_.KeepsRecordSets() || cursor_.table_ == nullptr)
    return;
  TFlagScope rebuilding(filter_rebuild_);
  for (bool restart = true; restart;) {
    restart = false;
    if (!cursor_.bitmap_mode_) return;
    const std::int32_t slots = cursor_.GetPhysicalRecordCount();
    cursor_.visible_records_->SetRecordCount(slots);
    if (slots == 0) {
      cursor_.range_records_->SetRecordCount(0);
      cursor_.active_records_->SetRecordCount(0);
      return;
    }
    BuildRangeBitmap(restart);
    if (restart) continue;
    BuildActiveBitmap(restart);
    if (restart) continue;
    for (std::size_t i = 0; i < cursor_.filters_.size() && !restart; ++i) {
      TFilter& filter = *cursor_.filters_[i];
      if (!filter.Active()) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), &filter) == only.end()) continue;
      TRecordsBitmap& bitmap = filter.Bitmap();
      bitmap.Assign(*cursor_.active_records_);
      if (cursor_.range_.active) bitmap.AndWith(*cursor_.range_records_);
      // A filter behind the others tests only what they let through.
      if (filter.OptimizeLevel() != 2 && filter.AfterOthers()) {
        for (std::size_t j = 0; j < i; ++j) {
          if (cursor_.filters_[j]->Active()) bitmap.AndWith(cursor_.filters_[j]->Bitmap());
        }
      }
      filter.BuildBitmap(restart);
    }
  }
}

void TLocalCursorBackend::UpdateVisibleSet() {
  if (filter_rebuild_ || cursor_.range_guard_ || !cursor_.bitmap_mode_ || !cursor_.KeepsRecordSets()) return;
  TRecordsBitmap& visible = *cursor_.visible_records_;
  if (visible.RecordCount() == 0) {
    cursor_.range_.visible_count = 0;
    return;
  }
  visible.Assign(*cursor_.active_records_);
  if (cursor_.range_.active) visible.AndWith(*cursor_.range_records_);
  for (const auto& filter : cursor_.filters_) {
    if (filter->Active()) visible.AndWith(filter->Bitmap());
  }
  cursor_.range_.visible_count = visible.CountSet();
  if (!cursor_.range_.active && cursor_.filters_.empty())
    cursor_.range_.visible_count = cursor_.GetTableRecordCount();
}

// ---- One record --------------------------------------------------------------------------

void TLocalCursorBackend::UpdateRecordSetsForRecord(std::int32_t record_no, const std::uint8_t* record) {
  if (!cursor_.bitmap_mode_ || !cursor_.KeepsRecordSets() || record == nullptr) return;
  const std::int32_t slots = cursor_.GetPhysicalRecordCount();
  cursor_.visible_records_->SetRecordCount(slots);
  if (slots == 0) {
    cursor_.range_records_->SetRecordCount(0);
    cursor_.active_records_->SetRecordCount(0);
    return;
  }
  if (record_no < 1 || record_no > slots) return;
  if (cursor_.range_.active) {
    cursor_.range_records_->SetRecordCount(slots);
    TKeyBuffer key;
    cursor_.BuildKey(record, key);
    const std::uint16_t size = cursor_.index_.desc.KeySize;
    const bool inside = cursor_.CompareKeys(key, cursor_.range_.start_key.data(), size) >= 0 &&
                        cursor_.CompareKeys(key, cursor_.range_.end_key.data(), size) <= 0;
    if (inside) {
      cursor_.range_records_->SetBit(record_no);
    } else {
      cursor_.range_records_->ClearBit(record_no);
    }
  } else {
    cursor_.range_records_->SetRecordCount(0);
  }
  cursor_.active_records_->SetRecordCount(slots);
  cursor_.active_records_->SetBit(record_no);
  for (const auto& filter : cursor_.filters_) {
    if (filter->Active()) filter->UpdateRecord(record_no, record);
  }
}

void TLocalCursorBackend::ClearRecordInSets(std::int32_t record_no) {
  if (!cursor_.bitmap_mode_ || !cursor_.KeepsRecordSets() || cursor_.visible_records_->RecordCount() == 0 ||
      record_no < 1)
    return;
  for (TRecordsBitmap* bitmap : {cursor_.range_records_.get(), cursor_.active_records_.get()}) {
    if (record_no <= bitmap->RecordCount()) bitmap->ClearBit(record_no);
  }
  for (const auto& filter : cursor_.filters_) {
    if (filter->Active()) filter->ClearRecord(record_no);
  }
}

// ---- A filter's set --------------------------------------------------------------------------

void TFilter::BuildBitmap(bool& restart) {
  restart = false;
  if (is_callback_) {
    optimize_level_ = 0;
    EvaluateRecords(*bitmap_, nullptr, restart, opAnd);
    return;
  }
  if (expression_ == nullptr) return;
  // Parts answered record by record read only the records already in the
  // set (the AND context).
  BuildNodeBitmap(*bitmap_, *expression_, restart, opAnd);
}

void TFilter::UpdateRecord(std::int32_t record_no, const std::uint8_t* record) {
  if (!bitmap_ || record_no < 1) return;
  if (bitmap_->RecordCount() < record_no) bitmap_->SetRecordCount(record_no);
  bitmap_->SetBit(record_no);
  TLocalCursorBackend::Of(cursor_).EvaluateFilterRecord(
      record, record_no, is_callback_ ? &callback_ : nullptr, callback_data_, expression_, *bitmap_);
}

void TFilter::ClearRecord(std::int32_t record_no) {
  if (bitmap_ && record_no >= 1 && record_no <= bitmap_->RecordCount()) bitmap_->ClearBit(record_no);
}

}  // namespace engine
