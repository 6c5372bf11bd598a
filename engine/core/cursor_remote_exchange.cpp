// The exchange every remote cursor request goes through.
#include "engine/core/cursor.h"
#include "engine/core/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

// Starts a remote request on the session's client and returns that client so the caller can write
// parameters, then pass it to RemoteExchange, which sends the request and returns the reader for
// the reply.
remote::TRemoteClient& TDataCursor::RemoteStart(std::uint16_t code) const {
  remote::TRemoteClient& client = Session().RemoteClient();
  client.CheckConnected();
  client.StartRequest(code);
  return client;
}

void TDataCursor::RemoteWritePosition(remote::TRemoteClient& /*client*/) const {
  Fail(ENGINE_REMOTEINVREQUEST, {.detail = "cursor position: remote access not available"});
}

remote::TParamReader& TDataCursor::RemoteExchange(remote::TRemoteClient& client) {
  client.EndRequest();
  client.SendAndReceive();
  // Checked before the reader is handed out, so callers don't parse an error reply as results.
  client.CheckReplyError();
  return client.Reply();
}

void TDataCursor::ReadCursorPosition(remote::TParamReader& /*reply*/) {
  Fail(ENGINE_REMOTEINVREQUEST, {.detail = "cursor position: remote access not available"});
}

}  // namespace engine
