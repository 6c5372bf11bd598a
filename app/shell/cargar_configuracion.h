// Loading the program parameters (the single row of Config) into the
// program state, at start-up, before the daily update's ladder and after
// the configuration dialog.
#pragma once

namespace app::shell {

class TBasesDatos;
struct TEstadoPrograma;
struct TConfig;

// Reads TblConfig (opened for the read when closed, and closed again) into
// estado.Config. A report logo size that is empty, 0 or above 125 x 86 is
// stored back as 125 x 86 when the user may modify data. No row: the
// parameters keep their defaults.
void CargarConfiguracion(TBasesDatos& bases, TEstadoPrograma& estado);

// Writes the parameters the configuration dialog edits back into the row
// (TblConfig open or closed), in one edit.
void GuardarConfiguracion(TBasesDatos& bases, const TConfig& config);

}  // namespace app::shell
