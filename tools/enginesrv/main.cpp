// EngineSrv: the database server program.
//
//   EngineSrv [--folder DIR] [--port P] [--admin-port P] [--data FOLDER] [--user NAME --password-file FILE]
//             [--session-timeout SECONDS] [--drop-after N | --drop-before-reply N]
//             [--local-channel 0|1] [--protocol-version V]
//   EngineSrv --init DIR --user NAME --password-file FILE
//
// The server folder (default: the program's own folder) holds EngineSrv.ini,
// the user list EngineSrv.users and the folder Datos, which is served as the
// database "DbGarvento". EngineSrv.ini:
//   [Server Parameters]
//   Server Address=127.0.0.1      (the default: only this machine; "localhost" is 127.0.0.1)
//   Server Port=12005             (0: any free port, as --port 0)
//   Administration Address=127.0.0.1  (empty or "localhost": 127.0.0.1)
//   Administration Port=12006     (the administration requests: server_admin.cpp; 0: any free port)
//   Session Timeout=300           (seconds a dropped session waits for its client, until
//                                 the administration sets the configuration, EngineSrv.config)
//   Max Connections=256           (connections served at once; more are refused)
//   Max Connections Before Login=64  (of those, not yet logged in; default a
//                                 quarter of Max Connections, always below it)
//   Max Connections Per User=16   (logged-in connections of one user, both ports)
//   Login Timeout=10              (seconds a connection has for its handshake
//                                 and login)
//   Local Channel=1               (0: clients on this machine connect over TCP
//                                 too; 1: they get the same-machine channel)
//   [Databases]
//   NAME=FOLDER                   (further databases; relative folders are in the server folder)
// --port, --admin-port and --data override the ports and DbGarvento's folder; --user with
// --password-file adds a user for this run only (hashed in memory). Port 0
// lets the system pick one; the line "listening on ADDRESS:PORT" on standard
// output tells which, and the next one "administration on ADDRESS:PORT" (or
// "administration not offered: WHY" when that port cannot be had: the data
// are served all the same). The administration changes EngineSrv.users and
// EngineSrv.config (config_file.h) in the server folder. --drop-after N drops every connection when its request
// N+1 arrives (not run); --drop-before-reply N runs request N and drops the
// connection before its reply: test switches to prove reconnecting.
// --local-channel overrides Local Channel. --protocol-version plays a server
// of an older protocol version (3.28 is 32800): clients use only what that
// version answers (a measuring switch: tools/netbench compares versions).
// --init makes an empty server folder with one administrator; the password
// always comes from a file, never from the command line or the program.
// While it serves, the server holds the claim of each database folder
// (engine/files/folder_lock.h): a restore refuses a folder it serves, and it
// does not start on a folder another server or a restore holds.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/remote/server/server.h"
#include "engine/core/session.h"
#include "engine/files/folder_lock.h"
#include "tools/common/tool_errors.h"
#include "tools/enginesrv/config_file.h"
#include "tools/enginesrv/ini_file.h"
#include "tools/enginesrv/served_users.h"
#include "engine/core/remote/server/user_list.h"

namespace {

constexpr const char* kIniName = "EngineSrv.ini";
constexpr const char* kUsersName = "EngineSrv.users";
constexpr const char* kSection = "Server Parameters";

// An address of EngineSrv.ini as the listener takes it: empty and
// "localhost" mean this machine only.
std::string ListenAddress(std::string text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.empty() || lower == "localhost" ? std::string("127.0.0.1") : text;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: EngineSrv [--folder DIR] [--port P] [--admin-port P] [--data FOLDER] [--user NAME --password-file FILE]\n"
      "                 [--session-timeout S] [--drop-after N | --drop-before-reply N] [--local-channel 0|1]\n"
      "                 [--protocol-version V]\n"
      "       EngineSrv --init DIR --user NAME --password-file FILE\n");
  return 2;
}

int Help() {
  std::printf(
      "usage: EngineSrv [--folder DIR] [--port P] [--admin-port P] [--data FOLDER] [--user NAME --password-file FILE]\n"
      "                 [--session-timeout S] [--drop-after N | --drop-before-reply N] [--local-channel 0|1]\n"
      "                 [--protocol-version V]\n"
      "       EngineSrv --init DIR --user NAME --password-file FILE\n"
      "The database server: serves the folder DIR/Datos as the database DbGarvento (and the databases\n"
      "of EngineSrv.ini) to remote sessions, until SIGINT or SIGTERM.\n"
      "  --folder DIR             the server folder: EngineSrv.ini, the user list EngineSrv.users, Datos\n"
      "                           (default: the program's own folder)\n"
      "  --port P                 the port (default: EngineSrv.ini, else 12005; 0: any free port)\n"
      "  --admin-port P           the administration port (default: EngineSrv.ini, else 12006; 0: any free port)\n"
      "  --data FOLDER            DbGarvento's folder instead of DIR/Datos\n"
      "  --user NAME --password-file FILE\n"
      "                           with --init: the administrator to make; else a user for this run only\n"
      "                           (the password on the first line of FILE)\n"
      "  --session-timeout S      seconds a dropped session waits for its client (default 300)\n"
      "  --drop-after N           test switch: drops every connection when its request N+1 arrives\n"
      "  --drop-before-reply N    test switch: runs request N, then drops the connection before its reply\n"
      "  --local-channel 0|1      clients on this machine: 1 the same-machine channel (default: EngineSrv.ini,\n"
      "                           else 1), 0 TCP as others\n"
      "  --protocol-version V     measuring switch: plays a server of that older version (e.g. 32900 for 3.29)\n"
      "  --init DIR               makes DIR an empty server folder with one administrator and ends\n"
      "  --help                   this text\n"
      "prints: \"listening on ADDRESS:PORT\" on standard output once it serves, then \"administration on\n"
      "        ADDRESS:PORT\" (or \"administration not offered: WHY\"); the session log on standard\n"
      "        error. --init prints \"server folder DIR ready with user NAME\".\n"
      "exit codes: 0 stopped in order, 1 it could not start, 2 usage\n");
  return 0;
}

std::string ProgramFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string text(path, static_cast<std::size_t>(length));
  const auto slash = text.rfind('/');
  return slash == std::string::npos ? "." : text.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return folder + "/" + name;
}

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

int Init(const std::string& folder, const std::string& user, const std::string& password_file) {
  const auto password = engine::remote::ReadPasswordFile(password_file);
  if (!password || password->empty()) {
    std::fprintf(stderr, "EngineSrv: no password in %s\n", password_file.c_str());
    return 1;
  }
  std::string error;
  if (!engine::remote::PrepareServerFolder(folder, error)) {
    std::fprintf(stderr, "EngineSrv: %s\n", error.c_str());
    return 1;
  }
  engine::remote::TUserList users;
  users.Load(Join(folder, kUsersName));
  if (!users.SetUser(user, *password) || !users.Save(Join(folder, kUsersName))) {
    std::fprintf(stderr, "EngineSrv: cannot store the user %s\n", user.c_str());
    return 1;
  }
  std::printf("server folder %s ready with user %s\n", folder.c_str(), user.c_str());
  return 0;
}

int Serve(int argc, char** argv);

}  // namespace

// An engine error on the way (the server's own start included) ends the
// program in the programs' one form.
int main(int argc, char** argv) {
  return tools::RunReportingErrors("EngineSrv", [&] { return Serve(argc, argv); });
}

namespace {

int Serve(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") return Help();
    if (name.rfind("--", 0) != 0 || i + 1 >= argc) return Usage();
    args[name] = argv[++i];
  }
  const auto arg = [&](const char* name) { return args.count(name) ? args[name] : std::string(); };
  if (args.count("--init")) {
    if (arg("--user").empty() || arg("--password-file").empty()) return Usage();
    return Init(arg("--init"), arg("--user"), arg("--password-file"));
  }

  const std::string folder = args.count("--folder") ? arg("--folder") : ProgramFolder();
  enginesrv::TIniFile ini;
  ini.Load(Join(folder, kIniName));
  engine::remote::TServerOptions options;
  options.address = ListenAddress(ini.Read(kSection, "Server Address", "127.0.0.1"));
  options.port = static_cast<std::uint16_t>(ini.ReadNumber(kSection, "Server Port", 12005, 0, 65535));
  options.session_timeout_seconds =
      static_cast<int>(ini.ReadNumber(kSection, "Session Timeout", 300, 1, 86400));
  options.max_connections =
      static_cast<std::size_t>(ini.ReadNumber(kSection, "Max Connections", 256, 1, 4096));
  const long before_login_default = std::max<long>(1, static_cast<long>(options.max_connections) / 4);
  options.max_unauthenticated = static_cast<std::size_t>(
      ini.ReadNumber(kSection, "Max Connections Before Login", before_login_default, 1, 4096));
  if (options.max_connections > 1)
    options.max_unauthenticated = std::min(options.max_unauthenticated, options.max_connections - 1);
  options.login_timeout_seconds = static_cast<int>(ini.ReadNumber(kSection, "Login Timeout", 10, 1, 3600));
  options.max_sessions_per_user = static_cast<std::size_t>(
      ini.ReadNumber(kSection, "Max Connections Per User", static_cast<long>(options.max_sessions_per_user), 1, 4096));
  options.local_channel = ini.ReadNumber(kSection, "Local Channel", 1, 0, 1) != 0;
  long number = 0;
  if (args.count("--local-channel")) {
    if (!ParseNumber(arg("--local-channel"), 0, 1, number)) return Usage();
    options.local_channel = number != 0;
  }
  if (args.count("--protocol-version")) {
    if (!ParseNumber(arg("--protocol-version"), 30300, engine::remote::kServerVersion, number)) return Usage();
    options.version = number;
  }
  if (args.count("--port")) {
    if (!ParseNumber(arg("--port"), 0, 65535, number)) return Usage();
    options.port = static_cast<std::uint16_t>(number);
  }
  options.administration = true;
  options.admin_address = ListenAddress(ini.Read(kSection, "Administration Address", "127.0.0.1"));
  options.admin_port = static_cast<std::uint16_t>(ini.ReadNumber(kSection, "Administration Port", 12006, 0, 65535));
  if (args.count("--admin-port")) {
    if (!ParseNumber(arg("--admin-port"), 0, 65535, number)) return Usage();
    options.admin_port = static_cast<std::uint16_t>(number);
  }
  if (args.count("--session-timeout")) {
    if (!ParseNumber(arg("--session-timeout"), 1, 86400, number)) return Usage();
    options.session_timeout_seconds = static_cast<int>(number);
  }
  if (args.count("--drop-after") || args.count("--drop-before-reply")) {
    const bool executes = args.count("--drop-before-reply") != 0;
    if (!ParseNumber(arg(executes ? "--drop-before-reply" : "--drop-after"), 1, 1000000, number))
      return Usage();
    options.drop_at_request = static_cast<std::uint32_t>(executes ? number : number + 1);
    options.drop_executes = executes;
  }
  options.databases.emplace_back("DbGarvento", args.count("--data") ? arg("--data") : Join(folder, "Datos"));
  for (const auto& [name, path] : ini.Section("Databases"))
    options.databases.emplace_back(name, Join(folder, path));

  const std::string users_file = Join(folder, kUsersName);
  auto users = std::make_shared<enginesrv::TServedUsers>(users_file);
  if (!users->Load()) {
    std::fprintf(stderr, "EngineSrv: the user list %s is damaged\n", users_file.c_str());
    return 1;
  }
  if (args.count("--user")) {
    const auto password = engine::remote::ReadPasswordFile(arg("--password-file"));
    if (!password || !users->AddRunOnlyUser(arg("--user"), *password)) {
      std::fprintf(stderr, "EngineSrv: --user needs --password-file with a password\n");
      return 1;
    }
  }
  if (users->Count() == 0) {
    std::fprintf(stderr, "EngineSrv: no users (run EngineSrv --init, or give --user and --password-file)\n");
    return 1;
  }
  options.login_check = [users](const std::string& user, const std::string& password) {
    return users->Check(user, password);
  };
  options.user_lookup = [users](const std::string& name) { return users->Lookup(name); };
  options.user_administration = users;
  const std::string config_file = Join(folder, enginesrv::kConfigName);
  engine::remote::TServerConfig defaults;
  defaults.dead_session_expiry = static_cast<std::uint16_t>(std::min(options.session_timeout_seconds, 65535));
  options.config = enginesrv::ReadServerConfig(config_file, defaults);
  // --session-timeout wins over a stored dead-session wait for this run.
  if (options.config && args.count("--session-timeout")) options.config->dead_session_expiry = defaults.dead_session_expiry;
  if (!options.config) options.config = defaults;
  options.save_config = [config_file](const engine::remote::TServerConfig& config) {
    return enginesrv::WriteServerConfig(config_file, config);
  };
  options.rights_lookup = [users](const std::string& user, const std::string& database) {
    return users->RightsOn(user, database);
  };
  options.log = [](const std::string& line) { std::fprintf(stderr, "EngineSrv: %s\n", line.c_str()); };

  std::vector<std::unique_ptr<engine::TFolderLock>> claims;
  std::set<std::string> claimed;
  for (const auto& [name, path] : options.databases) {
    std::error_code ec;
    const std::string real = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || !std::filesystem::is_directory(real, ec) || !claimed.insert(real).second) continue;
    auto claim = std::make_unique<engine::TFolderLock>();
    std::string error;
    const auto result = claim->Acquire(real, error);
    if (result == engine::TFolderLock::TResult::kHeld) {
      std::fprintf(stderr, "EngineSrv: the folder %s is in use by another server or a restore\n", path.c_str());
      return 1;
    }
    if (result == engine::TFolderLock::TResult::kFailed) std::fprintf(stderr, "EngineSrv: %s\n", error.c_str());
    claims.push_back(std::move(claim));
  }
  // While not serving the folders are free for a restore; serving again
  // claims them back, and does not start while one is held elsewhere.
  options.on_serving = [&claims, &claimed](bool serving) {
    static std::mutex guard;  // administration requests come from several threads
    std::lock_guard lock(guard);
    claims.clear();
    if (!serving) return true;
    for (const std::string& real : claimed) {
      auto claim = std::make_unique<engine::TFolderLock>();
      std::string error;
      if (claim->Acquire(real, error) == engine::TFolderLock::TResult::kHeld) {
        std::fprintf(stderr, "EngineSrv: the folder %s is in use by a restore; not serving\n", real.c_str());
        claims.clear();
        return false;
      }
      claims.push_back(std::move(claim));
    }
    return true;
  };

  // SIGINT and SIGTERM end the server in order; they are waited for here.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  engine::InitializeEngine();
  engine::remote::TEngineServer server(options);
  if (!server.Start()) {
    std::fprintf(stderr, "EngineSrv: cannot listen on %s:%u: %s\n", options.address.c_str(), options.port,
                 server.ListenError().c_str());
    return 1;
  }
  // Both lines in one write: a reader of the first finds the second.
  std::string lines = "listening on " + options.address + ":" + std::to_string(server.Port()) + "\n";
  lines += server.AdminPort() != 0
               ? "administration on " + options.admin_address + ":" + std::to_string(server.AdminPort()) + "\n"
               : "administration not offered: " + options.admin_address + ":" + std::to_string(options.admin_port) +
                     " cannot be had\n";
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  engine::FinalizeEngine();
  return 0;
}

}  // namespace
