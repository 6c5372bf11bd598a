// The version check after each connection (and after a restore): the
// server's users reconciled with BdRedUsuarios, the backup asked for at the
// new-version question, and, when the database was last upgraded by an
// older administration program (BdRedConfig.sVersionAdmin), the structure
// upgrade of the served folder with serving stopped (EjecutarSinServicio:
// asks when others are connected, serves again whatever happens). The
// version is stamped in the table and in the options file only after an
// upgrade that went well; a failed or refused one is logged and tried again
// at the next connection.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "app/admin/opciones_admin.h"
#include "app/admin/servicio_detenido.h"

namespace engine {
class TEngineDatabase;
}

namespace app::admin {

// Version texts compare ordinally on four characters; empty is smaller.
bool VersionPosterior(const QString& nueva, const QString& guardada);

enum class TResultadoVersion { AlDia, Actualizada, NoActualizada, SinLeer };

struct TComprobacionVersion {
  TSinServicio servicio;
  QString carpetaDatos;  // <program folder>/DbServer/Datos
  std::string clave;     // the table password
  TFicheroOpciones* opciones = nullptr;
  // The data session on the served database (open); its BdRedConfig gives
  // the stored version and its BdRedUsuarios the rows reconciled.
  std::function<engine::TEngineDatabase*()> abrirBase;
  // Closes that session (before serving stops).
  std::function<void()> cerrarBase;
  // The user the administration session logged in as.
  QString conectado;
  // The backup asked for at the new-version question (cleared here).
  bool* copiaPedida = nullptr;
  std::function<void()> hacerCopia;
  // The structure upgrade of the folder; true when it went well.
  std::function<bool(const QString& carpetaDatos)> actualizarEstructura;
  // Errors the check does not show.
  std::function<void(const QString&)> registro;
};

TResultadoVersion ComprobarVersion(const TComprobacionVersion& contexto);

// Runs `ejecutar` with the name of a local session of its own that holds
// the table password `clave` (closed afterwards); its result.
bool ConSesionClave(const std::string& clave, const std::function<bool(const std::string& sesion)>& ejecutar);

// The structure upgrade of the server's data folder (the administration
// profile) on such a session, without a window; the error message only when
// `mostrarError`, the log always. True when it went well.
bool ActualizarEstructuraCarpeta(const QString& carpetaDatos, const std::string& clave, bool mostrarError);

}  // namespace app::admin
