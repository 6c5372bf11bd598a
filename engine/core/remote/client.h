// The client transport of a remote session: builds requests, sends them over
// one blocking TCP connection, receives and checks the replies, runs the
// connect and reconnect handshakes, login, logout and the forwarding of the
// session settings. Frame layout and parameter encoding: protocol.h.
//
// Everything runs on the calling thread; a request blocks until its reply
// has arrived. A transport failure disconnects; SendAndReceive then
// reconnects once (resuming the same server session by its id) and resends
// the same request once; only a second failure reaches the caller, as 11276.
//
// The client trusts nothing the server sends: a frame whose lengths do not
// agree or exceed kMaxFrameLength, or a body that does not inflate within
// kMaxInflatedBody, is a lost connection (11276); a parameter that is
// shorter than announced or longer than the caller's room raises 15002.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/held_requests.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"
#include "engine/core/remote/socket_look.h"

namespace engine {
class TDataSession;
}

namespace engine::remote {

// The login handler was missing or gave up: the login ends silently (the
// user interface does not report it).
class ERemoteLoginAborted : public std::exception {
 public:
  const char* what() const noexcept override { return "remote login abandoned"; }
};

class TRemoteClient final : public TRequestHolder {
 public:
  explicit TRemoteClient(TDataSession& session) : session_(session) {}
  ~TRemoteClient();
  TRemoteClient(const TRemoteClient&) = delete;
  TRemoteClient& operator=(const TRemoteClient&) = delete;

  // ---- Building a request ----
  void SetRequestCode(std::uint16_t code) { request_code_ = code; }
  std::uint16_t GetRequestCode() const { return request_code_; }
  void BeginRequest() { request_.Begin(request_code_); }
  void WriteRequestParam(const void* data, std::size_t length) { request_.WriteParam(data, length); }
  void WriteU8(std::uint8_t value) { request_.WriteU8(value); }
  void WriteBool(bool value) { request_.WriteBool(value); }
  void WriteU16(std::uint16_t value) { request_.WriteU16(value); }
  void WriteU32(std::uint32_t value) { request_.WriteU32(value); }
  void WriteI64(std::int64_t value) { request_.WriteI64(value); }
  void WriteText(std::string_view text) { request_.WriteText(text); }
  // Completes the frame; the body is compressed unless NoCompression is set
  // or a handshake is running.
  void EndRequest();
  // SetRequestCode + BeginRequest. Requests held (Hold) go first, except
  // while a THeldRequests scope lives and `code` may join them.
  void StartRequest(std::uint16_t code) {
    if (!held_.empty() && !(THeldRequests::Current() != nullptr && HoldsBeside(code))) SendHeld();
    SetRequestCode(code);
    BeginRequest();
  }

  // ---- Sending and receiving ----
  // Queues the request built (not ended) for the next request's frame, when
  // the server takes batches; sends it at once otherwise. Its reply is
  // never read and its failure ignored (client_batch.cpp).
  void SendLater() noexcept;
  bool HasQueued() const { return !queued_.empty(); }
  // Forgets what waits in the queue (the logout frees it all anyway).
  void DropQueued() noexcept { queued_.clear(); }
  // Several requests that each want their reply, in one exchange: each
  // request built (not ended) is added by Gather, and ExchangeGathered
  // sends them all, the queued ones ahead, and gives each one's result
  // code and reply body in order. A server before kBatchCursorServerVersion
  // gets them one at a time. The requests gathered must not depend on each
  // other's outcome (the server runs them all; kBatchMadeCursor names the
  // cursor an earlier one made) nor bring server callbacks.
  void Gather();
  std::size_t GatheredCount() const { return gathered_count_; }
  void DropGathered() noexcept {
    gathered_.clear();
    gathered_count_ = 0;
  }
  struct TGatheredReply {
    std::uint16_t code = 0;
    std::vector<std::uint8_t> body;
  };
  std::vector<TGatheredReply> ExchangeGathered();
  // Requests held for one exchange with other sessions' work of the moment
  // (client_batch.cpp): while a THeldRequests scope lives on this thread
  // and the server takes gathered batches, CanHold is true and Hold keeps
  // the request built (not ended) with the handler its reply goes to. They
  // all go in one BATCH at the scope's Send or end, or ahead of the next
  // request that does not join them (StartRequest). A handler runs once,
  // with the request's result code and reply body (on a lost connection:
  // ENGINE_REMOTECOMMLOST and no body); it must not send requests, and
  // nothing it raises leaves SendHeld. `owner` names whose handler it is
  // (ForgetHeld: that owner is gone, its replies are dropped).
  using THeldReply = std::function<void(const TGatheredReply&)>;
  bool CanHold() const;
  void Hold(const void* owner, THeldReply on_reply);
  bool HasHeld() const { return !held_.empty(); }
  // Sends what is held; the handlers have their replies on return. A lost
  // connection raises after every handler was told.
  void SendHeld() override;
  void ForgetHeld(const void* owner) noexcept;
  // One send and one receive, with one reconnect and one resend on a
  // transport failure.
  void SendAndReceive();
  // Each failure disconnects and raises 11276 with the server name.
  void SendRequest();
  void ReceiveReply();
  // Each ReceiveReply looks for its reply without sleeping for up to
  // TSocketLook::kReplyUs (socket_look.h says when it does not) before it waits as
  // usual: a thread put to sleep takes longer to wake than a quick reply
  // takes to come. SpinForNextReply gives the next ReceiveReply a budget of
  // its own, for a reply that takes longer but is surely due soon (a record
  // block the server prepared ahead).
  void SpinForNextReply(int microseconds) { spin_us_ = microseconds; }

  // ---- Reading the reply ----
  std::uint16_t GetReplyCode() const { return reply_header_.code; }
  std::size_t ReadReplyParam(void* destination, std::size_t capacity) {
    return reply_reader_.ReadParam(destination, capacity);
  }
  TParamReader& Reply() { return reply_reader_; }
  // A nonzero result code: reads the six context texts of the reply and
  // raises that code with the server name in front of them.
  void CheckReplyError();

  const std::vector<std::uint8_t>& RequestBuffer() const { return request_.Buffer(); }
  const std::vector<std::uint8_t>& ReplyBuffer() const { return reply_; }
  // Trades the last reply's frame (header and decoded body) for `other`,
  // which becomes the buffer of the next reply: a caller that keeps a reply
  // takes it without a copy. Reply() has nothing left to read until the
  // next reply arrives.
  void TradeReplyBuffer(std::vector<std::uint8_t>& other) {
    reply_.swap(other);
    reply_reader_.Reset({});
  }
  const TFrameHeader& RequestHeader() const { return request_.Header(); }
  const TFrameHeader& ReplyHeader() const { return reply_header_; }

  // ---- Commit outcomes (client_commit_outcome.cpp) ----
  // The session's login as a later session shows it, and the COMMITTXN it
  // sent since that login.
  struct TEarlierSession {
    std::uint32_t id = 0;
    std::string secret;
    std::uint32_t commits_sent = 0;
  };
  TEarlierSession EarlierSession() const;
  enum class TCommitOutcome { kUnknown, kCommitted, kNotCommitted };
  // Asks the server (logged in again, as the same user) whether the
  // earlier session's last commit stood. `own_session`: the asking session
  // is that session, resumed.
  TCommitOutcome AskCommitOutcome(const TEarlierSession& earlier, bool own_session = false);
  // After the connection was lost on the COMMITTXN counted in `sent`: the
  // outcome asked by the resumed session, or else by a login of its own.
  TCommitOutcome OutcomeAfterLoss(const TEarlierSession& sent);
  void CountCommitSent() { ++commits_sent_; }

  // ---- Connection ----
  void Connect();
  void Reconnect();
  void CheckConnected();
  void Disconnect();
  void Login();
  void Logout();
  void SendSessionParams();
  std::string GetServerName() const;
  bool Handshake() const { return handshake_; }
  // The session is being logged out (TRemoteLink::SetEnding): the closes of
  // its cursors and databases send nothing.
  void SetEnding(bool ending) { ending_ = ending; }
  bool Ending() const { return ending_; }

  // ---- Table states kept ----
  // The table states (headers and descriptors) the server sent at opens,
  // kept by database handle and table name for the session's life: an open
  // offers the kept state's stamp and the server sends the state again only
  // when its own differs (any workstation's write, index or restructure
  // changes the headers, so the stamp). Null when none is kept.
  const std::vector<std::uint8_t>* KeptState(const std::string& key) const {
    const auto found = kept_states_.find(key);
    return found == kept_states_.end() ? nullptr : &found->second;
  }
  void KeepState(const std::string& key, std::vector<std::uint8_t> state) { kept_states_[key] = std::move(state); }
  void ForgetState(const std::string& key) { kept_states_.erase(key); }
  // ---- Opens made ahead (client_open_ahead.cpp) ----
  // A server cursor OPENCURSORS opened before its cursor asked: the key is
  // the kept state's (database handle, memory flag, name), the open block
  // as OPENCURSOR with a stamp would have brought it.
  struct TOpenAhead {
    std::string key;
    bool read_only = false;
    std::string index_name;
    std::uint32_t handle = 0;
    bool state_present = false;
    std::vector<std::uint8_t> block;
    // The first record from the start, as an element of GETNEXTRECORD's
    // reply (empty: none).
    std::vector<std::uint8_t> first;
  };
  void AddOpenAhead(TOpenAhead open) { opens_ahead_.push_back(std::move(open)); }
  bool HasOpensAhead() const { return !opens_ahead_.empty(); }
  // Takes the open made ahead for `key` with these settings (the index
  // name's letter case aside), if any.
  bool TakeOpenAhead(const std::string& key, bool read_only, std::string_view index_name, TOpenAhead& taken);
  // Takes every open made ahead for `key` (all when `key` is empty) and
  // gives their server cursors' handles, for the caller to free.
  std::vector<std::uint32_t> TakeOpensAhead(const std::string& key);

  // Sends one trace line to the trace handler (its exceptions are swallowed).
  void Trace(const std::string& line) const;

 private:
  // Opens the socket; `again` selects the reconnect trace text.
  void OpenSocket(bool again);
  void SendConnectParams();
  // The version the client speaks (TDataSession::RemoteProtocolVersion).
  std::int64_t SpokenVersion() const;
  void SendReconnect();
  // Leaves the scope's list of clients that hold requests.
  void LeaveHeldScope() noexcept;
  // Makes the request built the last of a BATCH carrying the queued ones.
  void WrapQueued();
  // Replaces the batch's reply just received by its last request's reply.
  void UnwrapBatchReply();
  // Sends one complete frame; a failure disconnects and raises 11276.
  void SendFrame(const TFrameBuilder& frame);
  // Sends a handshake request (built plain in its own buffer, so that the
  // pending request survives a reconnect) and receives its reply; a refusal
  // disconnects and raises the server's code.
  void HandshakeExchange(TFrameBuilder& request);
  bool DoRemoteLogin();
  [[noreturn]] void CommunicationLost();
  bool Compressing() const;
  // RemoteWaitTime in milliseconds: the longest single wait for the socket.
  int WaitMs() const;
  std::string ClientIdentity() const;

  TDataSession& session_;
  bool ending_ = false;
  std::unordered_map<std::string, std::vector<std::uint8_t>> kept_states_;
  std::vector<TOpenAhead> opens_ahead_;
  TSocket socket_;
  std::uint16_t request_code_ = 0;
  TFrameBuilder request_;
  std::vector<std::uint8_t> reply_;
  TFrameHeader reply_header_;
  TParamReader reply_reader_;
  std::uint32_t commits_sent_ = 0;
  bool handshake_ = false;
  // Requests queued by SendLater, as a BATCH body carries them.
  std::vector<std::uint8_t> queued_;
  // Requests held, in the same form, with their owners and handlers.
  std::vector<std::uint8_t> held_;
  struct THeldHandler {
    const void* owner = nullptr;
    THeldReply on_reply;
  };
  std::vector<THeldHandler> held_handlers_;
  // Requests that may join the held ones without sending them first.
  static bool HoldsBeside(std::uint16_t code) {
    return code == REQUEST_ADDEXPRFILTER || code == REQUEST_DROPFILTER;
  }
  // Requests added by Gather, in the same form, and how many.
  std::vector<std::uint8_t> gathered_;
  std::size_t gathered_count_ = 0;
  // The batch sent is read whole by ExchangeGathered, not taken apart.
  bool keep_batch_reply_ = false;
  // The last request sent was a batch: its reply is taken apart.
  bool batch_awaited_ = false;
  int spin_us_ = 0;
  TSocketLook reply_look_;
};

// Frees the server cursors `handles` (FREECURSOR each; failures ignored,
// nothing sent by a session being logged out).
void FreeServerCursors(TRemoteClient& client, const std::vector<std::uint32_t>& handles) noexcept;

}  // namespace engine::remote
