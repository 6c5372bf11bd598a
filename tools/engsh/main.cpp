// engsh entry point: finds the subcommand and runs it; engine errors print
// their code and message and exit 1.
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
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

namespace {

std::optional<TRemoteTarget>& RemoteSlot() {
  static std::optional<TRemoteTarget> target;
  return target;
}

// The first line of `path` without its line end; false when there is none.
bool ReadFirstLine(const char* path, std::string& text) {
  char line[256] = {};
  std::FILE* file = std::fopen(path, "r");
  const bool read = file != nullptr && std::fgets(line, sizeof line, file) != nullptr;
  if (file != nullptr) std::fclose(file);
  text = read ? line : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return !text.empty();
}

// "HOST:PORT" (the port 1..65535).
bool ParseHostPort(const std::string& text, TRemoteTarget& target) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  int port = 0;
  for (std::size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || port > 65535) return false;
    port = port * 10 + (text[i] - '0');
  }
  if (port < 1 || port > 65535) return false;
  target.host = text.substr(0, colon);
  target.port = port;
  return true;
}

}  // namespace

const TRemoteTarget* RemoteTarget() { return RemoteSlot() ? &*RemoteSlot() : nullptr; }

}  // namespace engsh

int main(int argc, char** argv) {
  using namespace engsh;
  // --table-password-file FILE, before the command: the password on the
  // file's first line goes to the engine session the table commands use and
  // to every dataset session that asks for one (once each), so encrypted
  // tables open without the password appearing on the command line.
  //
  // --remote HOST:PORT [--user U --password-file F] [--compress], before the
  // command: see TRemoteTarget. The password never appears on the command
  // line either.
  std::string table_password;
  while (argc >= 2 && std::string(argv[1]).rfind("--", 0) == 0) {
    const std::string option = argv[1];
    if (option == "--compress") {
      if (!RemoteSlot()) break;
      RemoteSlot()->compress = true;
      argc -= 1;
      argv += 1;
      continue;
    }
    if (argc < 3) break;
    if (option == "--remote") {
      TRemoteTarget target;
      if (!ParseHostPort(argv[2], target)) {
        std::fprintf(stderr, "engsh: --remote wants HOST:PORT, not %s\n", argv[2]);
        return 2;
      }
      RemoteSlot() = target;
    } else if (option == "--user" && RemoteSlot()) {
      RemoteSlot()->user = ToEngine(argv[2]);
    } else if (option == "--password-file" && RemoteSlot()) {
      std::string password;
      if (!ReadFirstLine(argv[2], password)) {
        std::fprintf(stderr, "engsh: no password on the first line of %s\n", argv[2]);
        return 2;
      }
      RemoteSlot()->password = ToEngine(password);
    } else if (option == "--table-password-file") {
      if (!ReadFirstLine(argv[2], table_password)) {
        std::fprintf(stderr, "engsh: no table password on the first line of %s\n", argv[2]);
        return 2;
      }
    } else {
      break;
    }
    argc -= 2;
    argv += 2;
  }
  if (!table_password.empty()) {
    std::string password = ToEngine(table_password);
    if (RemoteSlot()) RemoteSlot()->table_password = password;
    engine::InitializeEngine();
    engine::GetEngineSession().AddPassword(password);
    engine::TEngineSession::PasswordDialog = [password, given = std::map<engine::TEngineSession*, bool>()](
                                                 engine::TEngineSession& session) mutable {
      if (given[&session]) return false;
      given[&session] = true;
      session.AddPassword(password);
      return true;
    };
  }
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
