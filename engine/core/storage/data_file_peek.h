// Reading many slots in a row only to look at them (a filter's pass over the
// table): TDataFile::PeekRecord hands out each slot's bytes without buffering
// the record. A buffered record that holds a change not written yet is
// handed out as buffered, copied (as is a buffered one outside the kept
// block); any other slot comes from a block read of the
// file (kPeekReadBytes at once, at least what a reader's walk reads,
// RecordsPerWalkRead) that TRecordPeek keeps for the slots after it, one read bracket per read as a
// buffered read has, each slot as a load into a buffer leaves it
// (unscrambled, its link set). The bytes stay valid until the next call.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The bytes one read of a pass takes in: a pass goes over the whole table,
// and fewer, larger reads of the system's cache cost it less (the block is
// the pass's own, no buffer holds it).
inline constexpr std::int32_t kPeekReadBytes = 131072;

struct TRecordPeek {
  std::vector<std::uint8_t> record;  // the last buffered record handed out
  std::vector<std::uint8_t> block;
  std::int32_t first = 0;  // the block's first slot
  std::int32_t count = 0;  // whole records in it
};

}  // namespace engine
