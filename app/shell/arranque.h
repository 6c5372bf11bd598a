// The start-up of the fleet program once the connection dialog has opened
// the main session: data folders and table password, a database a newer
// program upgraded refused with what to do, a read-only settings
// folder told once, connection values written back, local scratch tables
// emptied, the date of the last daily update, the user's rights, the
// parameters, the vehicle-side tables, the daily update when due, the saved
// list filters and the access key.
#pragma once

#include <QDate>
#include <QString>

#include "app/shell/actualizacion_diaria.h"
#include "app/shell/estado_programa.h"

namespace app::shell {

class TBasesDatos;
class TPrograma;

// Points the main database at the server's "DbGarvento" and the local one
// at DatosLocales, registers the table password with both sessions (before
// any table opens), makes the local database of a new workstation (an
// empty DatosLocales) and brings the local structure up to date.
void PrepararBasesDatos(TPrograma& programa);

// BdRedConfig.Fecha_Parametros; an invalid date when no update ever ran.
QDate LeerFechaParametros(TBasesDatos& bases);

// The rights of `usuario` in BdRedUsuarios (sUsuario, letter case
// ignored). No row: no rights, and the fact is written to the error log.
TDerechos LeerDerechos(TBasesDatos& bases, const QString& usuario);

struct TResultadoArranque {
  bool Continuar = false;  // the message loop may run
  bool ActualizacionEjecutada = false;
  TResultadoActualizacion Actualizacion = TResultadoActualizacion::YaHecha;
};

// Everything after a successful connection, in order. `ini_conexion` is
// GarventoMU.ini. An error is raised to the caller (the start-up shows it
// and ends).
TResultadoArranque ArrancarTrasConexion(TPrograma& programa, const QString& ini_conexion);

}  // namespace app::shell
