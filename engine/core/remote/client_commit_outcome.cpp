// Whether an earlier session's last commit stood: a client whose
// connection was lost after it sent COMMITTXN (11276) and whose session
// could not be resumed logs in again and asks (TXNOUTCOME, wire form in
// engine/core/remote/server/server_outcome.cpp), instead of reporting the
// commit lost when it may have stood. A server that does not know the
// request (11299) or the session answers "unknown".
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine::remote {

TRemoteClient::TEarlierSession TRemoteClient::EarlierSession() const {
  return {session_.session_id_, session_.session_secret_, commits_sent_};
}

TRemoteClient::TCommitOutcome TRemoteClient::AskCommitOutcome(const TEarlierSession& earlier) {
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
  if (outcome == 0) return TCommitOutcome::kUnknown;
  // The server ran one commit fewer than were sent: the last never arrived.
  if (commits + 1 == earlier.commits_sent) return TCommitOutcome::kNotCommitted;
  if (commits != earlier.commits_sent) return TCommitOutcome::kUnknown;
  return outcome == 1 ? TCommitOutcome::kCommitted : TCommitOutcome::kNotCommitted;
}

}  // namespace engine::remote
