// Backup and restore of the server's data folder. The backup window is the
// caller's (the backup window's administration variant); here the rules
// around it:
//  - a backup while serving goes on serving: the settings are read through
//    the program's data session, the window writes the archive while the
//    administration session holds the server's writes (HOLDCOMMITS: open
//    transactions finish first, new writes wait), and the settings are
//    written once the writes go on. Not serving (or no data session), the
//    backup runs with serving stopped (EjecutarSinServicio) on the folder
//    itself, its leftovers deleted first;
//  - the backup settings (BdRedConfig.NomBackup, PathBackup) are read before
//    the window opens and, with FechaBackup, written only after a backup that
//    succeeded (a cancelled or failed one leaves the record of the last
//    backup as it was), together with the options file's last backup and
//    version;
//  - a restore asks once serving stopped, then the structure upgrade of the restored folder,
//    and after serving again the caller's checks (rename, version check).
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/admin/opciones_admin.h"
#include "app/admin/servicio_detenido.h"

namespace engine {
class TEngineDatabase;
}

namespace app::admin {

// NombreCopia and RutaCopia.
struct TDatosCopia {
  QString nombre = QStringLiteral("Backup DbGarvento");
  QString ruta;
};

// BdRedConfig's NomBackup and PathBackup through `base` (open database
// component); an empty name is "Backup DbGarvento".
TDatosCopia LeerDatosCopia(engine::TEngineDatabase& base);
// Writes NomBackup, PathBackup (without a final separator) and FechaBackup.
void GuardarDatosCopia(engine::TEngineDatabase& base, const TDatosCopia& datos, const QDateTime& fecha);

// "IMPORTANTE: al restaurar una copia de seguridad ..."
QString PreguntaRestaurar();

struct TContextoCopia {
  TSinServicio servicio;
  QString carpetaDatos;  // <program folder>/DbServer/Datos
  std::string clave;     // the table password
  TFicheroOpciones* opciones = nullptr;
  std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };
  // Serving: the program's data session's database (BdRedConfig through the
  // server), and what is done with it afterwards.
  std::function<engine::TEngineDatabase*()> abrirBase;
  std::function<void()> cerrarBase;
  // The window: shows the backup page with `datos` (a success updates them)
  // and returns whether the backup was made. `retener`, set while serving,
  // is called right before the archive is written: the server holds its
  // writes for as long as what it returns lives.
  std::function<bool(TDatosCopia& datos, const std::function<std::shared_ptr<void>()>& retener)> ventanaCopia;
  // The window's restore page into the data folder, proposing `datos`'
  // archive of today; returns whether the archive was restored.
  std::function<bool(const TDatosCopia& datos)> ventanaRestaurar;
  // The structure upgrade of the restored folder; true when it went well.
  std::function<bool(const QString& carpetaDatos)> actualizarEstructura;
  // After a restore, serving again: the rename and the version check.
  std::function<void()> trasRestaurar;
};

// True when a backup was made.
bool HacerCopiaServidor(const TContextoCopia& contexto);
// True when an archive was restored.
bool RestaurarCopiaServidor(const TContextoCopia& contexto);

}  // namespace app::admin
