// The server's side of the cursor lifecycle, field definition, index,
// navigation and record block requests.
#include "engine/core/remote/server/server_cursor.h"

#include "engine/core/errors.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

TDataCursor& CursorOf(TServerSession& session, std::uint32_t handle) {
  auto found = session.cursors.find(handle);
  if (found == session.cursors.end()) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "unknown cursor handle"});
  }
  return *found->second;
}

TDataCursor& SeatCursor(TServerSession& session, TParamReader& request) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "cursor position: not served yet"});
  return cursor;
}

void WriteCursorPosition(TDataCursor& /*cursor*/, TFrameBuilder& /*reply*/) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "cursor position: not served yet"});
}

bool ServeCursorRequest(TServerSession& /*session*/, const TServerOptions& /*options*/, std::uint16_t /*code*/,
                        TParamReader& /*request*/, TFrameBuilder& /*reply*/) {
  return false;
}

}  // namespace engine::remote
