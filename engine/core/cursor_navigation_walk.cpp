// TLocalCursorBackend: the walks through the tree of the cursor's current
// index that navigation is made of.
//
// A walk fills the backend's second page copy (walk_leaf_) and hands it over
// to the position (CommitWalk) only when it ends, so a walk that must start
// again because another user changed the table leaves the position as the
// re-synchronisation made it. Descents take one page per level from the
// index file's buffers; the logical position of an entry (its 1-based place
// among all entries of the index) is the sum of the subtree counts of the
// inner entries passed over plus its place in the leaf. Steps move within
// the copy and follow the sibling links of the leaves: a step never
// descends from the root.
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/index_tree.h"

namespace engine {

namespace {

// A page of the current index's tree must be of this index and in use; an
// inner page must have entries.
bool FitsTree(const TPage& page, std::uint8_t slot) {
  return page.IndexNo() == slot && !page.Free() && page.PageType() != ptData &&
         (page.IsLeaf() || page.EntryCount() > 0);
}

}  // namespace

bool TLocalCursorBackend::LoadWalkLeaf(std::uint32_t page_no) {
  TIndexFile& file = cursor_.IndexFile();
  TPage* page = file.GetPage(cursor_.index_.number, page_no, &cursor_);
  if (page == nullptr) return false;
  TPagePin pin(file, page);
  if (!FitsTree(*page, cursor_.index_.number) || !page->IsLeaf())
    cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  walk_leaf_->Assign(*page);
  return true;
}

TLocalCursorBackend::TWalkEnd TLocalCursorBackend::DescendEdge(bool first, TLeafPlace& place) {
  TIndexFile& file = cursor_.IndexFile();
  std::uint32_t page_no = file.GetRootPage(cursor_.index_.number);
  if (page_no == 0) return TWalkEnd::kNone;
  std::int64_t before = 0;
  for (int depth = 1; depth <= kMaxTreeDepth; ++depth) {
    TPage* raw = file.GetPage(cursor_.index_.number, page_no, &cursor_);
    if (raw == nullptr) return TWalkEnd::kRestart;
    TPagePin page(file, raw);
    if (!FitsTree(*page, cursor_.index_.number))
      cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    const int count = page->EntryCount();
    if (page->IsLeaf()) {
      if (count == 0) return TWalkEnd::kNone;
      walk_leaf_->Assign(*page);
      place.entry = first ? 1 : count;
      place.logical = static_cast<std::int32_t>(before + place.entry);
      return TWalkEnd::kFound;
    }
    const int entry = first ? 1 : count;
    before += page->CountBefore(entry);
    page_no = page->GetPointer(entry);
    if (page_no == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  }
  cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
}

TLocalCursorBackend::TWalkEnd TLocalCursorBackend::DescendToPosition(std::int32_t logical,
                                                                     TLeafPlace& place) {
  if (logical < 1) return TWalkEnd::kNone;
  TIndexFile& file = cursor_.IndexFile();
  std::uint32_t page_no = file.GetRootPage(cursor_.index_.number);
  if (page_no == 0) return TWalkEnd::kNone;
  std::int64_t remaining = logical - 1;  // entries before the one wanted
  for (int depth = 1; depth <= kMaxTreeDepth; ++depth) {
    TPage* raw = file.GetPage(cursor_.index_.number, page_no, &cursor_);
    if (raw == nullptr) return TWalkEnd::kRestart;
    TPagePin page(file, raw);
    if (!FitsTree(*page, cursor_.index_.number))
      cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    const int count = page->EntryCount();
    if (page->IsLeaf()) {
      if (remaining >= count) return TWalkEnd::kNone;
      walk_leaf_->Assign(*page);
      place.entry = static_cast<int>(remaining) + 1;
      place.logical = logical;
      return TWalkEnd::kFound;
    }
    if (!page->HasCounts()) {
      // No subtree counts to descend by: walk the leaves from the first one.
      page.Release();
      const TWalkEnd first = DescendEdge(true, place);
      if (first != TWalkEnd::kFound) return first;
      while (place.logical < logical) {
        const TWalkEnd step = StepEntry(true, place);
        if (step != TWalkEnd::kFound) return step;
      }
      return TWalkEnd::kFound;
    }
    int entry = 1;
    for (; entry <= count; ++entry) {
      const std::int32_t below = page->GetCount(entry);
      if (remaining < below) break;
      remaining -= below;
    }
    if (entry > count) return TWalkEnd::kNone;
    page_no = page->GetPointer(entry);
    if (page_no == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  }
  cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
}

TLocalCursorBackend::TWalkEnd TLocalCursorBackend::SeekBound(const std::uint8_t* key, bool lower,
                                                             TLeafPlace& place) {
  const TTreeSeek seek = TreeSeek(cursor_.IndexFile(), cursor_, cursor_.index_.number, key, lower);
  if (seek.walk == TTreeWalk::kRestart) return TWalkEnd::kRestart;
  if (seek.page == 0) return TWalkEnd::kNone;
  if (!LoadWalkLeaf(seek.page)) return TWalkEnd::kRestart;
  if (walk_leaf_->EntryCount() == 0) return TWalkEnd::kNone;
  place.entry = seek.entry;
  place.logical = static_cast<std::int32_t>(seek.before + 1);
  const int c = cursor_.CompareKeys(walk_leaf_->GetKey(place.entry), key, cursor_.index_.desc.KeySize);
  // The descent ends in the leaf whose first key is not above the key: the
  // bound may be the first entry of the next leaf (or the last of the prior).
  if (lower && c < 0) return StepEntry(true, place);
  if (!lower && c > 0) return StepEntry(false, place);
  return TWalkEnd::kFound;
}

TLocalCursorBackend::TWalkEnd TLocalCursorBackend::StepEntry(bool forward, TLeafPlace& place) {
  TPage& leaf = *walk_leaf_;
  if (forward) {
    if (place.entry < leaf.EntryCount()) {
      ++place.entry;
      ++place.logical;
      return TWalkEnd::kFound;
    }
    const std::uint32_t next = leaf.NextPage();
    if (next == 0) return TWalkEnd::kNone;
    if (!LoadWalkLeaf(next)) return TWalkEnd::kRestart;
    if (walk_leaf_->EntryCount() == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    place.entry = 1;
    ++place.logical;
    return TWalkEnd::kFound;
  }
  if (place.entry > 1) {
    --place.entry;
    --place.logical;
    return TWalkEnd::kFound;
  }
  const std::uint32_t prior = leaf.PrevPage();
  if (prior == 0) return TWalkEnd::kNone;
  if (!LoadWalkLeaf(prior)) return TWalkEnd::kRestart;
  if (walk_leaf_->EntryCount() == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  place.entry = walk_leaf_->EntryCount();
  --place.logical;
  return TWalkEnd::kFound;
}

bool TLocalCursorBackend::RecordVisible(std::int32_t record_no) const {
  const TRecordsBitmap* visible = cursor_.visible_records_.get();
  return visible != nullptr && record_no >= 1 && record_no <= visible->RecordCount() &&
         visible->IsSet(record_no);
}

inline bool TLocalCursorBackend::EntryVisible(const TPage& leaf, int entry) const {
  return !cursor_.bitmap_mode_ || RecordVisible(static_cast<std::int32_t>(leaf.GetPointer(entry)));
}

inline bool TLocalCursorBackend::EntryInRange(const TPage& leaf, int entry) const {
  if (!cursor_.range_.active) return true;
  const std::uint8_t* key = leaf.GetKey(entry);
  const std::uint16_t size = cursor_.index_.desc.KeySize;
  return cursor_.CompareKeys(key, cursor_.range_.start_key.data(), size) >= 0 &&
         cursor_.CompareKeys(key, cursor_.range_.end_key.data(), size) <= 0;
}

bool TLocalCursorBackend::WalkEntryVisible(int entry) const { return EntryVisible(*walk_leaf_, entry); }

bool TLocalCursorBackend::WalkEntryInRange(int entry) const { return EntryInRange(*walk_leaf_, entry); }

TLocalCursorBackend::TWalkEnd TLocalCursorBackend::StepInView(bool forward, TLeafPlace& place) {
  for (;;) {
    const TWalkEnd step = StepEntry(forward, place);
    if (step != TWalkEnd::kFound) return step;
    if (!WalkEntryInRange(place.entry)) return TWalkEnd::kNone;
    if (WalkEntryVisible(place.entry)) return TWalkEnd::kFound;
  }
}

bool TLocalCursorBackend::StepInOwnLeaf(bool forward) {
  auto& position = cursor_.position_;
  const TPage& leaf = *position.leaf;
  const int count = leaf.EntryCount();
  int entry = position.entry;
  if (entry < 1 || entry > count) return false;
  // As StepInView, without crossing into another leaf: that step takes the
  // sibling from the buffers.
  do {
    entry += forward ? 1 : -1;
    if (entry < 1 || entry > count || !EntryInRange(leaf, entry)) return false;
  } while (!EntryVisible(leaf, entry));
  position.logical += entry - position.entry;
  position.entry = entry;
  position.physical_rec_no = static_cast<std::int32_t>(leaf.GetPointer(entry));
  return true;
}

void TLocalCursorBackend::CommitWalk(const TLeafPlace& place) {
  std::swap(cursor_.position_.leaf, walk_leaf_);
  cursor_.position_.entry = place.entry;
  cursor_.position_.logical = place.logical;
  cursor_.position_.physical_rec_no =
      static_cast<std::int32_t>(cursor_.position_.leaf->GetPointer(place.entry));
}

}  // namespace engine
