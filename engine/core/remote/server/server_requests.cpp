// The requests the database server runs for a session (their wire forms are
// described where the client sends them: engine/core/remote/client_login.cpp,
// engine/core/remote/client_session.cpp, engine/core/remote/client_database.cpp). Every
// parameter is read through TParamReader, so a short or oversized one ends
// in an error reply; unknown requests get 11299.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/server/server_admin.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/remote/server/server_write_lanes.h"
#include "engine/core/session_text.h"
#include "engine/files/support.h"

namespace engine::remote {

namespace {

constexpr int kLoginAttempts = 3;

std::string_view Cut(std::string_view text) { return text.substr(0, kMaxShortText); }

// A database the server was given, by its name (ignoring case): its name as
// given and its folder; nothing when the server has none of that name.
std::optional<std::pair<std::string, std::string>> ServedDatabase(const TServerOptions& options,
                                                                 std::string_view name) {
  const std::string trimmed = session_text::Trim(name);
  for (const auto& served : options.databases) {
    if (session_text::SameTextNoCase(served.first, trimmed)) return served;
  }
  return std::nullopt;
}

void Login(TServerSession& session, const TServerOptions& options, TParamReader& request, TFrameBuilder& reply) {
  const std::string user = request.ReadText();
  const std::string password = request.ReadText();
  // While serving is stopped only the administration port takes logins.
  if (!session.administration && session.server != nullptr && !session.server->Serving()) {
    SignalEngineError(ENGINE_REMOTENOLOGIN, {.user = Cut(user), .detail = "the server is not serving"});
  }
  if (!user.empty() && options.login_check && options.login_check(user, password)) {
    session.secret = NewSessionSecret();
    session.logged_in = true;
    session.user = user;
    session.failed_logins = 0;
    reply.WriteParam(session.secret.data(), session.secret.size());
    // Databases opened before a login as someone else now go by this
    // user's rights.
    for (auto& [database, grant] : session.grants) {
      if (grant.name != kMemoryDatabaseName && options.rights_lookup) {
        grant.rights = options.rights_lookup(user, grant.name);
      }
    }
    return;
  }
  session.logged_in = false;
  if (++session.failed_logins >= kLoginAttempts) session.closing = true;
  SignalEngineError(ENGINE_REMOTEINVLOGIN, {.user = user});
}

void SessionParams(TDataSession& engine, TParamReader& request) {
  engine.SetForceBufferFlush(request.ReadBool());
  engine.SetStrictChangeDetection(request.ReadBool());
  engine.SetLockRetryCount(request.ReadU8());
  engine.SetLockWaitTime(request.ReadU16());
  // The lock protocol travels only to servers of 3.04 and later; a client
  // that took us for an older one leaves it out.
  std::uint8_t bytes[2] = {};
  const std::size_t length = request.ReadParam(bytes, 2);
  if (length == 1) {
    engine.SetLockProtocol(bytes[0]);
    engine.SetProgressSteps(request.ReadU16());
  } else if (length == 2) {
    engine.SetProgressSteps(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
  } else {
    BadRequest("malformed session parameters");
  }
}

void OpenDatabase(TServerSession& session, const TServerOptions& options, TParamReader& request,
                  TFrameBuilder& reply) {
  const std::string name = request.ReadText();
  std::string folder;
  TDatabaseGrant grant;
  if (session_text::SameTextNoCase(session_text::Trim(name), kMemoryDatabaseName)) {
    // Each session's own in-memory database.
    folder = "session" + std::to_string(session.id);
    grant = {std::string(kMemoryDatabaseName), kRightsAll};
  } else {
    const auto served = ServedDatabase(options, name);
    if (!served) SignalEngineError(ENGINE_REMOTENODB, {.database = Cut(name)});
    folder = served->second;
    grant.name = served->first;
    grant.rights = options.rights_lookup ? options.rights_lookup(session.user, served->first) : kRightsAll;
    CheckOpenRights(session, grant.name, grant.rights);
  }
  TDataDirectory* database = session.engine->OpenDirectory(name, folder);
  const std::uint32_t handle = session.next_handle++;
  session.databases[handle] = database;
  session.grants[database] = grant;
  reply.WriteU32(handle);
}

void CloseDatabase(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  TDataDirectory& database = DatabaseOf(session, handle);
  // Refused (nothing changes) while the session still has cursors on it.
  session.engine->CloseDirectory(&database);
  session.databases.erase(handle);
  const bool still_open = std::any_of(session.databases.begin(), session.databases.end(),
                                      [&](const auto& open) { return open.second == &database; });
  if (!still_open) {
    session.grants.erase(&database);
    session.lost_work.erase(&database);
  }
}

// The rights the running request needs, for as long as it runs.
class TRequestRights {
 public:
  TRequestRights(TServerSession& session, std::uint16_t code) : session_(session) {
    session_.request_rights = RequiredRights(code);
  }
  ~TRequestRights() { session_.request_rights = 0; }
  TRequestRights(const TRequestRights&) = delete;
  TRequestRights& operator=(const TRequestRights&) = delete;

 private:
  TServerSession& session_;
};

// GETUSER (91): wire form in engine/core/remote/client_session.cpp. The first text
// would be the password; the server keeps only its hash and sends nothing
// of it.
void GetUser(const TServerSession& session, const TServerOptions& options, TParamReader& request,
             TFrameBuilder& reply) {
  const std::string name = request.ReadText();
  std::optional<TServerUser> asker;
  if (options.user_lookup) asker = options.user_lookup(session.user);
  // Only an administrator learns whether another name exists.
  if (name != session.user && !(asker && asker->administrator)) {
    SignalEngineError(ENGINE_REMOTENOTADMIN, {.user = Cut(name)});
  }
  const std::optional<TServerUser> user = name == session.user ? asker : options.user_lookup(name);
  if (!user) SignalEngineError(ENGINE_REMOTENOUSER, {.user = Cut(name)});
  reply.WriteText({});
  reply.WriteText(Cut(user->description));
  reply.WriteBool(user->administrator);
}

void Dispatch(TServerSession& session, const TServerOptions& options, std::uint16_t code,
              TParamReader& request, TFrameBuilder& reply) {
  if (code == REQUEST_LOGIN) return Login(session, options, request, reply);
  if (!session.logged_in) SignalEngineError(ENGINE_REMOTENOTAUTH, {.detail = "not logged in"});
  // Each port serves its own requests (server_admin.cpp).
  if (session.administration) {
    if (IsAdministrationRequest(code)) return ServeAdministrationRequest(session, options, code, request, reply);
    if (code != REQUEST_GETUSER && code != REQUEST_SESSIONPARAMS) {
      BadRequest("not served on the administration port: " + GetRequestName(code));
    }
  } else if (IsAdministrationRequest(code)) {
    BadRequest("served on the administration port only: " + GetRequestName(code));
  }
  const TRequestRights rights(session, code);
  TDataSession& engine = *session.engine;
  switch (code) {
    case REQUEST_SESSIONPARAMS:
      return SessionParams(engine, request);
    case REQUEST_OPENDATADIR:
      return OpenDatabase(session, options, request, reply);
    case REQUEST_CLOSEDATADIR:
      return CloseDatabase(session, request);
    case REQUEST_GETUSER:
      return GetUser(session, options, request, reply);
    case REQUEST_ADDPASSWORD:
      return engine.AddPassword(request.ReadText());
    case REQUEST_DELPASSWORD:
      return engine.RemovePassword(request.ReadText());
    case REQUEST_DELALLPASSWORDS:
      return engine.RemoveAllPasswords();
    case REQUEST_GETTABLENAMES: {
      std::vector<std::string> names;
      DatabaseOf(session, request.ReadU32()).GetTableNames(names);
      reply.WriteU32(static_cast<std::uint32_t>(names.size()));
      for (const auto& name : names) reply.WriteText(Cut(name));
      return;
    }
    case REQUEST_TABLEEXISTS: {
      TDataDirectory& database = DatabaseOf(session, request.ReadU32());
      const std::string name = request.ReadText();
      const bool in_memory = request.ReadBool();
      CheckTableName(name);
      reply.WriteBool(database.TableExists(name, in_memory));
      return;
    }
    case REQUEST_STARTTXN:
      return DatabaseOf(session, request.ReadU32()).StartTransaction();
    case REQUEST_COMMITTXN: {
      TDataDirectory& database = DatabaseOf(session, request.ReadU32());
      const bool final_commit = request.ReadBool();
      const bool flush = request.ReadBool();
      return database.Commit(final_commit, flush);
    }
    case REQUEST_TXNOUTCOME: {
      const std::uint32_t id = request.ReadU32();
      const auto secret = request.ReadSpan(kSessionSecretSize);
      const auto [outcome, commits] = session.server != nullptr
                                          ? session.server->CommitOutcome(id, secret, session.user)
                                          : std::pair<std::uint8_t, std::uint32_t>{0, 0};
      reply.WriteU8(outcome);
      reply.WriteU32(commits);
      return;
    }
    case REQUEST_ROLLBACKTXN: {
      const std::uint32_t handle = request.ReadU32();
      // A transaction rolled back with its connection: the client's own
      // rollback finds nothing left to do, and is told nothing more.
      const auto open = session.databases.find(handle);
      if (open != session.databases.end() && session.lost_work.erase(open->second) != 0) return;
      return DatabaseOf(session, handle).Rollback();
    }
    default:
      // A server playing an older version knows none of the newer requests.
      if ((code == REQUEST_OPENCURSORS && options.version < kOpenAheadServerVersion) ||
          (code == REQUEST_QUERYBLOCK && options.version < kQueryBlockServerVersion) ||
          (code == REQUEST_READABSOLUTERECORDBLOCK && options.version < kAbsoluteBlockServerVersion) ||
          code == REQUEST_BATCH) {
        BadRequest("unknown request");
      }
      for (auto serve : {ServeCursorRequest, ServeRecordRequest, ServeBlobRequest, ServeFilterRequest,
                         ServeTableRequest}) {
        if (serve(session, options, code, request, reply)) return;
      }
      BadRequest(GetRequestName(code).empty() ? "unknown request"
                                              : "request not served: " + GetRequestName(code));
  }
}

}  // namespace

void BadRequest(std::string_view detail) { SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = detail}); }

void CheckTableName(std::string_view name) {
  if (name.empty() || session_text::NamesAFolder(name)) BadRequest("invalid table name");
}

namespace {

// Characters that cannot border a path in a message.
bool PathCharacter(char c) { return std::string_view(" \t'\"()[]=,;:").find(c) == std::string_view::npos; }

bool Separator(char c) { return c == '/' || c == '\\'; }

// Replaces, in `text`, each occurrence of `folder` that stands as a whole
// path (with or without its closing separator), which becomes `name`, or as
// the front of a longer path, where it goes with its separator.
void ReplaceFolder(std::string& text, const std::string& folder, const std::string& name) {
  if (folder.empty()) return;
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
    std::size_t end = at + folder.size();
    const bool starts = at == 0 || !PathCharacter(text[at - 1]);
    const bool separated = end < text.size() && Separator(text[end]);
    if (separated) ++end;
    const bool whole = end == text.size() || !PathCharacter(text[end]) || Separator(text[end]);
    if (!starts || (!separated && !whole)) {
      at = end;
    } else if (whole) {
      text.replace(at, end - at, name);
      at += name.size();
    } else {
      text.erase(at, end - at);
    }
  }
}

}  // namespace

std::string HideServerFolders(const TServerOptions& options, std::string_view text) {
  std::string result(text);
  // Longer folders first, so a database inside another's folder is matched
  // whole.
  std::vector<std::pair<std::string, std::string>> folders;
  for (const auto& [name, folder] : options.databases) {
    std::string given = folder;
    while (given.size() > 1 && (given.back() == '/' || given.back() == '\\')) given.pop_back();
    folders.emplace_back(given, name);
    if (!given.empty() && given[0] != '/') {
      folders.emplace_back(IncludeTrailingBackslash(GetCurrentDirText()) + given, name);
    }
    char resolved[PATH_MAX];
    if (::realpath(given.c_str(), resolved) != nullptr) folders.emplace_back(resolved, name);
  }
  std::sort(folders.begin(), folders.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [folder, name] : folders) ReplaceFolder(result, folder, name);
  return result;
}

void BuildErrorReply(TFrameBuilder& reply, std::uint16_t code, std::string_view user,
                     std::string_view database, std::string_view table, std::string_view detail) {
  reply.Begin(code);
  for (std::string_view text : {user, database, table, std::string_view(), std::string_view(), detail}) {
    reply.WriteText(Cut(text));
  }
}

namespace {

void RunRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code, TParamReader& request,
                TFrameBuilder& reply) {
  reply.Begin(0);
  try {
    if (options.refuse_request) {
      if (const std::uint16_t refused = options.refuse_request(code); refused != 0) {
        BuildErrorReply(reply, refused, session.user, {}, {}, "refused: " + GetRequestName(code));
        return;
      }
    }
    Dispatch(session, options, code, request, reply);
  } catch (const EEngineError& e) {
    reply.Begin(e.ErrorCode());
    const std::string& user = e.ErrorUser().empty() ? session.user : e.ErrorUser();
    reply.WriteText(Cut(user));
    for (const std::string* text :
         {&e.ErrorDatabase(), &e.ErrorTable(), &e.ErrorField(), &e.ErrorIndex(), &e.ErrorDetail()}) {
      reply.WriteText(Cut(HideServerFolders(options, *text)));
    }
  } catch (const std::exception& e) {
    BuildErrorReply(reply, ENGINE_REMOTEUNKNOWN, session.user, {}, {}, HideServerFolders(options, e.what()));
  }
}

}  // namespace

void ExecuteRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                    TParamReader& request, TFrameBuilder& reply) {
  // A batch's requests go each its own way (a server playing an older
  // version refuses it in Dispatch, as any unknown request).
  if (code == REQUEST_BATCH && options.version >= kBatchServerVersion && session.logged_in) {
    try {
      ExecuteBatch(session, options, request, reply);
    } catch (const EEngineError& e) {
      BuildErrorReply(reply, e.ErrorCode(), session.user, {}, {}, e.ErrorDetail());
    }
    return;
  }
  if (const void* lane = WriteLaneOf(session, code, request)) {
    RunInWriteLane(lane, [&] { RunRequest(session, options, code, request, reply); });
  } else {
    AwaitWriteBatch(session, code, request);
    RunRequest(session, options, code, request, reply);
  }
}

}  // namespace engine::remote
