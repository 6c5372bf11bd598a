// TLanguageStringList: texts ordered and searched by a table's collation,
// ignoring case.
#include <algorithm>
#include <stdexcept>

#include "engine/files/text/collation.h"

namespace engine {

int TLanguageStringList::Compare(std::string_view item, std::string_view text, std::size_t length) const {
  const int result = CompareTextLocale(language_id_, sort_id_, item, true, length, text);
  if (result != kCompareFailed) return result;
  // A locale whose collation cannot be loaded: keep a consistent order
  // (case-insensitive bytes) rather than a broken one.
  return CompareTextLocale(0, 0, item, true, length, text);
}

void TLanguageStringList::SetLocale(std::uint16_t language_id, std::uint16_t sort_id) {
  language_id_ = language_id;
  sort_id_ = sort_id;
  if (sorted_) Sort();
}

void TLanguageStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    sorted_ = true;
    Sort();
  }
  sorted_ = sorted;
}

std::size_t TLanguageStringList::Add(std::string_view text, std::uint32_t value) {
  std::size_t index = items_.size();
  if (sorted_) {
    if (Find(text, index)) {
      if (!accept_duplicates_) return index;
      // After the equal items already held, as a stable insertion would be.
      while (index < items_.size() && Compare(items_[index].text, text, 0) == 0) ++index;
    }
  }
  Insert(index, text, value);
  return index;
}

void TLanguageStringList::Insert(std::size_t index, std::string_view text, std::uint32_t value) {
  if (index > items_.size()) throw std::out_of_range("TLanguageStringList::Insert: index past the end");
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), TItem{std::string(text), value});
}

void TLanguageStringList::Delete(std::size_t index) {
  if (index >= items_.size()) throw std::out_of_range("TLanguageStringList::Delete: index past the end");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TLanguageStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const TItem& a, const TItem& b) { return Compare(a.text, b.text, 0) < 0; });
}

bool TLanguageStringList::Find(std::string_view text, std::size_t& index) const {
  bool found = false;
  std::size_t low = 0;
  std::size_t high = items_.size();  // search [low, high)
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int result = Compare(items_[middle].text, text, 0);
    if (result < 0) {
      low = middle + 1;
    } else {
      high = middle;
      if (result == 0) {
        found = true;
        // Without duplicates the first equal item met is the only one.
        if (!accept_duplicates_) low = middle;
      }
    }
  }
  index = low;
  return found;
}

bool TLanguageStringList::FindPartial(std::string_view text, std::size_t& index, std::size_t length) const {
  std::size_t low = std::min(index, items_.size());
  if (length == 0) {
    // The empty prefix: every item matches.
    index = low;
    return low < items_.size();
  }
  // Leftmost item of [low, end) whose first `length` characters do not sort
  // before the text's; the part of the list is in order by that prefix too.
  std::size_t high = items_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (Compare(items_[middle].text, text, length) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  index = low;
  return low < items_.size() && Compare(items_[low].text, text, length) == 0;
}

std::size_t TLanguageStringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    std::size_t index = 0;
    return Find(text, index) ? index : npos;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (Compare(items_[i].text, text, 0) == 0) return i;
  }
  return npos;
}

bool SameStringListsLocale(std::uint16_t language_id, std::uint16_t sort_id, const TLanguageStringList* first,
                           const TLanguageStringList* second) {
  if (!first || !second) return first == second;
  if (first->Count() != second->Count()) return false;
  for (std::size_t i = 0; i < first->Count(); ++i) {
    if (CompareTextLocale(language_id, sort_id, (*first)[i], true, 0, (*second)[i]) != 0) return false;
  }
  return true;
}

}  // namespace engine
