#include "app/maintenance/forms/barra_mantto.h"

#include "app/catalogues/forms/vista_previa_preparada.h"

namespace mantto {

TMostrarInforme MostrarInformeMantto(TMostrarInforme mostrar) {
  if (mostrar) return mostrar;
  return [](const platform::report::PreparedReport& informe, const QString& titulo) {
    catalogos::forms::MostrarVistaPreviaPreparada(informe, titulo);
  };
}

}  // namespace mantto
