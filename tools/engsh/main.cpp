// engsh entry point: finds the subcommand and runs it; engine errors print
// their code and message and exit 1.
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/errors.h"
#include "engine/files/text/codepage.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

struct Command {
  const char* usage;
  CommandFn fn;
};

std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFn fn) {
  Commands()[name] = Command{usage, fn};
}

std::string ToEngine(const std::string& utf8) { return engine::Utf8ToAnsi(utf8); }
std::string FromEngine(const std::string& ansi) { return engine::AnsiToUtf8(ansi); }

int RunCommand(const std::string& name, const Args& args) {
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    std::fprintf(stderr, "engsh: no command %s\n", name.c_str());
    return 2;
  }
  return it->second.fn(args);
}

int Usage(const char* name) {
  auto it = Commands().find(name);
  std::fprintf(stderr, "usage: engsh %s\n", it != Commands().end() ? it->second.usage : name);
  return 2;
}

}  // namespace engsh

int main(int argc, char** argv) {
  using namespace engsh;
  if (argc < 2 || Commands().count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: engsh COMMAND [ARGS...]\ncommands:\n");
    for (const auto& [name, cmd] : Commands()) std::fprintf(stderr, "  %s\n", cmd.usage);
    return 2;
  }
  Args args(argv + 2, argv + argc);
  try {
    return Commands()[argv[1]].fn(args);
  } catch (const engine::EEngineError& e) {
    std::printf("%u %s\n", e.ErrorCode(), FromEngine(e.what()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engsh: %s\n", e.what());
    return 1;
  }
}
