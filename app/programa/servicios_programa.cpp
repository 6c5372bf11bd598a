#include "app/programa/servicios_programa.h"

#include "app/calc/avisos.h"
#include "app/calc/importes_linea.h"
#include "app/calc/pasos_actualizacion.h"
#include "app/calc/reconfigurar.h"
#include "app/lists/config_grid.h"
#include "app/lists/conexion.h"
#include "app/lists/exclusiones_busqueda.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "app/lists/servicios_listas.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "common/buscar_texto.h"

namespace app::shell::programa {

TServiciosListasPrograma::TServiciosListasPrograma(TPrograma& programa)
    : programa_(programa), listas_(std::make_unique<lists::TServiciosListas>(programa.Estado, programa.Bases)) {
  Registro().Objeto<lists::TServiciosListas>(listas_.get());
}

// The registry holds only a raw pointer, so it is cleared before listas_ is freed. The comparison
// keeps a newer instance's entry: if B registered after A, destroying A leaves B's pointer in
// place.
TServiciosListasPrograma::~TServiciosListasPrograma() {
  if (Registro().Objeto<lists::TServiciosListas>() == listas_.get())
    Registro().Objeto<lists::TServiciosListas>(nullptr);
}

void TServiciosListasPrograma::InstalarManejadores(TBasesDatos& bases, TEstadoPrograma& estado) {
  listas_->InstalarManejadores(bases, estado);
}

void TServiciosListasPrograma::RefrescarPagina(TEstadoPrograma& estado) { listas_->RefrescarPagina(estado); }

void TServiciosListasPrograma::ConfiguracionCambiada(const TConfig& antes, const TConfig& ahora) {
  TAvisos avisos;
  // Recalculation comes first, since it yields the set of written tables to refresh; the lists are
  // told last, once those tables are refreshed.
  const calc::TTablasEscritas escritas = calc::RecalcularTrasConfiguracion(
      calc::CalcContext(programa_.Bases.Nombres(), programa_.Estado), antes, ahora, avisos);
  RefrescarTablasEscritas(programa_.Bases, escritas);
  listas_->ConfiguracionCambiada(antes, ahora);
}

TServiciosInstalados InstalarServicios(TPrograma& programa) {
  const calc::CalcContext contexto(programa.Bases.Nombres(), programa.Estado);
  // The data migration ladder comes from its module's registration (no
  // step when none registered it).
  const calc::TCrearEscalera* escalera = Registro().Objeto<calc::TCrearEscalera>();
  programa.Servicios.Pasos = std::make_shared<calc::TPasosActualizacionCalc>(
      contexto, escalera != nullptr ? (*escalera)(contexto) : calc::TPasosActualizacionCalc::TEscalera{});
  programa.Servicios.Avisos = std::make_shared<calc::TAvisosCalculados>(contexto);
  programa.Servicios.Listas = std::make_shared<TServiciosListasPrograma>(programa);
  // A missing table just gets no handler, and the rest of the installation goes on.
  if (engine::TEngineTable* personal = programa.Bases.BuscarTabla("TblConductores"))
    personal->OnCalcFields = [](engine::TDataSet& d) { calc::CalcularEstadoPersonalFila(d); };
  TServiciosInstalados instalados;
  // Nothing in programa keeps this object: main hands its raw pointer to the main window, so the
  // returned struct must outlive that window.
  instalados.Disenos = std::make_shared<lists::TDisenoGrids>(
      lists::TConfigGrid(lists::ConexionLocal(programa.Bases.Nombres())));
  return instalados;
}

void InstalarBusqueda(common::TFormBuscarTexto& buscar) { buscar.SetCampoExcluido(lists::ExclusionesBusqueda()); }

}  // namespace app::shell::programa
