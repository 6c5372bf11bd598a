// A workstation whose settings cannot be saved (its DatosLocales folder or
// Config.ini read-only): told once at start, and the saves there skipped
// rather than failing at each change of a column, filter or window size.
#pragma once

#include <QString>

namespace app::shell {

// True when `fichero` (Config.ini in `carpeta`) can be saved. Otherwise the
// user is warned once, the fact goes to the error log, saves under
// `carpeta` are skipped from now on, and the result is false.
bool ComprobarConfiguracionGuardable(const QString& carpeta, const QString& fichero);

}  // namespace app::shell
