// Requests that need no answer (frees and closes of server cursors) wait in
// the client's queue and go with the next request, in one BATCH frame
// (wire form in server/server_batch.cpp): the queued requests first, the
// request that waits for its reply last. The batch's reply is taken apart
// on arrival: the caller reads its own request's reply as if it had gone
// alone, and the queued requests' replies are dropped, failures included
// (the server frees a session's cursors with the session at the latest).
//
// Held requests (Hold) are gathered ones whose replies go to handlers, sent
// when the THeldRequests scope says so or ahead of the next request that
// does not join them: a filter changed on several cursors at once costs one
// exchange for all.
//
// A server older than kBatchServerVersion gets each such request at once,
// as before. A logout drops the queue: it frees everything anyway.
//
// Requests that each want their reply (Gather) go the same way, after the
// queued ones, in one BATCH frame to a server from kBatchCursorServerVersion
// on (one at a time to an older one); ExchangeGathered reads the batch's
// reply whole and gives the gathered requests' replies in order.
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/flag_scope.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

void AppendParam(std::vector<std::uint8_t>& to, const void* data, std::size_t length) {
  const std::size_t at = to.size();
  to.resize(at + 4 + length);
  PutWireParam(to.data() + at, data, length);
}

}  // namespace

bool TRemoteClient::CanHold() const {
  return THeldRequests::Current() != nullptr && !handshake_ && session_.ServerVersion() >= kBatchCursorServerVersion;
}

void TRemoteClient::Hold(const void* owner, THeldReply on_reply) {
  const std::uint8_t code[2] = {static_cast<std::uint8_t>(request_.Code()),
                                static_cast<std::uint8_t>(request_.Code() >> 8)};
  held_handlers_.reserve(held_handlers_.size() + 1);
  THeldRequests::Current()->Add(*this);
  AppendParam(held_, code, 2);
  AppendParam(held_, request_.Buffer().data() + kFrameHeaderSize, request_.Header().body_length);
  held_handlers_.push_back({owner, std::move(on_reply)});
}

void TRemoteClient::LeaveHeldScope() noexcept {
  if (THeldRequests* scope = THeldRequests::Current()) scope->Remove(*this);
}

void TRemoteClient::ForgetHeld(const void* owner) noexcept {
  for (THeldHandler& handler : held_handlers_) {
    if (handler.owner == owner) handler.on_reply = nullptr;
  }
}

void TRemoteClient::SendHeld() {
  if (held_.empty()) return;
  std::vector<THeldHandler> handlers;
  handlers.swap(held_handlers_);
  LeaveHeldScope();
  // Sent as gathered requests: anything gathered meanwhile waits aside.
  std::vector<std::uint8_t> aside;
  aside.swap(gathered_);
  const std::size_t aside_count = std::exchange(gathered_count_, handlers.size());
  gathered_.swap(held_);
  held_.clear();
  auto give = [](const THeldHandler& handler, const TGatheredReply& reply) noexcept {
    if (!handler.on_reply) return;
    try {
      handler.on_reply(reply);
    } catch (...) {
      // A handler keeps what went wrong for its owner's next call.
    }
  };
  std::vector<TGatheredReply> replies;
  try {
    replies = ExchangeGathered();
  } catch (...) {
    gathered_.swap(aside);
    gathered_count_ = aside_count;
    const TGatheredReply lost{ENGINE_REMOTECOMMLOST, {}};
    for (const THeldHandler& handler : handlers) give(handler, lost);
    throw;
  }
  gathered_.swap(aside);
  gathered_count_ = aside_count;
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    give(handlers[i], i < replies.size() ? replies[i] : TGatheredReply{ENGINE_REMOTEINVREQUEST, {}});
  }
}

void TRemoteClient::SendLater() noexcept {
  try {
    if (session_.ServerVersion() >= kBatchServerVersion && !handshake_) {
      const std::uint8_t code[2] = {static_cast<std::uint8_t>(request_.Code()),
                                    static_cast<std::uint8_t>(request_.Code() >> 8)};
      AppendParam(queued_, code, 2);
      AppendParam(queued_, request_.Buffer().data() + kFrameHeaderSize, request_.Header().body_length);
      return;
    }
    EndRequest();
    SendAndReceive();
  } catch (...) {
    // What needs no answer may also fail unnoticed.
  }
}

void TRemoteClient::Gather() {
  const std::uint8_t code[2] = {static_cast<std::uint8_t>(request_.Code()),
                                static_cast<std::uint8_t>(request_.Code() >> 8)};
  AppendParam(gathered_, code, 2);
  AppendParam(gathered_, request_.Buffer().data() + kFrameHeaderSize, request_.Header().body_length);
  ++gathered_count_;
}

std::vector<TRemoteClient::TGatheredReply> TRemoteClient::ExchangeGathered() {
  std::vector<std::uint8_t> gathered;
  gathered.swap(gathered_);
  const std::size_t count = std::exchange(gathered_count_, 0);
  std::vector<TGatheredReply> replies;
  replies.reserve(count);
  TParamReader each(gathered);
  if (session_.ServerVersion() < kBatchCursorServerVersion) {
    while (each.BytesLeft() > 0) {
      request_.Begin(each.ReadU16());
      const std::span<const std::uint8_t> body = each.ReadSpan(kMaxFrameLength);
      if (!body.empty()) std::memcpy(request_.Extend(body.size()), body.data(), body.size());
      EndRequest();
      SendAndReceive();
      const std::uint8_t* at = reply_.data() + kFrameHeaderSize;
      replies.push_back({reply_header_.code, {at, at + reply_header_.body_length}});
    }
    return replies;
  }
  if (count == 0) return replies;
  std::vector<std::uint8_t> queued;
  queued.swap(queued_);
  request_.Begin(REQUEST_BATCH);
  if (!queued.empty()) std::memcpy(request_.Extend(queued.size()), queued.data(), queued.size());
  std::memcpy(request_.Extend(gathered.size()), gathered.data(), gathered.size());
  request_.End(Compressing());
  {
    TFlagScope whole(keep_batch_reply_);
    SendAndReceive();
  }
  CheckReplyError();
  // The queued requests' replies come first: the gathered ones are the last.
  std::vector<TGatheredReply> all;
  while (reply_reader_.BytesLeft() > 0) {
    const std::uint16_t code = reply_reader_.ReadU16();
    const std::span<const std::uint8_t> body = reply_reader_.ReadSpan(kMaxInflatedBody);
    all.push_back({code, {body.begin(), body.end()}});
  }
  if (all.size() < count) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "a batch reply with fewer replies than requests"});
  }
  std::move(all.end() - static_cast<std::ptrdiff_t>(count), all.end(), std::back_inserter(replies));
  return replies;
}

void TRemoteClient::WrapQueued() {
  // The request as built (plain), then the frame again as the batch.
  const std::uint16_t code = request_.Code();
  std::vector<std::uint8_t> own(request_.Buffer().data() + kFrameHeaderSize,
                                request_.Buffer().data() + kFrameHeaderSize + request_.Header().body_length);
  std::vector<std::uint8_t> queued;
  queued.swap(queued_);
  request_.Begin(REQUEST_BATCH);
  if (!queued.empty()) std::memcpy(request_.Extend(queued.size()), queued.data(), queued.size());
  request_.WriteU16(code);
  request_.WriteParam(own.data(), own.size());
}

void TRemoteClient::UnwrapBatchReply() {
  // The last request's result code and reply body.
  std::uint16_t code = 0;
  std::span<const std::uint8_t> body;
  bool any = false;
  while (reply_reader_.BytesLeft() > 0) {
    code = reply_reader_.ReadU16();
    body = reply_reader_.ReadSpan(kMaxInflatedBody);
    any = true;
  }
  if (!any) SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "an empty batch reply"});
  // Moved to the front, behind a header of its own.
  const std::size_t length = body.size();
  std::memmove(reply_.data() + kFrameHeaderSize, body.data(), length);
  reply_header_ = {static_cast<std::uint32_t>(kFrameHeaderSize + length), code, static_cast<std::uint32_t>(length)};
  WriteFrameHeader(reply_.data(), reply_header_);
  reply_reader_.Reset({reply_.data() + kFrameHeaderSize, length});
}

}  // namespace engine::remote
