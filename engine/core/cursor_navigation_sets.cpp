// TDataCursor: the record sets of the view, brought up to date after a
// change of the table, of the order or of the range.
//
// The range bounds are recomputed from the tree. In bitmap mode (physical
// order) the visible records are the active records, read from the
// record-id index: its keys start with the status byte, so the active
// records (status 0) are its first entries, in record-id order. A cursor's
// own write updates the sets for that one record instead.
#include <algorithm>
#include <span>

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

void TDataCursor::RefreshRecordSets() {
  if (table_ == nullptr || IsRemote()) return;
  ComputeRangeBounds();
  if (bitmap_mode_) BuildActiveRecords();
}

void TDataCursor::BuildActiveRecords() {
  TIndexFile& file = IndexFile();
  const std::uint8_t slot = static_cast<std::uint8_t>(kRecordIdIndexSlot);
  const std::int32_t slots = GetPhysicalRecordCount();
  TRecordsBitmap& active = *active_records_;
  for (bool again = true; again;) {
    again = false;
    active.SetRecordCount(slots);
    active.ClearAll();
    std::uint32_t page_no = file.GetRootPage(slot);
    // Down the first entries to the first leaf.
    for (int depth = 1; page_no != 0; ++depth) {
      if (depth > kMaxTreeDepth) Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
      TPage* raw = file.GetPage(slot, page_no, this);
      if (raw == nullptr) {
        again = true;
        break;
      }
      TPagePin page(file, raw);
      if (page->IndexNo() != slot || page->Free() || page->PageType() == ptData)
        Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
      if (page->IsLeaf()) break;
      if (page->EntryCount() == 0) Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
      page_no = page->GetPointer(1);
    }
    if (again) continue;
    // Along the leaves while the keys are of active records.
    std::int32_t pages = 0;
    while (page_no != 0 && !again) {
      // A chain longer than the file's pages runs in a loop.
      if (++pages > file.GetPageCount() + 1) Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
      TPage* raw = file.GetPage(slot, page_no, this);
      if (raw == nullptr) {
        again = true;
        break;
      }
      TPagePin page(file, raw);
      if (page->IndexNo() != slot || page->Free() || !page->IsLeaf())
        Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
      bool done = false;
      for (int entry = 1; entry <= page->EntryCount(); ++entry) {
        if (page->GetKey(entry)[0] != kRecordActive) {
          done = true;
          break;
        }
        const std::uint32_t record = page->GetPointer(entry);
        if (record < 1 || record > static_cast<std::uint32_t>(slots))
          Fail(ENGINE_INDEXCORRUPT, {.index = kRecordIdIndexName});
        active.SetBit(static_cast<std::int32_t>(record));
      }
      page_no = done ? 0 : page->NextPage();
    }
  }
  visible_records_->Assign(active);
  range_.visible_count = visible_records_->CountSet();
}

void TDataCursor::RefreshRecordSetsForRecord(const std::uint8_t* record) {
  if (table_ == nullptr || IsRemote() || record == nullptr) return;
  ComputeRangeBounds();
  if (!bitmap_mode_) return;
  const std::span<const std::uint8_t> bytes(record, std::max<std::size_t>(record_size_, kFirstFieldOffset));
  // An active record's link is its own physical record number.
  if (GetRecordStatus(bytes) != kRecordActive) return;
  const std::int32_t record_no = GetRecordLink(bytes);
  const std::int32_t slots = GetPhysicalRecordCount();
  if (record_no < 1 || record_no > slots) return;
  for (TRecordsBitmap* bitmap : {active_records_.get(), visible_records_.get()}) {
    if (bitmap->RecordCount() < slots) bitmap->SetRecordCount(slots);
  }
  active_records_->SetBit(record_no);
  if (!visible_records_->IsSet(record_no)) {
    visible_records_->SetBit(record_no);
    ++range_.visible_count;
  }
}

void TDataCursor::RemoveRecordFromSets(std::int32_t record_no) {
  if (table_ == nullptr || IsRemote()) return;
  ComputeRangeBounds();
  if (record_no < 1) return;
  for (TRecordsBitmap* bitmap : {active_records_.get(), range_records_.get()}) {
    if (record_no <= bitmap->RecordCount()) bitmap->ClearBit(record_no);
  }
  TRecordsBitmap& visible = *visible_records_;
  if (record_no <= visible.RecordCount() && visible.IsSet(record_no)) {
    visible.ClearBit(record_no);
    if (range_.visible_count > 0) --range_.visible_count;
  }
}

}  // namespace engine
