// The session requests of a remote session (framing in protocol.h):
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
// and raises the server's error reply. The session registers a database
// (engine/core/session_remote.cpp) only after the server opened it.
#include "engine/base/errors.h"
#include "engine/core/remote/client_link.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

void SendPasswordRequest(TRemoteClient& client, std::uint16_t code, const std::string_view* password) {
  client.CheckConnected();
  client.StartRequest(code);
  if (password != nullptr) client.WriteText(*password);
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
}

}  // namespace

void TClientLink::AddPassword(std::string_view password) {
  SendPasswordRequest(client_, REQUEST_ADDPASSWORD, &password);
}

void TClientLink::RemovePassword(std::string_view password) {
  SendPasswordRequest(client_, REQUEST_DELPASSWORD, &password);
}

void TClientLink::RemoveAllPasswords() { SendPasswordRequest(client_, REQUEST_DELALLPASSWORDS, nullptr); }

std::uint32_t TClientLink::OpenDatabase(std::string_view database_name) {
  client_.CheckConnected();
  client_.StartRequest(REQUEST_OPENDATADIR);
  client_.WriteText(database_name);
  client_.EndRequest();
  client_.SendAndReceive();
  client_.CheckReplyError();
  return client_.Reply().ReadU32();
}

void TClientLink::CloseDatabase(std::uint32_t handle) {
  // The logout that follows closes it on the server.
  if (client_.Ending()) return;
  client_.CheckConnected();
  client_.StartRequest(REQUEST_CLOSEDATADIR);
  client_.WriteU32(handle);
  client_.EndRequest();
  client_.SendAndReceive();
  client_.CheckReplyError();
}

void TClientLink::GetUser(std::string_view user_name, std::string& text1, std::string& text2, bool& flag) {
  client_.CheckConnected();
  client_.StartRequest(REQUEST_GETUSER);
  client_.WriteText(user_name.substr(0, kMaxShortText));
  client_.EndRequest();
  client_.SendAndReceive();
  client_.CheckReplyError();
  TParamReader& reply = client_.Reply();
  text1 = reply.ReadText();
  text2 = reply.ReadText();
  std::uint8_t value = 0;
  reply.ReadParam(&value, 1);
  flag = value != 0;
}

}  // namespace engine::remote
