// The programs' one form of an error.
#include "tools/common/tool_errors.h"

#include <cstdio>
#include <exception>

#include "engine/core/remote/client.h"
#include "engine/files/text/codepage.h"

namespace tools {

int ReportEngineError(const engine::EEngineError& error) {
  std::fprintf(stderr, "%s\n", engine::AnsiToUtf8(engine::EngineErrorLine(error)).c_str());
  return kExitEngineError;
}

int RunReportingErrors(const char* program, const std::function<int()>& body,
                       const std::function<std::string()>& server) {
  try {
    return body();
  } catch (const engine::EEngineError& error) {
    return ReportEngineError(error);
  } catch (const engine::remote::ERemoteLoginAborted&) {
    // The user and password were given up front: the server refused them.
    try {
      engine::SignalEngineError(engine::ENGINE_REMOTEINVLOGIN, {.server = server ? server() : std::string()});
    } catch (const engine::EEngineError& error) {
      return ReportEngineError(error);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, engine::AnsiToUtf8(error.what()).c_str());
  }
  return kExitEngineError;
}

}  // namespace tools
