// Navigation of a remote cursor: every move is a request to the server,
// whose reply carries the new position block; next and prior records come
// in blocks of several records per reply.
//
// Wire forms (framing in engine/core/remote/protocol.h; "prefix" and
// "position block" as in remote_cursor_exchange.cpp):
//   SETTOBEGIN (20)       cursor handle (u32)                 reply: position block
//   SETTOEND (21)         cursor handle (u32)                 reply: position block
//   SETTORECNO (22)       cursor handle (u32), number (i32)   reply: position block
//                         [, the rows around (from 3.36, below)]
//   SETTOCURSOR (23)      prefix, the other cursor's prefix   reply: result (u16),
//                                                                    position block
//   GETNEXTRECORD (26),
//   GETPRIORRECORD (27)   prefix, block size (i32)            reply: record elements
//   READRECORDBLOCK (123) prefix, count (i32)                 reply: result (u16),
//                         position block, count read (i32), the records (one
//                         parameter: count read x record size)
//   READABSOLUTERECORDBLOCK (133, from 3.32)
//                         cursor handle (u32), number (i32),  reply: placed (1),
//                         count (i32)                                then as
//                         READRECORDBLOCK's; not placed (the number outside
//                         the view): nothing read, the position where the
//                         move left the cursor
// From 3.34 both block requests may end with the ranges of the fields their
// records carry (remote_cursor_block_fields.cpp).
//
// The rows around a position (from 3.36, kRowsAroundServerVersion):
// SETTORECNO and SETTOBOOKMARK may end with
//   before (i32), count (i32) [, ranges as a block request's]
// and their reply then ends, after its position block, with
//   result (u16), the record the cursor stands on (GETCURRECORD's result
//   and record; the record empty when the result is not 0), first (i32),
//   count read (i32), the records (one parameter: count read x the record
//   size, or the ranges' bytes per record)
// where the records are those of numbers first + 1 on (first = the
// record's number - 1 - before, at least 0), as READABSOLUTERECORDBLOCK
// would read them; none when the cursor stands on no record. The server's
// cursor stays on the record. The client keeps the record for the read of
// the current record that follows (until the session's next request), and
// the rows for the caller (TDataCursor::TakeRowsAround, until the cursor's
// next request): a grid moved to a record reads that record and the rows
// it shows with the move.
//
// Record element: result (u16: 0, 8705 or 8706), position block, the record
// (record size; empty when the result is not 0). The server puts up to
// "block size" elements into one reply and stops after the first one whose
// result is not 0. The cursor keeps the reply and serves the following calls
// in the same direction from it, each element moving the cursor's position
// as if it had been a reply of its own; any request that moves the server's
// cursor (everything but the codes of KeepsRecordBlock) ends the block.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/remote/remote_cursor.h"

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

void CopyRecord(std::vector<std::uint8_t>& buffer, std::uint8_t* record, std::size_t size, bool clear) {
  if (clear) std::fill(buffer.begin(), buffer.end(), 0);
  if (record != nullptr) std::memcpy(record, buffer.data(), std::min(size, buffer.size()));
}

// The longest a scan looks for a block the server prepared ahead without
// sleeping: a few times what the server takes to send one (see
// SpinForNextReply); a later block is waited for as any reply.
constexpr int kReadyBlockSpinUs = 250;

// The most records, and bytes of records, a walk's block grows to.
constexpr std::int32_t kMostScanRecords = 32;
constexpr std::size_t kMostScanBytes = 256 * 1024;

// Whether the record block `body` looks as if it reached no end of the
// view: it ends in a record of `record_size` bytes (an element whose result
// is not 0 ends a block and carries an empty record). Only the wait for the
// next block depends on it.
bool IsFullBlock(std::span<const std::uint8_t> body, std::size_t record_size) {
  constexpr std::size_t kRecordLength = 4;
  if (body.size() < kRecordLength + record_size) return false;
  const std::uint8_t* length = body.data() + body.size() - record_size - kRecordLength;
  return remote::GetWireU32(length) == record_size;
}

}  // namespace

void TRemoteCursorBackend::RemoteSetToBegin() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETTOBEGIN);
  client.WriteU32(remote_handle_);
  if (cursor_.Session().ServerVersion() < remote::kBatchServerVersion) {
    ReadCursorPosition(RemoteExchange(client));
    return;
  }
  // Before the first record needs no answer: the request goes with the
  // next one (client_batch.cpp), which reads from there (a request that
  // seats the cursor sends "before the first" and the server finds it
  // wherever the records are then). The counts stay the last reply's
  // until that next reply: a view without records is at its end too.
  last_request_code_ = remote::REQUEST_SETTOBEGIN;
  kept_position_ = kept_end_;
  client.SendLater();
  cursor_.position_.logical = 0;
  cursor_.position_.physical_rec_no = 0;
  cursor_.position_.bof = true;
  cursor_.position_.eof = remote_record_count_ == 0;
  remote_key_.clear();
}

void TRemoteCursorBackend::RemoteSetToEnd() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETTOEND);
  client.WriteU32(remote_handle_);
  ReadCursorPosition(RemoteExchange(client));
}

TRowsAroundWish TRemoteCursorBackend::TakeRowsAroundWish() {
  const TRowsAroundWish wish{cursor_.rows_around_before_, cursor_.rows_around_count_};
  cursor_.rows_around_before_ = 0;
  cursor_.rows_around_count_ = -1;
  rows_around_.held = false;
  return wish;
}

bool TRemoteCursorBackend::WriteRowsAroundWish(remote::TRemoteClient& client, const TRowsAroundWish& wish) {
  if (wish.count < 0 || cursor_.Session().ServerVersion() < remote::kRowsAroundServerVersion) return false;
  client.WriteU32(static_cast<std::uint32_t>(std::clamp(wish.before, 0, remote::kMostRowsAround)));
  client.WriteU32(static_cast<std::uint32_t>(std::min(wish.count, remote::kMostRowsAround)));
  WriteBlockRanges(client);
  return true;
}

void TRemoteCursorBackend::ReadRowsAround(remote::TParamReader& reply, const TRowsAroundWish& wish) {
  const auto result = static_cast<TEngineErrorCode>(reply.ReadU16());
  const std::size_t record_size = cursor_.record_size_;
  const std::span<const std::uint8_t> record = reply.ReadSpan(record_size);
  if (result == 0) {
    if (record.size() != record_size) SignalEngineError(ENGINE_UNCOMPRESS);
    record_back_.assign(record.begin(), record.end());
    record_back_result_ = 0;
    record_back_requests_ = cursor_.Session().RemoteTraffic().Requests;
  }
  const auto first = static_cast<std::int32_t>(reply.ReadU32());
  const auto count = static_cast<std::int32_t>(reply.ReadU32());
  // The server may send fewer rows than asked for, never more.
  if (first < 0 || count < 0 || count > wish.count) SignalEngineError(ENGINE_UNCOMPRESS);
  const std::size_t wire = block_ranges_.empty() ? record_size : block_wire_size_;
  const std::span<const std::uint8_t> carried = reply.ReadSpan(static_cast<std::size_t>(count) * wire);
  if (carried.size() != static_cast<std::size_t>(count) * wire) SignalEngineError(ENGINE_UNCOMPRESS);
  if (count == 0) return;
  rows_around_.records.resize(static_cast<std::size_t>(count) * record_size);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* from = carried.data() + static_cast<std::size_t>(i) * wire;
    std::uint8_t* to = rows_around_.records.data() + static_cast<std::size_t>(i) * record_size;
    if (block_ranges_.empty()) {
      std::memcpy(to, from, record_size);
    } else {
      SpreadBlockRecord(from, to);
    }
  }
  rows_around_.first = first;
  rows_around_.count = count;
  rows_around_.requests = own_requests_;
  rows_around_.held = true;
}

bool TRemoteCursorBackend::TakeRowsAround(std::int64_t& first, std::int32_t& count,
                                          std::vector<std::uint8_t>& records) {
  if (!std::exchange(rows_around_.held, false) || rows_around_.requests != own_requests_) {
    return false;
  }
  first = rows_around_.first;
  count = rows_around_.count;
  records.swap(rows_around_.records);
  return true;
}

bool TRemoteCursorBackend::RemoteSetToRecordNumber(std::int32_t record_number, const TRowsAroundWish& wish) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETTORECNO);
  client.WriteU32(remote_handle_);
  client.WriteU32(static_cast<std::uint32_t>(record_number));
  const bool around = WriteRowsAroundWish(client, wish);
  remote::TParamReader& reply = RemoteExchange(client);
  ReadCursorPosition(reply);
  if (around) ReadRowsAround(reply, wish);
  // Judged as a local cursor judges it: a number outside the view leaves
  // the cursor on a crack, and that is no success.
  return cursor_.position_.logical == record_number && !cursor_.position_.bof && !cursor_.position_.eof;
}

TEngineErrorCode TRemoteCursorBackend::RemoteSetToCursor(TDataCursor& other) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETTOCURSOR);
  RemoteWritePosition(client);
  Of(other).RemoteWritePosition(client);
  remote::TParamReader& reply = RemoteExchange(client);
  const auto result = static_cast<TEngineErrorCode>(reply.ReadU16());
  ReadCursorPosition(reply);
  return result;
}

std::uint64_t TRemoteCursorBackend::SessionWrites() const {
  const TRemoteTraffic& traffic = cursor_.Session().RemoteTraffic();
  std::uint64_t writes = 0;
  for (const std::uint16_t code :
       {remote::REQUEST_ROLLBACKTXN, remote::REQUEST_APPENDRECORD, remote::REQUEST_MODIFYRECORD,
        remote::REQUEST_DELETERECORD, remote::REQUEST_CREATETABLE, remote::REQUEST_RESTRUCTURETABLE,
        remote::REQUEST_EMPTYTABLE, remote::REQUEST_DELETETABLE, remote::REQUEST_ADDRECORDBLOCK,
        remote::REQUEST_UPDATERECORDBLOCK, remote::REQUEST_DELETERECORDBLOCK, remote::REQUEST_EXECUTESTMT}) {
    writes += traffic.ByCode[code];
  }
  return writes;
}

TEngineErrorCode TRemoteCursorBackend::RemoteStep(bool forward, std::uint8_t* record) {
  const std::uint16_t code = forward ? remote::REQUEST_GETNEXTRECORD : remote::REQUEST_GETPRIORRECORD;
  record_back_.clear();
  // A write of the session through another cursor since the block came
  // (or a rollback) may have changed the records it holds.
  if (kept_position_ < kept_end_ && kept_writes_ != SessionWrites()) kept_position_ = kept_end_;
  if (kept_position_ >= kept_end_ || last_request_code_ != code) {
    const bool same_scan = last_request_code_ == code;
    // A walk of a cursor left at one record per block asks for more
    // records at each block it goes on to read, up to a few hundred
    // kilobytes; a step after anything else, or a cursor given its block
    // size, asks for that size.
    const std::int32_t own = cursor_.remote_block_size_;
    const std::int32_t most =
        own > 1 ? own
                : std::max<std::int32_t>(
                      1, std::min<std::int32_t>(
                             kMostScanRecords,
                             static_cast<std::int32_t>(kMostScanBytes /
                                                       std::max<std::size_t>(cursor_.record_size_, 1))));
    scan_block_ = same_scan ? std::clamp(scan_block_ * 2, own, most) : own;
    remote::TRemoteClient& client = RemoteStart(code);
    RemoteWritePosition(client);
    client.WriteU32(static_cast<std::uint32_t>(scan_block_));
    // From the third full block in a row the server has the block ready
    // (server_read_ahead.h): its reply is looked for without sleeping.
    if (same_scan && full_blocks_ >= 2 && scan_block_ >= 2) {
      client.SpinForNextReply(kReadyBlockSpinUs);
    }
    RemoteExchange(client);
    const std::size_t body_length = client.ReplyHeader().body_length;
    if (body_length == 0) SignalEngineError(ENGINE_UNCOMPRESS);
    // The reply's frame is kept whole, its header skipped: the block is
    // read where it was received.
    client.TradeReplyBuffer(kept_reply_);
    kept_end_ = remote::kFrameHeaderSize + body_length;
    if (kept_reply_.size() < kept_end_) SignalEngineError(ENGINE_UNCOMPRESS);
    kept_position_ = remote::kFrameHeaderSize;
    kept_writes_ = SessionWrites();
    const std::span<const std::uint8_t> body(kept_reply_.data() + kept_position_, body_length);
    full_blocks_ = !IsFullBlock(body, cursor_.record_size_) ? 0 : same_scan ? full_blocks_ + 1 : 1;
  }
  const std::span<const std::uint8_t> rest(kept_reply_.data() + kept_position_, kept_end_ - kept_position_);
  TEngineErrorCode result = 0;
  try {
    std::size_t used = ReadPlainElement(rest);
    if (used != 0) {
      result = static_cast<TEngineErrorCode>(rest[4] | rest[5] << 8);
    } else {
      // Anything else is read parameter by parameter, which reports what
      // is wrong with it.
      remote::TParamReader element(rest);
      result = static_cast<TEngineErrorCode>(element.ReadU16());
      ReadCursorPosition(element);
      if (result != 0) {
        element.SkipParam();
      } else {
        element.ReadExact(cursor_.record_buffer_.data(), cursor_.record_buffer_.size());
      }
      used = rest.size() - element.BytesLeft();
    }
    kept_position_ += used;
  } catch (...) {
    // A block that does not read is dropped whole.
    kept_position_ = kept_end_;
    throw;
  }
  CopyRecord(cursor_.record_buffer_, record, cursor_.record_size_, result != 0);
  return result;
}

std::size_t TRemoteCursorBackend::ReadPlainElement(std::span<const std::uint8_t> bytes) {
  // The result (u16).
  if (bytes.size() < 4 + 2 || remote::GetWireU32(bytes.data()) != 2) return 0;
  const bool found = (bytes[4] | bytes[5]) == 0;
  // The position block; should the record not read, the element is read
  // again parameter by parameter, which takes the same position again.
  const std::size_t position = ReadPlainCursorPosition(bytes.subspan(4 + 2));
  if (position == 0) return 0;
  const std::size_t record_at = 4 + 2 + position;
  if (bytes.size() - record_at < 4) return 0;
  const std::size_t length = remote::GetWireU32(bytes.data() + record_at);
  if (bytes.size() - record_at - 4 < length || (found && length != cursor_.record_buffer_.size())) return 0;
  if (found && length != 0) std::memcpy(cursor_.record_buffer_.data(), bytes.data() + record_at + 4, length);
  return record_at + 4 + length;
}

// The server is told the place with the next request's prefix; a record
// block kept from before the excursion is not served again (the requests
// between ended it). The view count stays the latest one reported.
void TRemoteCursorBackend::KeepPlace(TKeptCursorPlace& place) const { place.remote_key = remote_key_; }

bool TRemoteCursorBackend::ReturnToPlace(const TKeptCursorPlace& place) {
  remote_key_ = place.remote_key;
  kept_position_ = kept_end_;
  record_back_.clear();
  return true;
}

TEngineErrorCode TRemoteCursorBackend::RemoteReadRecordBlock(std::int32_t& count, std::uint8_t* records) {
  // The server caps the bytes of one reply: a block it could not fill in
  // one go is asked for again from where the last reply left the cursor.
  const std::int32_t wanted = std::max(count, 0);
  std::int32_t done = 0;
  TEngineErrorCode result = 0;
  do {
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_READRECORDBLOCK);
    RemoteWritePosition(client);
    client.WriteU32(static_cast<std::uint32_t>(wanted - done));
    WriteBlockRanges(client);
    std::int32_t read = 0;
    result = TakeRecordBlock(RemoteExchange(client), wanted - done, done, records, read);
    done += read;
    if (read == 0) break;
  } while (result == 0 && done < wanted);
  count = done;
  return result;
}

bool TRemoteCursorBackend::RemoteReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count,
                                                      std::uint8_t* records) {
  if (cursor_.Session().ServerVersion() < remote::kAbsoluteBlockServerVersion) {
    if (!RemoteSetToRecordNumber(record_number)) {
      count = 0;
      return false;
    }
    RemoteReadRecordBlock(count, records);
    return true;
  }
  const std::int32_t wanted = std::max(count, 0);
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_READABSOLUTERECORDBLOCK);
  client.WriteU32(remote_handle_);
  client.WriteU32(static_cast<std::uint32_t>(record_number));
  client.WriteU32(static_cast<std::uint32_t>(wanted));
  WriteBlockRanges(client);
  remote::TParamReader& reply = RemoteExchange(client);
  if (!reply.ReadBool()) {
    ReadCursorPosition(reply);
    count = 0;
    return false;
  }
  std::int32_t read = 0;
  const TEngineErrorCode result = TakeRecordBlock(reply, wanted, 0, records, read);
  // A block the server could not fill in one reply goes on as any block.
  if (result == 0 && read > 0 && read < wanted) {
    std::int32_t rest = wanted - read;
    RemoteReadRecordBlock(
        rest, records == nullptr ? nullptr : records + static_cast<std::size_t>(read) * cursor_.record_size_);
    read += rest;
  }
  count = read;
  return true;
}

}  // namespace engine
