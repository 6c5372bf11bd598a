// Whether an earlier session's last commit stood: a client whose
// connection was lost after it sent COMMITTXN (11276) and whose session
// could not be resumed logs in again and asks (TXNOUTCOME, wire form in
// engine/core/remote/server/server_outcome.cpp), instead of reporting the
// commit lost when it may have stood. A server that does not know the
// request (11299) or the session answers "unknown".
//
// A commit whose reply did not come is never sent again (it may have run):
// the client first resumes its own session and asks; when that session is
// gone, a login of its own, as the same user, asks for it.
#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine::remote {

TRemoteClient::TEarlierSession TRemoteClient::EarlierSession() const {
  return {session_.session_id_, session_.session_secret_, commits_sent_};
}

namespace {

// The longest an asking login waits for the server, in seconds: a server
// that does not answer by then leaves the outcome unknown.
constexpr std::int32_t kAskingWaitSeconds = 10;

}  // namespace

TRemoteClient::TCommitOutcome TRemoteClient::AskCommitOutcome(const TEarlierSession& earlier, bool own_session) {
  if (earlier.secret.size() != kSessionSecretSize || earlier.commits_sent == 0) return TCommitOutcome::kUnknown;
  CheckConnected();
  StartRequest(REQUEST_TXNOUTCOME);
  WriteU32(earlier.id);
  WriteRequestParam(earlier.secret.data(), earlier.secret.size());
  EndRequest();
  SendAndReceive();
  if (GetReplyCode() != 0) return TCommitOutcome::kUnknown;
  const std::uint8_t outcome = Reply().ReadU8();
  const std::uint32_t commits = Reply().ReadU32();
  // The asking session itself, resumed: a commit that ran was noted just
  // now, so no note at all means its last commit never ran. A commit that
  // never arrived is not counted on: the count goes on from the server's.
  if (outcome == 0) {
    if (!own_session) return TCommitOutcome::kUnknown;
    commits_sent_ = 0;
    return TCommitOutcome::kNotCommitted;
  }
  // The server ran one commit fewer than were sent: the last never arrived.
  if (commits + 1 == earlier.commits_sent) {
    if (own_session) commits_sent_ = commits;
    return TCommitOutcome::kNotCommitted;
  }
  if (commits != earlier.commits_sent) return TCommitOutcome::kUnknown;
  return outcome == 1 ? TCommitOutcome::kCommitted : TCommitOutcome::kNotCommitted;
}

TRemoteClient::TCommitOutcome TRemoteClient::OutcomeAfterLoss(const TEarlierSession& sent) {
  if (sent.secret.size() != kSessionSecretSize || sent.commits_sent == 0) return TCommitOutcome::kUnknown;
  try {
    Reconnect();
    return AskCommitOutcome(sent, true);
  } catch (const EEngineError&) {
    Disconnect();
  }
  try {
    TDataSession asking;
    asking.SetRemote(true);
    asking.RemoteHost = session_.RemoteHost;
    asking.RemoteAddress = session_.RemoteAddress;
    asking.RemotePort = session_.RemotePort;
    asking.RemoteService = session_.RemoteService;
    asking.RemoteProtocolVersion = session_.RemoteProtocolVersion;
    asking.RemoteWaitTime = std::clamp(session_.RemoteWaitTime, 1, kAskingWaitSeconds);
    asking.SetNoCompression(session_.NoCompression());
    asking.RemoteUser = session_.session_user_;
    asking.RemotePassword = session_.RemotePassword;
    if (asking.RemoteUser.empty() || asking.RemotePassword.empty()) return TCommitOutcome::kUnknown;
    asking.Connect();
    asking.Login();
    const TCommitOutcome outcome = asking.RemoteClient().AskCommitOutcome(sent);
    asking.Logout();
    return outcome;
  } catch (const std::exception&) {
    return TCommitOutcome::kUnknown;
  }
}

}  // namespace engine::remote
