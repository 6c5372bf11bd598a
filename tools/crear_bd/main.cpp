// crear_bd: a fresh database from the schema source.
//
//   crear_bd [--server DIR] [--local DIR] [--overwrite]
//            [--table-password-file FILE] [--no-sample] [--today YYYY-MM-DD]
//            [--sample-scale N]
//            [--user NAME:PASSWORDFILE:admin|user|app|readonly]...
//   crear_bd --describe
//
// --server DIR   makes DIR a server folder as `EngineSrv --init` does
//                (EngineSrv.ini with its defaults when missing, the user
//                list EngineSrv.users) and creates DIR/Datos with every
//                table of the main database;
// --local DIR    creates DIR (a workstation's DatosLocales) with every
//                table of the local database;
// --overwrite    replaces existing tables; without it an existing table
//                stops the run before anything is written;
// --table-password-file FILE
//                the table password is the first line of FILE; without it
//                the installation default;
// --user NAME:PASSWORDFILE:ROLE
//                (with --server; repeatable) a user of the installation: a
//                BdRedUsuarios row with the role's rights and no password,
//                and an entry of the server's user list (hashed password
//                from the first line of PASSWORDFILE, the role's rights on
//                the served database: admin 127 as administrator, user
//                and app 15 (read, create, modify, delete: what the daily
//                update needs, emptying tables included), readonly 1).
//                NAME is 1 to 15 characters;
// --today YYYY-MM-DD
//                the day the new database takes as today (default: the
//                system's date): the year list ends with its year;
// --sample-scale N
//                (with --server, without --no-sample) after the sample
//                data, a large fleet of N more vehicles with rows in
//                proportion (schema/sample_scale.h: seeded, the same rows
//                for the same N), its progress on stderr;
// --describe     prints every table's definition, one JSON line each, and
//                creates nothing.
// The main database gets its first-run rows (parameters, installation
// record, rights profiles, years, months, base catalogues) and, unless
// --no-sample, the sample data set (rows flagged fPrueba, dates relative to
// --today); the year list then starts at the sample's oldest year.
//
// Exit codes: 0 done, 1 the engine refused (message on stderr), 2 usage.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/core/remote/server/user_list.h"
#include "schema/crear_base_datos.h"
#include "schema/describe.h"
#include "schema/filas_iniciales.h"
#include "schema/sample_data.h"
#include "schema/sample_scale.h"
#include "schema/usuarios.h"
#include "tools/common/tool_errors.h"

namespace {

// A --user argument, read and checked before anything is written. The
// password lives only until the user list has hashed it.
struct TUserArg {
  schema::TUsuarioInicial user;
  std::string password;
};

struct TArgs {
  std::vector<TUserArg> users;
  std::optional<std::string> server;
  std::optional<std::string> local;
  std::optional<std::string> password_file;
  std::optional<std::string> today;
  bool overwrite = false;
  bool describe = false;
  bool no_sample = false;
  int sample_scale = 0;
};

int Usage(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "crear_bd: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: crear_bd [--server DIR] [--local DIR] [--overwrite] [--table-password-file FILE]\n"
               "                [--no-sample] [--today YYYY-MM-DD] [--sample-scale N]\n"
               "                [--user NAME:PASSWORDFILE:admin|user|app|readonly]...\n"
               "       crear_bd --describe\n");
  return 2;
}

int Help() {
  std::printf(
      "usage: crear_bd [--server DIR] [--local DIR] [--overwrite] [--table-password-file FILE]\n"
      "                [--no-sample] [--today YYYY-MM-DD] [--sample-scale N]\n"
      "                [--user NAME:PASSWORDFILE:admin|user|app|readonly]...\n"
      "       crear_bd --describe\n"
      "Creates a fresh database from the schema: a server folder and a workstation's local database.\n"
      "  --server DIR     makes DIR a server folder (EngineSrv.ini, the user list EngineSrv.users) and\n"
      "                   creates DIR/Datos with every table of the main database, its first-run rows\n"
      "                   and, unless --no-sample, the sample data\n"
      "  --local DIR      creates DIR (a workstation's DatosLocales) with every table of the local database\n"
      "  --overwrite      replaces existing tables (without it an existing table stops the run first)\n"
      "  --table-password-file FILE\n"
      "                   the password of the encrypted tables, on the first line of FILE; without it the\n"
      "                   installation default\n"
      "  --user NAME:PASSWORDFILE:ROLE\n"
      "                   (with --server, repeatable) a user of the installation and of the server; the\n"
      "                   password on the first line of PASSWORDFILE; ROLE admin, user, app or readonly\n"
      "  --no-sample      no sample data\n"
      "  --today DATE     the day the new database takes as today (default: the system's date)\n"
      "  --sample-scale N after the sample data, N more vehicles with rows in proportion (about 10\n"
      "                   maintenance records of 3 to 6 lines each, articles, people), seeded\n"
      "  --describe       prints every table's definition, one JSON line each, and creates nothing\n"
      "  --help           this text\n"
      "prints: \"main: N tables created in DIR/Datos\" and \"local: N tables created in DIR\"\n"
      "exit codes: 0 done, 1 an engine error (\"CODE NAME: message\" on standard error) or a file\n"
      "            that cannot be written, 2 usage\n");
  return 0;
}

bool ValidDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= engine::DaysInMonth(year, month);
}

// NAME:PASSWORDFILE:ROLE (the file name may hold ':'; the name may not).
// The password file must hold a password on its first line.
bool ParseUser(const std::string& text, std::vector<TUserArg>& users, std::string& error) {
  const auto first = text.find(':');
  const auto last = text.rfind(':');
  if (first == std::string::npos || first == last) {
    error = "--user wants NAME:PASSWORDFILE:ROLE, not " + text;
    return false;
  }
  TUserArg arg;
  arg.user.name = text.substr(0, first);
  const std::string file = text.substr(first + 1, last - first - 1);
  const std::optional<schema::TRolUsuario> role = schema::RolDeTexto(text.substr(last + 1));
  if (!role) {
    error = "--user role must be admin, user, app or readonly";
    return false;
  }
  arg.user.role = *role;
  const std::string& name = arg.user.name;
  if (name.empty() || name.size() > schema::kMaxUserName || name.find_first_of("\r\n") != std::string::npos) {
    error = "--user name must be 1 to 15 characters";
    return false;
  }
  for (const TUserArg& other : users) {
    if (schema::SameName(other.user.name, name)) {
      error = "--user " + name + " given twice";
      return false;
    }
  }
  const std::optional<std::string> password = engine::remote::ReadPasswordFile(file);
  if (!password || password->empty()) {
    error = "no password on the first line of " + file;
    return false;
  }
  arg.password = *password;
  users.push_back(std::move(arg));
  return true;
}

// The server folder as `EngineSrv --init` leaves it, with these users added
// to (or replaced in) its user list. False with a message on failure.
bool WriteServerFolder(const std::string& folder, const std::vector<TUserArg>& users, std::string& error) {
  if (!engine::remote::PrepareServerFolder(folder, error)) return false;
  if (users.empty()) return true;  // the list stays as it is (none yet: EngineSrv --init adds one)
  const std::string path = engine::remote::ServerPath(folder, engine::remote::kServerUsersFile);
  engine::remote::TUserList list;
  if (std::filesystem::exists(path) && !list.Load(path)) {
    error = "the user list " + path + " is damaged";
    return false;
  }
  for (const TUserArg& arg : users) {
    const schema::TDerechosUsuario rights = schema::DerechosDe(arg.user.role);
    if (!list.SetUser(arg.user.name, arg.password, rights.admin, schema::DerechosServidor(rights))) {
      error = "cannot store the user " + arg.user.name;
      return false;
    }
  }
  if (!list.Save(path)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The large fleet after the sample data, its progress on stderr.
void WriteLargeFleet(const std::string& folder, int vehicles, const schema::TSampleOptions& sample) {
  schema::TSampleScaleOptions scale;
  scale.vehicles = vehicles;
  scale.table_password = sample.table_password;
  scale.today = sample.today;
  scale.progress = [](int done, int total) { std::fprintf(stderr, "sample scale: %d of %d vehicles\n", done, total); };
  const schema::TSampleScaleCounts counts = schema::EscribirFlotaAmpliada(engine::GetEngineSession(), folder, scale);
  std::printf("sample scale: %d vehicles, %d maintenance records (%d lines), %d issues, %d articles, %d people\n",
              counts.vehicles, counts.maintenance, counts.maintenance_lines, counts.issues, counts.articles,
              counts.people);
}

// False with a message for anything it cannot read.
bool Parse(int argc, char** argv, TArgs& args, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&](std::optional<std::string>& target) {
      if (i + 1 >= argc) {
        error = "missing value after " + option;
        return false;
      }
      target = argv[++i];
      return true;
    };
    if (option == "--server") {
      if (!value(args.server)) return false;
    } else if (option == "--local") {
      if (!value(args.local)) return false;
    } else if (option == "--table-password-file") {
      if (!value(args.password_file)) return false;
    } else if (option == "--today") {
      if (!value(args.today)) return false;
      if (!ValidDate(*args.today)) {
        error = "--today wants YYYY-MM-DD, not " + *args.today;
        return false;
      }
    } else if (option == "--overwrite") {
      args.overwrite = true;
    } else if (option == "--describe") {
      args.describe = true;
    } else if (option == "--no-sample") {
      args.no_sample = true;
    } else if (option == "--sample-scale") {
      std::optional<std::string> text;
      if (!value(text)) return false;
      char* end = nullptr;
      const long n = std::strtol(text->c_str(), &end, 10);
      if (text->empty() || *end != '\0' || n < 1 || n > 1000000) {
        error = "--sample-scale wants a number of vehicles from 1 to 1000000, not " + *text;
        return false;
      }
      args.sample_scale = static_cast<int>(n);
    } else if (option == "--user") {
      std::optional<std::string> text;
      if (!value(text) || !ParseUser(*text, args.users, error)) return false;
    } else {
      error = "unknown option " + option;
      return false;
    }
  }
  if (!args.describe && !args.server && !args.local) {
    error = "nothing to do: give --server, --local or --describe";
    return false;
  }
  if (args.sample_scale > 0 && (!args.server || args.no_sample)) {
    error = "--sample-scale needs --server and the sample data";
    return false;
  }
  if (!args.users.empty() && !args.server) {
    error = "--user needs --server: the users belong to the server installation";
    return false;
  }
  return true;
}

// The first line of the file, without its line end. The password is never
// printed.
bool ReadPassword(const std::string& file, std::string& password, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the table password file " + file;
    return false;
  }
  std::getline(in, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty() || password.size() > engine::kMaxPasswordLength) {
    error = "the table password file must hold a password of 1 to 15 characters on its first line";
    return false;
  }
  return true;
}

// Makes the folder (and its parents) when missing.
bool MakeFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    error = "cannot create the folder " + folder;
    return false;
  }
  return true;
}

// Stops the engine however the run ends.
struct TEngineRun {
  TEngineRun() { engine::InitializeEngine(); }
  ~TEngineRun() {
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
  }
  TEngineRun(const TEngineRun&) = delete;
  TEngineRun& operator=(const TEngineRun&) = delete;
};

// --today (already checked), or the system's date.
engine::TEngineDate Today(const TArgs& args) {
  if (args.today) {
    return engine::EncodeDate(std::stoi(args.today->substr(0, 4)), std::stoi(args.today->substr(5, 2)),
                              std::stoi(args.today->substr(8, 2)));
  }
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return engine::EncodeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

int Create(const TArgs& args) {
  schema::TCreateOptions options;
  options.overwrite = args.overwrite;
  std::string error;
  if (args.password_file && !ReadPassword(*args.password_file, options.table_password, error)) return Usage(error);

  std::vector<std::pair<std::string, schema::TDatabaseKind>> targets;
  if (args.server) targets.emplace_back((std::filesystem::path(*args.server) / "Datos").string(), schema::TDatabaseKind::Main);
  if (args.local) targets.emplace_back(*args.local, schema::TDatabaseKind::Local);
  for (const auto& [folder, database] : targets) {
    if (!MakeFolder(folder, error)) {
      std::fprintf(stderr, "crear_bd: %s\n", error.c_str());
      return 1;
    }
  }

  TEngineRun run;
  try {
    // Both databases are checked before either is written.
    for (const auto& [folder, database] : targets) {
      schema::ComprobarBaseDatos(engine::GetEngineSession(), folder, database, options);
    }
    for (const auto& [folder, database] : targets) {
      const std::vector<std::string> created =
          schema::CrearBaseDatos(engine::TEngineSession::Default(), folder, database, options);
      if (database == schema::TDatabaseKind::Main) {
        schema::TFirstRunOptions first_run;
        first_run.table_password = options.table_password;
        const engine::TEngineDate today = Today(args);
        first_run.current_year = engine::DecodeDate(today).year;
        for (const TUserArg& arg : args.users) first_run.users.push_back(arg.user);
        if (!args.no_sample) first_run.oldest_year = schema::SampleOldestYear(today);
        schema::EscribirFilasIniciales(engine::GetEngineSession(), folder, first_run);
        if (!args.no_sample) {
          schema::TSampleOptions sample;
          sample.table_password = options.table_password;
          sample.today = today;
          schema::EscribirDatosPrueba(engine::GetEngineSession(), folder, sample);
          if (args.sample_scale > 0) WriteLargeFleet(folder, args.sample_scale, sample);
        }
      }
      std::printf("%s: %zu tables created in %s\n", database == schema::TDatabaseKind::Main ? "main" : "local",
                  created.size(), folder.c_str());
    }
  } catch (const engine::EEngineError& e) {
    return tools::ReportEngineError(e);
  }
  // Last, once the database is there: a refused creation leaves the server
  // folder's settings and user list as they were.
  if (args.server && !WriteServerFolder(*args.server, args.users, error)) {
    std::fprintf(stderr, "crear_bd: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") return Help();
  }
  TArgs args;
  std::string error;
  if (!Parse(argc, argv, args, error)) return Usage(error);
  if (args.describe) {
    for (const schema::TTableDef& table : schema::AllTables()) {
      std::printf("%s\n", schema::DescribeTable(table).c_str());
    }
    if (!args.server && !args.local) return 0;
  }
  return Create(args);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunReportingErrors("crear_bd", [&] { return Run(argc, argv); });
}
