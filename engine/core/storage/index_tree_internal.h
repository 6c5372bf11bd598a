// Helpers shared by the tree operations and the tree walks.
#pragma once

#include <cstdint>

#include "engine/core/storage/index_page.h"

namespace engine::index_tree_detail {

// A page that must exist while a tree is being changed: page 0 or a page the
// store cannot give (the table changed under a change) is a damaged tree.
inline TPagePin MustGetPage(TPageStore& store, std::uint8_t slot, std::uint32_t page_no,
                            TFileCursor* cursor) {
  if (page_no == 0) store.Context().Fail(ENGINE_INDEXCORRUPT);
  TPage* page = store.GetPage(slot, page_no, cursor);
  if (page == nullptr) store.Context().Fail(ENGINE_INDEXCORRUPT);
  return TPagePin(store, page);
}

inline TPagePin MustAllocatePage(TPageStore& store, std::uint8_t slot, TFileCursor* cursor) {
  TPage* page = store.AllocatePage(slot, cursor);
  if (page == nullptr) store.Context().Fail(ENGINE_INDEXCORRUPT);
  return TPagePin(store, page);
}

// One level down the path; a path deeper than 64 levels is a damaged tree.
inline void StepDown(TPageStore& store, TTreeCursor& cursor) {
  if (!cursor.PushPath()) store.Context().Fail(ENGINE_INDEXCORRUPT);
}

// A subtree count as stored: the sums of pages always fit a count.
inline std::int32_t AsCount(TPageStore& store, std::int64_t sum) {
  if (sum < 0 || sum > INT32_MAX) store.Context().Fail(ENGINE_INDEXCORRUPT);
  return static_cast<std::int32_t>(sum);
}

}  // namespace engine::index_tree_detail
