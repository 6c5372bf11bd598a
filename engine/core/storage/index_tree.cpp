// Index trees: inserting and removing entries on the page at the current
// depth of the path, with splits, merges, rebalancing, parent keys and
// subtree counts.
//
// Invariants kept here: every leaf is on the same level; an inner entry
// holds the first key below its child and (for indexes with counts) the
// number of leaf entries below it; pages of one level are linked left to
// right; a page other than the root holds at least Capacity / 2 entries
// (uncompressed pages) or at least one entry (compressed leaves); the root
// with children holds at least two entries.
#include <cstring>

#include "engine/core/storage/index_tree.h"
#include "engine/core/storage/index_tree_internal.h"

namespace engine {

using index_tree_detail::AsCount;
using index_tree_detail::MustAllocatePage;
using index_tree_detail::MustGetPage;
using index_tree_detail::StepDown;

namespace {

// A page leaves its tree: out of its level's links, onto the free chain.
void FreeTreePage(TPageStore& store, TPage& page) {
  page.SetPrevPage(0);
  page.SetNextPage(0);
  store.FreePage(&page);
}

// The parent of the page at the current depth, whose path entry must point
// at that page.
TPagePin ParentOf(TPageStore& store, TTreeCursor& cursor, const TPage& page) {
  const std::uint32_t parent_no = cursor.GetPathPage();
  if (parent_no == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
  TPagePin parent = MustGetPage(store, page.IndexNo(), parent_no, cursor.FileCursor());
  if (!parent->IsInner()) store.Context().Fail(ENGINE_INDEXCORRUPT);
  return parent;
}

void CheckChildEntry(TPageStore& store, const TPage& parent, int entry, std::uint32_t child) {
  if (entry < 1 || entry > parent.EntryCount() || parent.GetPointer(entry) != child)
    store.Context().Fail(ENGINE_INDEXCORRUPT);
}

}  // namespace

void UpdateParentKeys(TPageStore& store, TTreeCursor& cursor, TPage& page, const std::uint8_t* key) {
  const std::uint16_t ks = page.KeySize();
  TKeyBuffer current;
  std::memcpy(current, key, ks);
  int levels = 0;
  try {
    while (cursor.GetPathPage() != 0 && cursor.GetPathEntry() == 1) {
      TPagePin parent = MustGetPage(store, page.IndexNo(), cursor.GetPathPage(), cursor.FileCursor());
      if (!parent->IsInner()) store.Context().Fail(ENGINE_INDEXCORRUPT);
      cursor.PopPath();
      ++levels;
      const int entry = cursor.GetPathEntry() == 0 ? 1 : cursor.GetPathEntry();
      parent->SetKey(current, entry);
      if (cursor.GetPathEntry() == 0) break;  // entry 1 taken for a path entry 0: nothing above changes
    }
  } catch (...) {
    for (; levels > 0; --levels) cursor.PushPath();
    throw;
  }
  for (; levels > 0; --levels) StepDown(store, cursor);
}

void InsertEntry(TPageStore& store, TTreeCursor& cursor, TPage& page, const std::uint8_t* key,
                 std::int32_t count, std::uint32_t pointer) {
  const std::uint8_t slot = page.IndexNo();
  TKeyBuffer own;
  std::memcpy(own, key, page.KeySize());
  // 1. The new entry after the path entry.
  const int position = page.InsertAt(own, cursor.GetPathEntry());
  cursor.SetPathEntry(position);
  page.SetPointer(position, pointer);
  if (page.IsInner()) page.SetCount(position, count);
  // 2. A new first key travels up.
  UpdateParentKeys(store, cursor, page, own);
  // 3. Room enough: done.
  if (!page.Overflows()) return;
  // 4. Split into a new right neighbour.
  TPagePin fresh = MustAllocatePage(store, slot, cursor.FileCursor());
  const std::uint8_t type = page.PageType();
  SplitPage(store, page, *fresh);
  TKeyBuffer fresh_key;
  std::memcpy(fresh_key, fresh->GetKey(1), page.KeySize());
  if (type == ptRoot || type == ptRootLeaf) {
    // 5. A split root gets a new root above the two halves.
    TPagePin root = MustAllocatePage(store, slot, cursor.FileCursor());
    root->SetPageType(ptRoot);
    root->SetPrevPage(0);
    root->SetNextPage(0);
    root->InsertAt(page.GetKey(1), 0);
    root->SetPointer(1, page.PageNo());
    root->SetCount(1, AsCount(store, page.SumCounts()));
    root->InsertAt(fresh_key, 1);
    root->SetPointer(2, fresh->PageNo());
    root->SetCount(2, AsCount(store, fresh->SumCounts()));
    store.SetRootPage(slot, root->PageNo());
    cursor.SetPathEntry(2);
    return;
  }
  // 6. Otherwise the parent gets an entry for the new page.
  TPagePin parent = ParentOf(store, cursor, page);
  cursor.PopPath();
  CheckChildEntry(store, *parent, cursor.GetPathEntry(), page.PageNo());
  parent->SetCount(cursor.GetPathEntry(), AsCount(store, page.SumCounts()));
  InsertEntry(store, cursor, *parent, fresh_key, AsCount(store, fresh->SumCounts()), fresh->PageNo());
  StepDown(store, cursor);
}

void SplitPage(TPageStore& store, TPage& page, TPage& fresh) {
  const int n = page.EntryCount();
  const int moved = n / 2;
  const std::uint8_t type = page.IsInner() ? ptInner : ptLeaf;
  page.SetPageType(type);
  fresh.SetPageType(type);
  fresh.TakeEntries(page, n - moved + 1, moved, 1);
  // The lower half gives back the room of the upper one: where keys arrive
  // in order (auto-increment values, record ids) it never grows again, and
  // elsewhere the memory of a full page is taken again only by the halves
  // that fill up (fewer fresh pages of memory for a bulk insert, each a
  // page fault).
  page.FitEntries();
  if (page.NextPage() != 0) {
    TPagePin right = MustGetPage(store, page.IndexNo(), page.NextPage(), nullptr);
    right->SetPrevPage(fresh.PageNo());
    fresh.SetNextPage(page.NextPage());
  } else {
    fresh.SetNextPage(0);
  }
  page.SetNextPage(fresh.PageNo());
  fresh.SetPrevPage(page.PageNo());
  if (!page.IsCompressedLeaf()) return;
  // Compressed leaves split by count, then are fitted by size.
  if (page.UsedBytes() > kIndexPageEntryArea) {
    while (page.UsedBytes() > kIndexPageEntryArea && page.EntryCount() > 1)
      fresh.TakeEntries(page, page.EntryCount(), 1, 1);
    if (fresh.UsedBytes() > kIndexPageEntryArea || page.UsedBytes() > kIndexPageEntryArea)
      store.Context().Fail(ENGINE_INDEXCORRUPT);
  } else if (fresh.UsedBytes() > kIndexPageEntryArea) {
    while (fresh.UsedBytes() > kIndexPageEntryArea && fresh.EntryCount() > 1)
      page.TakeEntries(fresh, 1, 1, page.EntryCount() + 1);
    if (page.UsedBytes() > kIndexPageEntryArea || fresh.UsedBytes() > kIndexPageEntryArea)
      store.Context().Fail(ENGINE_INDEXCORRUPT);
  }
}

void MergeIntoLeft(TPageStore& store, TPage& page, TPage& left) {
  left.TakeEntries(page, 1, page.EntryCount(), left.EntryCount() + 1);
  left.SetNextPage(page.NextPage());
  if (page.NextPage() != 0) {
    TPagePin right = MustGetPage(store, page.IndexNo(), page.NextPage(), nullptr);
    right->SetPrevPage(left.PageNo());
  }
  page.SetPrevPage(0);
  page.SetNextPage(0);
}

void MergeIntoRight(TPageStore& store, TPage& page, TPage& right) {
  right.TakeEntries(page, 1, page.EntryCount(), 1);
  right.SetPrevPage(page.PrevPage());
  if (page.PrevPage() != 0) {
    TPagePin left = MustGetPage(store, page.IndexNo(), page.PrevPage(), nullptr);
    left->SetNextPage(right.PageNo());
  }
  page.SetPrevPage(0);
  page.SetNextPage(0);
}

void BalanceWithLeft(TPage& page, TPage& left) {
  const int total = page.EntryCount() + left.EntryCount();
  const int keep = total - total / 2;  // the left page's share
  if (left.EntryCount() > keep)
    page.TakeEntries(left, keep + 1, left.EntryCount() - keep, 1);
  else if (left.EntryCount() < keep)
    left.TakeEntries(page, 1, keep - left.EntryCount(), left.EntryCount() + 1);
}

void BalanceWithRight(TPage& page, TPage& right) {
  const int total = page.EntryCount() + right.EntryCount();
  const int keep = total / 2;  // the page's share
  if (page.EntryCount() > keep)
    right.TakeEntries(page, keep + 1, page.EntryCount() - keep, 1);
  else if (page.EntryCount() < keep)
    page.TakeEntries(right, 1, keep - page.EntryCount(), page.EntryCount() + 1);
}

void RemoveEntry(TPageStore& store, TTreeCursor& cursor, TPage& page) {
  const std::uint8_t slot = page.IndexNo();
  // 1. Out with the path entry; a new first key travels up.
  const int position = page.DeleteAt(cursor.GetPathEntry());
  cursor.SetPathEntry(position);
  if (page.EntryCount() > 0) {
    TKeyBuffer key;
    std::memcpy(key, page.GetKey(position), page.KeySize());
    UpdateParentKeys(store, cursor, page, key);
  }

  if (page.IsCompressedLeaf()) {
    // 3. Compressed leaves go only when empty.
    if (page.EntryCount() > 0) return;
    if (page.PageType() == ptRootLeaf) {
      FreeTreePage(store, page);
      store.SetRootPage(slot, 0);
      return;
    }
    TPagePin parent = ParentOf(store, cursor, page);
    cursor.PopPath();
    CheckChildEntry(store, *parent, cursor.GetPathEntry(), page.PageNo());
    if (page.NextPage() != 0) {
      TPagePin right = MustGetPage(store, slot, page.NextPage(), cursor.FileCursor());
      right->SetPrevPage(page.PrevPage());
    }
    if (page.PrevPage() != 0) {
      TPagePin left = MustGetPage(store, slot, page.PrevPage(), cursor.FileCursor());
      left->SetNextPage(page.NextPage());
    }
    FreeTreePage(store, page);
    RemoveEntry(store, cursor, *parent);
    StepDown(store, cursor);
    return;
  }

  // 2. Inner pages and uncompressed leaves keep at least half their capacity.
  const int capacity = page.Capacity();
  if (page.EntryCount() >= capacity / 2) return;
  if (page.IsRoot()) {
    if (page.PageType() == ptRootLeaf && page.EntryCount() == 0) {
      FreeTreePage(store, page);
      store.SetRootPage(slot, 0);
    } else if (page.PageType() == ptRoot && page.EntryCount() == 1) {
      const std::uint32_t child_no = page.GetPointer(1);
      TPagePin child = MustGetPage(store, slot, child_no, cursor.FileCursor());
      FreeTreePage(store, page);
      store.SetRootPage(slot, child_no);
      child->SetPageType(child->IsLeaf() ? ptRootLeaf : ptRoot);
      child->SetPrevPage(0);
      child->SetNextPage(0);
    }
    return;
  }
  TPagePin parent = ParentOf(store, cursor, page);
  cursor.PopPath();
  const int p = cursor.GetPathEntry();
  CheckChildEntry(store, *parent, p, page.PageNo());
  if (p == parent->EntryCount() || p != 1) {
    // The left neighbour, the child of entry p - 1.
    if (p < 2 || page.PrevPage() == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
    CheckChildEntry(store, *parent, p - 1, page.PrevPage());
    TPagePin left = MustGetPage(store, slot, page.PrevPage(), cursor.FileCursor());
    if (page.EntryCount() + left->EntryCount() < capacity) {
      MergeIntoLeft(store, page, *left);
      FreeTreePage(store, page);
      parent->SetCount(p - 1, AsCount(store, left->SumCounts()));
      RemoveEntry(store, cursor, *parent);
    } else {
      BalanceWithLeft(page, *left);
      parent->SetKey(page.GetKey(1), p);
      parent->SetCount(p, AsCount(store, page.SumCounts()));
      parent->SetCount(p - 1, AsCount(store, left->SumCounts()));
    }
  } else {
    // The right neighbour, the child of entry p + 1.
    if (page.NextPage() == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
    CheckChildEntry(store, *parent, p + 1, page.NextPage());
    TPagePin right = MustGetPage(store, slot, page.NextPage(), cursor.FileCursor());
    if (page.EntryCount() + right->EntryCount() < capacity) {
      MergeIntoRight(store, page, *right);
      FreeTreePage(store, page);
      parent->SetKey(right->GetKey(1), p + 1);
      parent->SetCount(p + 1, AsCount(store, right->SumCounts()));
      RemoveEntry(store, cursor, *parent);
    } else {
      BalanceWithRight(page, *right);
      parent->SetCount(p, AsCount(store, page.SumCounts()));
      parent->SetKey(right->GetKey(1), p + 1);
      parent->SetCount(p + 1, AsCount(store, right->SumCounts()));
    }
  }
  StepDown(store, cursor);
}

}  // namespace engine
