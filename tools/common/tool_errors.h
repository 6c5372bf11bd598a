// How every command-line program of the system ends on an error: an engine
// error prints one line "CODE NAME: message" on standard error (UTF-8) and
// the program exits 1; a usage mistake exits 2 after the usage. A remote
// login the server refused is reported as that refusal (11287), also when
// the engine's client gave up asking for another user and password.
#pragma once

#include <functional>
#include <string>

#include "engine/base/errors.h"

namespace tools {

inline constexpr int kExitEngineError = 1;
inline constexpr int kExitUsage = 2;

// Prints the error's line on standard error; returns kExitEngineError.
int ReportEngineError(const engine::EEngineError& error);

// Runs `body` and returns its exit code; what it throws is reported:
// an engine error as above; a remote login given up by the client as 11287
// for the server `server` names (host:port, asked only then); any other
// exception as "PROGRAM: what" with exit code 1.
int RunReportingErrors(const char* program, const std::function<int()>& body,
                       const std::function<std::string()>& server = {});

}  // namespace tools
