/*
 * Supplies the preview used by the maintenance windows: the caller's own function when given,
 * otherwise one that opens the shared preview window.
 */
#include "app/maintenance/forms/barra_mantto.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/vista_previa_preparada.h"

namespace mantto {

TMostrarInforme MostrarInformeMantto(TMostrarInforme mostrar) {
  if (mostrar) return mostrar;
  return [](const platform::report::PreparedReport& informe, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(informe, titulo);
  };
}

}  // namespace mantto
