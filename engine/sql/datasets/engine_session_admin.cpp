// A session's administration of the server (engine_session.h): each method
// holds the session lock for its whole request, so it never interleaves
// with another call on the same session.
#include "engine/sql/datasets/engine_error.h"
#include "engine/sql/datasets/engine_session.h"

namespace engine {

namespace {

// Forwards requests for managing a remote server, its users, database rights, configuration and
// sessions, to the engine session. A method here wraps its one engine call in a lambda and hands
// it to AdministrationCall, which takes the lock, opens the session if it is closed and lets
// engine errors out in the layer's own form. Texts are cut and rights packed on the way in;
// results come back by value or through the caller's reference. Nothing is cached here, so a
// getter asks the engine again at each call.
constexpr std::size_t kShortText = 255;

// The result is a view into the caller's text, not a copy, so it lives only as long as that text.
// substr stops at the end by itself: 300 bytes give 255, 10 bytes give 10.
std::string_view ShortText(std::string_view text) { return text.substr(0, kShortText); }

// Runs `call` on the engine session under the lock.
template <class F>
decltype(auto) AdministrationCall(TEngineSession& session, F&& call) {
  // Taken before EngineSession(), so that opening a closed session also happens under the lock.
  // The mutex is re-entrant: a caller that already holds Lock() can still come through here.
  TEngineSessionLock lock(session);
  // decltype(auto) lets one helper serve calls that return a value and calls that return nothing.
  // The lambdas passed in deduce a plain value type, so a result is complete before the lock is
  // released.
  return EngineCall({}, {}, [&]() -> decltype(auto) { return std::forward<F>(call)(session.EngineSession()); });
}

}  // namespace

std::uint8_t TEngineSession::EncodeDatabaseRights(const TDatabaseRights& rights) {
  std::uint8_t encoded = 0;
  for (std::size_t right = 0; right < rights.size(); ++right) {
    // Right 0 is the lowest bit: rights 0 and 2 give 1 | 4 = 5, and all seven give 127. The shift
    // and the | work in unsigned int, hence the cast back.
    if (rights.test(right)) encoded = static_cast<std::uint8_t>(encoded | 1u << right);
  }
  return encoded;
}

void TEngineSession::GetRemoteUserNames(std::vector<std::string>& names) {
  AdministrationCall(*this, [&](TDataSession& engine) { engine.GetRemoteUserNames(names); });
}

void TEngineSession::AddRemoteUser(std::string_view name, std::string_view password, std::string_view description,
                                   bool administrator) {
  AdministrationCall(*this, [&](TDataSession& engine) {
    engine.AddRemoteUser(ShortText(name), ShortText(password), ShortText(description), administrator);
  });
}

void TEngineSession::ModifyRemoteUser(std::string_view name, std::string_view password,
                                      std::string_view description, bool administrator) {
  AdministrationCall(*this, [&](TDataSession& engine) {
    engine.ModifyRemoteUser(ShortText(name), ShortText(password), ShortText(description), administrator);
  });
}

void TEngineSession::DeleteRemoteUser(std::string_view name) {
  // Cut the same way as in AddRemoteUser, so an overlong name given to both still reaches the
  // engine as the same text.
  AdministrationCall(*this, [&](TDataSession& engine) { engine.DeleteRemoteUser(ShortText(name)); });
}

void TEngineSession::AddRemoteDatabaseUser(std::string_view database, std::string_view name,
                                           const TDatabaseRights& rights) {
  AdministrationCall(*this, [&](TDataSession& engine) {
    engine.AddRemoteDatabaseUser(ShortText(database), ShortText(name), EncodeDatabaseRights(rights));
  });
}

void TEngineSession::ModifyRemoteDatabaseUser(std::string_view database, std::string_view name,
                                              const TDatabaseRights& rights) {
  AdministrationCall(*this, [&](TDataSession& engine) {
    // The whole set is sent, not a difference: a right left out of `rights` goes out as a zero
    // bit.
    engine.ModifyRemoteDatabaseUser(ShortText(database), ShortText(name), EncodeDatabaseRights(rights));
  });
}

void TEngineSession::DeleteRemoteDatabaseUser(std::string_view database, std::string_view name) {
  AdministrationCall(*this, [&](TDataSession& engine) {
    engine.DeleteRemoteDatabaseUser(ShortText(database), ShortText(name));
  });
}

TRemoteConfig TEngineSession::GetRemoteConfig() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteConfig(); });
}

void TEngineSession::ModifyRemoteConfig(const TRemoteConfig& config) {
  // The caller's configuration is const, so the texts are cut in a copy, made before the lock is
  // taken.
  TRemoteConfig cut = config;
  cut.temp_folder = ShortText(config.temp_folder);
  // Pointers, so that the loop shortens the entries in `cut` itself; a braced list of the two
  // lists would hold copies.
  for (auto* list : {&cut.authorised, &cut.blocked}) {
    for (auto& entry : *list) entry = ShortText(entry);
  }
  AdministrationCall(*this, [&](TDataSession& engine) { engine.ModifyRemoteConfig(cut); });
}

void TEngineSession::StartRemoteServer() {
  AdministrationCall(*this, [&](TDataSession& engine) { engine.StartRemoteServer(); });
}

void TEngineSession::StopRemoteServer() {
  AdministrationCall(*this, [&](TDataSession& engine) { engine.StopRemoteServer(); });
}

std::int32_t TEngineSession::GetRemoteUpTime() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteUpTime(); });
}

double TEngineSession::GetRemoteMemoryUsage() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteMemoryUsage(); });
}

std::string TEngineSession::GetRemoteMainAddress() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteMainAddress(); });
}

std::int32_t TEngineSession::GetRemoteMainPort() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteMainPort(); });
}

std::string TEngineSession::GetRemoteAdminAddress() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteAdminAddress(); });
}

std::int32_t TEngineSession::GetRemoteAdminPort() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteAdminPort(); });
}

std::int32_t TEngineSession::GetRemoteSessionCount() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteSessionCount(); });
}

std::int32_t TEngineSession::GetRemoteConnectedSessionCount() {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteConnectedSessionCount(); });
}

bool TEngineSession::GetRemoteSessionInfo(std::int32_t number, TRemoteSessionInfo& info) {
  // `info` is the caller's own object and is passed straight to the engine, so the session lock
  // covers it only during this call.
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.GetRemoteSessionInfo(number, info); });
}

bool TEngineSession::RemoveRemoteSession(std::int32_t id) {
  return AdministrationCall(*this, [&](TDataSession& engine) { return engine.RemoveRemoteSession(id); });
}

}  // namespace engine
