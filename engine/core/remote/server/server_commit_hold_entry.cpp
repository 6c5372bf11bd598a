// The data requests' and transactions' entries of the commit hold
// (behaviour in server_commit_hold.h).
#include "engine/core/database.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

// The session's lock wait: its retries times the wait of each.
std::chrono::milliseconds LockWait(const TServerSession& session) {
  if (!session.engine) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(static_cast<int>(session.engine->LockRetryCount()) *
                                   static_cast<int>(session.engine->LockWaitTime()));
}

bool InTransaction(const TServerSession& session) {
  for (const auto& [handle, database] : session.databases) {
    if (database != nullptr && database->InTransaction()) return true;
  }
  return false;
}

}  // namespace

TCommitHoldEntry::TCommitHoldEntry(TEngineServer& server, TServerSession& session)
    : server_(server), session_(session) {
  // The administration port's requests (a backup's among them), a login
  // and the requests of a transaction already inside go on.
  if (session.administration || !session.logged_in || session.commit_hold_entry) return;
  entered_ = server.CommitHold().Enter(LockWait(session));
  own_ = entered_;
}

TCommitHoldEntry::~TCommitHoldEntry() {
  if (session_.administration || !entered_) return;
  const bool inside = InTransaction(session_);
  if (inside && own_ && !session_.commit_hold_entry) {
    session_.commit_hold_entry = true;
    return;
  }
  if (own_) server_.CommitHold().Leave();
  if (!inside && session_.commit_hold_entry) {
    session_.commit_hold_entry = false;
    server_.CommitHold().Leave();
  }
}

void TEngineServer::ReleaseCommitHolds(TServerSession& session) {
  if (session.commit_hold_entry && !InTransaction(session)) {
    session.commit_hold_entry = false;
    commit_hold_.Leave();
  }
  commit_hold_.Release(session.id);
}

}  // namespace engine::remote
