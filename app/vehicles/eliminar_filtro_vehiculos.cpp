/*
 * One default-constructed criteria object feeds the ini file, the program state and the table's
 * filter, so the three agree; a closed table is left unfiltered.
 */
#include "app/vehicles/eliminar_filtro_vehiculos.h"

#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/vehicles/filtro_vehiculos.h"
#include "engine/sql/datasets/dataset.h"

namespace vehicles {

void EliminarFiltroVehiculos(app::shell::TEstadoPrograma& estado, engine::TDataSet& matriculas) {
  const CriteriosFiltroVehi ninguno;
  GuardarFiltroIni(estado.RutaConfigIni(), ninguno);
  EstablecerCriterios(estado, ninguno);
  if (matriculas.Active()) app::lists::AplicarFiltro(matriculas, ninguno.TextoFiltro());
}

}  // namespace vehicles
