// The server's side of cursor navigation and record blocks. Wire forms in
// engine/core/remote/remote_cursor_navigation.cpp.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

// A record block reply holds at most this many record bytes; a client
// asking for more gets fewer records (the count read tells it so) and asks
// again.
constexpr std::size_t kMaxBlockBytes = 4u << 20;
// A block of a few fields per record reads at most this many times the
// records a block of whole records may hold.
constexpr std::int32_t kMostBlockReplies = 4;

std::int32_t ReadI32(TParamReader& request) { return static_cast<std::int32_t>(request.ReadU32()); }

// How many records of `record_size` bytes a block of `wanted` may carry.
std::int32_t BlockRecords(std::int32_t wanted, std::uint16_t record_size) {
  const std::size_t most = kMaxBlockBytes / std::max<std::size_t>(record_size, 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, static_cast<std::int64_t>(most)));
}

// GETNEXTRECORD / GETPRIORRECORD: one element per record (result, position
// block, record) until the block is full or the view ends; the element of
// the end carries an empty record.
void StepRecords(TServerSession& session, bool forward, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = SeatCursor(session, request);
  const std::int32_t count = BlockRecords(ReadI32(request), cursor.RecordSize());
  // The steps of one block share the engine's read bracket: the table's
  // changes are looked for once per block, as for READRECORDBLOCK. Each
  // element takes its room in the reply at once, and the record goes from
  // the cursor's own record buffer straight into it (the steps copy it
  // nowhere else). The position writer is made at the first step, which
  // has found the cursor open. (One captured pointer keeps the step's
  // function off the heap.)
  struct TElementWriter {
    TDataCursor& cursor;
    TFrameBuilder& reply;
    std::optional<TPositionWriter> position;
    void operator()(TEngineErrorCode result) {
      if (!position) position.emplace(cursor);
      const std::size_t record_size = result == 0 ? cursor.RecordSize() : 0;
      std::uint8_t* at = reply.Extend((4 + 2) + position->Size() + 4 + record_size);
      const std::uint8_t code[2] = {static_cast<std::uint8_t>(result), static_cast<std::uint8_t>(result >> 8)};
      at = PutWireParam(at, code, sizeof code);
      at = position->Put(at);
      PutWireParam(at, cursor.GetRecordBuffer(), record_size);
    }
  };
  TElementWriter writer{cursor, reply, std::nullopt};
  cursor.StepRecords(forward, count, nullptr, [&writer](TEngineErrorCode result) { writer(result); });
}

// The byte ranges a block request may end with (from 3.34; wire form in
// engine/core/remote/remote_cursor_block_fields.cpp), as (offset, length)
// pairs; none when the request reads whole records. Ranges out of order,
// overlapping, empty or outside the record are refused.
std::vector<std::pair<std::size_t, std::size_t>> ReadBlockRanges(TParamReader& request, std::size_t record_size) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  if (request.BytesLeft() == 0) return ranges;
  const std::span<const std::uint8_t> bytes = request.ReadSpan(kMaxFrameLength);
  if (bytes.empty() || bytes.size() % 4 != 0) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "malformed record ranges"});
  }
  std::size_t end = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const std::size_t offset = bytes[at] | bytes[at + 1] << 8;
    const std::size_t length = bytes[at + 2] | bytes[at + 3] << 8;
    if (length == 0 || offset < end || offset + length > record_size) {
      SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "record ranges out of order or outside the record"});
    }
    ranges.emplace_back(offset, length);
    end = offset + length;
  }
  return ranges;
}

// The records parameter of a block: `count` records of `record_size`
// bytes, whole or, with `ranges`, each record's ranges one after the other.
void WriteBlockRecords(const std::vector<std::uint8_t>& records, std::int32_t count, std::size_t record_size,
                       const std::vector<std::pair<std::size_t, std::size_t>>& ranges, TFrameBuilder& reply) {
  if (ranges.empty()) {
    reply.WriteParam(records.data(), static_cast<std::size_t>(count) * record_size);
    return;
  }
  std::size_t carried = 0;
  for (const auto& range : ranges) carried += range.second;
  const std::size_t bytes = static_cast<std::size_t>(count) * carried;
  std::uint8_t* at = reply.Extend(4 + bytes);
  PutWireU32(at, bytes);
  at += 4;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records.data() + static_cast<std::size_t>(i) * record_size;
    for (const auto& [offset, length] : ranges) {
      std::memcpy(at, record + offset, length);
      at += length;
    }
  }
}

}  // namespace

TEngineErrorCode ReadBlockAt(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply) {
  const std::int32_t wanted = ReadI32(request);
  if (wanted < 0) SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "negative record count"});
  const std::size_t record_size = cursor.RecordSize();
  const auto ranges = ReadBlockRanges(request, record_size);
  std::size_t carried = record_size;
  if (!ranges.empty()) {
    carried = 0;
    for (const auto& range : ranges) carried += range.second;
  }
  // Fewer bytes per record carried let more records into the reply; the
  // records read whole here stay within a few replies' bytes.
  std::int32_t count = wanted == 0 ? 0
                                   : std::min(BlockRecords(wanted, static_cast<std::uint16_t>(carried)),
                                              BlockRecords(wanted, cursor.RecordSize()) * kMostBlockReplies);
  std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * record_size);
  const TEngineErrorCode result = cursor.ReadRecordBlock(count, records.data());
  reply.WriteU16(static_cast<std::uint16_t>(result));
  WriteCursorPosition(cursor, reply);
  reply.WriteU32(static_cast<std::uint32_t>(count));
  WriteBlockRecords(records, count, record_size, ranges, reply);
  return result;
}

void WriteRowsAround(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply) {
  // A request without the wish (every client before 3.36) ends here.
  if (request.BytesLeft() == 0) return;
  const std::int32_t before = ReadI32(request);
  const std::int32_t wanted = ReadI32(request);
  if (before < 0 || wanted < 0 || before > kMostRowsAround || wanted > kMostRowsAround) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "rows around a position out of range"});
  }
  const std::size_t record_size = cursor.RecordSize();
  const auto ranges = ReadBlockRanges(request, record_size);
  // The record the cursor arrived on, as GETCURRECORD reads it.
  std::vector<std::uint8_t> record(record_size, 0);
  const TEngineErrorCode result = cursor.GetCurrentRecord(record.data());
  reply.WriteU16(static_cast<std::uint16_t>(result));
  reply.WriteParam(record.data(), result == 0 ? record_size : 0);
  // The rows from `before` above it on, read by number as a grid's row
  // reader reads them; the cursor goes back to the record afterwards.
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::vector<std::uint8_t> records;
  const std::int32_t number = cursor.GetRecordNumber();
  if (result == 0 && wanted > 0 && number > 0) {
    std::size_t carried = record_size;
    if (!ranges.empty()) {
      carried = 0;
      for (const auto& range : ranges) carried += range.second;
    }
    const TKeptCursorPlace place = cursor.KeepPlace();
    first = std::max(0, number - 1 - before);
    count = std::min(BlockRecords(wanted, static_cast<std::uint16_t>(carried)), BlockRecords(wanted, cursor.RecordSize()));
    records.resize(static_cast<std::size_t>(count) * record_size);
    bool placed = true;
    if (first == 0) {
      cursor.SetToBegin();
    } else {
      placed = cursor.SetToRecordNumber(first);
    }
    if (placed) {
      cursor.ReadRecordBlock(count, records.data());
    } else {
      count = 0;
    }
    cursor.ReturnToPlace(place);
  }
  reply.WriteU32(static_cast<std::uint32_t>(first));
  reply.WriteU32(static_cast<std::uint32_t>(count));
  WriteBlockRecords(records, count, record_size, ranges, reply);
}

bool ServeCursorNavigation(TServerSession& session, std::uint16_t code, TParamReader& request,
                           TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_SETTOBEGIN:
    case REQUEST_SETTOEND: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      if (code == REQUEST_SETTOBEGIN) {
        cursor.SetToBegin();
      } else {
        cursor.SetToEnd();
      }
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_SETTORECNO: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      cursor.SetToRecordNumber(ReadI32(request));
      WriteCursorPosition(cursor, reply);
      WriteRowsAround(cursor, request, reply);
      return true;
    }
    case REQUEST_SETTOCURSOR: {
      TDataCursor& cursor = SeatCursor(session, request);
      TDataCursor& other = SeatCursor(session, request);
      const TEngineErrorCode result = cursor.SetToCursor(other);
      reply.WriteU16(static_cast<std::uint16_t>(result));
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_GETNEXTRECORD:
    case REQUEST_GETPRIORRECORD:
      StepRecords(session, code == REQUEST_GETNEXTRECORD, request, reply);
      return true;
    case REQUEST_READRECORDBLOCK:
      ReadBlockAt(SeatCursor(session, request), request, reply);
      return true;
    case REQUEST_READABSOLUTERECORDBLOCK: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      const bool placed = cursor.SetToRecordNumber(ReadI32(request));
      reply.WriteBool(placed);
      if (placed) {
        ReadBlockAt(cursor, request, reply);
      } else {
        WriteCursorPosition(cursor, reply);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::remote
