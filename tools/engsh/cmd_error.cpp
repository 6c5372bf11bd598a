// engsh error CODE: the code's name and message.
#include <cstdio>
#include <cstdlib>

#include "engine/core/errors.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 1) return Usage("error");
  const auto code = static_cast<engine::TEngineErrorCode>(std::strtoul(args[0].c_str(), nullptr, 10));
  std::printf("%s\n%s\n", engine::GetEngineErrorName(code).c_str(),
              FromEngine(engine::GetEngineErrorMessage(code)).c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("error", "error CODE", Run);
}  // namespace engsh
