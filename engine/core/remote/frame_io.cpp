// Frame reception shared by the remote client and the server.
#include "engine/core/remote/frame_io.h"

namespace engine::remote {

namespace {

// Reads exactly `length` bytes at `at`, waiting as ReceiveFrame says.
TReceiveResult ReadFully(const TSocket& socket, std::uint8_t* at, std::size_t length, int wait_ms,
                         const std::function<bool()>& keep_waiting) {
  std::size_t received = 0;
  while (received < length) {
    switch (socket.WaitReadable(wait_ms)) {
      case TSocket::TWait::kFailed:
        return TReceiveResult::kClosed;
      case TSocket::TWait::kTimeout:
        if (keep_waiting && !keep_waiting()) return TReceiveResult::kStopped;
        continue;
      case TSocket::TWait::kReady:
        break;
    }
    const long got = socket.ReadSome(at + received, length - received);
    if (got <= 0) return TReceiveResult::kClosed;
    received += static_cast<std::size_t>(got);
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
  GrowBuffer(buffer, total);
  return ReadFully(socket, buffer.data() + kFrameHeaderSize, total - kFrameHeaderSize, wait_ms, keep_waiting);
}

}  // namespace engine::remote
