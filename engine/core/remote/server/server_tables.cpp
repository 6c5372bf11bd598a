// The server's side of the table maintenance requests.
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

bool ServeTableRequest(TServerSession& /*session*/, const TServerOptions& /*options*/, std::uint16_t /*code*/,
                      TParamReader& /*request*/, TFrameBuilder& /*reply*/) {
  return false;
}

}  // namespace engine::remote
