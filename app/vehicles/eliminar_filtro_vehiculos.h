// Removing the program's vehicle filter (the main window's "Eliminar
// Filtro" and the vehicles page's own): section "FiltroMatri" of
// Config.ini holds no criterion, the program's criteria are cleared and the
// vehicle table lists every vehicle again.
#pragma once

namespace app::shell {
struct TEstadoPrograma;
}
namespace engine {
class TDataSet;
}

namespace vehicles {

void EliminarFiltroVehiculos(app::shell::TEstadoPrograma& estado, engine::TDataSet& matriculas);

}  // namespace vehicles
