// The remote client transport: frames on the wire, the retry, error replies
// and trace lines. The handshakes, login, logout and session parameters are
// in client_login.cpp.
#include "engine/core/remote/client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/base/errors.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/session.h"

namespace engine {

namespace remote {

namespace {

std::uint32_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
          .count());
}

}  // namespace

TRemoteClient::~TRemoteClient() {
  // What it held goes nowhere: its handlers' owners are gone with it.
  LeaveHeldScope();
  socket_.Close();
}

int TRemoteClient::WaitMs() const {
  // RemoteWaitTime is in seconds; poll takes milliseconds in an int.
  constexpr std::int32_t kLongestWait = 24 * 3600;
  const std::int32_t seconds = session_.RemoteWaitTime;
  return seconds <= 0 ? 1000 : std::min(seconds, kLongestWait) * 1000;
}

bool TRemoteClient::Compressing() const { return !session_.NoCompression() && !handshake_; }

std::string TRemoteClient::GetServerName() const {
  if (!session_.RemoteHost.empty()) return session_.RemoteHost;
  return session_.RemoteAddress;
}

void TRemoteClient::Trace(const std::string& line) const {
  const TRemoteTraceCallback& handler = session_.RemoteTraceHandler();
  if (!session_.RemoteTrace || !handler) return;
  try {
    handler(line);
  } catch (...) {
    // A trace line never disturbs the request it describes.
  }
}

void TRemoteClient::CommunicationLost() {
  Disconnect();
  SignalEngineError(ENGINE_REMOTECOMMLOST, {.server = GetServerName()});
}

void TRemoteClient::EndRequest() {
  if (!queued_.empty() && !handshake_) WrapQueued();
  request_.End(Compressing());
}

void TRemoteClient::SendFrame(const TFrameBuilder& frame) {
  const auto started = std::chrono::steady_clock::now();
  const auto bytes = frame.Frame();
  if (!socket_.IsOpen() || !session_.connected_ || !socket_.SendAll(bytes.data(), bytes.size())) {
    CommunicationLost();
  }
  // A callback's answer goes between a batch and its reply.
  if (&frame == &request_ && frame.Code() != REQUEST_CALLBACKRESPONSE) {
    batch_awaited_ = frame.Code() == REQUEST_BATCH;
  }
  TRemoteTraffic& traffic = session_.traffic_;
  ++traffic.Requests;
  ++traffic.ByCode[std::min<std::size_t>(frame.Code(), TRemoteTraffic::kCodes - 1)];
  traffic.BytesSent += bytes.size();
  if (session_.RemoteTrace) {
    Trace("Send request - Code: " + GetRequestName(frame.Code()) + " Size: " + std::to_string(bytes.size()) +
          " Total Time: " + std::to_string(ElapsedMs(started)) + " msecs");
  }
}

void TRemoteClient::SendRequest() { SendFrame(request_); }

void TRemoteClient::ReceiveReply() {
  const auto started = std::chrono::steady_clock::now();
  if (!socket_.IsOpen() || !session_.connected_) CommunicationLost();
  const int look_us = std::exchange(spin_us_, 0);
  reply_look_.Await(socket_, std::chrono::microseconds(look_us > 0 ? look_us : TSocketLook::kReplyUs));
  // A quiet wait only repeats the loop: the client waits as long as the
  // connection stays up.
  if (ReceiveFrame(socket_, reply_, WaitMs()) != TReceiveResult::kFrame) CommunicationLost();
  // Counted as it came on the wire, before the body is inflated.
  ++session_.traffic_.Replies;
  session_.traffic_.BytesReceived += ReadFrameHeader(reply_.data()).total_length;
  try {
    reply_header_ = DecodeFrame(reply_, Compressing());
  } catch (const EEngineError&) {
    CommunicationLost();
  }
  reply_reader_.Reset({reply_.data() + kFrameHeaderSize, reply_header_.body_length});
  if (batch_awaited_ && !keep_batch_reply_ && !handshake_ && reply_header_.code != ENGINE_REMOTECALLBACK) {
    batch_awaited_ = false;
    if (reply_header_.code == 0) {
      try {
        UnwrapBatchReply();
      } catch (const EEngineError&) {
        CommunicationLost();
      }
    }
  }
  if (session_.RemoteTrace) {
    const std::string name = reply_header_.code == 0 ? "ENGINE_NONE" : GetEngineErrorName(reply_header_.code);
    Trace("Receive reply - Code: " + name + " Size: " + std::to_string(reply_header_.total_length) +
          " Total Time: " + std::to_string(ElapsedMs(started)) + " msecs");
  }
}

void TRemoteClient::SendAndReceive() {
  try {
    SendRequest();
    ReceiveReply();
    return;
  } catch (const EEngineError&) {
    // The first failure is not reported: reconnect and resend once.
  }
  Reconnect();
  SendRequest();
  ReceiveReply();
}

void TRemoteClient::CheckReplyError() {
  const std::uint16_t code = reply_header_.code;
  if (code == 0) return;
  std::string texts[kErrorReplyTexts];
  for (auto& text : texts) text = reply_reader_.ReadText(kMaxShortText);
  SignalEngineError(code, GetServerName(), texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
}

void TRemoteClient::Disconnect() {
  spin_us_ = 0;
  socket_.Close();
  session_.connected_ = false;
}

void TRemoteClient::CheckConnected() {
  if (!session_.connected_) Reconnect();
}

}  // namespace remote

}  // namespace engine
