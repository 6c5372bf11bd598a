// engsh sql DIR "STATEMENT" [--param NAME=TYPE:VALUE ...] [--local DIR2]
// (the statement may also be given unquoted, as the words before the first
// option).
// Runs one SQL statement through the query component (TEngineQuery), as the
// programs do: on the database "Maestro", the folder DIR, of the default
// session (the engine's own session, with the table passwords engsh gave
// it). TYPE is one of integer, float, date (yyyy-mm-dd), boolean
// (True/False), string. With --local the workstation's side is set up too:
// the session "SesionBdLocal", whose private folder and database
// "MaestroLocal" are DIR2; the statement still runs on DIR. Results are
// canned in memory and leave no file in either folder.
// Under --remote, DIR is the server's database name: "Maestro" is opened on
// a remote session of the command's own (logged in with --user and
// --password-file, compressed bodies with --compress, the table password of
// --table-password-file handed to the server session), so the statement's
// tables are read through the server while its result is still canned in
// this process's memory database.
// Output, fixed for scripts: a SELECT prints a header line of field names
// and one tab-separated line per row (the value forms of
// engine/sql/result_text.h, in UTF-8); INSERT, UPDATE and DELETE print
// "N rows affected"; an engine error prints "CODE NAME: message" on
// standard error and exits 1. Usage mistakes exit 2.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/result_text.h"
#include "engine/sql/statement.h"
#include "tools/engsh/engsh.h"
#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

struct TParamArg {
  std::string name;
  std::string type;
  std::string value;
};

// "NAME=TYPE:VALUE"; false when the form is wrong.
bool ReadParamArg(const std::string& text, TParamArg& param) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  const std::size_t colon = text.find(':', equals + 1);
  if (colon == std::string::npos) return false;
  param = {text.substr(0, equals), text.substr(equals + 1, colon - equals - 1), text.substr(colon + 1)};
  return true;
}

// Statement and text values in Windows-1252: a character it cannot hold is
// an SQL error (11949), never a silent '?'.
std::string SqlText(const std::string& utf8, const std::string& what) {
  const std::optional<std::string> ansi = engine::Utf8ToAnsiExact(utf8);
  if (!ansi) {
    engine::SignalEngineError(engine::ENGINE_SQLPARSE,
                              {.detail = "The " + what + " holds a character Windows-1252 cannot hold"});
  }
  return *ansi;
}

// Gives the query's parameter its typed value; false (with a message) for
// an unknown type or a value that does not read as it.
bool SetParam(engine::TEngineParam& param, const TParamArg& arg, std::string& error) {
  try {
    std::size_t used = 0;
    if (arg.type == "integer") {
      param.SetAsInteger(std::stoll(arg.value, &used));
    } else if (arg.type == "float") {
      param.SetAsFloat(std::stod(arg.value, &used));
    } else if (arg.type == "date") {
      param.SetAsDate(engine::EngineDateToDateTime(engine::SqlTextToDate(arg.value)));
      used = arg.value.size();
    } else if (arg.type == "boolean") {
      if (arg.value != "True" && arg.value != "False") {
        error = "boolean values are True or False";
        return false;
      }
      param.SetAsBoolean(arg.value == "True");
      used = arg.value.size();
    } else if (arg.type == "string") {
      param.SetAsString(SqlText(arg.value, "value of parameter " + ToEngine(arg.name)));
      used = arg.value.size();
    } else {
      error = "parameter type " + arg.type + " (integer, float, date, boolean or string)";
      return false;
    }
    if (used != arg.value.size()) throw std::invalid_argument(arg.value);
  } catch (const engine::EEngineError&) {
    throw;
  } catch (const std::exception&) {
    error = "'" + arg.value + "' is not a valid " + arg.type;
    return false;
  }
  return true;
}

// Every row of the open result, in its order.
void PrintResult(engine::TDataCursor& cursor) {
  std::printf("%s\n", FromEngine(engine::ResultHeaderLine(cursor)).c_str());
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    std::printf("%s\n", FromEngine(engine::ResultRowLine(cursor, record.data())).c_str());
  }
}

// The databases of the programs, for the command's length: the main
// database over DIR and, when given, the workstation's local database over
// DIR2. Closing the sessions closes every query and database on them.
class TSqlShell {
 public:
  TSqlShell(const std::string& dir, const std::string* local) {
    main_database_.SetDatabaseName("Maestro");
    if (const TRemoteTarget* remote = RemoteTarget()) {
      remote_.SetSessionName(kRemoteSessionName);
      remote_.SetSessionType(engine::TEngineSessionType::stRemote);
      remote_.SetRemoteType(remote->compress ? engine::TEngineRemoteType::rtInternet
                                             : engine::TEngineRemoteType::rtLAN);
      remote_.SetRemoteHost(remote->host);
      remote_.SetRemotePort(remote->port);
      remote_.SetRemoteUser(remote->user);
      remote_.SetRemotePassword(remote->password);
      remote_.AddPassword(remote->table_password);
      main_database_.SetSessionName(kRemoteSessionName);
      main_database_.SetRemoteDatabase(ToEngine(dir));
    } else {
      CheckFolder(dir);
      main_database_.SetDirectory(ToEngine(dir));
    }
    if (local != nullptr) {
      CheckFolder(*local);
      local_.SetSessionName("SesionBdLocal");
      local_.SetPrivateDir(ToEngine(*local));
      local_database_.SetSessionName("SesionBdLocal");
      local_database_.SetDatabaseName("MaestroLocal");
      local_database_.SetDirectory(ToEngine(*local));
      local_database_.Open();
    }
    main_database_.Open();
  }
  ~TSqlShell() {
    // Each closed even when one before it fails; every failure reported.
    for (engine::TEngineSession* session : {&remote_, &local_, &engine::TEngineSession::Default()}) {
      try {
        session->Close();
      } catch (...) {
        ReportCloseError();
      }
    }
    engine::FinalizeEngine();
  }
  TSqlShell(const TSqlShell&) = delete;
  TSqlShell& operator=(const TSqlShell&) = delete;

  // The session the statement runs on: the remote one under --remote, else
  // the default session.
  std::string SessionName() const { return RemoteTarget() != nullptr ? kRemoteSessionName : ""; }

 private:
  static constexpr const char* kRemoteSessionName = "SesionRemota";

  // Declared first: destroyed after the databases that work on it.
  engine::TEngineSession remote_;
  engine::TEngineSession local_;
  engine::TEngineDatabase main_database_;
  engine::TEngineDatabase local_database_;
};

int Sql(const Args& args) {
  if (args.size() < 2) return Usage("sql");
  std::vector<TParamArg> params;
  const std::string* local = nullptr;
  // The statement may come as several words (a script that cannot quote):
  // every argument up to the first option, joined by single blanks.
  std::string statement = args[1];
  std::size_t first_option = 2;
  for (; first_option < args.size() && args[first_option].rfind("--", 0) != 0; ++first_option)
    statement += " " + args[first_option];
  for (std::size_t i = first_option; i < args.size(); ++i) {
    if ((args[i] == "--param" || args[i] == "--local") && i + 1 < args.size()) {
      if (args[i] == "--local") {
        local = &args[++i];
        continue;
      }
      TParamArg param;
      if (!ReadParamArg(args[++i], param)) {
        std::fprintf(stderr, "engsh sql: NAME=TYPE:VALUE wanted, not %s\n", args[i].c_str());
        return Usage("sql");
      }
      params.push_back(param);
    } else {
      std::fprintf(stderr, "engsh sql: unexpected argument %s\n", args[i].c_str());
      return Usage("sql");
    }
  }
  try {
    const TSqlShell shell(args[0], local);
    engine::TEngineQuery query;
    query.SetSessionName(shell.SessionName());
    query.SetDatabaseName("Maestro");
    query.SQL().SetText(SqlText(statement, "statement"));
    // The text is parsed before the parameters are looked up, so a
    // statement outside the dialect reports that first.
    const bool select = query.StatementKind() == engine::TSqlStatementKind::Select;
    for (const TParamArg& param : params) {
      engine::TEngineParam* target = query.FindParam(ToEngine(param.name));
      if (target == nullptr) {
        engine::SignalEngineError(engine::ENGINE_SQLPARSE,
                                  {.detail = "Parameter '" + ToEngine(param.name) + "' not found"});
      }
      std::string error;
      if (!SetParam(*target, param, error)) {
        std::fprintf(stderr, "engsh sql: %s\n", error.c_str());
        return 2;
      }
    }
    if (select) {
      query.Open();
      PrintResult(*query.Cursor());
    } else {
      query.ExecSQL();
      std::printf("%lld rows affected\n", static_cast<long long>(query.RowsAffected()));
    }
    return 0;
  } catch (const engine::EEngineError&) {
    throw;
  } catch (const engine::EDatabaseError& e) {
    // A fault of the dataset layer itself carries no engine code.
    std::fprintf(stderr, "engsh sql: %s\n", FromEngine(e.what()).c_str());
    return 1;
  }
}

}  // namespace

ENGSH_COMMAND("sql", "sql DIR \"STATEMENT\" [--param NAME=TYPE:VALUE ...] [--local DIR2]",
              "a SELECT prints a header line and one tab-separated line per row; INSERT, UPDATE, DELETE print \"N rows affected\"", Sql);

}  // namespace engsh
