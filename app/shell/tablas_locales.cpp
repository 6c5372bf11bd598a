/*
 * Empties the workstation's local tables one after another, passing over a fixed list of five
 * names whose rows must be kept.
 */
#include "app/shell/tablas_locales.h"

#include <array>

#include "app/shell/modulos_datos.h"
#include "app/shell/errores_motor.h"

namespace app::shell {

bool TablaLocalConservada(std::string_view tabla) {
  static constexpr std::array<std::string_view, 5> kConservadas = {"Clave", "ConfigGrid", "ConsuMedioEqui",
                                                                   "ConsuMedioRuta", "ConsumoMedio"};
  for (std::string_view t : kConservadas)
    if (schema::SameName(t, tabla)) return true;
  return false;
}

void VaciarTablasLocales(TBasesDatos& bases) {
  for (const TComponenteTabla& c : bases.FormDatosLocal.Componentes()) {
    if (TablaLocalConservada(c.Definicion->name)) continue;
    // The try sits inside the loop, so a table that fails is logged and the ones after it are
    // still emptied.
    try {
      c.Tabla->EmptyTable();
    } catch (...) {
      AnotarError(std::current_exception(),
                  "Error al vaciar la tabla local " + QString::fromStdString(c.Definicion->name));
    }
  }
}

}  // namespace app::shell
