// What every shared calculation works with: the main and the local database
// (by session and database component name) and the program state (the
// parameters loaded from Config, the saved list filters, the user's rights
// and the clock "today" is read from).
//
// The shell builds one from its database names and its program state; tests
// build one over temp-folder databases with a fixed clock. A second context
// on another session over the same main folder stands for a second
// workstation.
#pragma once

#include <QDate>
#include <string>

#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"

namespace calc {

struct CalcContext {
  std::string sesion{app::shell::kSesionBd};
  std::string base{app::shell::kMaestro};
  std::string sesion_local{app::shell::kSesionBdLocal};
  std::string base_local{app::shell::kMaestroLocal};
  app::shell::TEstadoPrograma* estado = nullptr;

  CalcContext() = default;
  CalcContext(const app::shell::TNombresBases& nombres, app::shell::TEstadoPrograma& e)
      : sesion(nombres.Sesion), base(nombres.Base), sesion_local(nombres.SesionLocal),
        base_local(nombres.BaseLocal), estado(&e) {}

  const app::shell::TConfig& Config() const { return estado->Config; }
  QDate Hoy() const { return estado->Reloj.Hoy(); }
};

// The sample-data flag of every row the calculations append.
inline bool ValorDatosPrueba() { return app::shell::TEstadoPrograma::ValorDatosPrueba(); }

}  // namespace calc
