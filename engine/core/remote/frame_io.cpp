// Frame reception shared by the remote client and the server.
#include "engine/core/remote/frame_io.h"

#include <algorithm>

namespace engine::remote {

namespace {

// Frames from this size on are taken over with the socket's read-ahead
// (TSocket::TradeReadAhead); smaller ones cost less to copy.
constexpr std::size_t kTradeFrom = 8192;

// Reads exactly `length` bytes at `at`, waiting as ReceiveFrame says.
TReceiveResult ReadFully(const TSocket& socket, std::uint8_t* at, std::size_t length, int wait_ms,
                         const std::function<bool()>& keep_waiting) {
  std::size_t received = 0;
  while (received < length) {
    const long got = socket.Receive(at + received, length - received, wait_ms);
    if (got == TSocket::kReceiveTimedOut) {
      if (keep_waiting && !keep_waiting()) return TReceiveResult::kStopped;
      continue;
    }
    if (got <= 0) return TReceiveResult::kClosed;
    received += static_cast<std::size_t>(got);
    // A peer that sends a byte now and then is asked about too, not only
    // one that falls silent.
    if (received < length && keep_waiting && !keep_waiting()) return TReceiveResult::kStopped;
  }
  return TReceiveResult::kFrame;
}

}  // namespace

TReceiveResult ReceiveFrame(const TSocket& socket, std::vector<std::uint8_t>& buffer, int wait_ms,
                            const std::function<bool()>& keep_waiting, std::uint32_t max_total) {
  GrowBuffer(buffer, kFrameHeaderSize);
  // The total length first: a frame shorter than its own header, or longer
  // than the cap, is refused before anything more is read or allocated.
  TReceiveResult result = ReadFully(socket, buffer.data(), 4, wait_ms, keep_waiting);
  if (result != TReceiveResult::kFrame) return result;
  const std::uint32_t total = ReadFrameHeader(buffer.data()).total_length;
  if (total < kFrameHeaderSize || total > max_total) return TReceiveResult::kMalformed;
  result = ReadFully(socket, buffer.data() + 4, kFrameHeaderSize - 4, wait_ms, keep_waiting);
  if (result != TReceiveResult::kFrame) return result;
  if (!FrameHeaderSound(ReadFrameHeader(buffer.data()), max_total)) return TReceiveResult::kMalformed;
  // The buffer grows with the bytes that came, never to the announced
  // length alone: to about twice what the peer really sent. A large frame
  // that came with its header (a scan's record block) is taken over with
  // the bytes the socket read ahead instead of being copied out of them.
  std::size_t received = kFrameHeaderSize;
  if (total >= kTradeFrom) received = std::max(received, socket.TradeReadAhead(buffer, kFrameHeaderSize, total));
  while (received < total) {
    if (buffer.size() <= received) GrowBuffer(buffer, std::min<std::size_t>(total, 2 * received + kSocketChunk));
    const std::size_t piece = std::min<std::size_t>(buffer.size(), total) - received;
    result = ReadFully(socket, buffer.data() + received, piece, wait_ms, keep_waiting);
    if (result != TReceiveResult::kFrame) return result;
    received += piece;
  }
  return TReceiveResult::kFrame;
}

}  // namespace engine::remote
