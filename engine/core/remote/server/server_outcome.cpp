// What the server remembers of commits, so that a client whose connection
// was lost after it sent COMMITTXN learns whether the commit stood, even
// when its session ended meanwhile (a stop, an administrator, a timeout).
//
// TXNOUTCOME (160), on a logged-in data session: the earlier session's id
// (u32) and the secret its login gave (16 bytes). Reply: outcome (u8: 0
// nothing known, 1 its last COMMITTXN committed, 2 its last COMMITTXN
// failed and nothing of it stands) and the number of COMMITTXN the earlier
// session ran (u32): a client that sent one more than that knows its last
// one never arrived. Only the user of that login learns anything; the
// secret is compared whole. Kept for kOutcomeMemory after the last commit,
// at most kMaxOutcomes sessions (the oldest go first).
#include <algorithm>

#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

constexpr std::size_t kMaxOutcomes = 4096;

}  // namespace

void TEngineServer::NoteCommit(const TServerSession& session, bool committed) {
  if (!session.resume_secret) return;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(outcomes_mutex_);
  std::erase_if(outcomes_, [&](const auto& entry) { return now - entry.second.when > kOutcomeMemory; });
  if (outcomes_.size() >= kMaxOutcomes && outcomes_.count(session.id) == 0) {
    const auto oldest = std::min_element(outcomes_.begin(), outcomes_.end(), [](const auto& a, const auto& b) {
      return a.second.when < b.second.when;
    });
    outcomes_.erase(oldest);
  }
  TCommitOutcome& outcome = outcomes_[session.id];
  if (outcome.user != session.user || outcome.secret != *session.resume_secret) outcome = TCommitOutcome{};
  outcome.secret = *session.resume_secret;
  outcome.user = session.user;
  outcome.committed = committed;
  ++outcome.commits;
  outcome.when = now;
}

std::pair<std::uint8_t, std::uint32_t> TEngineServer::CommitOutcome(std::uint32_t id,
                                                                     std::span<const std::uint8_t> secret,
                                                                     const std::string& user) {
  std::lock_guard lock(outcomes_mutex_);
  const auto found = outcomes_.find(id);
  if (found == outcomes_.end() || found->second.user != user || !SameSecret(secret, found->second.secret) ||
      std::chrono::steady_clock::now() - found->second.when > kOutcomeMemory) {
    return {0, 0};
  }
  return {static_cast<std::uint8_t>(found->second.committed ? 1 : 2), found->second.commits};
}

}  // namespace engine::remote
