// TDataFile::PeekRecord (data_file_peek.h).
#include "engine/core/storage/data_file_peek.h"

#include <algorithm>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/scrambler.h"

namespace engine {

bool TDataFile::PeekRecord(TFileCursor* cursor, std::int32_t slot, TRecordPeek& peek,
                           std::span<const std::uint8_t>& bytes) {
  ++peeked_;
  // The common case first: a slot of the kept block whose buffered record,
  // if there is one, holds no change (it holds what the block holds).
  if (slot > 0 && slot >= peek.first && slot - peek.first < peek.count && slot < header_.NextSlot &&
      !SlotBit(changed_bits_, slot)) {
    const std::int32_t size = header_.RecordSize;
    bytes = {peek.block.data() + static_cast<std::ptrdiff_t>(slot - peek.first) * size,
             static_cast<std::size_t>(size)};
    return true;
  }
  RequireRecordSize();
  if (slot <= 0 || slot >= header_.NextSlot) table_->Fail(ENGINE_FILECORRUPT);
  if (const TRecord* record = FindBuffered(slot)) {
    // A copy: nothing holds the buffered record, which whatever the caller
    // does next (a sub-select on this table) may recycle.
    const std::span<const std::uint8_t> buffered = record->GetBuffer();
    peek.record.assign(buffered.begin(), buffered.end());
    bytes = peek.record;
    return true;
  }
  const std::int32_t size = header_.RecordSize;
  if (slot < peek.first || slot >= peek.first + peek.count) {
    if (!table_->Settings().StrictChangeDetection && cursor != nullptr && cursor->BeginReadLocked())
      return false;
    const std::int32_t most = std::max(RecordsPerWalkRead(), kPeekReadBytes / std::max<std::int32_t>(size, 1));
    const std::int32_t count = std::clamp(std::min(most, header_.NextSlot - slot), 1, std::max(1, most));
    peek.block.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    const std::int32_t got = ReadAt(SlotPosition(slot), peek.block.data(), count * size, true);
    if (got < size) table_->Fail(ENGINE_READERR);
    peek.first = slot;
    peek.count = got / size;
    // Each slot as a load into a buffered record leaves it (TRecord::LoadFrom).
    for (std::int32_t i = 0; i < peek.count; ++i) {
      const std::span<std::uint8_t> bytes_of_slot(peek.block.data() + static_cast<std::ptrdiff_t>(i) * size,
                                                  static_cast<std::size_t>(size));
      if (IsEncrypted())
        UnscrambleBlock(bytes_of_slot.data(), static_cast<std::uint32_t>(size), kRecordScrambleKey);
      if (GetRecordStatus(bytes_of_slot) == kRecordActive) SetRecordLink(bytes_of_slot, slot + i);
    }
  }
  bytes = {peek.block.data() + static_cast<std::ptrdiff_t>(slot - peek.first) * size,
           static_cast<std::size_t>(size)};
  return true;
}

}  // namespace engine
