// engsh sql DIR "STATEMENT" [--param NAME=TYPE:VALUE ...] [--local DIR2]
// Runs one SQL statement on the database in the folder DIR. TYPE is one of
// integer, float, date (yyyy-mm-dd), boolean (True/False), string. With
// --local, results are canned in the in-memory database of a second, local
// session whose private folder is DIR2 (the workstation's local database),
// as the programs do; without it, in the session over DIR.
// Output, fixed for scripts: a SELECT prints a header line of field names
// and one tab-separated line per row (the value forms of
// engine/sql/result_text.h, in UTF-8); INSERT, UPDATE and DELETE print
// "N rows affected"; an error prints "Error CODE: message" on standard
// error and exits 1. Usage mistakes exit 2.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/executor.h"
#include "engine/sql/result_text.h"
#include "engine/sql/statement.h"
#include "tools/engsh/engsh.h"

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

// Gives the statement's parameter its typed value; false (with a message)
// for an unknown type or a value that does not read as it.
bool SetParam(engine::TSqlStatement& statement, const TParamArg& arg, std::string& error) {
  engine::TSqlParam& param = statement.ParamByName(ToEngine(arg.name));
  try {
    std::size_t used = 0;
    if (arg.type == "integer") {
      param.SetAsInteger(std::stoll(arg.value, &used));
    } else if (arg.type == "float") {
      param.SetAsFloat(std::stod(arg.value, &used));
    } else if (arg.type == "date") {
      param.SetAsDate(engine::SqlTextToDate(arg.value));
      used = arg.value.size();
    } else if (arg.type == "boolean") {
      if (arg.value != "True" && arg.value != "False") {
        error = "boolean values are True or False";
        return false;
      }
      param.SetAsBoolean(arg.value == "True");
      used = arg.value.size();
    } else if (arg.type == "string") {
      param.SetAsString(ToEngine(arg.value));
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

void PrintResult(engine::TSqlResult& result) {
  engine::TDataCursor& cursor = result.Cursor();
  std::printf("%s\n", FromEngine(engine::ResultHeaderLine(cursor)).c_str());
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    std::printf("%s\n", FromEngine(engine::ResultRowLine(cursor, record.data())).c_str());
  }
}

// The engine's session over DIR (and the local session over DIR2), for the
// command's length.
class TSqlShell {
 public:
  TSqlShell(const std::string& dir, const std::string* local) {
    engine::InitializeEngine();
    session_ = &engine::GetEngineSession();
    if (local != nullptr) {
      local_ = std::make_unique<engine::TDataSession>();
      local_->SetPrivateDir(ToEngine(*local));
    }
    database_ = session_->OpenDirectory("engsh", ToEngine(dir));
  }
  ~TSqlShell() {
    try {
      session_->CloseDirectory(database_);
      local_.reset();
    } catch (...) {
      // Nothing more to report at the end of a command.
    }
    engine::FinalizeEngine();
  }
  TSqlShell(const TSqlShell&) = delete;
  TSqlShell& operator=(const TSqlShell&) = delete;

  engine::TDataDirectory& Database() const { return *database_; }
  engine::TDataSession* Local() const { return local_.get(); }

 private:
  engine::TDataSession* session_ = nullptr;
  engine::TDataDirectory* database_ = nullptr;
  std::unique_ptr<engine::TDataSession> local_;
};

int Sql(const Args& args) {
  if (args.size() < 2) return Usage("sql");
  std::vector<TParamArg> params;
  const std::string* local = nullptr;
  for (std::size_t i = 2; i < args.size(); ++i) {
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
    engine::TSqlStatement statement;
    statement.SetText(ToEngine(args[1]));
    for (const TParamArg& param : params) {
      std::string error;
      if (!SetParam(statement, param, error)) {
        std::fprintf(stderr, "engsh sql: %s\n", error.c_str());
        return 2;
      }
    }
    engine::TSqlOutcome outcome = engine::ExecuteStatement(statement, shell.Database(), shell.Local());
    if (outcome.result) {
      PrintResult(*outcome.result);
    } else {
      std::printf("%lld rows affected\n", static_cast<long long>(outcome.rows_affected));
    }
    return 0;
  } catch (const engine::EEngineError& e) {
    // The exception's text is "Table Engine Error # CODE message".
    const std::string text = e.what();
    const std::string prefix = "Table Engine Error # " + std::to_string(e.ErrorCode()) + " ";
    const std::string message = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    std::fprintf(stderr, "Error %u: %s\n", e.ErrorCode(), FromEngine(message).c_str());
    return 1;
  }
}

}  // namespace

ENGSH_COMMAND("sql", "sql DIR \"STATEMENT\" [--param NAME=TYPE:VALUE ...] [--local DIR2]", Sql);

}  // namespace engsh
