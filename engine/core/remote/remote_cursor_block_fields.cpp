// The fields a remote cursor's record blocks carry (TDataCursor::BlockFields).
//
// Wire form (from 3.34, kBlockFieldsServerVersion; framing in
// engine/core/remote/protocol.h): READRECORDBLOCK, READABSOLUTERECORDBLOCK
// and QUERYBLOCK end with one more parameter, the byte ranges of each record
// that the block is to carry:
//   ranges (one parameter: per range its offset (u16) and length (u16), in
//           ascending order of offset, none overlapping the one before it,
//           each inside the record)
// and the reply's records parameter then holds, per record read, the bytes
// of those ranges one after the other (count read x the ranges' total). A
// request without the parameter reads whole records, as before 3.34.
//
// The client asks for the record header (status, link and record id, which
// is also an AutoInc field's value) and each chosen stored field (its null
// byte and its value), adjacent ranges joined; it lays each record out
// whole again, every byte outside the ranges zero: the fields not chosen
// read as NULL. An older server is never sent the parameter, and a choice
// that would carry most of the record anyway asks for whole records.
#include <algorithm>
#include <cstring>

#include "engine/core/remote/remote_cursor.h"

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Ranges that leave out less than this share of the record are not worth
// the scatter: the block carries whole records.
constexpr std::size_t kLeastSavedEighths = 1;

void PutRange(std::vector<std::uint8_t>& ranges, std::size_t offset, std::size_t length) {
  // Joined to the range before when they touch.
  if (ranges.size() >= 4) {
    std::uint8_t* last = ranges.data() + ranges.size() - 4;
    const std::size_t last_offset = last[0] | last[1] << 8;
    const std::size_t last_length = last[2] | last[3] << 8;
    if (last_offset + last_length >= offset) {
      const std::size_t end = std::max(last_offset + last_length, offset + length);
      last[2] = static_cast<std::uint8_t>(end - last_offset);
      last[3] = static_cast<std::uint8_t>((end - last_offset) >> 8);
      return;
    }
  }
  for (const std::size_t value : {offset, length}) {
    ranges.push_back(static_cast<std::uint8_t>(value));
    ranges.push_back(static_cast<std::uint8_t>(value >> 8));
  }
}

}  // namespace

void TRemoteCursorBackend::WriteBlockRanges(remote::TRemoteClient& client) {
  block_ranges_.clear();
  block_wire_size_ = cursor_.record_size_;
  const std::vector<std::uint16_t>& chosen = cursor_.block_fields_;
  if (chosen.empty() || cursor_.Session().ServerVersion() < remote::kBlockFieldsServerVersion) return;
  const std::size_t record_size = cursor_.record_size_;
  const std::vector<TEngineFieldDesc>& fields = cursor_.field_defs_;
  // Each chosen field's place, in the record's order.
  std::vector<std::pair<std::size_t, std::size_t>> places{{0, std::min(kFirstFieldOffset, record_size)}};
  for (const std::uint16_t number : chosen) {
    if (number == 0 || number > fields.size()) continue;
    const TEngineFieldDesc& field = fields[number - 1u];
    if (!IsStoredField(field)) continue;  // an AutoInc's value is the header's record id
    const std::size_t end = std::size_t{field.Offset} + 1 + field.PhysicalSize;
    // A field the record does not hold whole: whole records.
    if (end > record_size) return;
    places.emplace_back(field.Offset, end - field.Offset);
  }
  std::sort(places.begin(), places.end());
  std::vector<std::uint8_t> ranges;
  for (const auto& [offset, length] : places) PutRange(ranges, offset, length);
  std::size_t wire = 0;
  for (std::size_t at = 0; at < ranges.size(); at += 4) wire += ranges[at + 2] | ranges[at + 3] << 8;
  if (wire * 8 > record_size * (8 - kLeastSavedEighths)) return;
  block_ranges_ = std::move(ranges);
  block_wire_size_ = wire;
  client.WriteRequestParam(block_ranges_.data(), block_ranges_.size());
}

void TRemoteCursorBackend::SpreadBlockRecord(const std::uint8_t* from, std::uint8_t* record) const {
  std::memset(record, 0, cursor_.record_size_);
  for (std::size_t at = 0; at < block_ranges_.size(); at += 4) {
    const std::size_t offset = block_ranges_[at] | block_ranges_[at + 1] << 8;
    const std::size_t length = block_ranges_[at + 2] | block_ranges_[at + 3] << 8;
    std::memcpy(record + offset, from, length);
    from += length;
  }
}

}  // namespace engine
