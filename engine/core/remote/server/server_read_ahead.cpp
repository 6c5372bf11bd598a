// The next record block of a scan prepared ahead (see server_read_ahead.h).
#include "engine/core/remote/server/server_read_ahead.h"

#include <algorithm>
#include <cstring>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

bool IsStep(std::uint16_t code) { return code == REQUEST_GETNEXTRECORD || code == REQUEST_GETPRIORRECORD; }

// The cursor of `handle` when it is open.
TDataCursor* OpenCursorOf(TServerSession& session, std::uint32_t handle) {
  const auto found = session.cursors.find(handle);
  if (found == session.cursors.end() || !found->second || !found->second->Active()) return nullptr;
  return found->second.get();
}

}  // namespace

TFrameBuilder* TRecordBlockReadAhead::Take(TServerSession& session, std::uint16_t code,
                                           std::span<const std::uint8_t> body) {
  hold_.reset();
  if (!IsStep(code)) streak_ = 0;
  if (!ready_) return nullptr;
  ready_ = false;
  const bool foreseen = code == code_ && body.size() == expected_.size() &&
                        std::equal(body.begin(), body.end(), expected_.begin());
  TDataCursor* cursor = foreseen ? OpenCursorOf(session, handle_) : nullptr;
  TDataTable* table = cursor != nullptr ? cursor->Table() : nullptr;
  if (table == nullptr) {
    ++dropped_;
    return nullptr;
  }
  // What another user wrote since the block was read is seen as by any
  // read: under the read lock, by the change counters.
  try {
    hold_.emplace(*table);
  } catch (const EEngineError&) {
    ++dropped_;
    return nullptr;
  }
  if (hold_->Changed() || reply_.Header().body_length > kMaxHeldReply) {
    const bool changed = hold_->Changed();
    hold_.reset();
    if (changed) {
      ++dropped_;
      return nullptr;
    }
  }
  ++used_;
  return &reply_;
}

void TRecordBlockReadAhead::AfterReply(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                                       std::span<const std::uint8_t> body, std::uint16_t reply_code) {
  // The lock Take kept goes with this call, whatever it does.
  struct TReleaseAtEnd {
    TRecordBlockReadAhead& read_ahead;
    ~TReleaseAtEnd() { read_ahead.Release(); }
  } release{*this};
  if (!IsStep(code) || reply_code != 0) {
    streak_ = 0;
    return;
  }
  std::uint32_t handle = 0;
  std::uint32_t block_size = 0;
  try {
    TParamReader request(body);
    handle = request.ReadU32();
    request.SkipParam();
    request.ReadBool();
    request.ReadBool();
    block_size = request.ReadU32();
  } catch (const EEngineError&) {
    streak_ = 0;
    return;
  }
  const bool same_scan = code == code_ && handle == handle_ && block_size == block_size_;
  streak_ = same_scan ? streak_ + 1 : 1;
  code_ = code;
  handle_ = handle;
  block_size_ = block_size;
  // One block may be all the client wanted (a screenful): only a scan that
  // goes on is read ahead.
  if (streak_ < 2 || block_size < 2) return;
  TDataCursor* cursor = OpenCursorOf(session, handle);
  if (cursor == nullptr) return;
  // The block reached the end of the view: nothing more to ask for.
  if (code == REQUEST_GETNEXTRECORD ? cursor->Eof() : cursor->Bof()) return;

  // The request as the client will send it: the position the last element
  // of the reply reported, and the same block size.
  const std::uint16_t key_size = cursor->GetBookmarkSize();
  request_.Begin(code);
  request_.WriteU32(handle);
  std::uint8_t* key = request_.Extend(4 + std::size_t{key_size});
  PutWireU32(key, key_size);
  std::memset(key + 4, 0, key_size);
  cursor->GetBookmark(key + 4);
  request_.WriteBool(cursor->Bof());
  request_.WriteBool(cursor->Eof());
  request_.WriteU32(block_size);
  request_.End(false);
  const auto frame = request_.Frame();
  expected_.assign(frame.begin() + kFrameHeaderSize, frame.end());

  TParamReader prepared({expected_.data(), expected_.size()});
  ExecuteRequest(session, options, code, prepared, reply_);
  ready_ = reply_.Code() == 0;
  if (!ready_) ++dropped_;
}

}  // namespace engine::remote
