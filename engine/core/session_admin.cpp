// A session's administration requests (session.h): each goes to the
// administration of the session's link (remote_admin.h); a local session
// sends nothing and answers empty results.
#include "engine/base/errors.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Looked up anew for each request. A null answer raises ENGINE_REMOTEINVREQUEST, and the
// dereference below relies on that call not returning.
TRemoteAdministration& AdministrationOf(TRemoteLink& link) {
  TRemoteAdministration* administration = link.Administration();
  if (administration == nullptr) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "no administration requests in this link"});
  }
  return *administration;
}

}  // namespace

// Expands to two statements and ends the function, so it must stand last in a body and never under
// an unbraced if. A blank `empty` yields a plain `return;` for the void requests. The IsRemote()
// test comes first because RemoteLink() makes the link on first use, or raises when no maker is
// installed; a local session must reach neither.
#define ENGINE_ADMIN_REQUEST(empty, call) \
  if (!IsRemote()) return empty;          \
  return AdministrationOf(RemoteLink()).call

void TDataSession::GetRemoteUserNames(std::vector<std::string>& names) {
  // Cleared before the macro, which may return at once: a local session then answers an empty list
  // and not the caller's old entries.
  names.clear();
  ENGINE_ADMIN_REQUEST(, GetUserNames(names));
}

void TDataSession::AddRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                                 bool administrator) {
  ENGINE_ADMIN_REQUEST(, AddUser(name, password, description, administrator));
}

void TDataSession::ModifyRemoteUser(std::string_view name, std::string_view password,
                                    std::string_view description, bool administrator) {
  ENGINE_ADMIN_REQUEST(, ModifyUser(name, password, description, administrator));
}

void TDataSession::DeleteRemoteUser(std::string_view name) { ENGINE_ADMIN_REQUEST(, DeleteUser(name)); }

void TDataSession::AddRemoteDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights) {
  ENGINE_ADMIN_REQUEST(, AddDatabaseUser(database, name, rights));
}

void TDataSession::ModifyRemoteDatabaseUser(std::string_view database, std::string_view name,
                                            std::uint8_t rights) {
  ENGINE_ADMIN_REQUEST(, ModifyDatabaseUser(database, name, rights));
}

void TDataSession::DeleteRemoteDatabaseUser(std::string_view database, std::string_view name) {
  ENGINE_ADMIN_REQUEST(, DeleteDatabaseUser(database, name));
}

void TDataSession::ModifyRemoteConfig(const TRemoteConfig& config) { ENGINE_ADMIN_REQUEST(, ModifyConfig(config)); }

// The preprocessor splits macro arguments at commas that parentheses don't enclose, braces being
// no protection. TRemoteConfig{} passes whole, but an initializer with two values would not.
TRemoteConfig TDataSession::GetRemoteConfig() { ENGINE_ADMIN_REQUEST(TRemoteConfig{}, GetConfig()); }

void TDataSession::StartRemoteServer() { ENGINE_ADMIN_REQUEST(, StartServer()); }

void TDataSession::StopRemoteServer() { ENGINE_ADMIN_REQUEST(, StopServer()); }

// A local session answers 0 here and in the other numeric requests, so 0 alone does not prove that
// a server was asked.
std::int32_t TDataSession::GetRemoteUpTime() { ENGINE_ADMIN_REQUEST(0, GetUpTime()); }

double TDataSession::GetRemoteMemoryUsage() { ENGINE_ADMIN_REQUEST(0.0, GetMemoryUsage()); }

std::int32_t TDataSession::GetRemoteMainPort() { ENGINE_ADMIN_REQUEST(0, GetMainPort()); }

std::int32_t TDataSession::GetRemoteAdminPort() { ENGINE_ADMIN_REQUEST(0, GetAdminPort()); }

std::int32_t TDataSession::GetRemoteSessionCount() { ENGINE_ADMIN_REQUEST(0, GetSessionCount()); }

std::int32_t TDataSession::GetRemoteConnectedSessionCount() { ENGINE_ADMIN_REQUEST(0, GetConnectedSessionCount()); }

bool TDataSession::GetRemoteSessionInfo(std::int32_t number, TRemoteSessionInfo& info) {
  // Reset first, so a false answer from a local session leaves default values and nothing from an
  // earlier call.
  info = TRemoteSessionInfo{};
  ENGINE_ADMIN_REQUEST(false, GetSessionInfo(number, info));
}

bool TDataSession::RemoveRemoteSession(std::int32_t id) { ENGINE_ADMIN_REQUEST(false, RemoveSession(id)); }

std::string TDataSession::GetRemoteMainAddress() { ENGINE_ADMIN_REQUEST(std::string(), GetMainAddress()); }

std::string TDataSession::GetRemoteAdminAddress() { ENGINE_ADMIN_REQUEST(std::string(), GetAdminAddress()); }

void TDataSession::HoldRemoteCommits(std::uint32_t wait_ms) { ENGINE_ADMIN_REQUEST(, HoldCommits(wait_ms)); }

// False is also the answer of a local session, where HoldRemoteCommits did nothing.
bool TDataSession::ReleaseRemoteCommits() { ENGINE_ADMIN_REQUEST(false, ReleaseCommits()); }

#undef ENGINE_ADMIN_REQUEST

}  // namespace engine
