// engsh entry point: reads the global options, finds the subcommand and runs
// it. Every engine error leaves through tools::RunReportingErrors (one line
// "CODE NAME: message" on standard error, exit code 1); usage mistakes print
// the usage on standard error and exit 2. `engsh --help` prints every
// global option and every command with what it prints, on standard output.
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/remote/server/user_list.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "tools/common/tool_errors.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

// Keeps the pointers it is given and copies no text, so both strings must live as long as the
// registry; the literals passed to ENGSH_COMMAND do.
struct Command {
  const char* usage;
  const char* prints;
  CommandFn fn;
};

// The registrars are static objects of several source files, whose construction order across files
// is not fixed. A local static is built on the first call, so the map exists whichever registrar
// runs first. Being a std::map, it also lists the commands in name order.
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

constexpr const char* kGlobalOptions =
    "global options (any order, before COMMAND):\n"
    "  --remote HOST:PORT          work through the database server at HOST:PORT; DIR is then the\n"
    "                              name of a database it serves (e.g. DbGarvento)\n"
    "  --user NAME                 the server user (with --remote)\n"
    "  --password-file FILE        the user's password, on the first line of FILE (with --remote)\n"
    "  --table-password-file FILE  the password of encrypted tables, on the first line of FILE\n"
    "  --compress                  compressed request and reply bodies (with --remote)\n"
    "  --help                      this text (COMMAND --help: that command's usage)\n";

constexpr const char* kExitCodes =
    "exit codes: 0 done; 1 an engine error, printed as \"CODE NAME: message\" on standard error;\n"
    "            2 a usage mistake; 3 the command's own \"no\" (stopped, damaged, mismatch)\n";

void PrintCommand(std::FILE* out, const Command& command) {
  std::fprintf(out, "  %s\n      %s\n", command.usage, command.prints);
}

int Help() {
  std::printf("usage: engsh [GLOBAL OPTIONS] COMMAND [ARGS...]\n"
              "The table engine's shell: one command on tables of a folder DIR (or of a server's database).\n%s"
              "commands:\n",
              kGlobalOptions);
  for (const auto& [name, command] : Commands()) PrintCommand(stdout, command);
  std::printf("%s", kExitCodes);
  return 0;
}

// An empty `problem` means no command was given: the usage is then printed without an error line
// before it.
int ShortUsage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "engsh: %s\n", problem.c_str());
  std::fprintf(stderr, "usage: engsh [GLOBAL OPTIONS] COMMAND [ARGS...]   (engsh --help lists them)\n%scommands:",
               kGlobalOptions);
  for (const auto& [name, command] : Commands()) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return tools::kExitUsage;
}

// Empty for local work. ApplyGlobalOptions fills it, GiveTablePassword adds the table password,
// and commands read it through RemoteTarget().
std::optional<TRemoteTarget>& RemoteSlot() {
  static std::optional<TRemoteTarget> target;
  return target;
}

// "HOST:PORT" (the port 1..65535).
bool ParseHostPort(const std::string& text, TRemoteTarget& target) {
  // The last colon separates the port, so a host may hold colons itself: "::1:8000" gives host
  // "::1" and port 8000.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  int port = 0;
  for (std::size_t i = colon + 1; i < text.size(); ++i) {
    // Testing the port before the next digit is added keeps it from overflowing: with at most
    // 65535 so far, the next value is at most 655359. "700001" stops at its last digit, when the
    // port is already 70000.
    if (text[i] < '0' || text[i] > '9' || port > 65535) return false;
    port = port * 10 + (text[i] - '0');
  }
  // Catches what the loop lets through: 0, and a value that passes the limit only with its last
  // digit, such as 70000. `target` is written only after this test.
  if (port < 1 || port > 65535) return false;
  target.host = text.substr(0, colon);
  target.port = port;
  return true;
}

// The global options, as given.
struct TGlobalOptions {
  // An optional tells an option that was not given from one given with an empty value.
  std::optional<std::string> remote;
  std::optional<std::string> user;
  std::optional<std::string> password_file;
  std::optional<std::string> table_password_file;
  bool compress = false;
  bool help = false;
};

// Reads the options before the command; argv[first] is then the command.
// False with `problem` for anything it cannot read.
bool ReadGlobalOptions(int argc, char** argv, int& first, TGlobalOptions& options, std::string& problem) {
  // A help option does not end the loop, so an unknown option after it is still reported in place
  // of the help. When only options are given, `first` ends equal to argc, which main takes as no
  // command.
  for (first = 1; first < argc; ++first) {
    const std::string option = argv[first];
    // The first word without a leading dash is the command. Options after it belong to that
    // command and are not looked at here.
    if (option.rfind("-", 0) != 0) return true;
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option == "--compress") {
      options.compress = true;
      continue;
    }
    // Points at the field the option fills, so the four options with a value share the code below.
    // An option given twice keeps its last value.
    std::optional<std::string>* target = option == "--remote"                ? &options.remote
                                         : option == "--user"                ? &options.user
                                         : option == "--password-file"       ? &options.password_file
                                         : option == "--table-password-file" ? &options.table_password_file
                                                                             : nullptr;
    if (target == nullptr) {
      problem = "unknown option " + option;
      return false;
    }
    if (first + 1 >= argc) {
      problem = "missing value after " + option;
      return false;
    }
    *target = argv[++first];
  }
  return true;
}

// The first line of a password file; false with `problem` when it has none.
bool ReadPassword(const std::string& path, std::string& password, std::string& problem) {
  // A file that yields no password and one that yields an empty password are refused alike.
  const std::optional<std::string> text = engine::remote::ReadPasswordFile(path);
  if (!text || text->empty()) {
    problem = "no password on the first line of " + path;
    return false;
  }
  password = *text;
  return true;
}

// The remote target and table password of the options. False with `problem`.
bool ApplyGlobalOptions(const TGlobalOptions& options, std::string& table_password, std::string& problem) {
  // Options that only make sense with a server are refused here, not ignored, so a forgotten
  // --remote cannot turn the command into local work on DIR.
  if (!options.remote) {
    if (options.user || options.password_file || options.compress) {
      problem = "--user, --password-file and --compress go with --remote HOST:PORT";
      return false;
    }
  } else {
    TRemoteTarget target;
    if (!ParseHostPort(*options.remote, target)) {
      problem = "--remote wants HOST:PORT, not " + *options.remote;
      return false;
    }
    if (!options.user || !options.password_file) {
      problem = "--remote needs --user NAME and --password-file FILE";
      return false;
    }
    std::string password;
    if (!ReadPassword(*options.password_file, password, problem)) return false;
    target.user = ToEngine(*options.user);
    target.password = ToEngine(password);
    target.compress = options.compress;
    // Stored only once the address, user and password have all been read; a failure before this
    // point leaves RemoteTarget() null.
    RemoteSlot() = target;
  }
  // Valid with or without --remote. `table_password` stays empty when the option is absent, and
  // since ReadPassword refuses an empty one, main can take empty as "not given".
  if (options.table_password_file && !ReadPassword(*options.table_password_file, table_password, problem))
    return false;
  return true;
}

// --table-password-file: the password goes to the engine session the table
// commands use and to every dataset session that asks for one (once each),
// so encrypted tables open without it appearing on the command line.
void GiveTablePassword(const std::string& utf8) {
  const std::string password = ToEngine(utf8);
  // Kept in the target as well, because a command that opens a remote session of its own, as sql
  // does, takes the password from there.
  if (RemoteSlot()) RemoteSlot()->table_password = password;
  engine::InitializeEngine();
  engine::GetEngineSession().AddPassword(password);
  // The handler outlives this call, so it holds its own copy of the password and its own record of
  // the sessions served, keyed by address. A session's first request adds the password and returns
  // true; a second returns false, as there is no other password to offer.
  engine::TEngineSession::PasswordDialog = [password, given = std::map<engine::TEngineSession*, bool>()](
                                               engine::TEngineSession& session) mutable {
    if (given[&session]) return false;
    given[&session] = true;
    session.AddPassword(password);
    return true;
  };
}

}  // namespace

// Runs during static initialisation, before main. A second registration under the same name
// replaces the first.
CommandRegistrar::CommandRegistrar(const char* name, const char* usage, const char* prints, CommandFn fn) {
  Commands()[name] = Command{usage, prints, fn};
}

std::string ToEngine(const std::string& utf8) { return engine::Utf8ToAnsi(utf8); }
std::string FromEngine(const std::string& ansi) { return engine::AnsiToUtf8(ansi); }

// Calls the command directly: the global options stay as main applied them, and an exception
// passes on to the caller.
int RunCommand(const std::string& name, const Args& args) {
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    std::fprintf(stderr, "engsh: no command %s\n", name.c_str());
    return tools::kExitUsage;
  }
  return it->second.fn(args);
}

// A name that is not registered is printed as it stands in place of its usage line.
int Usage(const char* name) {
  auto it = Commands().find(name);
  std::fprintf(stderr, "usage: engsh %s\n", it != Commands().end() ? it->second.usage : name);
  return tools::kExitUsage;
}

// Points into the static slot, so what is added to the slot later is seen through the same
// pointer.
const TRemoteTarget* RemoteTarget() { return RemoteSlot() ? &*RemoteSlot() : nullptr; }

namespace {
// Once set it is not cleared, so one failed close marks the whole run.
bool& CloseFailedSlot() {
  static bool failed = false;
  return failed;
}
}  // namespace

void ReportCloseError(const char* what) noexcept {
  CloseFailedSlot() = true;
  std::fprintf(stderr, "engsh: error closing: %s\n", what);
}

void ReportCloseError() noexcept {
  try {
    // Throws the exception being handled again to learn its type. Outside a catch block there is
    // none, and the program would terminate.
    throw;
  } catch (const std::exception& e) {
    ReportCloseError(FromEngine(e.what()).c_str());
  } catch (...) {
    ReportCloseError("unknown error");
  }
}

bool CloseFailed() { return CloseFailedSlot(); }

}  // namespace engsh

int main(int argc, char** argv) {
  using namespace engsh;
  int first = 1;
  TGlobalOptions options;
  std::string problem;
  if (!ReadGlobalOptions(argc, argv, first, options, problem)) return ShortUsage(problem);
  if (options.help) return Help();
  if (first >= argc) return ShortUsage("");
  // Looked up before the options are applied, so a mistyped command is reported without reading
  // any password file.
  const auto command = Commands().find(argv[first]);
  if (command == Commands().end()) return ShortUsage(std::string("no command ") + argv[first]);
  const Args args(argv + first + 1, argv + argc);
  // Also answered before the options are applied, so a command's usage can be had without a
  // complete set of --remote options. With other arguments beside it, --help goes to the command
  // itself.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: engsh [GLOBAL OPTIONS] %s\n      %s\n", command->second.usage, command->second.prints);
    return 0;
  }
  std::string table_password;
  if (!ApplyGlobalOptions(options, table_password, problem)) return ShortUsage(problem);
  const TRemoteTarget* remote = RemoteTarget();
  return tools::RunReportingErrors(
      "engsh",
      [&] {
        // Done inside the reporting call so that an engine error raised here is printed like one
        // from the command.
        if (!table_password.empty()) GiveTablePassword(table_password);
        const int status = command->second.fn(args);
        // Shells local to the command have been destroyed by now, so their close errors are
        // already recorded. Only a success is changed, from 0 to 1; a status such as 3 keeps its
        // meaning.
        return status == 0 && CloseFailed() ? 1 : status;
      },
      [remote] { return remote != nullptr ? remote->host + ":" + std::to_string(remote->port) : std::string(); });
}
