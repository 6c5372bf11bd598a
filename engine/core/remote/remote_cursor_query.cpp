// A query's cursor over a remote table (TDataCursor::QueryRead): the query
// opens it, adds its WHERE as an active filter, reads it a block at a time
// from its start and frees it. Against a server from 3.30 those steps go in
// one request where they can: the open is held back when the session has
// the table open on another cursor already (its table state here is then
// the server's, and its layout cannot change while that cursor holds the
// table) or kept the table's state from an earlier open (the request says
// which layout the query was prepared against; a table whose fields changed
// meanwhile is not read, and the statement runs again from the new state:
// ERemoteLayoutChanged), the filter is held back while it is the cursor's only one, and
// the first block's request carries both; the server frees the cursor with
// that block when the block reaches the end of the view and no value is
// left to read through the cursor (a table without blobs, or a query that
// reads none of them: TDataCursor::QueryReadsBlobs). Any other
// request of the cursor first sends what was held back, as the separate
// requests (OPENCURSOR, ADDEXPRFILTER); a cursor closed before its first
// block sends nothing at all.
//
// Wire form (framing in engine/core/remote/protocol.h; "position block" as
// in remote_cursor_exchange.cpp):
//   QUERYBLOCK (140)  parts (1 byte: kQueryBlockOpens, kQueryBlockFilters,
//                     kQueryBlockFrees);
//                     with Opens: table name (text), read-only (1), database
//                       handle (u32), index number to make current (1), the
//                       layout stamp the client prepared against (i64,
//                       TDataTable::FieldLayoutStamp; another layout is
//                       refused with 11299), the stamp of the table state
//                       held (i64, 0 none);
//                     else: the cursor handle (u32);
//                     with Filters: ADDEXPRFILTER's parameters after its
//                       cursor handle, activation included (activate (1),
//                       key, BOF, EOF);
//                     then READRECORDBLOCK's after its cursor handle (key,
//                     BOF, EOF, count; from 3.34 the fields' ranges:
//                     remote_cursor_block_fields.cpp)
//   reply:            with Opens: the outcome (1: 0 opened, 1 the layout
//                     differs: nothing follows and no cursor was made), the
//                     new cursor's handle (u32), whether the table state is
//                     in the open block (1: the client may count cursors of
//                     the table it has not sent yet), the open block (the
//                     state with its flag, as OPENCURSOR's with a stamp);
//                     with Filters: ADDEXPRFILTER's reply (filter
//                     handle, level, position block); READRECORDBLOCK's
//                     reply (result, position block, count read, records);
//                     freed (1): with Frees, 1 when the block ended the view
//                     and the server freed the cursor.
// A request that fails leaves no cursor on the server (made by it or
// named), so the client's cursor then sends nothing more for it.
#include <algorithm>
#include <cstring>

#include "engine/core/remote/remote_cursor.h"

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

bool TRemoteCursorBackend::DeferOpen() {
  if (!cursor_.query_read_ || cursor_.Session().ServerVersion() < remote::kQueryBlockServerVersion) return false;
  if (!create_pending_ || cursor_.exclusive_ || cursor_.in_memory_ || cursor_.result_cursor_ ||
      cursor_.source_cursor_ || cursor_.index_number_after_open_ < 0 ||
      cursor_.index_number_after_open_ > kPhysicalOrderIndex) {
    return false;
  }
  // Not while opens made ahead wait: the table's first open may be one.
  remote::TRemoteClient& client = cursor_.Session().RemoteClient();
  if (client.HasOpensAhead()) return false;
  TDataTable& table = cursor_.OpenTable();
  // This cursor counts already; the server knows the others of the table
  // but those held back too.
  if (table.ServerUseCount() < 2) {
    // No cursor of the session holds the table on the server: the state
    // kept from an earlier open stands in for the open block's.
    const std::vector<std::uint8_t>* kept = client.KeptState(KeptStateKey());
    if (kept == nullptr || table.ServerUseCount() != 1) return false;
    std::size_t at = 0;
    table.ReadRemoteState([&](void* buffer, std::uint32_t size) {
      if (size > kept->size() - at) SignalEngineError(ENGINE_UNCOMPRESS);
      if (size != 0) std::memcpy(buffer, kept->data() + at, size);
      at += size;
    });
  }
  table.HoldBackOpen(true);
  open_deferred_ = true;
  remote_open_index_ = static_cast<std::uint8_t>(cursor_.index_number_after_open_);
  remote_key_.clear();
  remote_record_count_ = 0;
  cursor_.position_ = {};
  cursor_.position_.bof = true;
  cursor_.position_.eof = false;
  return true;
}

bool TRemoteCursorBackend::DeferFilter(TFilter& filter) {
  if (!cursor_.query_read_ || server_gone_ || filter.IsCallback() || cursor_.filters_.size() != 1 ||
      cursor_.Session().ServerVersion() < remote::kQueryBlockServerVersion) {
    return false;
  }
  deferred_filter_ = &filter;
  return true;
}

TFilter* TRemoteCursorBackend::DeferredFilter() const {
  if (deferred_filter_ == nullptr) return nullptr;
  for (const auto& filter : cursor_.filters_) {
    if (filter.get() == deferred_filter_) return deferred_filter_;
  }
  deferred_filter_ = nullptr;
  return nullptr;
}

void TRemoteCursorBackend::ReleaseHeldOpen() noexcept {
  if (!open_deferred_) return;
  open_deferred_ = false;
  if (cursor_.table_ != nullptr) cursor_.table_->HoldBackOpen(false);
}

void TRemoteCursorBackend::SendDeferred() {
  TFilter* filter = DeferredFilter();
  deferred_filter_ = nullptr;
  if (open_deferred_) {
    // Held back on a kept state, the open may find other fields: the
    // cursor was laid out on the kept ones, so the statement runs again.
    const std::uint64_t layout = cursor_.OpenTable().FieldLayoutStamp();
    ReleaseHeldOpen();
    RemoteSendOpen();
    if (cursor_.OpenTable().FieldLayoutStamp() != layout) throw ERemoteLayoutChanged();
  }
  if (filter != nullptr) RemoteAddFilter(*filter, true);
}

TEngineErrorCode TRemoteCursorBackend::TakeRecordBlock(remote::TParamReader& reply, std::int32_t left,
                                                       std::int32_t done, std::uint8_t* records,
                                                       std::int32_t& read) {
  const auto result = static_cast<TEngineErrorCode>(reply.ReadU16());
  ReadCursorPosition(reply);
  read = static_cast<std::int32_t>(reply.ReadU32());
  // The server may send fewer records than asked for, never more.
  if (read < 0 || read > left) SignalEngineError(ENGINE_UNCOMPRESS);
  // The records as the request asked for them: whole, or the ranges of
  // the fields chosen (remote_cursor_block_fields.cpp).
  const std::size_t wire = block_ranges_.empty() ? cursor_.record_size_ : block_wire_size_;
  const std::size_t bytes = static_cast<std::size_t>(read) * wire;
  std::uint8_t* slot =
      records == nullptr ? nullptr : records + static_cast<std::size_t>(done) * cursor_.record_size_;
  if (slot == nullptr) {
    if (reply.SkipParam() != bytes) SignalEngineError(ENGINE_UNCOMPRESS);
    return result;
  }
  if (block_ranges_.empty()) {
    reply.ReadExact(slot, bytes);
  } else {
    const std::span<const std::uint8_t> carried = reply.ReadSpan(bytes);
    if (carried.size() != bytes) SignalEngineError(ENGINE_UNCOMPRESS);
    for (std::int32_t i = 0; i < read; ++i) {
      SpreadBlockRecord(carried.data() + static_cast<std::size_t>(i) * wire,
                        slot + static_cast<std::size_t>(i) * cursor_.record_size_);
    }
  }
  if (read > 0) {
    std::memcpy(cursor_.record_buffer_.data(),
                slot + static_cast<std::size_t>(read - 1) * cursor_.record_size_, cursor_.record_size_);
  }
  return result;
}

TEngineErrorCode TRemoteCursorBackend::RemoteQueryBlock(std::int32_t& count, std::uint8_t* records) {
  const bool opens = open_deferred_;
  TFilter* filter = DeferredFilter();
  // A blob value is read through the server's cursor: the cursor of a
  // query that reads blobs of a table that has them stays until the query
  // lets it go.
  const bool frees =
      !cursor_.query_reads_blobs_ ||
      std::none_of(cursor_.field_defs_.begin(), cursor_.field_defs_.end(),
                   [](const TEngineFieldDesc& field) { return field.DataType == dtBlob; });
  // The stream is made before the request is begun: a tree the stream form
  // cannot carry fails with nothing sent (and nothing held back any more).
  TEngineBuffer tree;
  if (filter != nullptr) WriteExpressionTree(filter->Expression(), tree, cursor_.table_name_);
  remote::TRemoteClient& session_client = cursor_.Session().RemoteClient();
  std::int64_t held_stamp = 0;
  if (opens) {
    const std::vector<std::uint8_t>* kept = session_client.KeptState(KeptStateKey());
    if (kept != nullptr) held_stamp = static_cast<std::int64_t>(remote::TableStateStamp(*kept));
  }
  ReleaseHeldOpen();
  deferred_filter_ = nullptr;
  // The request makes the cursor itself.
  if (opens) create_pending_ = false;

  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_QUERYBLOCK);
  std::uint8_t parts = frees ? remote::kQueryBlockFrees : 0;
  if (opens) parts |= remote::kQueryBlockOpens;
  if (filter != nullptr) parts |= remote::kQueryBlockFilters;
  client.WriteU8(parts);
  if (opens) {
    client.WriteText(cursor_.table_name_);
    client.WriteBool(cursor_.read_only_);
    client.WriteU32(cursor_.directory_->RemoteHandle);
    client.WriteU8(remote_open_index_);
    client.WriteI64(static_cast<std::int64_t>(cursor_.OpenTable().FieldLayoutStamp()));
    client.WriteI64(held_stamp);
  } else {
    client.WriteU32(remote_handle_);
  }
  if (filter != nullptr) {
    client.WriteU32(static_cast<std::uint32_t>(tree.size()));
    client.WriteRequestParam(tree.data(), tree.size());
    client.WriteBool(filter->OwnsExpression());
    client.WriteBool(filter->AfterOthers());
    client.WriteBool(filter->UseThreshold());
    client.WriteBool(filter->EstimateCosts());
    client.WriteBool(true);
    RemoteWritePosition(client, false);
  }
  // The block's prefix says "before the first record".
  cursor_.position_.bof = true;
  cursor_.position_.eof = false;
  RemoteWritePosition(client, false);
  const std::int32_t wanted = std::max(count, 0);
  client.WriteU32(static_cast<std::uint32_t>(wanted));
  WriteBlockRanges(client);

  remote::TParamReader* reply = nullptr;
  try {
    reply = &RemoteExchange(client);
  } catch (...) {
    // The server keeps nothing of a query block that failed.
    remote_handle_ = 0;
    server_gone_ = true;
    throw;
  }
  if (opens) {
    if (reply->ReadU8() != 0) {
      // The fields changed: the state kept goes, and the query runs again.
      session_client.ForgetState(KeptStateKey());
      remote_handle_ = 0;
      server_gone_ = true;
      throw ERemoteLayoutChanged();
    }
    remote_handle_ = reply->ReadU32();
    const bool state_present = reply->ReadBool();
    ReadOpenBlock(*reply, true, state_present ? 1 : 0);
  }
  if (filter != nullptr) {
    const std::uint32_t handle = reply->ReadU32();
    std::uint8_t level = reply->ReadU8();
    if (level > 2) level = 0;
    if (handle == 0 || handle > 0x7FFFFFFFu) {
      cursor_.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "the server gave an invalid filter handle"});
    }
    filter->SetRemoteHandle(static_cast<std::int32_t>(handle));
    filter->optimize_level_ = level;
    ReadCursorPosition(*reply);
  }
  std::int32_t read = 0;
  TEngineErrorCode result = TakeRecordBlock(*reply, wanted, 0, records, read);
  if (reply->ReadBool()) {
    remote_handle_ = 0;
    server_gone_ = true;
  }
  // A block the server could not fill in one reply goes on as any block.
  if (result == 0 && read > 0 && read < wanted && !server_gone_) {
    std::int32_t rest = wanted - read;
    result = RemoteReadRecordBlock(
        rest, records == nullptr ? nullptr : records + static_cast<std::size_t>(read) * cursor_.record_size_);
    read += rest;
  }
  count = read;
  return result;
}

}  // namespace engine
