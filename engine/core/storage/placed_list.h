// A list of objects that each know their place in it: a member of the
// object (given as `Place`) holds its index in the list, or -1 when it is
// not listed. Adding and removing take constant time (the last object
// takes the place of a removed one), so the buffers keep their changed
// objects here and a write visits just those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T, std::int32_t T::*Place>
class TPlacedList {
 public:
  // Nothing when listed already.
  void Add(T* item) {
    if (item->*Place >= 0) return;
    item->*Place = static_cast<std::int32_t>(items_.size());
    items_.push_back(item);
  }
  // Nothing when not listed.
  void Remove(T* item) {
    const std::int32_t at = item->*Place;
    if (at < 0) return;
    T* last = items_.back();
    items_[static_cast<std::size_t>(at)] = last;
    last->*Place = at;
    items_.pop_back();
    item->*Place = -1;
  }
  // Keeps the objects for which `keep` answers true, in their order; the
  // others leave the list.
  template <class F>
  void RetainIf(F&& keep) {
    std::size_t kept = 0;
    for (T* item : items_) {
      if (!keep(item)) {
        item->*Place = -1;
        continue;
      }
      item->*Place = static_cast<std::int32_t>(kept);
      items_[kept++] = item;
    }
    items_.resize(kept);
  }
  // Forgets every object without touching them (they may be gone already):
  // their places are the caller's to reset.
  void clear() { items_.clear(); }
  void reserve(std::size_t count) { items_.reserve(count); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
