// Index trees: balanced trees of index pages. Leaves hold the index entries
// (key, physical record number) in key order; inner pages hold one entry per
// child (the first key below it, its page number, the number of leaf entries
// below it). Pages of one level are linked left to right.
//
// The operations on a page work on the page at the current depth of the
// cursor's path (TTreeCursor): the path entry is the entry used in that page
// and the path page the number of its parent (0 for the root). They may
// split pages up to a new root, merge or rebalance pages down to a smaller
// root, and keep the parent keys and subtree counts right.
//
// The walks (TreeInsertKey, TreeRemoveKey, TreeSeek) go from the slot's root
// to a leaf, record the path and call the page operations; the cursor uses
// them for its key maintenance and searches.
#pragma once

#include <cstdint>

#include "engine/core/storage/index_page.h"

namespace engine {

// --- Operations on the page at the current depth of the path.

// Inserts an entry after the path entry (which becomes the new entry), with
// `count` as its subtree count on an inner page with counts; splits the page
// when it overflows, up to a new root.
void InsertEntry(TPageStore& store, TTreeCursor& cursor, TPage& page, const std::uint8_t* key,
                 std::int32_t count, std::uint32_t pointer);
// Removes the path entry; merges or rebalances pages that became too small,
// frees a compressed leaf left empty, collapses a root left with one child.
void RemoveEntry(TPageStore& store, TTreeCursor& cursor, TPage& page);
// When the page's first key changed (path entry 1), carries `key` up to the
// parents for as long as the page is a first child.
void UpdateParentKeys(TPageStore& store, TTreeCursor& cursor, TPage& page, const std::uint8_t* key);

// --- The steps of the two above.

// The new page takes the last n / 2 entries and joins the level to the right
// of the page; both become inner (type 1) or leaf (type 2) pages. Compressed
// leaves are then fitted into 4083 bytes each (8965 when they cannot be).
void SplitPage(TPageStore& store, TPage& page, TPage& new_page);
// The left neighbour takes the page's entries after its own; the page is left
// empty and out of the level's links.
void MergeIntoLeft(TPageStore& store, TPage& page, TPage& left);
// The right neighbour takes the page's entries before its own; the page is
// left empty and out of the level's links.
void MergeIntoRight(TPageStore& store, TPage& page, TPage& right);
// Of all entries of both, the left one keeps the first total - total / 2.
void BalanceWithLeft(TPage& page, TPage& left);
// Of all entries of both, the page keeps the first total / 2.
void BalanceWithRight(TPage& page, TPage& right);

// --- Walks from the root.

enum class TTreeWalk {
  kDone,     // inserted, removed or found as asked
  kAbsent,   // the key to remove is not in the tree (nothing changed)
  kRestart,  // the table was changed by another user: nothing changed, walk again
  kDuplicate,  // a refused insert met its key in the tree (nothing changed)
};

// Inserts `key` with the record number: walks down with FindInsertPosition
// (entry 1 where the position is 0), raises the subtree count of every inner
// entry passed and inserts into the leaf; an empty index gets a root leaf.
// The key must not be in the tree yet (unique indexes refuse duplicates,
// non-unique keys end with the record id); with `refuse_equal` the walk
// looks for it itself and answers kDuplicate, before anything changes, when
// the leaf holds it.
TTreeWalk TreeInsertKey(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key,
                        std::uint32_t record_no, bool refuse_equal = false);
// Removes the leaf entry equal to `key`: walks down with FindRemovePosition;
// only when the leaf holds the key are the subtree counts passed lowered and
// the entry removed.
TTreeWalk TreeRemoveKey(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key);

struct TTreeSeek {
  TTreeWalk walk = TTreeWalk::kDone;
  bool found = false;       // a leaf entry equals the key
  std::uint32_t page = 0;   // the leaf reached (0 for an empty index)
  int entry = 0;            // the position in it
  std::int64_t before = 0;  // leaf entries before it: its logical record number - 1
};

// Walks down with FindNearest: the equal entry, else (`after`) the first
// greater entry or the last one, else the last smaller entry or entry 1.
// `before` is meaningful only for an index with counts.
TTreeSeek TreeSeek(TPageStore& store, TTreeCursor& cursor, std::uint8_t slot, const std::uint8_t* key,
                   bool after);

}  // namespace engine
