// engsh --remote HOST:PORT admin WHAT: the server's administration, through
// its administration port (HOST:PORT is that port; the user an
// administrator). WHAT:
//   status              "Serving: N seconds" or "Serving: stopped", the
//                       main and administration addresses ("all" for every
//                       address), "Memory: N.NN MB", "Sessions: HELD / CONNECTED"
//   sessions            one line per data session: "ID USER ADDRESS LAST-ADDRESS
//                       STATE" (tab-separated; ADDRESS "-" while its client is
//                       away; STATE "logged in" or "not logged in")
//   remove-session ID   ends that session: "removed session ID"; exit 3 when
//                       the server has none of that id
//   stop | start        stops or starts serving data: "serving stopped" or
//                       "serving started"
//   config              the configuration, one "Name: value" a line
//   users               one line per user: "NAME\tadministrator|user\tDESCRIPTION"
//   rights USER BYTE    sets USER's rights byte on DbGarvento (0 to 127)
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/tool_errors.h"
#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

constexpr const char* kUsage = "--remote HOST:PORT admin status|sessions|remove-session ID|stop|start|config|users|"
                               "rights USER BYTE";

std::string Address(const std::string& address) { return address.empty() ? "all" : FromEngine(address); }

void Status(engine::TDataSession& session) {
  const std::int32_t up = session.GetRemoteUpTime();
  if (up < 0) {
    std::printf("Serving: stopped\n");
  } else {
    std::printf("Serving: %d seconds\n", up);
  }
  std::printf("Main: %s:%d\n", Address(session.GetRemoteMainAddress()).c_str(), session.GetRemoteMainPort());
  std::printf("Administration: %s:%d\n", Address(session.GetRemoteAdminAddress()).c_str(),
              session.GetRemoteAdminPort());
  std::printf("Memory: %.2f MB\n", session.GetRemoteMemoryUsage());
  const std::int32_t connected = up < 0 ? 0 : session.GetRemoteConnectedSessionCount();
  std::printf("Sessions: %d / %d\n", session.GetRemoteSessionCount(), connected);
}

void Sessions(engine::TDataSession& session) {
  const std::int32_t count = session.GetRemoteSessionCount();
  for (std::int32_t number = 1; number <= count; ++number) {
    engine::TRemoteSessionInfo info;
    if (!session.GetRemoteSessionInfo(number, info)) continue;
    std::printf("%d\t%s\t%s\t%s\t%s\n", info.id, FromEngine(info.user).c_str(),
                info.address.empty() ? "-" : FromEngine(info.address).c_str(),
                FromEngine(info.last_address).c_str(), info.connected ? "logged in" : "not logged in");
  }
}

void List(const char* name, const std::vector<std::string>& list) {
  std::string text;
  for (const auto& entry : list) text += (text.empty() ? "" : ", ") + FromEngine(entry);
  std::printf("%s: %s\n", name, text.c_str());
}

void Config(engine::TDataSession& session) {
  const engine::TRemoteConfig config = session.GetRemoteConfig();
  std::printf("Inactivity limit: %u\nCleanup interval: %u\nDead session expiry: %u\nMax dead sessions: %u\n",
              config.inactivity_limit, config.cleanup_interval, config.dead_session_expiry,
              config.max_dead_sessions);
  std::printf("Temporary folder: %s\n", FromEngine(config.temp_folder).c_str());
  List("Authorised", config.authorised);
  List("Blocked", config.blocked);
}

void Users(engine::TDataSession& session) {
  std::vector<std::string> names;
  session.GetRemoteUserNames(names);
  for (const auto& name : names) {
    std::string text1, description;
    bool administrator = false;
    session.GetRemoteUser(name, text1, description, administrator);
    std::printf("%s\t%s\t%s\n", FromEngine(name).c_str(), administrator ? "administrator" : "user",
                FromEngine(description).c_str());
  }
}

bool ReadNumber(const std::string& text, long high, long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stol(text);
  return value <= high;
}

int Admin(const Args& args) {
  const TRemoteTarget* remote = RemoteTarget();
  if (args.empty() || remote == nullptr) return Usage("admin");
  const std::string& what = args[0];
  const std::size_t wanted = what == "remove-session" ? 2 : what == "rights" ? 3 : 1;
  if (args.size() != wanted) return Usage("admin");
  long number = 0;
  if (what == "remove-session" && !ReadNumber(args[1], 4294967295L, number)) return Usage("admin");
  if (what == "rights" && !ReadNumber(args[2], 127, number)) return Usage("admin");
  const bool known = what == "status" || what == "sessions" || what == "remove-session" || what == "stop" ||
                     what == "start" || what == "config" || what == "users" || what == "rights";
  if (!known) return Usage("admin");

  engine::InitializeEngine();
  auto session = ConnectRemote(*remote);
  int result = 0;
  if (what == "status") Status(*session);
  if (what == "sessions") Sessions(*session);
  if (what == "config") Config(*session);
  if (what == "users") Users(*session);
  if (what == "stop") {
    session->StopRemoteServer();
    std::printf("serving stopped\n");
  }
  if (what == "start") {
    session->StartRemoteServer();
    std::printf("serving started\n");
  }
  if (what == "remove-session") {
    const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    if (session->RemoveRemoteSession(id)) {
      std::printf("removed session %s\n", args[1].c_str());
    } else {
      std::printf("no session %s\n", args[1].c_str());
      result = 3;  // the command's own "no"
    }
  }
  if (what == "rights") {
    session->ModifyRemoteDatabaseUser("DbGarvento", ToEngine(args[1]), static_cast<std::uint8_t>(number));
    std::printf("rights of %s on DbGarvento: %ld\n", args[1].c_str(), number);
  }
  session->Logout();
  session.reset();
  engine::FinalizeEngine();
  return result;
}

ENGSH_COMMAND("admin", kUsage,
              "the server's administration through its administration port: its status, its data sessions "
              "(and ending one), serving stopped or started, its configuration, its users and their rights",
              Admin);

}  // namespace
}  // namespace engsh
