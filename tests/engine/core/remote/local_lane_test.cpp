// The same-machine lane (local_lane.h) under the sockets that carry it:
// streams longer than a ring go through both ways, many small frames in a
// row arrive whole and in order, a sleeping reader is woken by data and by
// a shutdown, a peer that closes or dies in the middle of a frame is the
// end of the stream, a shared file of the wrong size or seals is refused,
// and counters the peer corrupted break the lane without a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/local_lane.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"

namespace engine::remote::local_lane_test {

// A connected pair of lane sockets in this process, as a server and its
// client have them; `file` is the shared file, for tests that look into it.
struct TLanePair {
  TLanePair() {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    server = TSocket(fds[0]);
    client = TSocket(fds[1]);
    std::unique_ptr<TLocalLane> server_lane = TLocalLane::Create(file);
    if (!server_lane) return;
    std::unique_ptr<TLocalLane> client_lane = TLocalLane::Map(TOwnedFd(::dup(file.Get())));
    if (!client_lane) return;
    server.AttachLane(std::move(server_lane));
    client.AttachLane(std::move(client_lane));
  }
  bool Ok() const { return server.HasLane() && client.HasLane(); }
  TOwnedFd file;
  TSocket server;
  TSocket client;
};

std::vector<std::uint8_t> Pattern(std::size_t length, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

// Reads exactly `length` bytes (each wait at most 5 s); fewer when the
// stream ends first.
std::vector<std::uint8_t> ReceiveExactly(const TSocket& socket, std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  std::size_t got = 0;
  while (got < length) {
    const long read = socket.Receive(bytes.data() + got, length - got, 5000);
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

std::vector<std::uint8_t> Frame(std::uint16_t code, std::size_t text_length) {
  TFrameBuilder frame;
  frame.Begin(code);
  const std::vector<std::uint8_t> body = Pattern(text_length, static_cast<std::uint8_t>(code));
  frame.WriteParam(body.data(), body.size());
  frame.End(false);
  return {frame.Frame().begin(), frame.Frame().end()};
}

TEST(LocalLane, StreamsLongerThanTheRingGoThroughBothWays) {
  TLanePair pair;
  ASSERT_TRUE(pair.Ok());
  // Four rings' worth and an odd tail, so that the writer waits for room
  // many times and the counters wrap in the middle of a copy.
  const std::vector<std::uint8_t> sent = Pattern(4 * TLocalLane::kRingBytes + 12345, 3);
  for (const bool to_server : {true, false}) {
    const TSocket& writer = to_server ? pair.client : pair.server;
    const TSocket& reader = to_server ? pair.server : pair.client;
    std::atomic<bool> sent_all{false};
    std::thread sender([&] { sent_all = writer.SendAll(sent.data(), sent.size()); });
    const std::vector<std::uint8_t> received = ReceiveExactly(reader, sent.size());
    sender.join();
    EXPECT_TRUE(sent_all);
    EXPECT_TRUE(received == sent) << (to_server ? "to the server" : "to the client");
  }
  // A frame larger than the ring arrives whole through the frame reader.
  const std::vector<std::uint8_t> big = Frame(7, TLocalLane::kRingBytes + 999);
  std::thread sender([&] { pair.server.SendAll(big.data(), big.size()); });
  std::vector<std::uint8_t> buffer;
  EXPECT_EQ(ReceiveFrame(pair.client, buffer, 5000), TReceiveResult::kFrame);
  sender.join();
  ASSERT_GE(buffer.size(), big.size());
  EXPECT_TRUE(std::equal(big.begin(), big.end(), buffer.begin()));
}

TEST(LocalLane, ManySmallFramesInARowArriveWholeAndInOrder) {
  TLanePair pair;
  ASSERT_TRUE(pair.Ok());
  constexpr int kFrames = 20000;
  std::thread sender([&] {
    for (int i = 0; i < kFrames; ++i) {
      const std::vector<std::uint8_t> frame = Frame(static_cast<std::uint16_t>(i % 500), static_cast<std::size_t>(i % 300));
      if (!pair.client.SendAll(frame.data(), frame.size())) return;
    }
  });
  std::vector<std::uint8_t> buffer;
  int received = 0;
  for (; received < kFrames; ++received) {
    if (ReceiveFrame(pair.server, buffer, 5000) != TReceiveResult::kFrame) break;
    const std::vector<std::uint8_t> expected =
        Frame(static_cast<std::uint16_t>(received % 500), static_cast<std::size_t>(received % 300));
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin())) << "frame " << received;
  }
  sender.join();
  EXPECT_EQ(received, kFrames);
}

TEST(LocalLane, ASleepingReaderIsWokenByDataAndByAShutdown) {
  TLanePair pair;
  ASSERT_TRUE(pair.Ok());
  std::uint8_t byte = 0;
  // Nothing there: a short wait ends without bytes, and no look finds any.
  EXPECT_EQ(pair.server.Receive(&byte, 1, 20), TSocket::kReceiveTimedOut);
  EXPECT_FALSE(pair.server.LookAhead());
  // Data sent while the reader sleeps (a wait far longer than the test).
  const std::vector<std::uint8_t> sent = Pattern(100, 9);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pair.client.SendAll(sent.data(), sent.size());
  });
  std::vector<std::uint8_t> received(sent.size());
  const long got = pair.server.Receive(received.data(), received.size(), 60000);
  sender.join();
  ASSERT_GT(got, 0);
  received.resize(static_cast<std::size_t>(got));
  EXPECT_TRUE(std::equal(received.begin(), received.end(), sent.begin()));
  EXPECT_EQ(ReceiveExactly(pair.server, sent.size() - received.size()).size(), sent.size() - received.size());
  // The server stops: another thread shuts the socket down under a reader
  // that waits without end in practice.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pair.server.Shutdown();
  });
  EXPECT_EQ(pair.server.Receive(&byte, 1, 60000), 0);
  stopper.join();
}

TEST(LocalLane, APeerThatClosesOrDiesInTheMiddleOfAFrameEndsTheStream) {
  const std::vector<std::uint8_t> frame = Frame(5, 4000);
  const std::size_t half = frame.size() / 2;
  {
    TLanePair pair;
    ASSERT_TRUE(pair.Ok());
    ASSERT_TRUE(pair.client.SendAll(frame.data(), half));
    pair.client.Close();
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(ReceiveFrame(pair.server, buffer, 5000), TReceiveResult::kClosed);
  }
  {
    // A peer process that dies: its half frame stays readable, then the
    // stream ends; a writer to it fails once the ring is full.
    TLanePair pair;
    ASSERT_TRUE(pair.Ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      pair.client.SendAll(frame.data(), half);
      ::_exit(0);
    }
    pair.client.Close();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(ReceiveFrame(pair.server, buffer, 5000), TReceiveResult::kClosed);
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + static_cast<long>(half), buffer.begin()));
    const std::vector<std::uint8_t> more = Pattern(2 * TLocalLane::kRingBytes, 1);
    EXPECT_FALSE(pair.server.SendAll(more.data(), more.size()));
  }
}

TEST(LocalLane, OnlyASealedFileOfTheLaneSizeIsMapped) {
  struct TCase {
    const char* what;
    std::size_t size;
    bool sealed;
  };
  for (const TCase& c : {TCase{"unsealed", TLocalLane::kFileSize, false},
                         TCase{"too small", TLocalLane::kFileSize - 4096, true},
                         TCase{"too large", TLocalLane::kFileSize + 4096, true}}) {
    TOwnedFd file(::memfd_create("lane-test", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    ASSERT_GE(file.Get(), 0);
    ASSERT_EQ(::ftruncate(file.Get(), static_cast<off_t>(c.size)), 0);
    if (c.sealed) {
      ASSERT_EQ(::fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL), 0);
    }
    EXPECT_EQ(TLocalLane::Map(std::move(file)), nullptr) << c.what;
  }
  EXPECT_EQ(TLocalLane::Map(TOwnedFd()), nullptr);
  TOwnedFd made;
  ASSERT_NE(TLocalLane::Create(made), nullptr);
  EXPECT_NE(TLocalLane::Map(std::move(made)), nullptr);
}

// The shared file's control fields, as local_lane.h lays them out.
constexpr std::size_t kToServerWrite = 0, kToServerRead = 64, kToClientWrite = 256, kToClientRead = 320;

TEST(LocalLane, CorruptedCountersBreakTheLaneWithoutACrash) {
  struct TCase {
    const char* what;
    std::size_t at;       // the field the "peer" spoils
    std::uint64_t value;  // what it writes there
    bool server_reads;    // the server notices on a read (else on a write)
  };
  const std::uint64_t ring = TLocalLane::kRingBytes;
  for (const TCase& c : {
           TCase{"more written than the ring holds", kToServerWrite, ring + 1, true},
           TCase{"a write counter far ahead", kToServerWrite, ~std::uint64_t{0} / 2, true},
           TCase{"a write counter behind the read one", kToServerWrite, ~std::uint64_t{0}, true},
           TCase{"a read counter ahead of the writes", kToClientRead, 10, false},
           TCase{"a read counter far behind", kToClientRead, ~std::uint64_t{0} - ring, false},
       }) {
    TLanePair pair;
    ASSERT_TRUE(pair.Ok());
    void* shared = ::mmap(nullptr, TLocalLane::kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, pair.file.Get(), 0);
    ASSERT_NE(shared, MAP_FAILED);
    std::memcpy(static_cast<std::uint8_t*>(shared) + c.at, &c.value, sizeof c.value);
    const std::vector<std::uint8_t> bytes = Pattern(64, 1);
    if (c.server_reads) {
      std::vector<std::uint8_t> buffer;
      EXPECT_EQ(ReceiveFrame(pair.server, buffer, 1000), TReceiveResult::kClosed) << c.what;
      EXPECT_FALSE(pair.server.SendAll(bytes.data(), bytes.size())) << c.what << ": broken both ways";
    } else {
      EXPECT_FALSE(pair.server.SendAll(bytes.data(), bytes.size())) << c.what;
      std::uint8_t byte = 0;
      EXPECT_EQ(pair.server.Receive(&byte, 1, 1000), 0) << c.what << ": broken both ways";
    }
    ::munmap(shared, TLocalLane::kFileSize);
  }
  // The client trusts the server's counters no more.
  TLanePair pair;
  ASSERT_TRUE(pair.Ok());
  void* shared = ::mmap(nullptr, TLocalLane::kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, pair.file.Get(), 0);
  ASSERT_NE(shared, MAP_FAILED);
  const std::uint64_t spoiled = 3 * ring;
  std::memcpy(static_cast<std::uint8_t*>(shared) + kToClientWrite, &spoiled, sizeof spoiled);
  std::memcpy(static_cast<std::uint8_t*>(shared) + kToServerRead, &spoiled, sizeof spoiled);
  std::uint8_t byte = 0;
  EXPECT_EQ(pair.client.Receive(&byte, 1, 1000), 0);
  EXPECT_FALSE(pair.client.SendAll(&byte, 1));
  ::munmap(shared, TLocalLane::kFileSize);
}

}  // namespace engine::remote::local_lane_test
