// The administration requests of the database server (server_admin.cpp).
#pragma once

#include <cstdint>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"

namespace engine::remote {

struct TServerSession;

// The requests of the administration port but GETUSER (which both ports
// serve).
bool IsAdministrationRequest(std::uint16_t code);

// Runs one of them for `session` (of the administration port); 11289 when
// its user is not an administrator.
void ServeAdministrationRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                                TParamReader& request, TFrameBuilder& reply);

}  // namespace engine::remote
