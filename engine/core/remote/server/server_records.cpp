// The server's side of the record requests: reading the current record,
// appending, modifying, deleting, flushing, unlocking and cancelling an edit
// (wire forms in engine/core/remote/remote_cursor_records.cpp). The index, key,
// range and bookmark requests are in server_records_keys.cpp.
//
// Each request runs the session's own cursor exactly as a local program
// would, after re-seating it on the position the client last saw: the
// record locks (the table's lock bytes, shared with every other session of
// the process and with other programs), the change test against the
// client's copy and the table write lock are all taken here. A record
// parameter must be exactly the cursor's record size; anything else is
// refused before the table is touched.
#include <array>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_blobs.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

// The next parameter as a record buffer of the cursor; an empty parameter
// (no buffer) is allowed only with `optional`, and then leaves it empty.
std::vector<std::uint8_t> ReadRecord(TDataCursor& cursor, TParamReader& request, bool optional = false) {
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  const std::size_t length = request.ReadParam(record.data(), record.size());
  if (length == 0 && optional) return {};
  if (length != record.size()) BadRequest("record of the wrong size");
  return record;
}

// The changed blob values after the fixed parameters of an append or modify
// (server_blobs.cpp reads them into the cursor's open buffers, which the
// write then stores); a client of an older server sends none.
void TakeRecordBlobs(TDataCursor& cursor, TParamReader& request) {
  if (request.BytesLeft() > 0) ReadChangedBlobs(cursor, request);
}

// The record as the client read it, from the digest a write whose lock
// goes with it carries: the server's own record when their digests agree.
// Another workstation's change since the read refuses the write as the
// change test would; the lock and the change test against this copy still
// follow, so a change made after this read is refused too.
std::vector<std::uint8_t> RecordAsRead(TDataCursor& cursor, TParamReader& request) {
  std::array<std::uint8_t, kRecordDigestSize> digest{};
  request.ReadExact(digest.data(), digest.size());
  std::vector<std::uint8_t> stored(cursor.RecordSize(), 0);
  const TEngineErrorCode result = cursor.GetCurrentRecord(stored.data(), false);
  if (result != 0) SignalEngineError(result);
  if (RecordDigest(stored) != digest) SignalEngineError(ENGINE_KEYORRECDELETED);
  return stored;
}

// After a write the engine-opened values are done with; the client drops
// its side of them without asking.
void FreeEngineOpenedBlobs(TDataCursor& cursor) {
  if (!cursor.BlobBuffers().empty()) cursor.FreeAllBlobs(false, true);
}

}  // namespace

bool ServeRecordRequest(TServerSession& session, const TServerOptions& /*options*/, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_GETCURRECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      // A one-byte record (from 3.32): the record is wanted, not sent.
      std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
      const std::size_t length = request.ReadParam(record.data(), record.size());
      const bool wanted_only = length == 1;
      if (length == 0) {
        record.clear();
      } else if (!wanted_only && length != record.size()) {
        BadRequest("record of the wrong size");
      }
      if (wanted_only) std::fill(record.begin(), record.end(), 0);
      const bool lock = request.ReadBool();
      if (lock) CheckLockRights(session, cursor.Directory());
      // Asked for with the lock: the lock, then the record as stored now.
      if (wanted_only && lock) cursor.GetCurrentRecord(nullptr, true);
      const TEngineErrorCode result =
          cursor.GetCurrentRecord(record.empty() ? nullptr : record.data(), lock && !wanted_only);
      reply.WriteU16(static_cast<std::uint16_t>(result));
      WriteCursorPosition(cursor, reply);
      if (!record.empty()) reply.WriteParam(record.data(), record.size());
      return true;
    }
    case REQUEST_CLONECURRECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
      const TEngineErrorCode result = cursor.CloneCurrentRecord(record.data());
      reply.WriteU16(static_cast<std::uint16_t>(result));
      WriteCursorPosition(cursor, reply);
      reply.WriteParam(record.data(), record.size());
      if (result == 0) WriteOpenedBlobs(cursor, record.data(), reply);
      return true;
    }
    case REQUEST_APPENDRECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      std::vector<std::uint8_t> record = ReadRecord(cursor, request);
      const bool reposition = request.ReadBool();
      TakeRecordBlobs(cursor, request);
      cursor.AppendRecord(record.data(), reposition);
      FreeEngineOpenedBlobs(cursor);
      WriteCursorPosition(cursor, reply);
      reply.WriteParam(record.data(), kFirstFieldOffset);
      return true;
    }
    case REQUEST_MODIFYRECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      // From 3.38 an empty record: the changes to the record as read come
      // last, with its digest.
      std::vector<std::uint8_t> record = ReadRecord(cursor, request, true);
      const bool changes_only = record.empty();
      const bool unlock = request.ReadBool();
      const bool reposition = request.ReadBool();
      TakeRecordBlobs(cursor, request);
      const bool record_back = request.BytesLeft() > 0 && request.ReadBool();
      // From 3.35 the record as the client read it: an edit whose lock
      // goes with its post.
      std::vector<std::uint8_t> read;
      if (changes_only) {
        read = RecordAsRead(cursor, request);
        record = read;
        if (!ApplyRecordChanges(request.ReadSpan(request.BytesLeft()), record)) BadRequest("malformed record changes");
      } else if (request.BytesLeft() > 0) {
        read = ReadRecord(cursor, request);
      }
      if (!read.empty()) {
        CheckLockRights(session, cursor.Directory());
        const TEngineErrorCode result = cursor.GetCurrentRecord(read.data(), true);
        if (result != 0) SignalEngineError(result);
        try {
          cursor.ModifyRecord(record.data(), true, reposition);
        } catch (...) {
          cursor.CancelRecord();
          throw;
        }
      } else {
        cursor.ModifyRecord(record.data(), unlock, reposition);
      }
      FreeEngineOpenedBlobs(cursor);
      WriteCursorPosition(cursor, reply);
      reply.WriteParam(record.data(), kFirstFieldOffset);
      if (record_back) {
        std::vector<std::uint8_t> stored(cursor.RecordSize(), 0);
        reply.WriteU16(static_cast<std::uint16_t>(cursor.GetCurrentRecord(stored.data())));
        reply.WriteParam(stored.data(), stored.size());
      }
      return true;
    }
    case REQUEST_DELETERECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      const std::vector<std::uint8_t> record = ReadRecord(cursor, request);
      const bool reposition = request.ReadBool();
      cursor.DeleteRecord(record.data(), reposition);
      // The client drops every blob buffer with the record; so do the twins.
      if (!cursor.BlobBuffers().empty()) cursor.FreeAllBlobs(true, true);
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_FLUSHBUFFERS: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      bool flags[5] = {};
      for (bool& flag : flags) flag = request.ReadBool();
      cursor.FinishWrite(flags[0], flags[1], flags[2], flags[3], flags[4]);
      return true;
    }
    case REQUEST_WRITEUNLOCKRECORD: {
      TDataCursor& cursor = SeatCursor(session, request);
      cursor.UnlockRecord(static_cast<std::int32_t>(request.ReadU32()));
      return true;
    }
    case REQUEST_CANCELRECORD:
      CursorOf(session, request.ReadU32()).CancelRecord();
      return true;
    default:
      return ServeRecordKeyRequest(session, code, request, reply);
  }
}

}  // namespace engine::remote
