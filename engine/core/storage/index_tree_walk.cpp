// Walks from the root of an index tree to a leaf: inserting a key, removing
// a key and seeking. The changing walks pin every page of the path and check
// it before anything changes, so a walk that must start again (the table was
// changed by another user) or a missing key leaves the tree untouched.
#include <array>
#include <cstring>
#include <vector>

#include "engine/core/storage/index_tree.h"
#include "engine/core/storage/index_tree_internal.h"

namespace engine {

using index_tree_detail::StepDown;

namespace {

// A page met at `depth` must fit there: the root is of type 0 or 3, pages
// below of type 1 or 2; no page of a tree is free; an inner page has entries.
void CheckWalkPage(TPageStore& store, const TPage& page, std::uint8_t slot, int depth) {
  const std::uint8_t type = page.PageType();
  const bool fits = depth == 1 ? (type == ptRoot || type == ptRootLeaf) : (type == ptInner || type == ptLeaf);
  if (!fits || page.Free() || page.IndexNo() != slot || (page.IsInner() && page.EntryCount() == 0))
    store.Context().Fail(ENGINE_INDEXCORRUPT);
}

struct TWalkStep {
  TPagePin pin;
  int entry = 0;
};

// The pages of a walk, root first: the levels of a usual tree in place, a
// deeper one (up to 64 levels) in a vector besides.
class TWalkSteps {
 public:
  std::size_t size() const { return size_; }
  TWalkStep& operator[](std::size_t i) { return i < kInPlace ? in_place_[i] : more_[i - kInPlace]; }
  TWalkStep& back() { return (*this)[size_ - 1]; }
  void push_back(TWalkStep&& step) {
    if (size_ < kInPlace) in_place_[size_] = std::move(step);
    else more_.push_back(std::move(step));
    ++size_;
  }

 private:
  static constexpr std::size_t kInPlace = 8;
  std::array<TWalkStep, kInPlace> in_place_;
  std::vector<TWalkStep> more_;
  std::size_t size_ = 0;
};

// Walks to the leaf where `key` belongs, choosing the entry of each inner
// page with `choose`; the path is recorded in the cursor, every page stays
// pinned in `steps`. False when a page fetch asks for a restart.
template <typename Choose>
bool WalkDown(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, std::uint32_t root,
              TWalkSteps& steps, Choose choose) {
  std::uint32_t page_no = root;
  std::uint32_t parent_no = 0;
  for (int depth = 1;; ++depth) {
    if (page_no == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
    TPage* page = store.GetPage(slot, page_no, cursor.FileCursor());
    if (page == nullptr) return false;
    steps.push_back(TWalkStep{TPagePin(store, page), 0});
    CheckWalkPage(store, *page, slot, depth);
    cursor.SetPathPage(parent_no);
    if (page->IsLeaf()) return true;
    const int entry = choose(*page);
    steps.back().entry = entry;
    cursor.SetPathEntry(entry);
    parent_no = page_no;
    page_no = page->GetPointer(entry);
    StepDown(store, cursor);
  }
}

}  // namespace

TTreeWalk TreeInsertKey(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key,
                        std::uint32_t record_no, bool refuse_equal) {
  cursor.ResetPath();
  const std::uint32_t root = store.GetRootPage(slot);
  if (root == 0) {
    TPage* page = store.AllocatePage(slot, cursor.FileCursor());
    if (page == nullptr) return TTreeWalk::kRestart;
    TPagePin pin(store, page);
    page->SetPageType(ptRootLeaf);
    page->SetPrevPage(0);
    page->SetNextPage(0);
    const int position = page->InsertAt(key, 0);
    page->SetPointer(position, record_no);
    store.SetRootPage(slot, page->PageNo());
    cursor.SetPathEntry(position);
    return TTreeWalk::kDone;
  }
  TWalkSteps steps;
  const bool walked = WalkDown(store, cursor, slot, root, steps, [&](const TPage& page) {
    const int position = page.FindInsertPosition(cursor, key);
    return position == 0 ? 1 : position;
  });
  if (!walked) return TTreeWalk::kRestart;
  TPage& leaf = *steps.back().pin;
  const int position = leaf.EntryCount() == 0 && leaf.IsRoot() ? 0 : leaf.FindInsertPosition(cursor, key);
  // The insert position is the equal entry when there is one.
  if (refuse_equal && position >= 1 && cursor.CompareKeys(leaf.GetKey(position), key, leaf.KeySize()) == 0)
    return TTreeWalk::kDuplicate;
  // Every count on the way must take one more before any changes.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const std::int32_t count = steps[i].pin->GetCount(steps[i].entry);
    if (steps[i].pin->HasCounts() && (count < 0 || count == INT32_MAX))
      store.Context().Fail(ENGINE_INDEXCORRUPT);
  }
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    TPage& page = *steps[i].pin;
    page.SetCount(steps[i].entry, page.GetCount(steps[i].entry) + 1);
  }
  cursor.SetPathEntry(position);
  InsertEntry(store, cursor, leaf, key, 0, record_no);
  return TTreeWalk::kDone;
}

TTreeWalk TreeRemoveKey(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key) {
  cursor.ResetPath();
  const std::uint32_t root = store.GetRootPage(slot);
  if (root == 0) return TTreeWalk::kAbsent;
  TWalkSteps steps;
  const bool walked = WalkDown(store, cursor, slot, root, steps,
                               [&](const TPage& page) { return page.FindRemovePosition(cursor, key); });
  if (!walked) return TTreeWalk::kRestart;
  TPage& leaf = *steps.back().pin;
  if (leaf.EntryCount() == 0) return TTreeWalk::kAbsent;
  int position = 0;
  if (!leaf.FindExact(cursor, key, position)) return TTreeWalk::kAbsent;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    if (steps[i].pin->HasCounts() && steps[i].pin->GetCount(steps[i].entry) < 1)
      store.Context().Fail(ENGINE_INDEXCORRUPT);
  }
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    TPage& page = *steps[i].pin;
    page.SetCount(steps[i].entry, page.GetCount(steps[i].entry) - 1);
  }
  cursor.SetPathEntry(position);
  RemoveEntry(store, cursor, leaf);
  return TTreeWalk::kDone;
}

TTreeSeek TreeSeek(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key,
                   bool after) {
  TTreeSeek result;
  cursor.ResetPath();
  std::uint32_t page_no = store.GetRootPage(slot);
  if (page_no == 0) return result;
  std::uint32_t parent_no = 0;
  for (int depth = 1;; ++depth) {
    if (page_no == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
    TPage* raw = store.GetPage(slot, page_no, cursor.FileCursor());
    if (raw == nullptr) {
      result.walk = TTreeWalk::kRestart;
      return result;
    }
    TPagePin page(store, raw);
    CheckWalkPage(store, *page, slot, depth);
    cursor.SetPathPage(parent_no);
    if (page->IsLeaf() && page->EntryCount() == 0) {
      result.page = page_no;
      return result;
    }
    int position = 0;
    const bool equal = page->FindNearest(cursor, key, after, position, result.before);
    cursor.SetPathEntry(position);
    if (page->IsLeaf()) {
      result.found = equal;
      result.page = page_no;
      result.entry = position;
      return result;
    }
    parent_no = page_no;
    page_no = page->GetPointer(position);
    StepDown(store, cursor);
  }
}

}  // namespace engine
