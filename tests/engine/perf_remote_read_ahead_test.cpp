// Frames through a socket that reads ahead: frames that arrive together come
// out one by one and whole (also large ones into one reused buffer, which
// may trade places with the bytes read ahead), a frame split anywhere is put together, and the
// bytes read ahead stay with the connection (seen by every read, carried by
// a move, dropped by a close).
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"
#include "tests/engine/core/remote/linked_sockets.h"

namespace engine::remote::perf_remote_read_ahead_test {

using TSocketPair = linked_sockets::TLinkedSockets;

// A frame with `code` and one parameter of `size` bytes (byte i is i * 7 + code).
std::vector<std::uint8_t> MakeFrame(std::uint16_t code, std::size_t size) {
  std::vector<std::uint8_t> param(size);
  for (std::size_t i = 0; i < size; ++i) param[i] = static_cast<std::uint8_t>(i * 7 + code);
  TFrameBuilder frame;
  frame.Begin(code);
  frame.WriteParam(param.data(), param.size());
  frame.End(false);
  return {frame.Frame().begin(), frame.Frame().end()};
}

// Receives one frame into `buffer` (waiting ten seconds at most: bytes
// lost on the way fail the test rather than hang it) and checks it is
// `expected`, byte for byte.
void ExpectFrameIn(const TSocket& socket, std::vector<std::uint8_t>& buffer, const std::vector<std::uint8_t>& expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  ASSERT_EQ(ReceiveFrame(socket, buffer, 2000, [&] { return std::chrono::steady_clock::now() < deadline; }),
            TReceiveResult::kFrame);
  const TFrameHeader header = ReadFrameHeader(buffer.data());
  ASSERT_EQ(header.total_length, expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
}

// Receives one frame and checks it is `expected`, byte for byte.
void ExpectFrame(const TSocket& socket, const std::vector<std::uint8_t>& expected) {
  std::vector<std::uint8_t> buffer;
  ExpectFrameIn(socket, buffer, expected);
}

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& frames) {
  std::vector<std::uint8_t> bytes;
  for (const auto& frame : frames) bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

// Frames sent in one piece, among them an empty parameter and frames larger
// than what is read ahead at once, then a frame cut at every kind of place
// (inside the length, inside the header, inside the body): each comes out
// whole, in order, and nothing of the next frame is lost.
TEST(RemoteReadAhead, FramesSentTogetherOrCutAnywhereComeOutWholeAndInOrder) {
  TSocketPair pair;
  ASSERT_TRUE(pair.reader.IsOpen());
  const std::vector<std::vector<std::uint8_t>> together = {
      MakeFrame(14, 9), MakeFrame(15, 0), MakeFrame(16, TSocket::kReadAhead + 3000), MakeFrame(17, 40),
      MakeFrame(18, 3 * TSocket::kReadAhead)};
  const std::vector<std::uint8_t> cut = MakeFrame(19, 100);
  std::vector<std::uint8_t> bytes = Joined(together);
  bytes.insert(bytes.end(), cut.begin(), cut.end());

  std::thread writer([&] {
    const std::size_t first = bytes.size() - cut.size();
    // Everything up to the cut frame at once, then that frame in pieces.
    if (!pair.writer.SendAll(bytes.data(), first)) return;
    std::size_t at = first;
    for (const std::size_t piece : {2u, 5u, 4u, 30u}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!pair.writer.SendAll(bytes.data() + at, piece)) return;
      at += piece;
    }
    pair.writer.SendAll(bytes.data() + at, bytes.size() - at);
  });
  for (const auto& frame : together) ExpectFrame(pair.reader, frame);
  ExpectFrame(pair.reader, cut);
  writer.join();
}

// Large frames (a scan's record blocks) into one buffer, as a client
// receives its replies, each group of frames sent before any is read: a
// frame alone in what one read brought is taken over with the socket's
// read-ahead, and a frame followed by more bytes is not (they stay read
// ahead). Each comes out whole and in order, whichever way it went, also
// after the buffers traded places.
TEST(RemoteReadAhead, LargeFramesAloneOrFollowedComeOutWholeInOneBuffer) {
  TSocketPair pair;
  ASSERT_TRUE(pair.reader.IsOpen());
  constexpr std::size_t kBlock = 24000;
  const std::vector<std::vector<std::vector<std::uint8_t>>> groups = {
      {MakeFrame(30, kBlock)},
      {MakeFrame(31, kBlock), MakeFrame(32, kBlock)},
      {MakeFrame(33, kBlock), MakeFrame(34, 12)},
      {MakeFrame(35, 7), MakeFrame(36, kBlock)},
      {MakeFrame(37, kBlock + 5)},
      {MakeFrame(38, kBlock - 5)},
  };
  std::vector<std::uint8_t> buffer;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(g);
    const std::vector<std::uint8_t> bytes = Joined(groups[g]);
    ASSERT_TRUE(pair.writer.SendAll(bytes.data(), bytes.size()));
    for (const auto& frame : groups[g]) ExpectFrameIn(pair.reader, buffer, frame);
    EXPECT_FALSE(pair.reader.HasReadAhead());
  }
}

// What was read ahead with a frame belongs to the stream: the wait sees it,
// a moved socket keeps it, ReadSome hands it out, and a close drops it.
TEST(RemoteReadAhead, BytesReadAheadStayWithTheConnection) {
  TSocketPair pair;
  ASSERT_TRUE(pair.reader.IsOpen());
  const std::vector<std::uint8_t> first = MakeFrame(20, 12);
  const std::vector<std::uint8_t> second = MakeFrame(21, 3);
  std::vector<std::uint8_t> bytes = Joined({first, second});
  const std::uint8_t tail[] = {1, 2, 3};
  bytes.insert(bytes.end(), std::begin(tail), std::end(tail));
  ASSERT_TRUE(pair.writer.SendAll(bytes.data(), bytes.size()));

  ExpectFrame(pair.reader, first);
  // One read took everything sent: the system holds nothing more, and the
  // wait sees the bytes read ahead.
  std::uint8_t probe = 0;
  EXPECT_EQ(::recv(pair.reader.Fd(), &probe, 1, MSG_DONTWAIT | MSG_PEEK), -1);
  EXPECT_EQ(pair.reader.WaitReadable(0), TSocket::TWait::kReady);
  TSocket moved(std::move(pair.reader));
  EXPECT_FALSE(pair.reader.IsOpen());
  ExpectFrame(moved, second);
  std::uint8_t got[8] = {};
  ASSERT_EQ(moved.ReadSome(got, sizeof got), 3);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[2], 3);
  EXPECT_EQ(moved.WaitReadable(0), TSocket::TWait::kTimeout);

  // Bytes read ahead and not taken are gone with a close.
  ASSERT_TRUE(pair.writer.SendAll(bytes.data(), bytes.size()));
  ExpectFrame(moved, first);
  moved.Close();
  std::vector<std::uint8_t> buffer;
  EXPECT_EQ(ReceiveFrame(moved, buffer, 50), TReceiveResult::kClosed);
}

// A quiet wait is bounded by its time and asks `keep_waiting`, also with no
// time to wait at all; the frame that comes later is still read whole.
TEST(RemoteReadAhead, QuietWaitsAskWhetherToGoOn) {
  TSocketPair pair;
  ASSERT_TRUE(pair.reader.IsOpen());
  for (const int wait_ms : {0, 30}) {
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(ReceiveFrame(pair.reader, buffer, wait_ms, [&] { return ++asked < 3; }), TReceiveResult::kStopped);
    EXPECT_EQ(asked, 3) << wait_ms;
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(3 * wait_ms)) << wait_ms;
    EXPECT_LT(waited, std::chrono::seconds(2)) << wait_ms;
  }
  const std::vector<std::uint8_t> frame = MakeFrame(22, 5);
  ASSERT_TRUE(pair.writer.SendAll(frame.data(), frame.size()));
  ExpectFrame(pair.reader, frame);
}

}  // namespace engine::remote::perf_remote_read_ahead_test
