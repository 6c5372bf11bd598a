// The daily update: at the first start of a day (today later than
// BdRedConfig.Fecha_Parametros) the migration ladder, the next-maintenance
// recalculations, the expiry notices and the derived vehicle values run
// once, then Fecha_Parametros takes today's date.
//
// Two workstations starting the same day must not both run it: the update
// holds the record lock of the single BdRedConfig row from before it starts
// until today's date is stored, and reads Fecha_Parametros again once it has
// the lock. A workstation that cannot get the lock skips the update (the
// other one is running it).
#pragma once

#include <QDate>

namespace app::shell {

class TBasesDatos;
class TPrograma;
struct TEstadoPrograma;

enum class TResultadoActualizacion {
  Hecha,                // ran, Fecha_Parametros = today
  YaHecha,              // another workstation ran it today
  Bloqueada,            // another workstation holds the record: skipped
  SinCuentaAplicacion,  // a user without the modify right and no password for the application account
};

// Today is later than Fecha_Parametros (or no update ever ran).
bool HayQueActualizar(const TEstadoPrograma& estado);

// The update's steps under the progress window (ActualizarBasesDatos):
// passwords, parameters, the ladder on TblConfig, the shared calculations
// in their order, the derived vehicle values; PantallaActual :=
// ModuloActual. The progress window is closed and the counter reset also
// when a step raises.
void ActualizarBasesDatos(TPrograma& programa);

// Every vehicle's ANIOS_VIDA (whole years since FECHA_MATRICULA, as text;
// empty without a date), S_TIPO_MANTTO, S_REMOLQUE ("SI"/"NO") and
// VIDA_UTIL (KM_ANO x ANOS_VIDA with kilometres, else HORAS_ANO x
// ANOS_VIDA with hours, else 0). Only a vehicle whose stored values differ
// is locked and written.
void ActualizarDatosVehiculos(TBasesDatos& bases, const QDate& hoy);

// The frame: with the modify right the update runs on the user's session;
// otherwise under the application account between AbrirTablasAvisos and
// CerrarTablasAvisos, and the user is reconnected with his own account
// afterwards (also when the update failed; its error is raised after).
TResultadoActualizacion ActualizacionDiaria(TPrograma& programa);

}  // namespace app::shell
