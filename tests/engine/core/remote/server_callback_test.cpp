// The server's callback channel over a connected socket pair: callback frames
// as the client receives them, the client's CALLBACKRESPONSE read back, and
// what ends the exchange.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server_session.h"
#include "tests/engine/core/remote/linked_sockets.h"
#include "tests/engine/test_support.h"

namespace engine::remote {
namespace {

using engine::testing::ErrorCodeOf;

// Drives a TSocketCallbackChannel on one end of a socket pair while the test plays the client by
// hand on the other. Where Send waits for an answer, the client runs in its own thread: it decodes
// the question with ReceiveAsClient and replies through SendFrame. One suite follows a good
// answer, plain and compressed; the other has the client misbehave or the server stop, and checks
// the error and that the channel stays broken. What a client thread changed is checked only after
// its join.
constexpr int kPollMs = 50;

// The server's end and the client's end of one socket pair.
struct TSocketPair {
  // Declared first because the two references below bind to its members. Both ends send and
  // receive here, whatever the names reader and writer suggest.
  linked_sockets::TLinkedSockets link;
  TSocket& server = link.reader;
  TSocket& client = link.writer;
};

// The client's end: one received frame, decoded as the client decodes it.
struct TReceived {
  std::uint16_t code = 0;
  std::vector<std::uint8_t> buffer;
  TParamReader params;
};

// False when no whole frame arrives within 2000 ms. Decoding comes before the reader is set, since
// the body length is taken from the decoded header.
bool ReceiveAsClient(const TSocket& socket, bool compressed, TReceived& received) {
  if (ReceiveFrame(socket, received.buffer, 2000) != TReceiveResult::kFrame) return false;
  const TFrameHeader header = DecodeFrame(received.buffer, compressed);
  received.code = header.code;
  received.params.Reset({received.buffer.data() + kFrameHeaderSize, header.body_length});
  return true;
}

// Returns void because ASSERT_TRUE needs it; a failed send ends this helper only, not its caller.
void SendFrame(const TSocket& socket, TFrameBuilder& frame, bool compressed) {
  frame.End(compressed);
  ASSERT_TRUE(socket.SendAll(frame.Frame().data(), frame.Frame().size()));
}

// A data-lost question: kind 8, cause, text, continue flag, stop-asking flag.
void BeginDataLostCallback(TFrameBuilder& frame) {
  // The widths and order must match the client's reads in the round trip test: U16 kind, U8 cause,
  // then text.
  frame.Begin(ENGINE_REMOTECALLBACK);
  frame.WriteU16(8);
  frame.WriteU8(2);
  frame.WriteText("FLOTA");
  frame.WriteBool(false);
  frame.WriteBool(false);
}

class CallbackChannelTest : public ::testing::TestWithParam<bool> {};

TEST_P(CallbackChannelTest, QuestionAndAnswerRoundTrip) {
  const bool compressed = GetParam();
  TSocketPair pair;
  ASSERT_TRUE(pair.server.IsOpen());
  // The predicate stays true, so the stop path is left to the kServerStops case.
  TSocketCallbackChannel channel(pair.server, compressed, kPollMs, [] { return true; });

  // The client reads the question and answers "continue, stop asking".
  std::vector<std::string> seen;
  // Started before Send, which holds the test's thread until the answer is in.
  std::thread client([&] {
    TReceived question;
    if (!ReceiveAsClient(pair.client, compressed, question)) return;
    const std::uint16_t kind = question.params.ReadU16();
    const std::uint8_t cause = question.params.ReadU8();
    const std::string text = question.params.ReadText();
    seen.push_back(std::to_string(question.code) + " kind " + std::to_string(kind) + " cause " +
                   std::to_string(cause) + " " + text);
    TFrameBuilder answer;
    answer.Begin(REQUEST_CALLBACKRESPONSE);
    answer.WriteBool(true);
    answer.WriteBool(true);
    SendFrame(pair.client, answer, compressed);
  });
  TFrameBuilder frame;
  BeginDataLostCallback(frame);
  TParamReader answer;
  channel.Send(frame, &answer);
  client.join();
  // The literal 11284 pins the number of ENGINE_REMOTECALLBACK on the wire, which comparing with
  // the constant would not.
  EXPECT_EQ(seen, std::vector<std::string>{"11284 kind 8 cause 2 FLOTA"});
  EXPECT_TRUE(answer.ReadBool());
  EXPECT_TRUE(answer.ReadBool());
  // The answer's body is exactly the two flags.
  EXPECT_EQ(answer.BytesLeft(), 0u);
  EXPECT_FALSE(channel.Broken());

  // A progress callback waits for nothing; the next question is answered
  // on the same channel.
  TFrameBuilder progress;
  progress.Begin(ENGINE_REMOTECALLBACK);
  progress.WriteU16(6);
  progress.WriteU16(40);
  // With no answer reader Send returns at once, so one thread can send and then receive.
  channel.Send(progress, nullptr);
  TReceived received;
  ASSERT_TRUE(ReceiveAsClient(pair.client, compressed, received));
  EXPECT_EQ(received.code, ENGINE_REMOTECALLBACK);
  EXPECT_EQ(received.params.ReadU16(), 6);
  EXPECT_EQ(received.params.ReadU16(), 40);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, CallbackChannelTest, ::testing::Bool());

// What the client does instead of answering, and the error that ends the
// request.
enum class TMisbehaviour { kOtherRequest, kGarbage, kHangUp, kServerStops };

struct TFailureCase {
  TMisbehaviour what;
  TEngineErrorCode code;
};

class CallbackChannelFailureTest : public ::testing::TestWithParam<TFailureCase> {};

TEST_P(CallbackChannelFailureTest, AnythingButAnAnswerBreaksTheChannel) {
  TSocketPair pair;
  ASSERT_TRUE(pair.server.IsOpen());
  // Atomic because the client thread clears it while Send consults it on the test's thread.
  std::atomic<bool> serving{true};
  TSocketCallbackChannel channel(pair.server, false, kPollMs, [&] { return serving.load(); });
  std::thread client([&] {
    TReceived question;
    if (!ReceiveAsClient(pair.client, false, question)) return;
    switch (GetParam().what) {
      case TMisbehaviour::kOtherRequest: {
        TFrameBuilder request;
        request.Begin(REQUEST_GETNEXTRECORD);
        request.WriteU32(1);
        SendFrame(pair.client, request, false);
        break;
      }
      case TMisbehaviour::kGarbage: {
        const std::uint8_t bytes[10] = {3, 0, 0, 0, 75, 0, 0, 0, 0, 0};
        pair.client.SendAll(bytes, sizeof bytes);
        break;
      }
      case TMisbehaviour::kHangUp:
        pair.client.Close();
        break;
      case TMisbehaviour::kServerStops:
        // Nothing is sent and the socket stays open, so only the predicate can end the wait.
        serving = false;
        break;
    }
  });
  TFrameBuilder frame;
  BeginDataLostCallback(frame);
  TParamReader answer;
  // A wrong reply gives ENGINE_REMOTECALLBACKERR; a hang-up or a stop gives ENGINE_REMOTECOMMLOST.
  EXPECT_EQ(ErrorCodeOf([&] { channel.Send(frame, &answer); }), GetParam().code);
  client.join();
  EXPECT_TRUE(channel.Broken());

  // A broken channel sends nothing more.
  if (pair.client.IsOpen()) {
    TFrameBuilder progress;
    progress.Begin(ENGINE_REMOTECALLBACK);
    progress.WriteU16(6);
    progress.WriteU16(50);
    // The later error is ENGINE_REMOTECOMMLOST whatever broke the channel: after kGarbage, first
    // ENGINE_REMOTECALLBACKERR, then this.
    EXPECT_EQ(ErrorCodeOf([&] { channel.Send(progress, nullptr); }), ENGINE_REMOTECOMMLOST);
    std::vector<std::uint8_t> buffer;
    // Ending with kStopped instead of kFrame shows that the refused progress frame never reached
    // the client.
    EXPECT_EQ(ReceiveFrame(pair.client, buffer, 100, [] { return false; }), TReceiveResult::kStopped);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CallbackChannelFailureTest,
                         ::testing::Values(TFailureCase{TMisbehaviour::kOtherRequest, ENGINE_REMOTECALLBACKERR},
                                           TFailureCase{TMisbehaviour::kGarbage, ENGINE_REMOTECALLBACKERR},
                                           TFailureCase{TMisbehaviour::kHangUp, ENGINE_REMOTECOMMLOST},
                                           TFailureCase{TMisbehaviour::kServerStops, ENGINE_REMOTECOMMLOST}));

}  // namespace
}  // namespace engine::remote
