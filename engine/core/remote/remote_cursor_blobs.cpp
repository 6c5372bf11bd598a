// The blob requests of a remote cursor (framing in
// engine/core/remote/protocol.h).
//
// A remote cursor keeps its blob buffers on the client, as a local one does:
// reads, writes, cuts and sizes of an open value never travel. The server
// keeps a twin of every open buffer on its own cursor, and the client buffer
// takes the twin's handle, so a record buffer sent to the server names the
// twin (an open whose handle a client buffer still carries raises 10030).
// The server hears of a buffer at open and at free, and of its changed value
// when the record is posted.
//
// Requests (every one begins with the server's cursor handle, u32; `field`
// is u16, `record` the table's record size in bytes with the blob field
// naming the twin, `by-table` and `engine-open` booleans, offsets, lengths
// and sizes u32). A successful reply starts with the blob routine's result
// (u16: the code the local routine returns, such as 10753, 10030 or 8711);
// errors the server raises come back as error replies.
//   OPENBLOB (62)      field, record, mode (u8), by-table, engine-open
//                      reply: result; when 0: record (the field now names the
//                      twin) and, when the field's reference was not 0, the
//                      value head
//   FREEBLOB (63)      field, record, by-table, engine-open
//                      reply: result
//   FREEALLBLOBS (64)  all (bool)                      reply: nothing
//   GETBLOB (65)       field, record, offset, length, by-table
//                      reply: result, count, the bytes (count of them)
//   PUTBLOB (66)       field, record, offset, length, the bytes, by-table
//                      reply: result, record
//   TRUNCATEBLOB (67)  field, record, length, by-table reply: result, record
//   GETBLOBSIZE (68)   field, record, by-table          reply: result, size
//
// Value head: the size, then the value's first bytes as one parameter (the
// server sends up to 1 MB). A longer value continues with GETBLOB requests
// of a piece each (1 MB), so no frame outgrows the frame cap:
// right after OPENBLOB, and before the first use of a value that another
// reply carried (a cloned record's blobs, RemoteOpenServerBlobs).
//
// Changed values inside APPENDRECORD and MODIFYRECORD, after the request's
// own parameters (WriteChangedBlobs): the count of changed buffers (u32),
// then per buffer its handle (u32), engine-open, size and, when the size is
// above 0, the value as one parameter, or one empty parameter when the value
// went ahead to the twin in PUTBLOB pieces (RemoteSendBlobsAhead, called
// before the request is begun). Values that go inline may take half the
// frame cap together; more is refused with 10029 before anything is sent.
// The server's reader (ReadChangedBlobs) also takes a value split into
// several parameters.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

constexpr std::uint8_t kBlobModeWrite = 2;
// The most value bytes one parameter carries, and the piece of GETBLOB and
// PUTBLOB (the server takes pieces up to 16 MB).
constexpr std::int64_t kRemoteBlobPiece = 1 << 20;
constexpr std::int64_t kMaxBlobLength = std::numeric_limits<std::int32_t>::max();
// The inline bytes one record write may carry, well within the frame cap
// (the record and the other parameters need room too).
// TRemoteBlobState::loaded of a value that is all there (whatever its size
// becomes later).
constexpr std::int32_t kWholeValue = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInlineBudget = remote::kMaxFrameLength / 2;

void StoreReference(const TEngineFieldDesc& field, std::uint8_t* record, std::int32_t reference,
                    bool has_value) {
  record[field.Offset] = has_value ? 1 : 0;
  SetBlobReference(field, record, reference);
}

std::uint32_t SlotIn(const std::uint8_t* record) {
  std::uint32_t slot = 0;
  std::memcpy(&slot, record + kRecordLinkOffset, sizeof slot);
  return slot;
}

}  // namespace

// ---- Opening and freeing -------------------------------------------------------------

TEngineErrorCode TRemoteCursorBackend::RemoteOpenBlob(const TEngineFieldDesc& definition, std::uint16_t field,
                                             std::uint8_t* record, std::uint8_t mode, bool by_table,
                                             bool engine_open, bool server_opened, std::int32_t& size) {
  size = 0;
  const std::int32_t reference = GetBlobReference(definition, record);
  if (cursor_.blob_buffers_.size() >= kMaxCursorBlobs) return ENGINE_OPENBLOBLIMIT;

  remote::TParamReader* reply = nullptr;
  std::int32_t twin = reference;
  if (server_opened) {
    reply = &cursor_.Session().RemoteClient().Reply();
  } else {
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_OPENBLOB);
    client.WriteU32(remote_handle_);
    client.WriteU16(field);
    client.WriteRequestParam(record, cursor_.record_size_);
    client.WriteU8(mode);
    client.WriteBool(by_table);
    client.WriteBool(engine_open);
    reply = &RemoteExchange(client);
    if (const TEngineErrorCode result = reply->ReadU16(); result != 0) return result;
    std::vector<std::uint8_t> answered(cursor_.record_size_);
    reply->ReadExact(answered.data(), answered.size());
    twin = GetBlobReference(definition, answered.data());
  }
  if (twin >= 0 || twin == std::numeric_limits<std::int32_t>::min()) {
    cursor_.Fail(ENGINE_REMOTEINVREQUEST,
         {.field = GetShortString(definition.Name), .detail = "open blob: no server handle"});
  }
  if (cursor_.FindBlobBuffer(twin) != nullptr) {
    // A buffer of this cursor still carries the handle the server gave the
    // new twin (its own twin is gone): under another handle the records
    // sent to the server would name no twin, so the open is refused.
    cursor_.Fail(ENGINE_INVALIDBLOBHANDLE,
         {.field = GetShortString(definition.Name), .detail = "open blob: server handle already in use"});
  }

  auto buffer = std::make_unique<TBlobBuffer>(cursor_);
  buffer->field_no = definition.FieldNo;
  // A value the server opened for a new record has no stored chain yet.
  buffer->first_block = reference > 0 ? reference : 0;
  buffer->mode = mode;
  buffer->engine_open = engine_open;
  buffer->stamp = GetBlobStamp(definition, record);
  buffer->record_slot = SlotIn(record);
  buffer->remote_handle = -twin;
  buffer->handle = -twin;
  TRemoteBlobState state{buffer->handle, field, by_table, kWholeValue, false};
  if (reference != 0) {
    // The value head: its size and its first piece.
    const std::uint32_t total = reply->ReadU32();
    if (total > kMaxBlobLength) cursor_.Fail(ENGINE_INVALIDBLOBLEN, {.field = GetShortString(definition.Name)});
    buffer->SetSize(static_cast<std::int32_t>(total));
    const std::size_t head = reply->ReadParam(buffer->GetData(), total);
    if (head < total) state.loaded = static_cast<std::int32_t>(head);
    buffer->changed = false;
    buffer->stored_size = buffer->size;
  }
  buffer->AddHolder();
  size = buffer->size;
  StoreReference(definition, record, -buffer->handle, buffer->size != 0);
  TBlobBuffer& held = *buffer;
  cursor_.blob_buffers_.push_back(std::move(buffer));
  remote_blobs_.push_back(state);
  // After OPENBLOB nothing else waits in the reply: the rest comes now.
  // Values of another reply wait until first used.
  if (!server_opened && state.loaded != kWholeValue) return RemoteCompleteBlob(held, false);
  return 0;
}

void TRemoteCursorBackend::RemoteOpenServerBlobs(std::uint8_t* record) {
  cursor_.ForEachUnplacedBlob(record, [&](std::uint16_t field, const TEngineFieldDesc& definition) {
    std::int32_t size = 0;
    if (const TEngineErrorCode result =
            cursor_.OpenBlob(field, record, kBlobModeWrite, false, true, size, /*server_opened=*/true);
        result != 0) {
      cursor_.Fail(result, {.field = GetShortString(definition.Name)});
    }
  });
}

TEngineErrorCode TRemoteCursorBackend::RemoteFreeBlob(std::uint16_t field, std::uint8_t* record, bool by_table,
                                             bool engine_open, const TBlobBuffer& buffer) {
  const TEngineFieldDesc definition = cursor_.BlobFieldDef(field, by_table);
  StoreReference(definition, record, -buffer.remote_handle, buffer.size != 0);
  // A session being logged out: its blob handles go with the server's cursors.
  if (cursor_.Session().RemoteClient().Ending()) return 0;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_FREEBLOB);
  client.WriteU32(remote_handle_);
  client.WriteU16(field);
  client.WriteRequestParam(record, cursor_.record_size_);
  client.WriteBool(by_table);
  client.WriteBool(engine_open);
  // A server that takes batches gets it with the next request
  // (client_batch.cpp): a failed free leaves the value to its cursor's.
  if (cursor_.Session().ServerVersion() >= remote::kBatchServerVersion) {
    client.SendLater();
    return 0;
  }
  return RemoteExchange(client).ReadU16();
}

void TRemoteCursorBackend::RemoteFreeAllBlobs(bool all) {
  if (remote_handle_ == 0 || cursor_.Session().RemoteClient().Ending()) return;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_FREEALLBLOBS);
  client.WriteU32(remote_handle_);
  client.WriteBool(all);
  RemoteExchange(client);
}

void TRemoteCursorBackend::RemoteForgetBlob(std::int32_t handle) {
  std::erase_if(remote_blobs_, [handle](const TRemoteBlobState& state) { return state.handle == handle; });
}

// ---- Values in pieces -----------------------------------------------------------------

namespace {

// A record buffer whose blob field names the twin `twin_handle`: how
// GETBLOB and PUTBLOB address a value (the server reads only that field).
std::vector<std::uint8_t> TwinRecord(std::size_t record_size, const TEngineFieldDesc& definition,
                                     std::int32_t twin_handle, bool has_value) {
  std::vector<std::uint8_t> record(record_size, 0);
  if (definition.Offset + 9u <= record_size) StoreReference(definition, record.data(), -twin_handle, has_value);
  return record;
}

}  // namespace

TEngineErrorCode TRemoteCursorBackend::RemoteCompleteBlob(TBlobBuffer& buffer, bool changing) {
  auto state = std::find_if(remote_blobs_.begin(), remote_blobs_.end(),
                            [&buffer](const TRemoteBlobState& held) { return held.handle == buffer.handle; });
  if (state == remote_blobs_.end()) return 0;
  if (changing) state->sent_ahead = false;
  if (state->loaded == kWholeValue) return 0;
  const TEngineFieldDesc definition = cursor_.BlobFieldDef(state->field, state->by_table);
  const std::vector<std::uint8_t> twin =
      TwinRecord(cursor_.record_size_, definition, buffer.remote_handle, buffer.size != 0);
  while (state->loaded < buffer.size) {
    const std::int32_t length =
        static_cast<std::int32_t>(std::min<std::int64_t>(kRemoteBlobPiece, buffer.size - state->loaded));
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_GETBLOB);
    client.WriteU32(remote_handle_);
    client.WriteU16(state->field);
    client.WriteRequestParam(twin.data(), twin.size());
    client.WriteU32(static_cast<std::uint32_t>(state->loaded));
    client.WriteU32(static_cast<std::uint32_t>(length));
    client.WriteBool(state->by_table);
    remote::TParamReader& reply = RemoteExchange(client);
    const TEngineErrorCode result = reply.ReadU16();
    const std::uint32_t count = reply.ReadU32();
    if (result != 0 && result != ENGINE_ENDOFBLOB) return result;
    // Exactly the piece asked for: a shorter value on the server means the
    // twin lost bytes, and what arrived must not pass for the whole value.
    if (count != static_cast<std::uint32_t>(length) ||
        reply.ReadParam(buffer.GetData() + state->loaded, static_cast<std::size_t>(length)) != count) {
      return ENGINE_ENDOFBLOB;
    }
    state->loaded += length;
  }
  state->loaded = kWholeValue;
  return 0;
}

void TRemoteCursorBackend::RemoteSendBlobsAhead() {
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed || buffer->size <= static_cast<std::int64_t>(kRemoteBlobPiece)) continue;
    auto state =
        std::find_if(remote_blobs_.begin(), remote_blobs_.end(),
                     [&buffer](const TRemoteBlobState& held) { return held.handle == buffer->handle; });
    if (state == remote_blobs_.end() || state->sent_ahead) continue;
    const TEngineFieldDesc definition = cursor_.BlobFieldDef(state->field, state->by_table);
    const std::vector<std::uint8_t> twin =
        TwinRecord(cursor_.record_size_, definition, buffer->remote_handle, true);
    for (std::int32_t offset = 0; offset < buffer->size;) {
      const std::int32_t length =
          static_cast<std::int32_t>(std::min<std::int64_t>(kRemoteBlobPiece, buffer->size - offset));
      remote::TRemoteClient& client = RemoteStart(remote::REQUEST_PUTBLOB);
      client.WriteU32(remote_handle_);
      client.WriteU16(state->field);
      client.WriteRequestParam(twin.data(), twin.size());
      client.WriteU32(static_cast<std::uint32_t>(offset));
      client.WriteU32(static_cast<std::uint32_t>(length));
      client.WriteRequestParam(buffer->GetData() + offset, static_cast<std::size_t>(length));
      client.WriteBool(state->by_table);
      if (const TEngineErrorCode result = RemoteExchange(client).ReadU16(); result != 0) {
        cursor_.Fail(result, {.field = GetShortString(definition.Name)});
      }
      offset += length;
    }
    state->sent_ahead = true;
  }
}

bool TRemoteCursorBackend::RemoteWriteChangedBlobs() {
  remote::TRemoteClient& client = cursor_.Session().RemoteClient();
  const TBlobBuffer* first_changed = nullptr;
  std::uint32_t count = 0;
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    if (first_changed == nullptr) {
      first_changed = buffer.get();
    } else if (buffer->record_slot != first_changed->record_slot) {
      cursor_.Fail(ENGINE_MEMOCORRUPT);
    }
    ++count;
  }
  client.WriteU32(count);
  std::int64_t inline_bytes = 0;
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    auto state =
        std::find_if(remote_blobs_.begin(), remote_blobs_.end(),
                     [&buffer](const TRemoteBlobState& held) { return held.handle == buffer->handle; });
    const bool ahead = state != remote_blobs_.end() && state->sent_ahead;
    client.WriteU32(static_cast<std::uint32_t>(buffer->remote_handle));
    client.WriteBool(buffer->engine_open);
    client.WriteU32(static_cast<std::uint32_t>(std::max(buffer->size, 0)));
    if (buffer->size > 0) {
      if (ahead) {
        client.WriteRequestParam(nullptr, 0);
      } else {
        // Refused here, before anything is sent: a frame over the cap
        // would cost the connection.
        inline_bytes += buffer->size;
        if (inline_bytes > kInlineBudget) {
          cursor_.Fail(ENGINE_INVALIDBLOBLEN, {.detail = "blob values too long for one record write"});
        }
        client.WriteRequestParam(buffer->GetData(), static_cast<std::size_t>(buffer->size));
      }
    }
    // Changed stays set until the server has written the value (see
    // FreeAllBlobs): a request that fails, even one that never arrives,
    // sends the value again at the next post.
  }
  return count != 0;
}

}  // namespace engine
