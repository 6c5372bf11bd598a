// mant_bd backup / restore / list, and repair / reorder / optimize.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/backup/backup_file.h"
#include "schema/backup/formato_archivo.h"
#include "schema/backup/lector_archivo.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/estructura/mantenimiento_tablas.h"
#include "tools/mant_bd/mant_bd.h"

namespace mant_bd {

namespace bk = schema::backup;
namespace est = schema::estructura;

namespace {

// Runs the commands that maintain tables and that write, restore and list backup archives. Each
// command reads its own arguments, hands a bad one to Uso, sets up a library object and turns the
// outcome into an exit code: kOk, or kFallo when the work itself failed. Results go to standard
// output and errors to standard error. Maintenance and backup can also go through a server given
// with --remote, while restore and list work on the archive directly. Backup and restore share the
// handlers that Eventos installs, which must be in place before the work starts.
bool Numero(const std::string& texto, long long& valor) {
  try {
    std::size_t fin = 0;
    valor = std::stoll(texto, &fin);
    return fin == texto.size();
  } catch (...) {
    return false;
  }
}

// The handlers capture nothing, so they stay valid after this function returns. The third progress
// argument is left untouched.
void Eventos(bk::TBackupFile& copia, bool progreso) {
  if (progreso) {
    copia.OnProgress = [](const std::string& fichero, int porcentaje, bool&) {
      std::printf("progress %d%% %s\n", porcentaje, fichero.c_str());
    };
  }
  // Installed with or without --progress, so errors are printed in both cases.
  copia.OnError = [](int codigo, const std::string& texto) {
    std::fprintf(stderr, "mant_bd: error %d: %s\n", codigo, texto.c_str());
  };
}

// Goes from the archive's DOS date to a time_t and from there to the machine's local time, so the
// text follows the local time zone. The result has 19 characters for a four-digit year, well
// within the buffer.
std::string FechaTexto(std::uint32_t fecha) {
  const std::time_t t = bk::TiempoDeFechaDos(fecha);
  std::tm local{};
  ::localtime_r(&t, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
  return texto;
}

}  // namespace

// `modo` is "repair" or "reorder"; any other word runs the reindexing. One folder is expected, and
// a second positional argument is refused.
int ComandoMantenimiento(const std::string& modo, const Args& args) {
  std::string carpeta;
  std::string remoto;
  std::string usuario;
  std::string fichero_clave;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that takes a value matches just when something follows it; as the last argument it
    // falls through to the "--" test and is reported as a bad argument.
    const bool valor = i + 1 < args.size();
    if (a == "--remote" && valor) {
      remoto = args[++i];
    } else if (a == "--user" && valor) {
      usuario = args[++i];
    } else if (a == "--password-file" && valor) {
      fichero_clave = args[++i];
    } else if (a.rfind("--", 0) == 0 || !carpeta.empty()) {
      return Uso("bad argument " + a);
    } else {
      carpeta = a;
    }
  }
  if (carpeta.empty()) return Uso(modo + " wants a folder");
  // Without --remote these options would have no effect, so they are refused rather than ignored.
  if (remoto.empty() && !(usuario.empty() && fichero_clave.empty())) return Uso("--user goes with --remote");
  est::TContextoMantenimiento contexto;
  contexto.carpeta = carpeta;
  // Through the server: DIR names its database, the server does the work.
  engine::TEngineSession sesion;
  // Declared outside the remote branch because the context carries just the names of session and
  // database: both objects must still exist when MantenerTablas runs.
  engine::TEngineDatabase base;
  if (!remoto.empty()) {
    std::string host;
    int puerto = 0;
    // The address and the password file are checked before the session is set up, so bad input
    // ends in a usage message.
    if (!HostPuerto(remoto, host, puerto)) return Uso("--remote wants HOST:PORT");
    std::string clave;
    if (!fichero_clave.empty() && !PrimeraLinea(fichero_clave, clave)) {
      return Uso("no password on the first line of " + fichero_clave);
    }
    sesion.SetSessionName("MantBdRemota");
    sesion.SetSessionType(engine::TEngineSessionType::stRemote);
    sesion.SetRemoteHost(host);
    sesion.SetRemotePort(puerto);
    sesion.SetRemoteUser(engine::Utf8ToAnsi(usuario));
    sesion.SetRemotePassword(engine::Utf8ToAnsi(clave));
    // This password is for the tables and is separate from the login password set just above.
    sesion.AddPassword(engine::Utf8ToAnsi(ClaveTablas()));
    // The same session name has to appear in the session, the database and the context, as it is
    // what ties the three together; the same goes for the database name below.
    base.SetSessionName("MantBdRemota");
    base.SetDatabaseName("DbMaestro");
    // The folder argument becomes the name of the server's database here.
    base.SetRemoteDatabase(engine::Utf8ToAnsi(carpeta));
    contexto.sesion = "MantBdRemota";
    contexto.base_datos = "DbMaestro";
  }
  const est::TOperacionMantenimiento operacion = modo == "repair"    ? est::TOperacionMantenimiento::Reparar
                                                 : modo == "reorder" ? est::TOperacionMantenimiento::Reordenar
                                                                     : est::TOperacionMantenimiento::Reindexar;
  const est::TResultadoMantenimiento resultado = est::MantenerTablas(operacion, contexto);
  // The table errors are printed before the summary, and the count is printed even when some
  // tables failed.
  for (const std::string& error : resultado.errores) std::fprintf(stderr, "%s\n", error.c_str());
  std::printf("%s: %d tables\n", modo.c_str(), resultado.tablas);
  int codigo = resultado.Ok() ? kOk : kFallo;
  // The structure upgrade follows a repair, also a failed one; a served
  // database is upgraded on the server's own folder.
  if (operacion == est::TOperacionMantenimiento::Reparar && remoto.empty()) {
    const int upgrade = ComandoUpgrade({carpeta});
    // The upgrade can turn success into failure but not the reverse: a failed repair keeps kFallo
    // after a good upgrade.
    if (upgrade != kOk) codigo = kFallo;
  }
  return codigo;
}

// The first positional argument is the archive and the rest are masks. Simple options go straight
// into `copia`, while the server options are kept until the whole line has been read, because they
// depend on each other.
int ComandoBackup(const Args& args) {
  bk::TBackupFile copia;
  std::string archivo;
  std::vector<std::string> mascaras;
  bool progreso = false;
  std::string remoto;
  std::string usuario;
  std::string fichero_clave;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valor = i + 1 < args.size();
    long long n = 0;
    if (a == "--remote" && valor) {
      remoto = args[++i];
    } else if (a == "--user" && valor) {
      usuario = args[++i];
    } else if (a == "--password-file" && valor) {
      fichero_clave = args[++i];
    } else if (a == "--title" && valor) {
      copia.BackupTitle = engine::Utf8ToAnsi(args[++i]);
    } else if (a == "--incremental") {
      copia.SetBackupMode(bk::TBackupMode::bmIncremental);
    } else if (a == "--set-archive-flag") {
      copia.SetArchiveFlag = true;
    } else if (a == "--save-file-id") {
      copia.SaveFileID = true;
    } else if (a == "--progress") {
      progreso = true;
    } else if (a == "--level" && valor) {
      const std::string& nivel = args[++i];
      if (nivel == "fastest") copia.CompressionLevel = bk::TCompressionLevel::clFastest;
      else if (nivel == "none") copia.CompressionLevel = bk::TCompressionLevel::clNone;
      else if (nivel == "default") copia.CompressionLevel = bk::TCompressionLevel::clDefault;
      else if (nivel == "max") copia.CompressionLevel = bk::TCompressionLevel::clMax;
      else return Uso("--level wants fastest, none, default or max");
    } else if (a == "--max-size" && valor) {
      // The tests run in order: a whole number, not negative, within 32 bits so that the cast
      // below loses nothing, and either 0 or larger than the volume margin. So 0 passes, while 1
      // and -5 are refused.
      if (!Numero(args[++i], n) || n < 0 || n > INT32_MAX || (n > 0 && n <= bk::kMargenVolumen)) {
        return Uso("--max-size wants 0 or a size above 16484");
      }
      copia.MaxSize = static_cast<std::int32_t>(n);
    } else if (a.rfind("--", 0) == 0) {
      return Uso("bad option " + a);
    } else if (archivo.empty()) {
      archivo = a;
    } else {
      mascaras.push_back(a);
    }
  }
  if (archivo.empty() || mascaras.empty()) return Uso("backup wants an archive and masks");
  if (remoto.empty() && !(usuario.empty() && fichero_clave.empty())) return Uso("--user goes with --remote");
  std::string host;
  int puerto = 0;
  if (!remoto.empty() && !HostPuerto(remoto, host, puerto)) return Uso("--remote wants HOST:ADMINPORT");
  std::string clave;
  if (!fichero_clave.empty() && !PrimeraLinea(fichero_clave, clave)) {
    return Uso("no password on the first line of " + fichero_clave);
  }
  // Called after the loop, since --progress may stand anywhere on the line.
  Eventos(copia, progreso);
  bool hecha = false;
  {
    // Through the server that serves the folders: its writes wait (within
    // their lock retry settings) while the archive is written.
    std::unique_ptr<TRetencionServidor> retencion;
    if (!remoto.empty()) {
      constexpr std::uint32_t kEsperaTransacciones = 10000;
      retencion = std::make_unique<TRetencionServidor>(host, puerto, usuario, clave, kEsperaTransacciones);
      // Set after the hold has been constructed: if the constructor throws, the copy is not
      // started with this flag.
      copia.ServerWritesHeld = true;
    }
    hecha = copia.Backup(mascaras, archivo);
  }
  // Skipped files are listed before the result is looked at, so they also show up for a failed
  // backup.
  for (const std::string& omitido : copia.Skipped()) std::fprintf(stderr, "mant_bd: skipped %s\n", omitido.c_str());
  if (!hecha) {
    // Recognizes the case by the wording of the library's message. If that Spanish text changes,
    // the hint below disappears, while the exit code stays the same.
    if (copia.ErrorDetail().find("en uso por un servidor") != std::string::npos) {
      // A served folder changes under a copy its server does not hold.
      std::fprintf(stderr,
                   "mant_bd: a running EngineSrv serves that folder; back it up through it, which holds its "
                   "writes while the copy is made: mant_bd backup ARCHIVE MASK... --remote HOST:ADMINPORT "
                   "--user ADMINISTRATOR --password-file FILE\n");
    }
    return kFallo;
  }
  // The backup counts as done once the archive has been read again from start to end; a failed
  // check returns kFallo although Backup succeeded. The stream archive is exempt from this check.
  if (archivo != bk::kArchivoFlujo) {
    std::string fallo;
    if (!ComprobarArchivo(archivo, fallo)) {
      std::fprintf(stderr, "mant_bd: %s does not read back whole: %s\n", archivo.c_str(), fallo.c_str());
      return kFallo;
    }
  }
  // The temporary string behind c_str() lives until the end of the full printf call, so the
  // pointer stays valid while it is printed.
  std::printf("backed up %s%s\n", archivo.c_str(),
              copia.Skipped().empty() ? "" : (" (" + std::to_string(copia.Skipped().size()) + " files skipped)").c_str());
  return kOk;
}

// Takes an archive and, optionally, a folder. Without a folder an empty string is passed on to
// Restore.
int ComandoRestore(const Args& args) {
  bk::TBackupFile copia;
  std::vector<std::string> posicionales;
  bool progreso = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--full-path") {
      copia.RestoreFullPath = true;
    } else if (a == "--progress") {
      progreso = true;
    } else if (a == "--mode" && i + 1 < args.size()) {
      // A --mode without a value after it does not get here and is reported as a bad option. If
      // the option is left out, RestoreMode keeps the value it was constructed with.
      const std::string& modo = args[++i];
      if (modo == "all") copia.RestoreMode = bk::TRestoreMode::rmAll;
      else if (modo == "no-overwrite") copia.RestoreMode = bk::TRestoreMode::rmNoOverwrite;
      else if (modo == "newer") copia.RestoreMode = bk::TRestoreMode::rmNewer;
      else if (modo == "existing") copia.RestoreMode = bk::TRestoreMode::rmExisting;
      else if (modo == "existing-newer") copia.RestoreMode = bk::TRestoreMode::rmExistingNewer;
      else return Uso("--mode wants all, no-overwrite, newer, existing or existing-newer");
    } else if (a.rfind("--", 0) == 0) {
      return Uso("bad option " + a);
    } else {
      posicionales.push_back(a);
    }
  }
  if (posicionales.empty() || posicionales.size() > 2) return Uso("restore wants an archive and a folder");
  Eventos(copia, progreso);
  const std::string carpeta = posicionales.size() == 2 ? posicionales[1] : std::string();
  if (!copia.Restore(posicionales[0], carpeta)) {
    // Covers a failure that left no error code, which would otherwise end without a word; for
    // errors with a code, Eventos has installed a handler that prints them.
    if (copia.ErrorCode() == 0) std::fprintf(stderr, "mant_bd: nothing restored from %s\n", posicionales[0].c_str());
    return kFallo;
  }
  std::printf("restored %s\n", posicionales[0].c_str());
  return kOk;
}

// Reads the whole archive to list it. Lines are printed as entries are read, so an archive that
// fails halfway still shows the entries before the fault, followed by the error and kFallo.
int ComandoList(const Args& args) {
  if (args.size() != 1) return Uso("list wants an archive");
  try {
    bk::TLectorArchivo lector(args[0]);
    // Gets the number and path of a further volume, prints them and returns true to let the
    // reading go on. Volume lines can therefore appear between file lines.
    lector.siguiente_volumen = [](int disco, const std::string& ruta) {
      std::printf("volume %d %s\n", disco, bk::EscaparNombre(ruta).c_str());
      return true;
    };
    // The header comes first in the reading order, then name and data of each entry in turn.
    const bk::TCabeceraArchivo cabecera = lector.LeerCabecera();
    std::printf("title %s\ntotal %d\nfiles %d\n", bk::EscaparGuardado(cabecera.titulo).c_str(), cabecera.total,
                cabecera.ficheros);
    std::string nombre;
    std::uint32_t fecha = 0;
    while (lector.SiguienteEntrada(nombre, fecha)) {
      long long tamano = 0;
      // The size is found by reading: the callback adds up the pieces, so pieces of 4096, 4096 and
      // 100 bytes give 8292. The data itself is not kept.
      const std::set<std::string> clases =
          lector.LeerDatos([&](std::span<const std::uint8_t> datos) { tamano += static_cast<long long>(datos.size()); });
      std::string texto_clases;
      // The set keeps the class names sorted and without duplicates, so the joined list has a
      // stable order.
      for (const std::string& c : clases) texto_clases += (texto_clases.empty() ? "" : ",") + c;
      std::printf("%s\t%s\t%lld\t%s\n", bk::EscaparGuardado(nombre).c_str(), FechaTexto(fecha).c_str(), tamano,
                  texto_clases.c_str());
    }
    // Asked for after the loop, when the last entry has been read: the volume number and the
    // checksum result then cover the whole archive.
    std::printf("volumes %d\n", lector.Volumen());
    std::printf(lector.Comprobado() ? "checksums match\n" : "no checksums (an older archive)\n");
  } catch (const bk::TErrorArchivo& e) {
    std::fprintf(stderr, "mant_bd: error %d: %s\n", e.Codigo(), e.what());
    return kFallo;
  }
  return kOk;
}

}  // namespace mant_bd
