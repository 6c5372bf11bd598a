// TDataCursor and its local backend: searching the current index for a
// key, exactly, nearest, or on a prefix (the first fields, or the first
// characters of a string field).
//
// A prefix search fills the key after the prefix with the lowest bytes the
// index can hold there, so that the search lands on the first entry sharing
// the prefix; a range's end bound is filled with the highest instead. Lowest
// and highest follow the index's order: on a table without a locale keys
// compare as bytes (inverted for a descending index); with a locale, string
// parts compare by the collation (whose first and last characters fill
// them) and a descending index or field reverses its parts.
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

namespace {

constexpr std::uint16_t kFindWordStart = 3;
constexpr std::uint16_t kFindWordEnd = 64;

void FillBytes(std::uint8_t* key, std::uint32_t from, std::uint32_t to, std::uint8_t value) {
  if (from < to) std::memset(key + from, value, to - from);
}

}  // namespace

std::uint16_t TLocalCursorBackend::PrefixLength(std::int32_t field_count, std::uint8_t partial_length) const {
  std::uint32_t length = partial_length > 0 ? partial_length + 1u : 0u;
  const std::size_t fields = std::min<std::size_t>(static_cast<std::size_t>(std::max(field_count, 0)),
                                                   cursor_.index_.key_fields.size());
  for (std::size_t i = 0; i < fields; ++i) length += KeyFieldSize(cursor_.index_.key_fields[i]) + 1u;
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(length, cursor_.index_.desc.KeySize));
}

void TLocalCursorBackend::FillKeyRest(std::uint8_t* key, std::uint16_t prefix, bool high) const {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (prefix >= key_size) return;
  const bool descending = cursor_.index_.desc.Descending != 0;
  // Bytes compared as bytes: high bytes sort last unless the index inverts.
  const std::uint8_t byte_fill = (high != descending) ? 0xFF : 0x00;
  const std::uint8_t low_char = cursor_.collation_map_[0];
  const std::uint8_t high_char = cursor_.collation_map_[255];
  if (cursor_.index_.number == kTextIndexSlot) {
    FillBytes(key, prefix, kFindWordStart, high ? 0xFF : 0x00);
    FillBytes(key, std::max<std::uint16_t>(prefix, kFindWordStart), std::min(kFindWordEnd, key_size),
              high ? high_char : low_char);
    FillBytes(key, std::max<std::uint16_t>(prefix, kFindWordEnd), key_size, high ? 0xFF : 0x00);
    return;
  }
  if (cursor_.language_id_ == 0 || cursor_.index_.key_fields.empty()) {
    FillBytes(key, prefix, key_size, byte_fill);
    return;
  }
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < cursor_.index_.key_fields.size() && at < key_size; ++i) {
    const TEngineFieldDesc& field = cursor_.index_.key_fields[i];
    const std::uint32_t end = std::min<std::uint32_t>(at + KeyFieldSize(field) + 1u, key_size);
    if (end > prefix) {
      // The key comparison reverses a part of a descending index or field.
      const bool part_high = high != (descending || cursor_.index_.desc.FieldDescending[i] != 0);
      const std::uint8_t fill = part_high ? 0xFF : 0x00;
      std::uint32_t from = std::max<std::uint32_t>(at, prefix);
      if (from == at) key[from++] = fill;  // the flag byte
      FillBytes(key, from, end, field.DataType == dtString ? (part_high ? high_char : low_char) : fill);
    }
    at = end;
  }
  FillBytes(key, std::max<std::uint32_t>(at, prefix), key_size, byte_fill);
}

void TDataCursor::SearchKeyOf(bool key_given, const std::uint8_t* source, std::uint8_t* key) const {
  if (key_given) {
    std::memcpy(key, source, index_.desc.KeySize);
  } else {
    BuildKey(source, key);
  }
}

bool TLocalCursorBackend::SeekKey(const std::uint8_t* key, bool nearest, bool keep_crack) {
  if (cursor_.GetRecordCount() <= 0) {
    SetNoRecord();
    return false;
  }
  const bool was_bof = cursor_.position_.bof;
  const bool was_eof = cursor_.position_.eof;
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  bool found = false;
  bool past_end = false;  // nothing at or after the key: EOF is the search's own
  if (cursor_.range_.active && cursor_.CompareKeys(key, cursor_.range_.start_key.data(), key_size) < 0) {
    GoFirst();
  } else if (cursor_.range_.active && cursor_.CompareKeys(key, cursor_.range_.end_key.data(), key_size) > 0) {
    GoLast();
  } else {
    for (;;) {
      TLeafPlace place;
      TWalkEnd end = SeekBound(key, true, place);
      if (end == TWalkEnd::kRestart) continue;
      bool exact =
          end == TWalkEnd::kFound && cursor_.CompareKeys(WalkLeaf().GetKey(place.entry), key, key_size) == 0;
      bool in_view = end == TWalkEnd::kFound && WalkEntryInRange(place.entry);
      if (in_view && !WalkEntryVisible(place.entry)) {
        // A hidden entry is not found; the nearest one is the next visible.
        exact = false;
        if (nearest) {
          end = StepInView(true, place);
          if (end == TWalkEnd::kRestart) continue;
          in_view = end == TWalkEnd::kFound;
        }
      }
      if (exact && in_view) {
        CommitWalk(place);
        cursor_.position_.bof = false;
        cursor_.position_.eof = false;
        found = true;
      } else if (nearest && in_view) {
        CommitWalk(place);
        cursor_.position_.bof = false;
        cursor_.position_.eof = false;
      } else if (nearest) {
        // Nothing at or after the key in the view: after its last record.
        GoLast();
        if (!(cursor_.position_.bof && cursor_.position_.eof)) cursor_.position_.eof = past_end = true;
      }
      break;
    }
  }
  // A key after the last record of the view leaves the cursor after it,
  // whatever the flags were before (a record deleted at the end).
  if (keep_crack) KeepCrack(was_bof, was_eof || past_end);
  return found;
}

bool TDataCursor::FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest,
                          std::uint8_t partial_length, std::uint8_t* record_out) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (IsPhysicalOrder()) return false;
  return backend_->FindKey(key_given, key_or_record, field_count, nearest, partial_length, record_out);
}

bool TLocalCursorBackend::FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count,
                                  bool nearest, std::uint8_t partial_length, std::uint8_t* record_out) {
  if (key_or_record == nullptr) {
    TCursorReadBracket bracket(cursor_);
    return false;
  }
  // The search puts the cursor somewhere new: another user's change found
  // on the way refreshes the record sets, but the cursor is not first put
  // back on its old record (a seek and a record read for nothing).
  struct TNoResync {
    bool& running;
    const bool outer = running;
    ~TNoResync() { running = outer; }
  } no_resync{cursor_.resync_running_};
  no_resync.running = true;
  TCursorReadBracket bracket(cursor_);
  TKeyBuffer key;
  cursor_.SearchKeyOf(key_given, key_or_record, key);
  const std::int32_t index_fields = static_cast<std::int32_t>(cursor_.index_.key_fields.size());
  const bool unique = cursor_.index_.desc.Unique != 0;
  const bool prefix_search = (field_count >= 1 && field_count <= index_fields - 1) || !unique ||
                             (field_count <= 0 && partial_length > 0);
  bool found = false;
  if (prefix_search) {
    std::int32_t fields = std::clamp(field_count, 0, index_fields);
    if (!unique && fields == 0 && partial_length == 0) fields = index_fields;
    const std::uint16_t prefix = PrefixLength(fields, partial_length);
    FillKeyRest(key, prefix, false);
    SeekKey(key, true, false);
    if (!(cursor_.position_.bof && cursor_.position_.eof)) {
      TKeyBuffer current;
      GetCurrentKey(current);
      found = cursor_.CompareKeys(current, key, prefix) == 0;
    }
  } else {
    found = SeekKey(key, nearest, false);
  }
  if (cursor_.position_.eof) GoLast();
  // An exact search on a unique index lands on one record, read alone; a
  // walk usually goes on from a nearest or prefix search, whose read takes
  // the records after it too.
  LoadCurrentRecord(true, prefix_search || nearest);
  if (record_out != nullptr) std::memcpy(record_out, cursor_.record_buffer_.data(), cursor_.record_size_);
  return found;
}

}  // namespace engine
