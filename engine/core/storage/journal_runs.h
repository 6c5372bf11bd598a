// The runs of bytes a write changes: the rollback journal compares a staged
// write's bytes with those the file holds and saves only the runs that
// differ. Runs closer together than `join` unchanged bytes make one run (a
// journal record's header costs more than the bytes between them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct TChangedRun {
  std::size_t begin = 0;
  std::size_t end = 0;   // exclusive; begin == end: no run left
  std::size_t next = 0;  // where the next run may begin (the bytes between agree)
};

// The bytes are compared eight at a time: a run may hold up to 14 agreeing
// bytes between two words that differ, so `join` is at least this.
inline constexpr std::size_t kLeastJoin = 15;

// The first run of [from, count) in which `was` and `now` differ, extended
// over every later difference fewer than `join` (at least kLeastJoin)
// bytes after its end. An empty run at `count` when the bytes agree from
// `from` on.
TChangedRun NextChangedRun(const std::uint8_t* was, const std::uint8_t* now, std::size_t from, std::size_t count,
                           std::size_t join);

}  // namespace engine
