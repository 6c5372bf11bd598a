// The session requests of a remote session (framing in
// engine/core/remote/protocol.h):
//   SESSIONPARAMS (3)   see client_login.cpp
//   ADDPASSWORD (7)     password (text)             reply: none
//   DELPASSWORD (8)     password (text)             reply: none
//   DELALLPASSWORDS (9) no parameter                reply: none
//   OPENDATADIR (5)     database name (text)        reply: database handle (u32)
//   CLOSEDATADIR (6)    database handle (u32)       reply: none
//   GETUSER (91)        user name (text)            reply: text 1, text 2 (the
//                       server sends an empty text 1 and the description),
//                       flag (1 byte: administrator)
// Each checks the connection first, sends with the single reconnect-and-retry
// and raises the server's error reply. A remote session keeps no password
// list; a database is registered only after the server opened it.
#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Registry key of a remote database: never a folder, so it cannot meet a
// local one.
std::string RemoteKey(std::string_view database_name) { return "\x01remote:" + std::string(database_name); }

void SendPasswordRequest(remote::TRemoteClient& client, std::uint16_t code,
                         const std::string_view* password) {
  client.CheckConnected();
  client.StartRequest(code);
  if (password != nullptr) client.WriteText(*password);
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
}

}  // namespace

void TDataSession::RemoteSendSessionParams() { RemoteClient().SendSessionParams(); }

void TDataSession::RemoteAddPassword(std::string_view password) {
  SendPasswordRequest(RemoteClient(), remote::REQUEST_ADDPASSWORD, &password);
}

void TDataSession::RemoteRemovePassword(std::string_view password) {
  SendPasswordRequest(RemoteClient(), remote::REQUEST_DELPASSWORD, &password);
}

void TDataSession::RemoteRemoveAllPasswords() {
  SendPasswordRequest(RemoteClient(), remote::REQUEST_DELALLPASSWORDS, nullptr);
}

TDataDirectory* TDataSession::RemoteOpenDirectory(std::string_view database_name, bool no_request) {
  if (no_request) {
    // A result set the server already holds: registered by name, nothing sent.
    if (TDataDirectory* found = FindByName(database_name)) {
      found->AddRef();
      return found;
    }
    return AddDirectory(database_name, {}, RemoteKey(database_name));
  }
  remote::TRemoteClient& client = RemoteClient();
  client.CheckConnected();
  if (TDataDirectory* found = FindByName(database_name)) {
    found->AddRef();
    return found;
  }
  client.StartRequest(remote::REQUEST_OPENDATADIR);
  client.WriteText(database_name);
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
  const std::uint32_t handle = client.Reply().ReadU32();
  TDataDirectory* directory = AddDirectory(database_name, {}, RemoteKey(database_name));
  directory->RemoteHandle = handle;
  return directory;
}

void TDataSession::RemoteCloseDirectory(TDataDirectory& directory) {
  remote::TRemoteClient& client = RemoteClient();
  client.CheckConnected();
  client.StartRequest(remote::REQUEST_CLOSEDATADIR);
  client.WriteU32(directory.RemoteHandle);
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
}

void TDataSession::GetRemoteUser(std::string_view user_name, std::string& text1, std::string& text2,
                                 bool& flag) {
  text1.clear();
  text2.clear();
  flag = false;
  if (!IsRemote()) return;
  remote::TRemoteClient& client = RemoteClient();
  client.CheckConnected();
  client.StartRequest(remote::REQUEST_GETUSER);
  client.WriteText(user_name.substr(0, remote::kMaxShortText));
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
  remote::TParamReader& reply = client.Reply();
  text1 = reply.ReadText();
  text2 = reply.ReadText();
  std::uint8_t value = 0;
  reply.ReadParam(&value, 1);
  flag = value != 0;
}

}  // namespace engine
