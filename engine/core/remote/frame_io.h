// Receiving and sending whole frames over a socket (frame layout in
// protocol.h). Both ends of the protocol use these, so both refuse the same
// malformed frames: a total length below 10, a body length that is not the
// total minus 10, or a total above the cap.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"

namespace engine::remote {

enum class TReceiveResult {
  kFrame,      // a whole frame is in the buffer
  kClosed,     // the stream ended or failed (also in the middle of a frame)
  kMalformed,  // the header cannot be trusted; the stream is useless now
  kStopped,    // `keep_waiting` said no during a quiet wait
};

// Reads one frame of at most `max_total` bytes into `buffer` (grown in
// kBufferStep steps as its bytes arrive, never to the announced length
// before they came; never shrunk). A large frame whose bytes the socket had
// read ahead may arrive in the socket's read-ahead buffer, which `buffer`
// then becomes (TSocket::TradeReadAhead: it holds at least kReadAhead bytes). Each wait for data lasts at most
// `wait_ms`; after a quiet wait, and after each piece of a frame that is
// not yet whole, `keep_waiting` decides whether to go on (unset: always).
TReceiveResult ReceiveFrame(const TSocket& socket, std::vector<std::uint8_t>& buffer, int wait_ms,
                            const std::function<bool()>& keep_waiting = {},
                            std::uint32_t max_total = kMaxFrameLength);

}  // namespace engine::remote
