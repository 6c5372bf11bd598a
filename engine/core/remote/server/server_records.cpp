// The server's side of the reading, writing and locking records requests.
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

bool ServeRecordRequest(TServerSession& /*session*/, const TServerOptions& /*options*/, std::uint16_t /*code*/,
                      TParamReader& /*request*/, TFrameBuilder& /*reply*/) {
  return false;
}

}  // namespace engine::remote
