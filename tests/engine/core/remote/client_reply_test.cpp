// The remote client against a scripted server that answers the handshakes
// properly and then sends whatever a case asks for: the client must treat
// every untrustworthy reply as a lost connection or a short parameter, and
// never read beyond what arrived.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/session.h"
#include "engine/files/compression.h"
#include "tests/engine/test_support.h"

namespace engine::remote {
namespace {

using engine::testing::ErrorCodeOf;
using TBytes = std::vector<std::uint8_t>;

// Lays down a header and the raw body bytes directly, so a case can later cut or overwrite a frame
// that starts out consistent. The total counts the 10-byte header as well: a body of 40 bytes
// gives a total of 50.
TBytes Frame(std::uint16_t code, const TBytes& body) {
  TBytes frame(kFrameHeaderSize + body.size());
  WriteFrameHeader(frame.data(),
                   {static_cast<std::uint32_t>(frame.size()), code, static_cast<std::uint32_t>(body.size())});
  std::copy(body.begin(), body.end(), frame.begin() + kFrameHeaderSize);
  return frame;
}

// Ends the builder before copying, because the frame is complete only then. The copy lets the
// scripted server keep the bytes after the builder is gone.
TBytes Built(TFrameBuilder& builder, bool compress) {
  builder.End(compress);
  return {builder.Frame().begin(), builder.Frame().end()};
}

// Accepts connections one after another; answers CONNECTPARAMS and
// RECONNECT, and every other request with `answer` (then closes the
// connection when `close_after` is set).
class TScriptedServer {
 public:
  // `pause_ms`: the answer goes out a byte at a time, with one pause of
  // that length after its first four bytes.
  TScriptedServer(TBytes answer, bool close_after, bool send_version = true, int pause_ms = -1)
      : answer_(std::move(answer)),
        close_after_(close_after),
        send_version_(send_version),
        pause_ms_(pause_ms) {
    // Port 0 lets the system pick a free one, which Port() then reports. Listening starts before
    // the thread does, so a client may connect as soon as the constructor returns. EXPECT is used
    // because gtest's ASSERT macros cannot appear in a constructor.
    EXPECT_TRUE(listener_.Listen("127.0.0.1", 0));
    thread_ = std::thread([this] { Run(); });
  }
  // The flag must be set before the join: both the accept loop and the receive inside Serve() end
  // by looking at it, and the join would otherwise wait forever.
  ~TScriptedServer() {
    stop_ = true;
    thread_.join();
  }
  std::uint16_t Port() const { return listener_.LocalPort(); }
  int Connections() const { return connections_; }
  int Reconnects() const { return reconnects_; }

 private:
  // Serves one connection at a time, so a client that reconnects is answered only after Serve()
  // has left its previous connection. The 50 ms limit on Accept brings the loop back to check
  // stop_ when nobody connects.
  void Run() {
    while (!stop_) {
      TSocket client = listener_.Accept(50);
      if (!client.IsOpen()) continue;
      ++connections_;
      Serve(client);
    }
  }
  void Serve(const TSocket& client) {
    TBytes frame;
    const auto keep = [this] { return !stop_.load(); };
    while (ReceiveFrame(client, frame, 50, keep) == TReceiveResult::kFrame) {
      const std::uint16_t code = ReadFrameHeader(frame.data()).code;
      TFrameBuilder reply;
      reply.Begin(0);
      // Handshake replies go out uncompressed even to a session that compresses, and are never
      // replaced by the scripted answer. A case therefore reaches its bad reply with a session
      // that connected normally.
      if (code == REQUEST_CONNECTPARAMS) {
        // The session id that the client must report afterwards.
        reply.WriteU32(7);
        if (send_version_) reply.WriteI64(kServerVersion);
      } else if (code == REQUEST_RECONNECT) {
        ++reconnects_;
      }
      const TBytes bytes =
          code == REQUEST_CONNECTPARAMS || code == REQUEST_RECONNECT ? Built(reply, false) : answer_;
      const bool handshake = code == REQUEST_CONNECTPARAMS || code == REQUEST_RECONNECT;
      // A negative pause sends the answer in one piece; zero or more sends it byte by byte.
      if (!handshake && pause_ms_ >= 0) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          // Four bytes are just the total length field, so the client is left waiting in the
          // middle of the header.
          if (i == 4) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms_));
          if (!client.SendAll(&bytes[i], 1)) return;
        }
      } else if (!client.SendAll(bytes.data(), bytes.size())) {
        return;
      }
      // Returning ends the connection, as Run() then drops its socket. Handshakes are exempt, or
      // the client would lose the connection before it could send the request under test.
      if (close_after_ && code != REQUEST_CONNECTPARAMS && code != REQUEST_RECONNECT) return;
    }
  }

  TSocket listener_;
  TBytes answer_;
  bool close_after_;
  bool send_version_;
  int pause_ms_;
  // The test thread sets the flag and reads the counters while the server thread is running, hence
  // the atomics.
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> reconnects_{0};
  std::thread thread_;
};

// Returns a session that is set up but not connected, so a test can still change the host, the
// wait or the tracing before it calls Connect(). The session must not outlive the server's use of
// its port.
std::unique_ptr<TDataSession> ClientOf(const TScriptedServer& server, bool compress) {
  auto session = std::make_unique<TDataSession>();
  session->SetRemote(true);
  session->SetNoCompression(!compress);
  session->RemotePort = server.Port();
  session->RemoteWaitTime = 5;
  return session;
}

TEST(RemoteClientReplies, UntrustworthyFramesAreALostConnection) {
  TFrameBuilder not_zlib;
  not_zlib.Begin(0);
  not_zlib.WriteU32(1);
  const TBytes plain_body_in_compressed_session = Built(not_zlib, false);
  // The header still announces 50 bytes but only 20 are sent, so the client sees the close while
  // 30 are outstanding.
  TBytes truncated = Frame(0, TBytes(40, 0));
  truncated.resize(20);
  // The body length is the total minus 10, so the two fields agree and only the cap is exceeded.
  TBytes over_cap = Frame(0, {});
  WriteFrameHeader(over_cap.data(), {kMaxFrameLength + 1, 0, kMaxFrameLength - 9});
  const std::string text = "HTTP/1.1 400 Bad Request\r\n\r\n";

  // The first two replies are written byte by byte, low byte first. A total of 5 cannot even hold
  // the 10-byte header; a total of 14 leaves 4 bytes of body where the header claims 5. In the
  // plain text reply, the letters "HTTP" land in the total field and read as 0x50545448.
  const struct {
    const char* what;
    TBytes reply;
    bool compress;
  } cases[] = {
      {"total below the header", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"total and body disagree", {14, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, false},
      {"total above the cap", over_cap, false},
      {"cut short, then closed", truncated, false},
      {"not this protocol", TBytes(text.begin(), text.end()), false},
      {"body that does not inflate", plain_body_in_compressed_session, true},
  };
  for (const auto& c : cases) {
    TScriptedServer server(c.reply, true);
    auto session = ClientOf(server, c.compress);
    session->Connect();
    EXPECT_EQ(ErrorCodeOf([&] { session->OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTECOMMLOST)
        << c.what;
    EXPECT_FALSE(session->Connected()) << c.what;
    EXPECT_TRUE(session->Directories().empty()) << c.what;
    // One reconnect and one resend, then the failure is reported.
    EXPECT_EQ(server.Reconnects(), 1) << c.what;
  }
}

// These frames are well formed and only their parameters are wrong, so the error differs from a
// lost connection and the session stays connected. Each reply is tried plain and compressed.
TEST(RemoteClientReplies, ShortOrOversizedParametersRaiseUncompress) {
  TFrameBuilder long_error_text;
  long_error_text.Begin(ENGINE_REMOTENODB);
  long_error_text.WriteText("usuario");
  long_error_text.WriteText(std::string(300, 'd'));  // longer than a short string
  // Brings the reply to the six texts an error carries, leaving the overlong second one as its
  // only defect.
  for (int i = 0; i < 4; ++i) long_error_text.WriteText("");
  TFrameBuilder missing_texts;
  missing_texts.Begin(ENGINE_REMOTENODB);
  missing_texts.WriteText("usuario");
  TFrameBuilder narrow_handle;
  // Two bytes arrive where the client reads a four-byte database handle; the next builder sends no
  // handle at all.
  narrow_handle.Begin(0);
  narrow_handle.WriteU16(3);
  TFrameBuilder no_handle;
  no_handle.Begin(0);

  for (const bool compress : {false, true}) {
    TFrameBuilder* builders[] = {&long_error_text, &missing_texts, &narrow_handle, &no_handle};
    for (TFrameBuilder* builder : builders) {
      TScriptedServer server(Built(*builder, compress), false);
      auto session = ClientOf(server, compress);
      session->Connect();
      EXPECT_EQ(ErrorCodeOf([&] { session->OpenDirectory("DbGarvento", ""); }), ENGINE_UNCOMPRESS)
          << compress << " reply code " << builder->Code();
      EXPECT_TRUE(session->Connected());  // the stream itself was sound
      EXPECT_TRUE(session->Directories().empty());
    }
  }
}

// The six texts travel in a fixed order: user, database, table, field, index, detail. Each has a
// different value here, so a swapped pair would show.
TEST(RemoteClientReplies, ServerErrorTextsComeBackInTheirPlaces) {
  TFrameBuilder error;
  error.Begin(ENGINE_REMOTENODB);
  for (const char* text : {"usuario", "DbOtra", "tabla", "campo", "indice", "detalle"}) error.WriteText(text);
  TScriptedServer server(Built(error, false), false);
  auto session = ClientOf(server, false);
  // The server name is not among the texts sent; the error takes it from the host the session was
  // given.
  session->RemoteHost = "localhost";
  session->Connect();
  try {
    session->OpenDirectory("DbOtra", "");
    ADD_FAILURE() << "no error raised";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_REMOTENODB);
    EXPECT_EQ(e.ErrorServer(), "localhost");
    EXPECT_EQ(e.ErrorUser(), "usuario");
    EXPECT_EQ(e.ErrorDatabase(), "DbOtra");
    EXPECT_EQ(e.ErrorTable(), "tabla");
    EXPECT_EQ(e.ErrorField(), "campo");
    EXPECT_EQ(e.ErrorIndex(), "indice");
    EXPECT_EQ(e.ErrorDetail(), "detalle");
  }
  EXPECT_TRUE(session->Connected());
}

// The handshake reply holds the session id alone. The client must accept that and fall back to the
// oldest version instead of failing on the absent parameter.
TEST(RemoteClientReplies, ConnectReplyWithoutVersionMeansAnOldServer) {
  TFrameBuilder ok;
  ok.Begin(0);
  TScriptedServer server(Built(ok, false), false, /*send_version=*/false);
  auto session = ClientOf(server, false);
  session->Connect();
  EXPECT_EQ(session->SessionId(), 7u);
  EXPECT_EQ(session->ServerVersion(), kOldestServerVersion);
}

TEST(RemoteClientReplies, WithoutAServerNothingIsKeptLocally) {
  std::uint16_t port = 0;
  {
    TSocket probe;  // a port that was free a moment ago and is closed now
    ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
    port = probe.LocalPort();
  }
  TDataSession session;
  session.SetRemote(true);
  session.RemotePort = port;
  // There is no Connect() before this: the call itself tries to reach the server. When that fails,
  // the password must not stay in the session's own list, and likewise no directory below.
  EXPECT_EQ(ErrorCodeOf([&] { session.AddPassword("clave"); }), ENGINE_REMOTECONNECT);
  EXPECT_FALSE(session.HasPassword("clave"));
  EXPECT_EQ(ErrorCodeOf([&] { session.OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTECONNECT);
  EXPECT_TRUE(session.Directories().empty());
  EXPECT_FALSE(session.Connected());
}

TEST(RemoteClientReplies, AReplyInPiecesWithALongPauseIsAssembled) {
  TFrameBuilder ok;
  ok.Begin(0);
  ok.WriteU32(0x01020304);
  // The 1200 ms pause exceeds the one-second wait set below. With no reconnect counted at the end,
  // the handle must have come from the first, slowly arriving reply.
  TScriptedServer server(Built(ok, false), false, true, 1200);
  auto session = ClientOf(server, false);
  session->RemoteWaitTime = 1;  // the pause outlasts one wait
  session->Connect();
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  EXPECT_EQ(database->RemoteHandle, 0x01020304u);
  EXPECT_EQ(server.Reconnects(), 0);
}

TEST(RemoteClientReplies, TraceLinesNameRequestsAndResults) {
  TFrameBuilder ok;
  ok.Begin(0);
  ok.WriteU32(5);
  TScriptedServer server(Built(ok, false), false);
  auto session = ClientOf(server, false);
  std::vector<std::string> lines;
  session->RemoteTrace = true;
  // Throws after recording each line, so the five lines counted below also show that neither the
  // tracing nor the requests stop at the first exception.
  session->SetRemoteTraceHandler([&](std::string_view line) -> bool {
    lines.emplace_back(line);
    throw std::runtime_error("a trace handler failing changes nothing");
  });
  session->Connect();
  session->OpenDirectory("DbGarvento", "");
  // One line for the connection, then a send and a receive for the handshake and the same for the
  // open. Timings vary, so the checks compare only the start of a line or look for the unit.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(
      lines[0].rfind(
          "Connection to port " + std::to_string(server.Port()) + " at host 127.0.0.1 completed in ", 0),
      0u);
  EXPECT_EQ(lines[1].rfind("Send request - Code: REQUEST_CONNECTPARAMS Size: ", 0), 0u);
  // The sizes include the 10-byte header. The reply's 30 bytes leave 20 for a 4-byte id and an
  // 8-byte version, and the open request's 24 leave 14 for the ten letters of the name, which fits
  // 4 extra bytes per parameter.
  EXPECT_EQ(lines[2].rfind("Receive reply - Code: ENGINE_NONE Size: 30 Total Time: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Send request - Code: REQUEST_OPENDATADIR Size: 24 Total Time: ", 0), 0u);
  EXPECT_NE(lines[4].find(" msecs"), std::string::npos);
}

}  // namespace
}  // namespace engine::remote
