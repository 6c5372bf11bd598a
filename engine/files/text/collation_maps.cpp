// Collation maps (the 256 characters in a locale's order) and their cache.
#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

#include "engine/files/text/collation.h"
#include "engine/files/text/collation_internal.h"

namespace engine {
namespace {

// Builds, for a language and sort id, an array of character codes arranged in that locale's order,
// and shares the results through one process-wide cache. GetCollationMap goes to the cache while
// it exists, between InitializeCollations and FinalizeCollations, and otherwise builds a new map
// on each call. Where both locks are needed, g_cache_lock is taken before the list's own lock_.
std::mutex g_cache_lock;  // guards g_cache itself (creation and release)
std::unique_ptr<TLanguageCharMapsList> g_cache;

}  // namespace

TCollationMap BuildCollationMap(std::uint16_t language_id, std::uint16_t sort_id) {
  TCollationMap map;
  std::iota(map.begin(), map.end(), std::uint8_t{0});
  if (language_id != 0) {
    // Stability keeps characters that compare equal in code order, so the map is the same on every
    // build.
    std::stable_sort(map.begin(), map.end(), [&](std::uint8_t a, std::uint8_t b) {
      return CompareCharLocale(language_id, sort_id, a, b) < 0;
    });
  }
  return map;
}

TLanguageCharMapsList::TLanguageCharMapsList() { entries_.reserve(256); }

TCollationMap TLanguageCharMapsList::GetMap(std::uint16_t language_id, std::uint16_t sort_id) {
  std::lock_guard guard(lock_);
  for (const auto& entry : entries_) {
    if (entry.language_id == language_id && entry.sort_id == sort_id) return entry.map;
  }
  // Built with lock_ still held, so a second thread asking for the same pair waits and then finds
  // this entry instead of adding a duplicate.
  entries_.push_back(TEntry{language_id, sort_id, BuildCollationMap(language_id, sort_id)});
  return entries_.back().map;
}

std::size_t TLanguageCharMapsList::Count() const {
  std::lock_guard guard(lock_);
  return entries_.size();
}

TCollationMap GetCollationMap(std::uint16_t language_id, std::uint16_t sort_id) {
  {
    std::lock_guard guard(g_cache_lock);
    // The guard covers the whole lookup, so FinalizeCollations cannot destroy the list during it.
    if (g_cache) return g_cache->GetMap(language_id, sort_id);
  }
  return BuildCollationMap(language_id, sort_id);
}

void GetCollationMap(std::uint16_t language_id, std::uint16_t sort_id, std::uint8_t* dest) {
  const TCollationMap map = GetCollationMap(language_id, sort_id);
  std::memcpy(dest, map.data(), map.size());
}

void InitializeCollations() {
  {
    std::lock_guard guard(g_cache_lock);
    if (!g_cache) g_cache = std::make_unique<TLanguageCharMapsList>();
  }
  collation_detail::CreateFormatSettingsLock();
}

void FinalizeCollations() {
  collation_detail::FreeFormatSettingsLock();
  std::lock_guard guard(g_cache_lock);
  g_cache.reset();
}

}  // namespace engine
