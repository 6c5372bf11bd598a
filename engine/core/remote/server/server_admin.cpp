// The administration port of the database server: the requests that
// administer the server itself (their wire forms are described where the
// client sends them: engine/core/remote/client_admin.cpp), and the server's
// side of them (serving on and off, the data sessions, the configuration).
//
// The administration port serves LOGIN, LOGOUT, SESSIONPARAMS, GETUSER and
// the requests of IsAdministrationRequest, nothing else (11299); the data
// port refuses those requests (11299) but GETUSER. Only an administrator of
// the user list may run them: anyone else gets 11289 and nothing changes.
// Every change is logged in one line (never a password).
#include "engine/core/remote/server/server_admin.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/session_text.h"

namespace engine::remote {

namespace {

// Cuts a text to kMaxShortText characters for a reply, an error or a message; a shorter or empty
// one comes back whole. The result is a view into the argument, so the argument must outlive it.
std::string_view AdminText(std::string_view text) { return text.substr(0, kMaxShortText); }

// A dotted IPv4 address (four numbers 0 to 255) as its 32 bits; nothing
// when `text` is not one.
std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
  std::uint32_t bits = 0;
  int parts = 0;
  std::size_t at = 0;
  for (;;) {
    // After the last dot find gives npos; the min turns that into the end of the text, which marks
    // the last part for the break below.
    const std::size_t dot = std::min(text.find('.', at), text.size());
    const std::string_view part = text.substr(at, dot - at);
    // An empty part refuses "", "1..2.3" and a trailing dot. At most three digits keeps value
    // within 999, so the sum below cannot overflow. Leading zeros are read as decimal: "010" is
    // 10.
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    int value = 0;
    for (const char c : part) value = value * 10 + (c - '0');
    // A fifth part is refused before the shift would push the first one out of the 32 bits.
    if (value > 255 || ++parts > 4) return std::nullopt;
    bits = bits << 8 | static_cast<std::uint32_t>(value);
    if (dot == text.size()) break;
    at = dot + 1;
  }
  if (parts != 4) return std::nullopt;
  return bits;
}

bool MatchesEntry(const std::string& peer, const std::string& entry) {
  if (entry == "*") return true;
  const auto a = ParseIpv4(peer);
  const auto b = ParseIpv4(entry);
  return a && b ? *a == *b : session_text::SameTextNoCase(peer, entry);
}

// An empty list matches no peer, which makes an empty authorised list in PeerAllowed admit nobody
// through the lists.
bool Listed(const std::string& peer, const std::vector<std::string>& list) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return MatchesEntry(peer, entry); });
}

// Resident memory of this process in MB.
double ResidentMegabytes() {
  // The file counts in pages, total size first, so that number is read only to reach the resident
  // one. With 4096-byte pages, 25600 resident pages give 100.0; a file that cannot be read gives
  // 0.0.
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Sends the bit pattern, not a rounded number: 1.0 travels as 0x3FF0000000000000, and the receiver
// has to reinterpret the bits rather than convert the integer.
void WriteAdminDouble(TFrameBuilder& reply, double value) { reply.WriteI64(std::bit_cast<std::int64_t>(value)); }

// A negative value travels as two's complement: the -1 of UpTime becomes 0xFFFFFFFF.
void WriteAdminInteger(TFrameBuilder& reply, std::int32_t value) { reply.WriteU32(static_cast<std::uint32_t>(value)); }

// A list of texts: its count, then each entry.
std::vector<std::string> ReadAddressList(TParamReader& request) {
  // The count comes from the client, so it is held against the limit before a single entry is
  // read.
  const std::uint32_t count = request.ReadU32();
  if (count > kMaxConfigAddresses) BadRequest("too many addresses");
  std::vector<std::string> list;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries that are blank after trimming are dropped, so the list can be shorter than the count
    // sent.
    std::string entry = session_text::Trim(request.ReadText());
    if (entry.empty()) continue;
    // Only "*" or a dotted IPv4 address gets in by this way; a host name is refused here, although
    // MatchesEntry could compare one as text.
    if (entry != "*" && !ParseIpv4(entry)) BadRequest("invalid address: " + std::string(AdminText(entry)));
    list.push_back(std::move(entry));
  }
  return list;
}

void WriteTextList(TFrameBuilder& reply, const std::vector<std::string>& list) {
  reply.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (const auto& entry : list) reply.WriteText(AdminText(entry));
}

// "" for the wildcard address (every address).
std::string ReportedAddress(const std::string& address) { return address == "0.0.0.0" ? std::string() : address; }

// The user list is optional in the options. Going through here turns its absence into a refusal of
// the request instead of a null dereference.
TUserAdministration& Users(const TServerOptions& options) {
  if (!options.user_administration) SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "no user list"});
  return *options.user_administration;
}

// Raises the refusal of a user change (0: accepted).
void CheckUserChange(std::uint16_t code, const std::string& name, const std::string& database = {}) {
  // The callers log the change as done right after this call, so a nonzero code has to leave
  // through the error and not return to them.
  if (code != 0) SignalEngineError(code, {.user = AdminText(name), .database = AdminText(database)});
}

// Gets whatever ServeAdministrationRequest has no case of its own for, and relies on its check
// that session.server is set. A code without a case here writes nothing to the reply.
void ServeUserRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                      TParamReader& request, TFrameBuilder& reply) {
  TEngineServer& server = *session.server;
  const std::string by = " (by " + session.user + ")";
  switch (code) {
    case REQUEST_GETUSERNAMES: {
      const std::vector<std::string> names = Users(options).Names();
      WriteTextList(reply, names);
      return;
    }
    case REQUEST_ADDUSER:
    case REQUEST_MODIFYUSER: {
      // The fields are read into locals one by one because the read order is the wire order; as
      // arguments of one call they could be evaluated in any order.
      const std::string name = request.ReadText();
      const std::string password = request.ReadText();
      const std::string description = request.ReadText();
      const bool administrator = request.ReadBool();
      TUserAdministration& users = Users(options);
      const bool adding = code == REQUEST_ADDUSER;
      CheckUserChange(adding ? users.Add(name, password, description, administrator)
                             : users.Modify(name, password, description, administrator),
                      name);
      server.Log(std::string("administration: user ") + name + (adding ? " added" : " changed") +
                 (administrator ? " as administrator" : "") + by);
      return;
    }
    case REQUEST_DELETEUSER: {
      const std::string name = request.ReadText();
      CheckUserChange(Users(options).Remove(name), name);
      server.Log("administration: user " + name + " removed" + by);
      return;
    }
    case REQUEST_ADDDBUSER:
    case REQUEST_MODIFYDBUSER:
    case REQUEST_DELETEDBUSER: {
      const std::string database = request.ReadText();
      const std::string name = request.ReadText();
      // A delete request carries no rights byte, so none may be read; taking the rights away is
      // setting them to 0. Adding and modifying are the same operation, and either one with rights
      // 0 does what a delete does.
      const std::uint8_t rights = code == REQUEST_DELETEDBUSER ? 0 : request.ReadU8();
      CheckUserChange(Users(options).SetRights(name, database, rights), name, database);
      server.Log("administration: rights of " + name + " on " + database + " set to " + std::to_string(rights) + by);
      return;
    }
  }
}

void ServeConfigRequest(TServerSession& session, std::uint16_t code, TParamReader& request, TFrameBuilder& reply) {
  TEngineServer& server = *session.server;
  if (code == REQUEST_GETCONFIG) {
    // Works on a copy taken under the lock, so the fields sent belong to one configuration even if
    // another session changes it meanwhile.
    const TServerConfig config = server.Config();
    reply.WriteU8(config.flag);
    reply.WriteU16(config.value);
    reply.WriteU16(config.inactivity_limit);
    reply.WriteU16(config.cleanup_interval);
    reply.WriteU16(config.dead_session_expiry);
    reply.WriteU16(config.max_dead_sessions);
    reply.WriteText(AdminText(config.temp_folder));
    WriteTextList(reply, config.authorised);
    WriteTextList(reply, config.blocked);
    return;
  }
  // The whole request is parsed into a local first, so a bad folder or address refuses it with the
  // configuration in force untouched. The fields come in the order the GETCONFIG reply writes
  // them; keep the two in step.
  TServerConfig config;
  config.flag = request.ReadU8();
  config.value = request.ReadU16();
  config.inactivity_limit = request.ReadU16();
  config.cleanup_interval = request.ReadU16();
  config.dead_session_expiry = request.ReadU16();
  config.max_dead_sessions = request.ReadU16();
  config.temp_folder = request.ReadText();
  if (config.temp_folder.find_first_of("\r\n") != std::string::npos) BadRequest("invalid folder");
  config.authorised = ReadAddressList(request);
  config.blocked = ReadAddressList(request);
  // False means the save failed and the previous configuration still applies.
  if (!server.SetConfig(config)) {
    SignalEngineError(ENGINE_REMOTEUNKNOWN, {.detail = "the configuration cannot be stored"});
  }
  server.Log("administration: configuration changed (by " + session.user + ")");
}

void ServeSessionRequest(TServerSession& session, std::uint16_t code, TParamReader& request, TFrameBuilder& reply) {
  TEngineServer& server = *session.server;
  switch (code) {
    case REQUEST_GETSESSIONS:
    case REQUEST_GETCONNECTEDSESSIONS:
      WriteAdminInteger(reply, static_cast<std::int32_t>(server.DataSessionCount(code == REQUEST_GETCONNECTEDSESSIONS)));
      return;
    case REQUEST_GETSESSIONINFO: {
      // 1..n the data sessions; -1..-m the administration port's.
      const auto number = static_cast<std::int32_t>(request.ReadU32());
      // The number is widened to 64 bits before it is negated, because the lowest 32-bit value has
      // no positive counterpart: -3 asks for the third administration session, and 0 names none.
      // session.id is passed so that DataSession does not lock the asker's mutex a second time.
      const auto info = number > 0    ? server.DataSession(static_cast<std::size_t>(number))
                        : number < 0 ? server.DataSession(static_cast<std::size_t>(-static_cast<std::int64_t>(number)),
                                                          true, session.id)
                                     : std::nullopt;
      // When this is false nothing follows it, so the receiver must test it before reading on.
      reply.WriteBool(info.has_value());
      if (!info) return;
      reply.WriteU32(info->id);
      WriteAdminDouble(reply, info->login_time);
      WriteAdminDouble(reply, info->last_request_time);
      reply.WriteText(AdminText(info->user));
      reply.WriteText(AdminText(info->address));
      // The byte is inverted: 0 stands for logged in, 1 for not logged in.
      reply.WriteU8(info->logged_in ? 0 : 1);
      // Unlike the address above, which is empty for a session that is not attached, this one is
      // filled from the session's peer in either case.
      reply.WriteText(AdminText(info->last_address));
      return;
    }
    case REQUEST_REMOVESESSION: {
      const std::uint32_t id = request.ReadU32();
      // Any session but the asker's own, of either port.
      const bool removed = id != session.id && server.RemoveDataSession(id);
      // False covers both an unknown id and the asker's own, which the && stops before anything is
      // looked up or erased.
      reply.WriteBool(removed);
      if (removed) server.Log("administration: session " + std::to_string(id) + " removed (by " + session.user + ")");
      return;
    }
  }
}

// HOLDCOMMITS: the longest wait for running transactions to end (u32,
// milliseconds, at most kMaxHoldWaitMs); reply: none, or 10249 when they
// did not end (nothing is held). From then on the data port's requests wait
// (server_commit_hold.h) until RELEASECOMMITS (reply: whether this session
// held, byte) or this session's end.
void ServeCommitHoldRequest(TServerSession& session, std::uint16_t code, TParamReader& request,
                            TFrameBuilder& reply) {
  constexpr std::uint32_t kMaxHoldWaitMs = 60000;
  TEngineServer& server = *session.server;
  if (code == REQUEST_HOLDCOMMITS) {
    // A client asking for 300000 ms gets 60000, so one request cannot keep Hold waiting beyond a
    // minute.
    const std::uint32_t wait = std::min(request.ReadU32(), kMaxHoldWaitMs);
    if (!server.CommitHold().Hold(session.id, std::chrono::milliseconds(wait))) {
      SignalEngineError(ENGINE_LOCKTIMEOUT,
                        {.user = AdminText(session.user), .detail = "transactions still running: nothing held"});
    }
    server.Log("administration: writes held for a backup (by " + session.user + ")");
    return;
  }
  // Release is given the same session id that Hold was, so the hold has to be released over the
  // session that took it.
  const bool released = server.CommitHold().Release(session.id);
  reply.WriteBool(released);
  if (released) server.Log("administration: writes let go after a backup (by " + session.user + ")");
}

}  // namespace

// Keep this list in step with the switch in ServeAdministrationRequest: a code added here alone
// ends in ServeUserRequest, which does nothing for it and leaves the reply empty.
bool IsAdministrationRequest(std::uint16_t code) {
  switch (code) {
    case REQUEST_GETUSERNAMES:
    case REQUEST_ADDUSER:
    case REQUEST_MODIFYUSER:
    case REQUEST_DELETEUSER:
    case REQUEST_ADDDBUSER:
    case REQUEST_MODIFYDBUSER:
    case REQUEST_DELETEDBUSER:
    case REQUEST_MODIFYCONFIG:
    case REQUEST_GETCONFIG:
    case REQUEST_STARTSERVER:
    case REQUEST_STOPSERVER:
    case REQUEST_GETUPTIME:
    case REQUEST_GETMEMORYUSAGE:
    case REQUEST_GETMAINPORT:
    case REQUEST_GETADMINPORT:
    case REQUEST_GETSESSIONS:
    case REQUEST_GETCONNECTEDSESSIONS:
    case REQUEST_GETSESSIONINFO:
    case REQUEST_REMOVESESSION:
    case REQUEST_GETMAINADDRESS:
    case REQUEST_GETADMINADDRESS:
    case REQUEST_HOLDCOMMITS:
    case REQUEST_RELEASECOMMITS:
      return true;
    default:
      return false;
  }
}

void ServeAdministrationRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                                TParamReader& request, TFrameBuilder& reply) {
  // The user is looked up on every request instead of relying on what was found at login. Without
  // a lookup function there is no asker, and everyone is refused.
  const std::optional<TServerUser> asker = options.user_lookup ? options.user_lookup(session.user) : std::nullopt;
  // Testing the server pointer here is what lets the helpers dereference session.server without a
  // check of their own.
  if (!asker || !asker->administrator || session.server == nullptr) {
    SignalEngineError(ENGINE_REMOTENOTADMIN, {.user = AdminText(session.user)});
  }
  TEngineServer& server = *session.server;
  switch (code) {
    case REQUEST_MODIFYCONFIG:
    case REQUEST_GETCONFIG:
      return ServeConfigRequest(session, code, request, reply);
    case REQUEST_GETSESSIONS:
    case REQUEST_GETCONNECTEDSESSIONS:
    case REQUEST_GETSESSIONINFO:
    case REQUEST_REMOVESESSION:
      return ServeSessionRequest(session, code, request, reply);
    case REQUEST_STARTSERVER:
      // Serving() only decides whether a line is logged; StartServing tests the state again for
      // itself.
      if (!server.Serving()) server.Log("administration: serving started (by " + session.user + ")");
      return server.StartServing();
    case REQUEST_STOPSERVER:
      if (server.Serving()) server.Log("administration: serving stopped (by " + session.user + ")");
      return server.StopServing();
    case REQUEST_GETUPTIME:
      return WriteAdminInteger(reply, server.UpTime());
    case REQUEST_GETMEMORYUSAGE:
      return WriteAdminDouble(reply, ResidentMegabytes());
    case REQUEST_GETMAINPORT:
      return WriteAdminInteger(reply, server.Port());
    case REQUEST_GETADMINPORT:
      return WriteAdminInteger(reply, server.AdminPort());
    case REQUEST_HOLDCOMMITS:
    case REQUEST_RELEASECOMMITS:
      return ServeCommitHoldRequest(session, code, request, reply);
    case REQUEST_GETMAINADDRESS:
      return reply.WriteText(ReportedAddress(options.address));
    case REQUEST_GETADMINADDRESS:
      return reply.WriteText(ReportedAddress(options.admin_address));
    default:
      return ServeUserRequest(session, options, code, request, reply);
  }
}

// ---- The server's side ---------------------------------------------------------------

bool TEngineServer::PeerAllowed(const std::string& peer, bool administration) const {
  // The local machine reaches the administration port whatever the lists say, so a configuration
  // that shuts everyone out can still be changed from there. Only this exact text counts; other
  // peers go through the lists.
  if (administration && peer == "127.0.0.1") return true;
  std::lock_guard lock(config_mutex_);
  return Listed(peer, config_.authorised) && !Listed(peer, config_.blocked);
}

TServerConfig TEngineServer::Config() const {
  std::lock_guard lock(config_mutex_);
  return config_;
}

bool TEngineServer::SetConfig(const TServerConfig& config) {
  std::lock_guard lock(config_mutex_);
  // Saving comes first, so a failed save leaves the old configuration in force. The lock is held
  // throughout, which keeps two concurrent changes from being stored in one order and applied in
  // the other. Without a save function the change lives in memory only.
  if (options_.save_config && !options_.save_config(config)) return false;
  config_ = config;
  return true;
}

// Whole seconds since serving began, with the fraction dropped (2500 ms gives 2), or -1 while the
// server is not serving.
std::int32_t TEngineServer::UpTime() const {
  if (!serving_) return -1;
  return static_cast<std::int32_t>((SteadyMs() - serving_since_) / 1000);
}

void TEngineServer::StartServing() {
  if (serving_) return;
  // The callback can veto the start by returning false; the server then stays as it was.
  if (options_.on_serving && !options_.on_serving(true)) return;
  // Two starts at once can both get past the first test. The exchange lets one of them through, so
  // the start time is not set twice.
  if (serving_.exchange(true)) return;
  serving_since_ = SteadyMs();
}

// Runs in full even when serving is already off. Administration sessions are kept, so the
// administrator who asked stays connected and can start serving again.
void TEngineServer::StopServing() {
  serving_ = false;
  std::vector<std::shared_ptr<TServerSession>> taken;
  {
    std::lock_guard lock(mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      if (it->second->administration) {
        ++it;
      } else {
        // The shared pointer is copied before the erase, which keeps the session alive until it
        // has been ended below.
        taken.push_back(it->second);
        it = sessions_.erase(it);
      }
    }
  }
  // Sessions are ended after mutex_ is released, so other users of the session table do not wait
  // for it. The callback hears of the stop only once they have all been ended, and its result is
  // ignored.
  for (auto& session : taken) EndTakenSession(session, "ended: serving stopped");
  if (options_.on_serving) options_.on_serving(false);
}

// Takes a session of either port, despite the name. Erasing it under the lock decides who ends it:
// of two removals of the same id, the second finds nothing and returns false.
bool TEngineServer::RemoveDataSession(std::uint32_t id) {
  std::shared_ptr<TServerSession> session;
  {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return false;
    session = found->second;
    sessions_.erase(found);
  }
  EndTakenSession(session, "ended by the administration");
  return true;
}

std::size_t TEngineServer::DataSessionCount(bool connected_only) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(sessions_.begin(), sessions_.end(), [&](const auto& entry) {
    return !entry.second->administration && (!connected_only || entry.second->attached);
  }));
}

// The number is a position, not an id, and shifts as sessions come and go. With ids 4, 7 and 9,
// where 7 is an administration session, data session 2 is id 9. Position 0 or one past the last
// gives nothing.
std::optional<TEngineServer::TSessionInfo> TEngineServer::DataSession(std::size_t number, bool administration,
                                                                      std::uint32_t asker) const {
  // Holding a shared pointer keeps the session valid after mutex_ is released, even if it is
  // removed from the table meanwhile.
  std::shared_ptr<TServerSession> session;
  TSessionInfo info;
  {
    std::lock_guard lock(mutex_);
    std::size_t seen = 0;
    // sessions_ is ordered by id.
    for (const auto& [id, candidate] : sessions_) {
      // The port is tested first, so sessions of the other port are skipped without being counted.
      if (candidate->administration != administration || ++seen != number) continue;
      session = candidate;
      info.address = candidate->attached ? candidate->peer : std::string();
      break;
    }
  }
  if (!session) return std::nullopt;
  info.id = session->id;
  info.login_time = session->login_time;
  info.last_request_time = session->LastRequestTime();
  info.last_address = session->peer;
  // The asking session's own request holds its mutex already.
  std::unique_lock lock(session->mutex, std::defer_lock);
  // This lock is taken after mutex_ has been released, so waiting for a session busy with a
  // request does not block the whole table. For the asker it stays unlocked, and the destructor
  // then has nothing to release.
  if (session->id != asker) lock.lock();
  info.user = session->user;
  info.logged_in = session->logged_in;
  return info;
}

}  // namespace engine::remote
