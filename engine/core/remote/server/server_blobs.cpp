// The server's side of the blob requests (wire forms:
// engine/core/remote/remote_cursor_blobs.cpp). Each runs the local routine on the
// session's cursor with the record buffer the client sent, and answers the
// routine's result as the first reply parameter.
//
// Lengths are the client's word and are checked before anything is
// allocated: one GETBLOB or PUTBLOB moves at most kMaxPiece bytes, and one
// PUTBLOB or TRUNCATEBLOB grows a value by at most kMaxPiece bytes (10029
// beyond: a few bytes of request must not make the server zero-fill two
// gigabytes); a changed-value list names at most as many values as a cursor
// can hold open, and its bytes must be in the request and add up to the
// sizes it announces.
#include "engine/core/remote/server/server_blobs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/base/errors.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

// Value bytes of a value head (the client pulls the rest in pieces).
constexpr std::size_t kHeadPiece = 1u << 20;
// The most bytes one GETBLOB or PUTBLOB moves.
constexpr std::int64_t kMaxPiece = 16 << 20;

[[noreturn]] void Malformed(const TDataCursor& cursor, std::string_view detail) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.table = cursor.TableName(), .detail = detail});
}

std::vector<std::uint8_t> ReadRecord(const TDataCursor& cursor, TParamReader& request) {
  std::vector<std::uint8_t> record(cursor.GetPhysicalRecordSize());
  request.ReadExact(record.data(), record.size());
  return record;
}

std::int32_t ReadI32(TParamReader& request) { return static_cast<std::int32_t>(request.ReadU32()); }

TBlobBuffer* BufferOf(const TDataCursor& cursor, std::int32_t handle) {
  for (const auto& buffer : cursor.BlobBuffers()) {
    if (buffer->handle == handle) return buffer.get();
  }
  return nullptr;
}

void WriteValueHead(const TBlobBuffer& buffer, TFrameBuilder& reply) {
  const std::int32_t size = std::max(buffer.size, 0);
  reply.WriteU32(static_cast<std::uint32_t>(size));
  reply.WriteParam(buffer.GetData(), std::min<std::size_t>(static_cast<std::size_t>(size), kHeadPiece));
}

// A write or cut that ends at `end` stays within one piece of growth.
bool GrowthAllowed(TDataCursor& cursor, std::uint16_t field, std::uint8_t* record, bool by_table,
                   std::int64_t end) {
  std::int32_t size = 0;
  if (cursor.GetBlobSize(field, record, size, by_table) != 0) return true;  // the routine answers
  return end - size <= kMaxPiece;
}

void OpenBlob(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  const std::uint16_t field = request.ReadU16();
  std::vector<std::uint8_t> record = ReadRecord(cursor, request);
  const std::uint8_t mode = request.ReadU8();
  const bool by_table = request.ReadBool();
  const bool engine_open = request.ReadBool();
  const TEngineFieldDesc definition = by_table ? cursor.GetTableFieldDef(field) : cursor.GetFieldDef(field);
  const std::int32_t reference = definition.DataType == dtBlob ? GetBlobReference(definition, record.data()) : 0;
  std::int32_t size = 0;
  const TEngineErrorCode result =
      cursor.OpenBlob(field, record.data(), mode, by_table, engine_open, size, false);
  reply.WriteU16(result);
  if (result != 0) return;
  reply.WriteParam(record.data(), record.size());
  if (reference == 0) return;
  const TBlobBuffer* buffer = BufferOf(cursor, -GetBlobReference(definition, record.data()));
  if (buffer == nullptr) Malformed(cursor, "open blob: no buffer");
  WriteValueHead(*buffer, reply);
}

void GetBlob(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  const std::uint16_t field = request.ReadU16();
  std::vector<std::uint8_t> record = ReadRecord(cursor, request);
  const std::int32_t offset = ReadI32(request);
  const std::int32_t length = ReadI32(request);
  const bool by_table = request.ReadBool();
  std::vector<std::uint8_t> bytes;
  std::int32_t count = 0;
  TEngineErrorCode result = ENGINE_INVALIDBLOBLEN;
  if (length <= kMaxPiece) {
    bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
    result = cursor.GetBlob(field, record.data(), offset, bytes.data(), length, count, by_table);
  }
  reply.WriteU16(result);
  reply.WriteU32(static_cast<std::uint32_t>(count));
  reply.WriteParam(bytes.data(), static_cast<std::size_t>(count));
}

void PutBlob(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  const std::uint16_t field = request.ReadU16();
  std::vector<std::uint8_t> record = ReadRecord(cursor, request);
  const std::int32_t offset = ReadI32(request);
  const std::int32_t length = ReadI32(request);
  std::vector<std::uint8_t> bytes;
  TEngineErrorCode result = ENGINE_INVALIDBLOBLEN;
  if (length >= 0 && length <= kMaxPiece) {
    bytes.resize(static_cast<std::size_t>(length));
    request.ReadExact(bytes.data(), bytes.size());
    result = 0;
  } else {
    request.SkipParam();
  }
  const bool by_table = request.ReadBool();
  if (result == 0 && !GrowthAllowed(cursor, field, record.data(), by_table, std::int64_t{offset} + length)) {
    result = ENGINE_INVALIDBLOBLEN;
  }
  if (result == 0) result = cursor.PutBlob(field, record.data(), offset, bytes.data(), length, by_table);
  reply.WriteU16(result);
  reply.WriteParam(record.data(), record.size());
}

// One changed value of the list, read but not yet applied.
struct TSentValue {
  TBlobBuffer* buffer = nullptr;
  bool engine_open = false;
  std::int32_t size = 0;
  bool ahead = false;  // the twin already holds it (PUTBLOB pieces)
  std::vector<std::uint8_t> bytes;
};

void ReadValue(const TDataCursor& cursor, TSentValue& value, TParamReader& request) {
  if (value.size < 1) return;
  const std::size_t size = static_cast<std::size_t>(value.size);
  // The bytes must be in the request before room is made for them.
  if (size > request.BytesLeft()) {
    if (request.SkipParam() != 0 || value.buffer->size < value.size) {
      Malformed(cursor, "blob value shorter than its size");
    }
    value.ahead = true;
    return;
  }
  value.bytes.resize(size);
  std::size_t sum = request.ReadParam(value.bytes.data(), size);
  if (sum == 0) {
    if (value.buffer->size < value.size) Malformed(cursor, "blob value not sent ahead");
    value.ahead = true;
    value.bytes.clear();
    return;
  }
  while (sum < size) {
    const std::size_t piece = request.ReadParam(value.bytes.data() + sum, size - sum);
    if (piece == 0) Malformed(cursor, "blob value shorter than its size");
    sum += piece;
  }
}

}  // namespace

void ReadChangedBlobs(TDataCursor& cursor, TParamReader& request) {
  // Everything is read and matched first: a malformed list or a handle the
  // cursor does not hold changes no buffer.
  const std::uint32_t count = request.ReadU32();
  if (count > kMaxCursorBlobs) Malformed(cursor, "too many blob values");
  std::vector<TSentValue> values(count);
  for (TSentValue& value : values) {
    const std::int32_t handle = ReadI32(request);
    value.engine_open = request.ReadBool();
    value.size = ReadI32(request);
    if (value.size < 0) SignalEngineError(ENGINE_INVALIDBLOBLEN, {.table = cursor.TableName()});
    value.buffer = BufferOf(cursor, handle);
    if (value.buffer == nullptr) SignalEngineError(ENGINE_INVALIDBLOBHANDLE, {.table = cursor.TableName()});
    ReadValue(cursor, value, request);
  }
  for (TSentValue& value : values) {
    TBlobBuffer& buffer = *value.buffer;
    buffer.SetSize(value.size);  // a value sent ahead may have been longer
    if (!value.bytes.empty()) std::memcpy(buffer.GetData(), value.bytes.data(), value.bytes.size());
    buffer.changed = true;
    buffer.engine_open = value.engine_open;
  }
}

void WriteOpenedBlobs(TDataCursor& cursor, const std::uint8_t* record, TFrameBuilder& reply) {
  for (const TEngineFieldDesc& definition : cursor.FieldDefs()) {
    if (definition.DataType != dtBlob || record[definition.Offset] != 1) continue;
    const std::int32_t reference = GetBlobReference(definition, record);
    if (reference >= 0) continue;
    const TBlobBuffer* buffer = BufferOf(cursor, -reference);
    if (buffer == nullptr) Malformed(cursor, "cloned blob without a buffer");
    WriteValueHead(*buffer, reply);
  }
}

bool ServeBlobRequest(TServerSession& session, const TServerOptions& /*options*/, std::uint16_t code,
                      TParamReader& request, TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_OPENBLOB:
      OpenBlob(session, request, reply);
      return true;
    case REQUEST_FREEBLOB: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      const std::uint16_t field = request.ReadU16();
      std::vector<std::uint8_t> record = ReadRecord(cursor, request);
      const bool by_table = request.ReadBool();
      const bool engine_open = request.ReadBool();
      reply.WriteU16(cursor.FreeBlob(field, record.data(), by_table, engine_open));
      return true;
    }
    case REQUEST_FREEALLBLOBS: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      cursor.FreeAllBlobs(request.ReadBool());
      return true;
    }
    case REQUEST_GETBLOB:
      GetBlob(session, request, reply);
      return true;
    case REQUEST_PUTBLOB:
      PutBlob(session, request, reply);
      return true;
    case REQUEST_TRUNCATEBLOB: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      const std::uint16_t field = request.ReadU16();
      std::vector<std::uint8_t> record = ReadRecord(cursor, request);
      const std::int32_t length = ReadI32(request);
      const bool by_table = request.ReadBool();
      reply.WriteU16(GrowthAllowed(cursor, field, record.data(), by_table, length)
                         ? cursor.TruncateBlob(field, record.data(), length, by_table)
                         : ENGINE_INVALIDBLOBLEN);
      reply.WriteParam(record.data(), record.size());
      return true;
    }
    case REQUEST_GETBLOBSIZE: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      const std::uint16_t field = request.ReadU16();
      std::vector<std::uint8_t> record = ReadRecord(cursor, request);
      const bool by_table = request.ReadBool();
      std::int32_t size = 0;
      const TEngineErrorCode result = cursor.GetBlobSize(field, record.data(), size, by_table);
      reply.WriteU16(result);
      reply.WriteU32(static_cast<std::uint32_t>(size));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::remote
