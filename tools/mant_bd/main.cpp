// mant_bd: maintenance of a data folder from the command line.
//
//   mant_bd [--table-password-file FILE] COMMAND ...
//   mant_bd --help              this usage, on standard output (exit 0)
//   status DIR [--local|--admin] the catalogue tables and their versions
//                               (--admin: the administration program's)
//   upgrade DIR [--local|--admin] [--abort-after-stamps N]
//                               the structure upgrade: a line per routine
//                               (table, from, to, ok/failed)
//   repair|reorder|optimize DIR [--remote HOST:PORT [--user U] [--password-file F]]
//                               every table of the folder (repair: then the
//                               structure upgrade); with --remote DIR is the
//                               server's database, which lists the tables and
//                               does the work under the user's rights (no
//                               upgrade follows: the server's folder has its own)
//   backup ARCHIVE MASK... [--title T] [--incremental] [--set-archive-flag]
//          [--level fastest|none|default|max] [--max-size BYTES]
//          [--save-file-id] [--progress]
//          [--remote HOST:ADMINPORT --user U --password-file F]
//                               with --remote, of folders that server serves:
//                               its writes wait while the archive is written
//                               (a served folder is refused without it);
//                               every archive is read back (each table
//                               restored, verified and read) before "backed up"
//   restore ARCHIVE [DIR] [--mode all|no-overwrite|newer|existing|existing-newer]
//          [--full-path] [--progress]
//   list ARCHIVE                the entries (name, date, size, segment kinds;
//                               names escaped: control characters as \n,
//                               \t, \xNN..., a backslash doubled), the
//                               volumes, and whether the checksums match
// --table-password-file FILE: the table password is the first line of FILE;
// without it the installation's default. A missing next volume fails; there
// is no prompt. --abort-after-stamps N ends the process right after the N-th
// stamp (for tests of a killed run).
//
// Exit codes: 0 done, 1 failed (an upgrade: failed and restored), 2 usage.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "tools/mant_bd/mant_bd.h"

namespace mant_bd {

namespace {

// The usage text, on `salida`.
void EscribirUso(std::FILE* salida) {
  std::fprintf(salida,
               "usage: mant_bd [--table-password-file FILE] COMMAND ...\n"
               "  status DIR [--local|--admin]\n"
               "  upgrade DIR [--local|--admin] [--abort-after-stamps N]\n"
               "  repair|reorder|optimize DIR [--remote HOST:PORT [--user U] [--password-file F]]\n"
               "  backup ARCHIVE MASK... [--title T] [--incremental] [--set-archive-flag]\n"
               "         [--level fastest|none|default|max] [--max-size BYTES] [--save-file-id] [--progress]\n"
               "         [--remote HOST:ADMINPORT --user U --password-file F]\n"
               "  restore ARCHIVE [DIR] [--mode all|no-overwrite|newer|existing|existing-newer]\n"
               "         [--full-path] [--progress]\n"
               "  list ARCHIVE\n");
}

}  // namespace

int Uso(const std::string& mensaje) {
  if (!mensaje.empty()) std::fprintf(stderr, "mant_bd: %s\n", mensaje.c_str());
  EscribirUso(stderr);
  return kUso;
}

namespace {
std::string clave_tablas(schema::kDefaultTablePassword);
}  // namespace

bool PrimeraLinea(const std::string& fichero, std::string& linea) {
  std::ifstream in(fichero);
  if (!in || !std::getline(in, linea)) return false;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return !linea.empty();
}

const std::string& ClaveTablas() { return clave_tablas; }

}  // namespace mant_bd

int main(int argc, char** argv) {
  using namespace mant_bd;
  Args args(argv + 1, argv + argc);
  std::string& clave = clave_tablas;
  if (args.size() >= 2 && args[0] == "--table-password-file") {
    if (!PrimeraLinea(args[1], clave)) return Uso("no table password on the first line of " + args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Uso("");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    EscribirUso(stdout);
    return kOk;
  }
  const std::string comando = args[0];
  args.erase(args.begin());
  try {
    engine::InitializeEngine();
    engine::GetEngineSession().AddPassword(engine::Utf8ToAnsi(clave));
    int codigo = kUso;
    if (comando == "status") {
      codigo = ComandoStatus(args);
    } else if (comando == "upgrade") {
      codigo = ComandoUpgrade(args);
    } else if (comando == "repair" || comando == "reorder" || comando == "optimize") {
      codigo = ComandoMantenimiento(comando, args);
    } else if (comando == "backup") {
      codigo = ComandoBackup(args);
    } else if (comando == "restore") {
      codigo = ComandoRestore(args);
    } else if (comando == "list") {
      codigo = ComandoList(args);
    } else {
      codigo = Uso("unknown command " + comando);
    }
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
    return codigo;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mant_bd: %s\n", e.what());
    return kFallo;
  }
}
