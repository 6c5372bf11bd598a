// The modules' implementations behind the shell's service interfaces, as
// the GarventoMU executable wires them in: the daily update's steps and the
// notices check of the shared calculations, the list services (page
// refreshes, scroll handlers) with the recalculation a changed parameter
// needs, the grid-layout close step over the workstation's ConfigGrid, the
// personnel table's calculated fields and the text search's skipped fields.
// The list services are handed to the modules through the registry.
#pragma once

#include <memory>

#include "app/calc/calc_datos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/servicios.h"
#include "app/shell/ventanas_modulos.h"

namespace common {
class TFormBuscarTexto;
}

namespace app::lists {
class TServiciosListas;
}

namespace app::shell {
class TPrograma;
}

namespace app::shell::programa {

// The list services as the shell sees them: the list module's services,
// and after the configuration dialog the notices whose margins changed
// computed again, the open tables they wrote read again.
class TServiciosListasPrograma : public IServiciosListas {
 public:
  explicit TServiciosListasPrograma(TPrograma& programa);
  ~TServiciosListasPrograma() override;

  void InstalarManejadores(TBasesDatos& bases, TEstadoPrograma& estado) override;
  void RefrescarPagina(TEstadoPrograma& estado) override;
  void ConfiguracionCambiada(const TConfig& antes, const TConfig& ahora) override;

  lists::TServiciosListas& Listas() { return *listas_; }

 private:
  TPrograma& programa_;
  std::unique_ptr<lists::TServiciosListas> listas_;
};

// What InstalarServicios leaves for the main window.
struct TServiciosInstalados {
  std::shared_ptr<IDisenoGrids> Disenos;
};

// Fills programa.Servicios (steps, notices, lists) and installs the data
// modules' handlers that come from the modules (personnel state and
// document expiry). Run once the data modules exist, before the start-up.
TServiciosInstalados InstalarServicios(TPrograma& programa);

using app::lists::RefrescarTablasEscritas;

// The fields the text search skips.
void InstalarBusqueda(common::TFormBuscarTexto& buscar);

}  // namespace app::shell::programa
