// The remote side of a session: its link to the server (remote_link.h),
// made on first use by the maker the remote client library installed, and
// the registry of the databases the server opened. The requests themselves
// are the client's (engine/core/remote/client_session.cpp). A remote session
// keeps no password list; a database is registered only after the server
// opened it.
#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {

namespace {

TRemoteLinkMaker remote_link_maker = nullptr;

// Registry key of a remote database: never a folder, so it cannot meet a
// local one.
std::string RemoteKey(std::string_view database_name) { return "\x01remote:" + std::string(database_name); }

}  // namespace

void SetRemoteLinkMaker(TRemoteLinkMaker maker) { remote_link_maker = maker; }
TRemoteLinkMaker RemoteLinkMaker() { return remote_link_maker; }

TRemoteLink& TDataSession::RemoteLink() {
  if (!remote_link_) {
    if (remote_link_maker == nullptr) {
      SignalEngineError(ENGINE_REMOTECONNECT, {.detail = "no remote client in this program"});
    }
    remote_link_ = remote_link_maker(*this);
  }
  return *remote_link_;
}

void TDataSession::Connect() { RemoteLink().Connect(); }
void TDataSession::CheckConnected() { RemoteLink().CheckConnected(); }
void TDataSession::Disconnect() {
  if (remote_link_) remote_link_->Disconnect();
  connected_ = false;
}
void TDataSession::Login() { RemoteLink().Login(); }
void TDataSession::Logout() { RemoteLink().Logout(); }
void TDataSession::SendSessionParams() { RemoteLink().SendSessionParams(); }
std::string TDataSession::GetServerName() const { return !RemoteHost.empty() ? RemoteHost : RemoteAddress; }

void TDataSession::RemoteSendSessionParams() { RemoteLink().SendSessionParams(); }
void TDataSession::RemoteAddPassword(std::string_view password) { RemoteLink().AddPassword(password); }
void TDataSession::RemoteRemovePassword(std::string_view password) { RemoteLink().RemovePassword(password); }
void TDataSession::RemoteRemoveAllPasswords() { RemoteLink().RemoveAllPasswords(); }

TDataDirectory* TDataSession::RemoteOpenDirectory(std::string_view database_name, bool no_request) {
  if (no_request) {
    // A result set the server already holds: registered by name, nothing sent.
    if (TDataDirectory* found = FindByName(database_name)) {
      found->AddRef();
      return found;
    }
    return AddDirectory(database_name, {}, RemoteKey(database_name));
  }
  TRemoteLink& link = RemoteLink();
  link.CheckConnected();
  if (TDataDirectory* found = FindByName(database_name)) {
    found->AddRef();
    return found;
  }
  const std::uint32_t handle = link.OpenDatabase(database_name);
  TDataDirectory* directory = AddDirectory(database_name, {}, RemoteKey(database_name));
  directory->RemoteHandle = handle;
  return directory;
}

void TDataSession::RemoteCloseDirectory(TDataDirectory& directory) {
  RemoteLink().CloseDatabase(directory.RemoteHandle);
}

void TDataSession::GetRemoteUser(std::string_view user_name, std::string& text1, std::string& text2,
                                 bool& flag) {
  text1.clear();
  text2.clear();
  flag = false;
  if (!IsRemote()) return;
  RemoteLink().GetUser(user_name, text1, text2, flag);
}

}  // namespace engine
