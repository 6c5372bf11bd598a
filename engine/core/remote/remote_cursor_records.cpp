// The record requests of a remote cursor (framing in
// engine/core/remote/protocol.h; "prefix" is the position prefix: cursor
// handle u32, the current key as last reported, BOF 1, EOF 1; "position"
// is the position block of remote_cursor_exchange.cpp; "record" is the
// record buffer, RecordSize bytes):
//   GETCURRECORD (24)     prefix, record (empty when the caller passed none),
//                         lock (1)
//                         reply: result (u16), position, record (when one
//                                was sent)
//                         From 3.32 (kRecordBackServerVersion) the record
//                         may be one byte (1): the record is wanted and not
//                         sent; with the lock the server locks first and
//                         then reads the record as stored (no change test)
//   CLONECURRECORD (25)   prefix
//                         reply: result (u16), position, record, then the
//                                value heads of its blob values (as
//                                remote_cursor_blobs.cpp describes them)
//   APPENDRECORD (28)     prefix, record, reposition (1), blobs*
//                         reply: position, record header (9 bytes: status,
//                                slot, record id as the server wrote them)
//   MODIFYRECORD (29)     prefix, record, unlock (1), reposition (1), blobs*,
//                         from 3.32: record back (1); from 3.35
//                         (kLockAtPostServerVersion), when the edit took no
//                         lock: the record as the client read it (the
//                         server locks, runs the change test on it, writes
//                         and unlocks; a failed test or write leaves the
//                         record unlocked and unchanged); from 3.38
//                         (kRecordChangesServerVersion), with that lock: the
//                         record parameter empty, and after record back the
//                         digest of the record as read (32 bytes,
//                         RecordDigest) and the changes from it to the new
//                         record (RecordChanges): the server reads its own
//                         record, refuses with KEYORRECDELETED when the
//                         digests differ, and writes its record with the
//                         changes after the lock and the change test
//                         reply: position, record header (9 bytes); with
//                                record back: then result (u16) and the
//                                record where the cursor stands (as
//                                GETCURRECORD's)
//   DELETERECORD (30)     prefix, the caller's copy of the record,
//                         reposition (1)
//                         reply: position
//   FLUSHBUFFERS (31)     handle (u32), write-always, trim, data changed,
//                         indexes changed, blobs changed (1 each)
//                         reply: none
//   WRITEUNLOCKRECORD (42) prefix, record number (i32; 0 the current record)
//                         reply: none
//   CANCELRECORD (124)    handle (u32)
//                         reply: none
// blobs* (servers from 3.11 on): the changed blob values, as
// remote_cursor_blobs.cpp describes them.
//
// The record header in the write replies is what a local append or modify
// leaves in the caller's buffer (the new record id above all), so a client
// learns the id of the record it appended.
//
// The server takes every lock, runs the change test and writes; the client
// only mirrors the record it holds locked for an edit (its table's lock
// marks), so that a second cursor of the same database is refused at once
// and Close gives the lock back.
//
// The record that came back with an edit's lock or with a post (from 3.32)
// is kept until the cursor's next request or move and serves the read of
// the current record that follows (an edit reads the record it locked, a
// post the record it wrote), when no request of the session came between. Checks that need no table (writable cursor,
// required fields, limits) run on the client before anything is sent.
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Servers from this version on keep blob values on the client side and take
// the changed ones inside APPENDRECORD and MODIFYRECORD.
constexpr std::int64_t kClientBlobsServerVersion = 31100;
// Servers from this version on know CANCELRECORD.
constexpr std::int64_t kCancelRecordServerVersion = 30900;

}  // namespace

// ---- Reading ------------------------------------------------------------------------------------

bool TRemoteCursorBackend::TakeRecordBack(std::uint8_t* record, TEngineErrorCode& result) {
  if (record_back_.empty()) return false;
  const bool current = record_back_requests_ == cursor_.Session().RemoteTraffic().Requests;
  if (current) {
    std::memcpy(record, record_back_.data(), cursor_.record_size_);
    result = record_back_result_;
  }
  record_back_.clear();
  return current;
}

void TRemoteCursorBackend::KeepRecordBack(remote::TParamReader& reply, TEngineErrorCode result) {
  record_back_result_ = result;
  record_back_.resize(cursor_.record_size_);
  reply.ReadExact(record_back_.data(), cursor_.record_size_);
  record_back_requests_ = cursor_.Session().RemoteTraffic().Requests;
}

TRemoteCursorBackend::TKeptWalk TRemoteCursorBackend::NoteKeptWalk() const {
  TKeptWalk walk;
  const bool walking =
      last_request_code_ == remote::REQUEST_GETNEXTRECORD || last_request_code_ == remote::REQUEST_GETPRIORRECORD;
  // (A block used up still marks the walk: its next block grows.)
  if (!walking || kept_writes_ != SessionWrites()) return walk;
  walk.position = kept_position_;
  walk.code = last_request_code_;
  walk.key = remote_key_;
  walk.view_count = remote_record_count_;
  return walk;
}

void TRemoteCursorBackend::ResumeKeptWalk(const TKeptWalk& walk) {
  if (walk.code == 0 || walk.key != remote_key_ || walk.view_count != remote_record_count_ ||
      cursor_.position_.bof || cursor_.position_.eof) {
    return;
  }
  kept_position_ = walk.position;
  last_request_code_ = walk.code;
  counts_newer_than_block_ = true;
  // The write was this cursor's own, of the record it stands on.
  kept_writes_ = SessionWrites();
}

TEngineErrorCode TRemoteCursorBackend::RemoteGetCurrentRecord(std::uint8_t* record, bool lock) {
  TEngineErrorCode kept = 0;
  if (record != nullptr && !lock && TakeRecordBack(record, kept)) return kept;
  const TKeptWalk walk = lock ? NoteKeptWalk() : TKeptWalk{};
  // A plain read or the edit's lock: the server sends the record (the lock
  // keeps it for the read that follows) and is sent none. A lock with the
  // caller's record runs the change test on it: that record goes.
  const bool record_back = cursor_.Session().ServerVersion() >= remote::kRecordBackServerVersion &&
                           (record == nullptr ? lock : !lock);
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_GETCURRECORD);
  RemoteWritePosition(client);
  if (record_back) {
    const std::uint8_t wanted = 1;
    client.WriteRequestParam(&wanted, 1);
  } else {
    client.WriteRequestParam(record, record != nullptr ? cursor_.record_size_ : 0);
  }
  client.WriteBool(lock);
  remote::TParamReader& reply = RemoteExchange(client);
  const TEngineErrorCode result = reply.ReadU16();
  ReadCursorPosition(reply);
  ResumeKeptWalk(walk);
  if (record != nullptr) {
    reply.ReadExact(record, cursor_.record_size_);
  } else if (record_back) {
    KeepRecordBack(reply, result);
  }
  // The server holds the lock of a pessimistic edit now; the client marks it
  // too (a second cursor of this database is refused without a request).
  if (result == 0 && lock && !cursor_.exclusive_ && !cursor_.read_only_files_ &&
      cursor_.Session().LockProtocol() == kLockPessimistic) {
    cursor_.LockRecord(cursor_.position_.physical_rec_no);
  }
  return result;
}

TEngineErrorCode TRemoteCursorBackend::RemoteCloneCurrentRecord(std::uint8_t* record) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_CLONECURRECORD);
  RemoteWritePosition(client);
  remote::TParamReader& reply = RemoteExchange(client);
  const TEngineErrorCode result = reply.ReadU16();
  ReadCursorPosition(reply);
  if (record == nullptr) return result;
  reply.ReadExact(record, cursor_.record_size_);
  // The copy's blob values are new values the server opened for it; the
  // client takes them over as its own buffers.
  if (result == 0 && cursor_.GetServerVersion() >= kClientBlobsServerVersion) RemoteOpenServerBlobs(record);
  return result;
}

// ---- Writing ------------------------------------------------------------------------------------

void TRemoteCursorBackend::SendBlobsAhead() {
  // Values too long to travel inside the write go to the server first.
  if (cursor_.GetServerVersion() >= kClientBlobsServerVersion && !cursor_.blob_buffers_.empty())
    RemoteSendBlobsAhead();
}

void TRemoteCursorBackend::RemoteWriteRecordBlobs(remote::TRemoteClient& client) {
  if (cursor_.GetServerVersion() < kClientBlobsServerVersion) return;
  // Without open values there is nothing to send but the count; with them
  // the blob side writes the count and the changed values.
  if (cursor_.blob_buffers_.empty()) {
    client.WriteU32(0);
    return;
  }
  cursor_.WriteChangedBlobs();
}

void TRemoteCursorBackend::RemoteAppendRecord(std::uint8_t* record, bool reposition) {
  SendBlobsAhead();
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_APPENDRECORD);
  RemoteWritePosition(client);
  client.WriteRequestParam(record, cursor_.record_size_);
  client.WriteBool(reposition);
  RemoteWriteRecordBlobs(client);
  remote::TParamReader& reply = RemoteExchange(client);
  ReadCursorPosition(reply);
  reply.ReadExact(record, kFirstFieldOffset);
  // The server wrote the values and freed its engine-opened buffers.
  if (cursor_.GetServerVersion() >= kClientBlobsServerVersion && !cursor_.blob_buffers_.empty())
    cursor_.FreeAllBlobs(false, true);
}

void TRemoteCursorBackend::RemoteModifyRecord(std::uint8_t* record, bool unlock, bool reposition,
                                              const std::uint8_t* read) {
  SendBlobsAhead();
  // A lock that goes with the write, to a server that reads its own record:
  // the digest of the record as read and the changes go instead of both
  // records.
  const bool changes_only = read != nullptr && cursor_.GetServerVersion() >= remote::kRecordChangesServerVersion;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_MODIFYRECORD);
  RemoteWritePosition(client);
  client.WriteRequestParam(record, changes_only ? 0 : cursor_.record_size_);
  client.WriteBool(unlock);
  client.WriteBool(reposition);
  RemoteWriteRecordBlobs(client);
  const bool record_back = cursor_.GetServerVersion() >= remote::kRecordBackServerVersion;
  if (record_back || read != nullptr) client.WriteBool(record_back);
  if (changes_only) {
    const std::span<const std::uint8_t> as_read(read, cursor_.record_size_);
    const std::array<std::uint8_t, remote::kRecordDigestSize> digest = remote::RecordDigest(as_read);
    client.WriteRequestParam(digest.data(), digest.size());
    const std::vector<std::uint8_t> changes =
        remote::RecordChanges(as_read, std::span<const std::uint8_t>(record, cursor_.record_size_));
    client.WriteRequestParam(changes.data(), changes.size());
  } else if (read != nullptr) {
    client.WriteRequestParam(read, cursor_.record_size_);
  }
  const TKeptWalk walk = NoteKeptWalk();
  remote::TParamReader& reply = RemoteExchange(client);
  // The edit's lock went with the post on the server.
  const std::int32_t held = cursor_.locked_record_;
  if (unlock && held != 0 && cursor_.Session().LockProtocol() == kLockPessimistic)
    cursor_.UnlockRecord(held, true);
  ReadCursorPosition(reply);
  ResumeKeptWalk(walk);
  reply.ReadExact(record, kFirstFieldOffset);
  if (record_back) KeepRecordBack(reply, reply.ReadU16());
  if (cursor_.GetServerVersion() >= kClientBlobsServerVersion && !cursor_.blob_buffers_.empty())
    cursor_.FreeAllBlobs(false, true);
}

void TRemoteCursorBackend::RemoteDeleteRecord(const std::uint8_t* record, bool reposition) {
  const std::int32_t deleted = cursor_.position_.physical_rec_no;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_DELETERECORD);
  RemoteWritePosition(client);
  client.WriteRequestParam(record, cursor_.record_size_);
  client.WriteBool(reposition);
  remote::TParamReader& reply = RemoteExchange(client);
  // A delete of the record this cursor held for its edit ends the edit.
  if (deleted != 0 && cursor_.locked_record_ == deleted) cursor_.UnlockRecord(deleted, true);
  ReadCursorPosition(reply);
  if (cursor_.GetServerVersion() >= kClientBlobsServerVersion && !cursor_.blob_buffers_.empty())
    cursor_.FreeAllBlobs(true, true);
}

void TRemoteCursorBackend::RemoteFinishWrite(bool write_always, bool trim, bool data_changed,
                                             bool indexes_changed, bool blobs_changed) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_FLUSHBUFFERS);
  client.WriteU32(remote_handle_);
  for (bool flag : {write_always, trim, data_changed, indexes_changed, blobs_changed}) client.WriteBool(flag);
  RemoteExchange(client);
}

// ---- Locks --------------------------------------------------------------------------------------

void TRemoteCursorBackend::RemoteUnlockRecord(std::int32_t record_no) {
  // A session being logged out: the server gives back its locks with it.
  if (cursor_.Session().RemoteClient().Ending()) return;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_WRITEUNLOCKRECORD);
  RemoteWritePosition(client);
  client.WriteU32(static_cast<std::uint32_t>(record_no));
  RemoteExchange(client);
}

void TRemoteCursorBackend::RemoteCancelRecord() {
  const bool pessimistic = cursor_.Session().LockProtocol() == kLockPessimistic;
  if (cursor_.GetServerVersion() < kCancelRecordServerVersion) {
    // An older server only knows the unlock.
    if (pessimistic) {
      if (cursor_.locked_record_ != 0) cursor_.UnlockRecord(cursor_.locked_record_);
    } else {
      cursor_.changed_mark_ = false;
    }
    return;
  }
  // A session being logged out: the server drops the edit with it.
  if (!cursor_.Session().RemoteClient().Ending()) {
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_CANCELRECORD);
    client.WriteU32(remote_handle_);
    RemoteExchange(client);
  }
  cursor_.changed_mark_ = false;
  if (pessimistic && cursor_.locked_record_ != 0) cursor_.UnlockRecord(cursor_.locked_record_, true);
}

}  // namespace engine
