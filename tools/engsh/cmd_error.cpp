// engsh error CODE: the code's name and message (a code is a whole number
// 0..65535; anything else is a usage mistake).
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/base/errors.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 1) return Usage("error");
  const std::string& text = args[0];
  engine::TEngineErrorCode code = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    std::fprintf(stderr, "engsh error: CODE is a number from 0 to 65535, not %s\n", text.c_str());
    return Usage("error");
  }
  std::printf("%s\n%s\n", engine::GetEngineErrorName(code).c_str(),
              FromEngine(engine::GetEngineErrorMessage(code)).c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("error", "error CODE", "prints the code's name and its message, one line each", Run);
}  // namespace engsh
