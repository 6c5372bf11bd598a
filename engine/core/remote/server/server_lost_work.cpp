// What a session loses with its connection, and the secret that lets only
// its own client resume it (behaviour in server.h).
#include <sys/random.h>

#include <cerrno>
#include <exception>
#include <fstream>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

std::array<std::uint8_t, kSessionSecretSize> NewSessionSecret() {
  std::array<std::uint8_t, kSessionSecretSize> secret{};
  std::size_t filled = 0;
  while (filled < secret.size()) {
    const ssize_t got = ::getrandom(secret.data() + filled, secret.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      break;
    }
  }
  if (filled < secret.size()) {
    // A system without the call: its random device.
    std::ifstream device("/dev/urandom", std::ios::binary);
    if (!device.read(reinterpret_cast<char*>(secret.data()), static_cast<std::streamsize>(secret.size()))) {
      // No login goes without a secret nobody can guess.
      SignalEngineError(ENGINE_REMOTEUNKNOWN, {.detail = "no random source for the session secret"});
    }
  }
  return secret;
}

bool TServerSession::DropWorkInProgress() {
  // Record locks first: inside a transaction their bytes wait for its end,
  // which the rollback below then gives back.
  for (auto& [handle, cursor] : cursors) {
    if (!cursor || !cursor->Active() || cursor->LockedRecord() == 0) continue;
    lost_work.insert(&cursor->Directory());
    try {
      cursor->UnlockRecord(cursor->LockedRecord());
    } catch (const std::exception&) {
      // The table gives back every remaining lock byte when it closes.
    }
  }
  for (const auto& [handle, database] : databases) {
    if (database == nullptr || !database->InTransaction()) continue;
    lost_work.insert(database);
    try {
      database->Rollback();
    } catch (const std::exception&) {
      // Each table's rollback is tried; what failed stays journalled and is
      // undone at the table's next open.
    }
  }
  return !lost_work.empty();
}

void CheckWorkNotLost(TServerSession& session, const TDataDirectory& database) {
  if (session.lost_work.erase(&database) == 0) return;
  std::string name;
  if (const auto grant = session.grants.find(&database); grant != session.grants.end()) name = grant->second.name;
  SignalEngineError(ENGINE_REMOTEWORKLOST,
                    {.user = session.user, .database = name, .detail = "rolled back when the connection was lost"});
}

}  // namespace engine::remote
