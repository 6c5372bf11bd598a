// Running a script's actions on the started program (GarventoMU --script),
// and the recording stand-ins a script may ask for.
#pragma once

#include <QString>
#include <memory>

#include "app/shell/guion.h"
#include "app/shell/testing/fakes.h"

namespace app::shell {
class TPrograma;
}

namespace app::shell::forms {
class TFormPrincipal;
}

namespace app::shell::programa {

// What a scripted run records: the services' calls and the dialogs shown.
struct TGrabacion {
  testing::TRegistro Registro = testing::NuevoRegistro();
  std::shared_ptr<testing::TDisenoGridsGrabado> Disenos;
  // Installs the recording services into `programa`.
  void Instalar(TPrograma& programa);
  void Escribir(const QString& fichero) const;
};

// Runs one action; an unknown one is reported on the standard error.
void EjecutarAccion(const TAccionGuion& accion, TPrograma& programa, forms::TFormPrincipal& principal,
                    TGrabacion* grabacion);

}  // namespace app::shell::programa
