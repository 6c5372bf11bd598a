// The exchange every remote cursor request goes through, the position
// prefix it starts with and the position block its reply carries.
//
// Position prefix (what the cursor last heard of its place, so that the
// server can put its cursor back there before it runs the request):
//   cursor handle (u32)
//   key (one parameter: 4 bytes, the physical record number, in physical
//        order; otherwise the current index's key size: the key of the
//        current record)
//   BOF (1 byte), EOF (1 byte)
//
// Position block (the server's place after the request):
//   logical record number (i32), physical record number (i32), record count
//   of the view (i32), the table counts (TDataTable::SetRemoteCounts: slot
//   count i32, last auto-increment value i32, last-update time f64 as days
//   from year 1, the index's record count i32), the key as in the prefix
//   (one parameter, at most 523 bytes), BOF (1 byte), EOF (1 byte).
//
// Server callbacks: while a request runs, the server may answer with result
// 11284 instead of the final reply; the first parameter is the callback
// kind (u16). The cursor calls its own handler and, for kinds 0, 1 and 8,
// answers with a CALLBACKRESPONSE (75) request (no reply of its own); then
// it reads on until the final reply arrives:
//   0  none                                   password slot     -> result (1)
//   1  record (record size), value (i32)      first callback
//                                             filter            -> result (1)
//   2  step (text), percent (u16)             repair progress
//   3  line (text)                            repair log
//   4  percent (u16)                          index progress
//   5  percent (u16)                          copy progress
//   6  percent (u16)                          optimize progress
//   7  percent (u16)                          restructure progress
//   8  cause (1), context (text), continue (1),
//      stop asking (1)                        data lost         -> continue (1),
//                                                                  stop asking (1)
//   9  step (text), percent (u16)             upgrade progress
//   10 line (text)                            upgrade log
//   15 percent (u16)                          import progress
//   16 percent (u16)                          export progress
//   11-14 and above 16: ignored.
// Only the request itself is sent with the single reconnect-and-retry: once
// the cursor has answered a callback the request buffer holds that answer,
// so a connection lost later in the loop reaches the caller as 11276.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// The widest key a position prefix or block carries.
constexpr std::size_t kRemoteKeyCapacity = 523;

// Callback kinds of the server.
enum TServerCallbackKind : std::uint16_t {
  kCallbackPassword = 0,
  kCallbackFilter = 1,
  kCallbackRepairProgress = 2,
  kCallbackRepairLog = 3,
  kCallbackIndexProgress = 4,
  kCallbackCopyProgress = 5,
  kCallbackOptimizeProgress = 6,
  kCallbackRestructureProgress = 7,
  kCallbackDataLost = 8,
  kCallbackUpgradeProgress = 9,
  kCallbackUpgradeLog = 10,
  kCallbackImportProgress = 15,
  kCallbackExportProgress = 16,
};

std::int32_t ReadI32(remote::TParamReader& reply) { return static_cast<std::int32_t>(reply.ReadU32()); }

// A progress handler of one of the slots without an invoker of its own.
void CallProgress(const TProgressCallback& handler, TDataCursor& cursor, std::uint16_t percent) {
  if (handler) handler(cursor, percent);
}

}  // namespace

remote::TRemoteClient& TRemoteCursorBackend::RemoteStart(std::uint16_t code) const {
  // What the client holds of this cursor goes first; a filter the server
  // refused leaves nothing to read until the filters change again.
  if (held_ > 0) SendHeld();
  if (held_failure_ && code != remote::REQUEST_DROPFILTER && code != remote::REQUEST_ADDEXPRFILTER &&
      code != remote::REQUEST_ADDCALLBACKFILTER && code != remote::REQUEST_CLOSECURSOR &&
      code != remote::REQUEST_FREECURSOR) {
    std::rethrow_exception(held_failure_);
  }
  // The server's view may differ after any request.
  first_element_.clear();
  record_back_.clear();
  // What a query's cursor held back goes ahead of any other request.
  if ((open_deferred_ || deferred_filter_ != nullptr) && code != remote::REQUEST_QUERYBLOCK) {
    const_cast<TRemoteCursorBackend*>(this)->SendDeferred();
  }
  if (server_gone_) {
    cursor_.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "the query's cursor was freed with its last block"});
  }
  // A request other than the open needs the server's cursor first.
  if (create_pending_ && code != remote::REQUEST_OPENCURSOR && code != remote::REQUEST_FREECURSOR) {
    create_pending_ = false;
    const_cast<TRemoteCursorBackend*>(this)->RemoteCreate();
  }
  remote::TRemoteClient& client = cursor_.Session().RemoteClient();
  ++own_requests_;
  client.CheckConnected();
  client.StartRequest(code);
  return client;
}

void TRemoteCursorBackend::SendHeld() const { cursor_.Session().RemoteClient().SendHeld(); }

std::uint16_t TRemoteCursorBackend::RemoteKeySize() const {
  return cursor_.IsPhysicalOrder() ? 4 : cursor_.index_.desc.KeySize;
}

void TRemoteCursorBackend::RemoteWritePosition(remote::TRemoteClient& client, bool with_handle) const {
  const std::size_t size = std::min<std::size_t>(RemoteKeySize(), kRemoteKeyCapacity);
  if (with_handle) client.WriteU32(remote_handle_);
  if (remote_key_.size() >= size) {
    client.WriteRequestParam(remote_key_.data(), size);
  } else {
    // A shorter key than the current index's (the index changed since the
    // last reply) travels padded with zeros.
    std::array<std::uint8_t, kRemoteKeyCapacity> key{};
    if (!remote_key_.empty()) std::memcpy(key.data(), remote_key_.data(), remote_key_.size());
    client.WriteRequestParam(key.data(), size);
  }
  client.WriteBool(cursor_.position_.bof);
  client.WriteBool(cursor_.position_.eof);
}

remote::TRemoteClient& TRemoteCursorBackend::RemoteStartTableRequest(std::uint16_t code) const {
  remote::TRemoteClient& client = RemoteStart(code);
  client.WriteU32(remote_handle_);
  client.WriteText(cursor_.table_name_);
  client.WriteBool(cursor_.in_memory_);
  return client;
}

bool TRemoteCursorBackend::KeepsRecordBlock(std::uint16_t code) {
  switch (code) {
    case remote::REQUEST_CLONECURSOR:
    case remote::REQUEST_FLUSHBUFFERS:
    case remote::REQUEST_FLUSHOSBUFFERS:
    case remote::REQUEST_TABLEISLOCKED:
    case remote::REQUEST_RECORDISLOCKED:
    case remote::REQUEST_CALLBACKRESPONSE:
    case remote::REQUEST_TEXTINDEXPARAMS:
      return true;
    default:
      return (code >= remote::REQUEST_WRITEUNLOCKTABLE && code <= remote::REQUEST_GETDATAHEADER) ||
             (code >= remote::REQUEST_SUPPRESSAUTOINC && code <= remote::REQUEST_ADDCALLBACKFILTER) ||
             (code >= remote::REQUEST_BEGINBUFFERLOAD && code <= remote::REQUEST_BEGINBUFFERSAVE);
  }
}

remote::TParamReader& TRemoteCursorBackend::RemoteExchange(remote::TRemoteClient& client) {
  const std::uint16_t code = client.GetRequestCode();
  // Any other request ends a kept record block: its elements describe
  // positions the server no longer vouches for.
  if (!KeepsRecordBlock(code)) {
    last_request_code_ = code;
    kept_position_ = kept_end_;
  }
  counts_newer_than_block_ = false;
  client.EndRequest();
  client.SendAndReceive();
  std::exception_ptr failure;
  while (client.GetReplyCode() == ENGINE_REMOTECALLBACK) {
    if (AnswerServerCallback(client, failure)) {
      client.EndRequest();
      client.SendRequest();
    }
    client.ReceiveReply();
  }
  client.CheckReplyError();
  // The server finished the request; a handler that failed on the way is
  // reported now, with the connection back in step.
  if (failure) std::rethrow_exception(failure);
  return client.Reply();
}

bool TRemoteCursorBackend::AnswerServerCallback(remote::TRemoteClient& client, std::exception_ptr& failure) {
  remote::TParamReader& reply = client.Reply();
  const std::uint16_t kind = reply.ReadU16();
  // Runs a handler; its exception is kept for after the request and the
  // answer is "no".
  auto guarded = [&failure](auto&& handler) -> bool {
    try {
      return handler();
    } catch (...) {
      if (!failure) failure = std::current_exception();
      return false;
    }
  };
  switch (kind) {
    case kCallbackPassword: {
      const bool result = guarded([this] { return cursor_.DoPasswordRequest(); });
      client.StartRequest(remote::REQUEST_CALLBACKRESPONSE);
      client.WriteBool(result);
      return true;
    }
    case kCallbackFilter: {
      // The record travels at the server cursor's record size, which is
      // this cursor's.
      std::vector<std::uint8_t> record(cursor_.record_size_);
      const std::size_t length = reply.ReadParam(record.data(), record.size());
      record.resize(length);
      const std::int32_t value = ReadI32(reply);
      record.resize(cursor_.record_size_, 0);
      const bool result = guarded([&] { return RemoteFilterRecord(record.data(), value); });
      client.StartRequest(remote::REQUEST_CALLBACKRESPONSE);
      client.WriteBool(result);
      return true;
    }
    case kCallbackRepairProgress:
    case kCallbackUpgradeProgress: {
      const std::string step = reply.ReadText();
      const std::uint16_t percent = reply.ReadU16();
      guarded([&] {
        if (kind == kCallbackRepairProgress) {
          cursor_.DoRepairProgress(step, percent);
        } else {
          cursor_.DoUpgradeProgress(step, percent);
        }
        return true;
      });
      return false;
    }
    case kCallbackRepairLog:
    case kCallbackUpgradeLog: {
      const std::string line = reply.ReadText();
      guarded([&] {
        if (kind == kCallbackRepairLog) {
          cursor_.DoRepairLog(line);
        } else {
          cursor_.DoUpgradeLog(line);
        }
        return true;
      });
      return false;
    }
    case kCallbackIndexProgress:
    case kCallbackCopyProgress:
    case kCallbackOptimizeProgress:
    case kCallbackRestructureProgress:
    case kCallbackImportProgress:
    case kCallbackExportProgress: {
      const std::uint16_t percent = reply.ReadU16();
      guarded([&] {
        switch (kind) {
          case kCallbackIndexProgress:
            cursor_.DoIndexProgress(percent);
            break;
          case kCallbackCopyProgress:
            CallProgress(cursor_.callbacks_.copy_progress, cursor_, percent);
            break;
          case kCallbackOptimizeProgress:
            cursor_.DoOptimizeProgress(percent);
            break;
          case kCallbackRestructureProgress:
            cursor_.DoRestructureProgress(percent);
            break;
          case kCallbackImportProgress:
            CallProgress(cursor_.callbacks_.import_progress, cursor_, percent);
            break;
          default:
            CallProgress(cursor_.callbacks_.export_progress, cursor_, percent);
            break;
        }
        return true;
      });
      return false;
    }
    case kCallbackDataLost: {
      const auto cause = static_cast<TDataLossCause>(reply.ReadU8());
      const std::string context = reply.ReadText();
      bool continue_restructure = reply.ReadBool();
      bool stop_asking = reply.ReadBool();
      guarded([&] {
        cursor_.DoDataLost(cause, context, continue_restructure, stop_asking);
        return true;
      });
      client.StartRequest(remote::REQUEST_CALLBACKRESPONSE);
      client.WriteBool(continue_restructure);
      client.WriteBool(stop_asking);
      return true;
    }
    default:
      return false;
  }
}

std::function<void(void* buffer, std::uint32_t size)> TRemoteCursorBackend::ExactReader(
    remote::TParamReader& reply) {
  return [&reply](void* buffer, std::uint32_t size) { reply.ReadExact(buffer, size); };
}

void TRemoteCursorBackend::ReadCursorPosition(remote::TParamReader& reply) {
  TPositionBlock block;
  block.logical = ReadI32(reply);
  block.physical = ReadI32(reply);
  block.view_count = ReadI32(reply);
  block.slots = ReadI32(reply);
  block.last_auto_inc = ReadI32(reply);
  reply.ReadExact(&block.last_update, sizeof block.last_update);
  block.record_count = ReadI32(reply);
  block.key = reply.ReadSpan(kRemoteKeyCapacity);
  block.bof = reply.ReadBool();
  block.eof = reply.ReadBool();
  TakeCursorPosition(block);
}

// A record block carries one position block per record: read here without
// a parameter reader's checks per value, once the widths are seen to be the
// usual ones and every byte there.
std::size_t TRemoteCursorBackend::ReadPlainCursorPosition(std::span<const std::uint8_t> bytes) {
  // Parameter widths of the numbers, the time, the record count and the
  // two flags; the key's width is its own.
  constexpr std::size_t kNumbers = 5;
  constexpr std::size_t kHead = kNumbers * (4 + 4) + (4 + 8) + (4 + 4) + 4;
  if (bytes.size() < kHead) return 0;
  const std::uint8_t* at = bytes.data();
  for (std::size_t i = 0; i < kNumbers; ++i) {
    if (remote::GetWireU32(at + i * 8) != 4) return 0;
  }
  if (remote::GetWireU32(at + kNumbers * 8) != 8 || remote::GetWireU32(at + kNumbers * 8 + 12) != 4) return 0;
  const std::size_t key_size = remote::GetWireU32(at + kHead - 4);
  const std::size_t used = kHead + key_size + 2 * (4 + 1);
  if (key_size > kRemoteKeyCapacity || bytes.size() < used) return 0;
  const std::uint8_t* flags = at + kHead + key_size;
  if (remote::GetWireU32(flags) != 1 || remote::GetWireU32(flags + 5) != 1) return 0;
  TPositionBlock block;
  block.logical = static_cast<std::int32_t>(remote::GetWireU32(at + 4));
  block.physical = static_cast<std::int32_t>(remote::GetWireU32(at + 12));
  block.view_count = static_cast<std::int32_t>(remote::GetWireU32(at + 20));
  block.slots = static_cast<std::int32_t>(remote::GetWireU32(at + 28));
  block.last_auto_inc = static_cast<std::int32_t>(remote::GetWireU32(at + 36));
  std::memcpy(&block.last_update, at + kNumbers * 8 + 4, sizeof block.last_update);
  block.record_count = static_cast<std::int32_t>(remote::GetWireU32(at + kNumbers * 8 + 16));
  block.key = {at + kHead, key_size};
  block.bof = flags[4] != 0;
  block.eof = flags[9] != 0;
  TakeCursorPosition(block);
  return used;
}

void TRemoteCursorBackend::TakeCursorPosition(const TPositionBlock& block) {
  cursor_.position_.logical = block.logical;
  cursor_.position_.physical_rec_no = block.physical;
  remote_record_count_ = block.view_count;
  if (!counts_newer_than_block_) {
    cursor_.OpenTable().SetRemoteCounts(block.slots, block.last_auto_inc, block.last_update, block.record_count);
  }
  remote_key_.assign(block.key.begin(), block.key.end());
  cursor_.position_.bof = block.bof;
  cursor_.position_.eof = block.eof;
}

}  // namespace engine
