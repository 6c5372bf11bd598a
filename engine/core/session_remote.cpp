// Where a remote session sends its session requests. The remote client is
// not part of this engine yet: every such request reports that it is not
// available.
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"

namespace engine {

namespace {

[[noreturn]] void NotAvailable(std::string_view what) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = what});
}

}  // namespace

void TDataSession::RemoteSendSessionParams() {
  NotAvailable("session parameters: remote access not available");
}

void TDataSession::RemoteAddPassword(std::string_view) {
  NotAvailable("add password: remote access not available");
}

void TDataSession::RemoteRemovePassword(std::string_view) {
  NotAvailable("remove password: remote access not available");
}

void TDataSession::RemoteRemoveAllPasswords() {
  NotAvailable("remove passwords: remote access not available");
}

TDataDirectory* TDataSession::RemoteOpenDirectory(std::string_view database_name, bool no_request) {
  if (no_request) {
    // A result set the server already holds: registered by name, nothing sent.
    if (TDataDirectory* found = FindByName(database_name)) {
      found->AddRef();
      return found;
    }
    return AddDirectory(database_name, {}, "\x01remote:" + std::string(database_name));
  }
  NotAvailable("open database: remote access not available");
}

void TDataSession::RemoteCloseDirectory(TDataDirectory&) {
  NotAvailable("close database: remote access not available");
}

}  // namespace engine
