// EngineSrv's configuration as the administration requests change it
// (TServerConfig, server.h), kept in "EngineSrv.config" in the server
// folder; EngineSrv.ini is the administration program's and is never
// written here. The file is a section of name=value lines, lists as one
// line per entry, in this order:
//   [Configuration]
//   Flag=0
//   Value=0
//   Inactivity Limit=0          (seconds; 0 never)
//   Cleanup Interval=0          (seconds)
//   Dead Session Expiry=300     (seconds)
//   Max Dead Sessions=64
//   Temporary Folder=
//   Authorised=*                (one line per address; none: no address)
//   Blocked=192.168.1.9
// Missing values keep their defaults. The file is replaced whole (written to
// "EngineSrv.config.new" and renamed over it).
#pragma once

#include <optional>
#include <string>

#include "engine/core/remote/server/server.h"

namespace enginesrv {

inline constexpr const char* kConfigName = "EngineSrv.config";

// The configuration in `path` over `defaults`; nothing when there is no
// such file.
std::optional<engine::remote::TServerConfig> ReadServerConfig(const std::string& path,
                                                              const engine::remote::TServerConfig& defaults);
// False when the file cannot be written.
bool WriteServerConfig(const std::string& path, const engine::remote::TServerConfig& config);

}  // namespace enginesrv
