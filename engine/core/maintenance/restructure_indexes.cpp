// Restructuring by rebuilding indexes in place (the records keep their
// slots; only the index file changes).
//
// The index file is first copied to "<table>.IBK". Surplus secondary
// indexes go, new ones are defined, changed ones lose their pages and get
// their new definition; each of those (and the text index when its
// definition or settings change) is flagged and filled from every active
// record. A record whose key is already taken in a flagged unique index is
// a key-violation loss. Records to take out are only noted during the
// pass: the data and blob files stay untouched until the pass has gone to
// the end, so a loss that stops the restructure needs nothing but the index
// file loaded back from its copy.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {
namespace {

constexpr std::uint8_t kNoFailedIndex = 255;

}  // namespace

void TRestructureRun::RemoveRecord(TDataCursor& cursor, const std::uint8_t* record, std::int32_t record_no,
                                   std::uint8_t failed_index, bool text_words_indexed) {
  TDataTable& table = cursor.OpenTable();
  TDataFile& data = table.DataFile();
  const std::size_t size = data.GetRecordSize();
  std::vector<std::uint8_t> current(record, record + size);
  std::array<std::uint8_t, kMaxKeyBufferSize> key{};
  std::array<std::uint8_t, kMaxKeyBufferSize> old_key{};
  const std::uint8_t noted = cursor.IndexNumber();
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  for (std::uint8_t i = local.FirstMaintainedIndex(); i <= cursor.GetIndexCount(); ++i) {
    if (i == failed_index) continue;
    cursor.SelectIndex(i);
    cursor.BuildKey(current.data(), key.data());
    // Only this record's own entry: a unique index may hold an equal key
    // of another record.
    if (local.KeyAndRecordExist(key.data(), record_no)) local.DeleteKey(key.data());
  }
  // The slot stays findable as free: its record-id key takes status 1.
  cursor.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  cursor.BuildRecordIdKey(current.data(), old_key.data());
  SetRecordStatus(std::span<std::uint8_t>(current), kRecordDeleted);
  cursor.BuildRecordIdKey(current.data(), key.data());
  SetRecordStatus(std::span<std::uint8_t>(current), kRecordActive);
  local.ReplaceKey(old_key.data(), key.data(), record_no);
  cursor.DecRecordCount();

  std::vector<std::uint8_t>& buffer = cursor.record_buffer_;
  std::memcpy(buffer.data(), current.data(), std::min(buffer.size(), current.size()));
  if (table.HasBlobFields()) {
    // Emptying every blob frees its chain at the write, and leaves the old
    // values for the text index to take out.
    local.ClearRecordBlobs(buffer.data());
    if (text_words_indexed) local.UnindexRecordText(buffer.data());
    cursor.WriteChangedBlobs();
    local.UpdateBlobFields(buffer.data(), true);
    cursor.FreeAllBlobs(true);
  } else if (text_words_indexed) {
    local.UnindexRecordText(buffer.data());
  }
  TRecordPin pin;
  while (!data.GetRecord(&cursor, record_no, false, false, true, pin)) {
  }
  const std::span<std::uint8_t> bytes = pin->EditBuffer();
  std::memcpy(bytes.data(), buffer.data(), std::min(bytes.size(), buffer.size()));
  data.DeleteSlot(*pin);
  pin.Release();
  cursor.SelectIndex(noted);
}

TDataCursor::TRestructureResult TRestructureRun::RebuildIndexes() {
  TDataCursor& cursor = cursor_;
  TDataCursor::TRestructureResult result;
  result.way = TDataCursor::TRestructureWay::kIndexes;
  TDataTable& table = cursor.OpenTable();
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  TIndexFile& file = table.IndexFile();
  TDataFile& data = table.DataFile();
  const bool table_has_primary = !file.GetNoPrimaryIndex() && file.GetIndexDesc(kPrimaryIndexSlot).FieldCount > 0;
  const bool new_has_primary = definition_.indexes[kPrimaryIndexSlot].FieldCount > 0;
  const bool text_flagged = TextSettingsChanged() || IndexChanged(kTextIndexSlot);
  std::array<bool, kIndexSlotCount> flagged{};
  std::vector<std::pair<std::int32_t, std::uint8_t>> removals;
  bool stopped = false;

  // Physical order: the current index may be about to change or go.
  TTableCopier::UsePhysicalOrder(cursor);
  local.SaveIndexCopy();
  try {
    const std::uint8_t old_count = file.GetIndexCount();
    const std::uint8_t new_count = definition_.secondary_index_count;
    for (std::uint8_t slot = old_count; slot > new_count; --slot) cursor.DropIndexByNumber(slot, true);
    // The kept slots take their new definitions before new slots are added:
    // a name may move from a kept slot to a new one (AddIndex refuses a name
    // a slot still holds).
    for (std::size_t slot = 0; slot <= std::min(old_count, new_count); ++slot) {
      if (slot == kPrimaryIndexSlot) {
        if (!table_has_primary && !new_has_primary) continue;
        if (table_has_primary == new_has_primary && !IndexChanged(slot)) continue;
      } else if (!IndexChanged(slot)) {
        continue;
      }
      flagged[slot] = true;
      const auto number = static_cast<std::uint8_t>(slot);
      if (const std::uint32_t root = file.GetRootPage(number); root != 0) {
        local.FreeIndexPages(number, root, 1);
        file.SetRootPage(number, 0);
      }
      if (slot == kPrimaryIndexSlot) {
        file.SetNoPrimaryIndex(!new_has_primary);
        if (!new_has_primary) {
          flagged[slot] = false;
          continue;
        }
      }
      file.SetIndexDesc(slot, definition_.indexes[slot]);
    }
    for (std::size_t slot = std::size_t{old_count} + 1; slot <= new_count; ++slot) {
      file.AddIndex(definition_.indexes[slot]);
      flagged[slot] = true;
    }
    if (text_flagged) {
      if (const std::uint32_t root = file.GetRootPage(kTextIndexSlot); root != 0) {
        local.FreeIndexPages(static_cast<std::uint8_t>(kTextIndexSlot), root, 1);
        file.SetRootPage(static_cast<std::uint8_t>(kTextIndexSlot), 0);
      }
      file.SetIndexDesc(kTextIndexSlot, definition_.indexes[kTextIndexSlot]);
    }

    bool any = text_flagged;
    for (bool f : flagged) any = any || f;
    const std::int32_t slots = data.GetRecordSlotCount();
    TProgressSteps progress(cursor.GetProgressPercentStep(),
                            [&cursor](std::uint16_t percent) { cursor.DoRestructureProgress(percent); });
    std::vector<std::uint8_t> record(data.GetRecordSize());
    std::array<std::uint8_t, kMaxKeyBufferSize> key{};
    for (std::int32_t record_no = 1; any && record_no <= slots && !stopped; ++record_no) {
      {
        TRecordPin pin;
        while (!data.GetRecord(&cursor, record_no, true, false, true, pin)) {
        }
        const std::span<const std::uint8_t> bytes = pin->GetBuffer();
        if (bytes.size() < kFirstFieldOffset || GetRecordStatus(bytes) != kRecordActive) {
          progress.After(record_no, slots);
          continue;
        }
        std::memcpy(record.data(), bytes.data(), std::min(record.size(), bytes.size()));
      }
      std::uint8_t failed = kNoFailedIndex;
      try {
        for (std::size_t slot = 0; slot <= new_count; ++slot) {
          if (!flagged[slot] || definition_.indexes[slot].Unique == 0) continue;
          cursor.SelectIndex(static_cast<std::uint8_t>(slot));
          cursor.BuildKey(record.data(), key.data());
          if (local.IsDuplicateKey(key.data())) {
            failed = static_cast<std::uint8_t>(slot);
            local.RaiseKeyViolation();
          }
        }
        for (std::size_t slot = 0; slot <= new_count; ++slot) {
          if (!flagged[slot]) continue;
          cursor.SelectIndex(static_cast<std::uint8_t>(slot));
          cursor.BuildKey(record.data(), key.data());
          local.InsertKey(key.data(), record_no);
        }
        if (text_flagged) local.IndexRecordText(record.data());
      } catch (const EEngineError& error) {
        const bool key_violation = error.ErrorCode() == ENGINE_KEYVIOL;
        if (question_.Ask(key_violation ? TDataLossCause::dlKeyViolation : TDataLossCause::dlUnknown,
                          key_violation ? error.ErrorIndex() : std::string())) {
          removals.emplace_back(record_no, failed);
        } else {
          stopped = true;
        }
      }
      if (!stopped) progress.After(record_no, slots);
    }
    cursor.SelectIndex(kPhysicalOrderIndex);
    stopped = stopped || definition_.count_losses_only;
    if (!stopped) {
      for (const auto& [record_no, failed] : removals) {
        {
          TRecordPin pin;
          while (!data.GetRecord(&cursor, record_no, false, false, true, pin)) {
          }
          std::memcpy(record.data(), pin->GetBuffer().data(), std::min(record.size(), pin->GetBuffer().size()));
        }
        RemoveRecord(cursor, record.data(), record_no, failed, !text_flagged);
      }
      progress.Finish();
      table.WriteBuffers(false, true, true, true, false);
    }
  } catch (...) {
    // The index file comes back from its copy; the data file was not touched.
    try {
      local.RestoreIndexCopy(false, true);
      table.DiscardBuffers(true, true);
    } catch (...) {
    }
    throw;
  }
  result.losses = question_.Accepted();
  if (stopped) {
    result.stopped = true;
    local.RestoreIndexCopy(false, true);
    table.DiscardBuffers(true, true);
    return result;
  }
  if (text_flagged) {
    TLanguageStringList words(definition_.language_id, definition_.sort_id);
    words.SetSorted(true);
    words.SetAcceptDuplicates(false);
    for (const std::string& word : new_stop_words_) words.Add(word);
    cursor.SetTextIndexParams(&words, new_space_chars_, new_include_chars_);
  }
  local.RestoreIndexCopy(true, definition_.no_backup);
  RewriteDefinitions();
  return result;
}

}  // namespace engine
