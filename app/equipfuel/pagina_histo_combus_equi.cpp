/*
 * Runs the fuel history page: the list of archived machines, the sheets and refuellings of the
 * chosen one, and the searches and deletions over them. Mostrar loads the saved settings, reads
 * the machines and ends in ElegirEquipo, which computes the sheets that Linea, Filas and Totales
 * depend on. Listing, totals and search use the same machine, line and criteria, so they agree on
 * the rows. Each deletion of refuellings checks the right, then that there is something to delete,
 * then asks, and only after that touches the history; it returns the number deleted, 0 when
 * refused.
 */
#include "app/equipfuel/pagina_histo_combus_equi.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/equipfuel/disposicion_histo_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/equipfuel/orden_combus_equi.h"
#include "app/equipfuel/pagina_combus_equi.h"
#include "app/equipment/filtro_equipos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/servicios_apoyo.h"
#include "app/warehouse/filtros_listas.h"
#include "common/mensajes.h"

namespace equipfuel {
namespace {

constexpr const char* kSeccionHistoCombusEqui = "HistoCombusEqui";

}  // namespace

void TPaginaHistoCombusEqui::Mostrar(bool todos) {
  if (!ini_.isEmpty())
    warehouse::LeerClavesFiltro(ini_, ClavesFiltroCombusEqui(kSeccionHistoCombusEqui, criterios_));
  // The machine filter lives in the ini file, so without one every archived machine is listed.
  todos_ = todos || ini_.isEmpty();
  if (!ini_.isEmpty()) orden_equipos_.Leer(ini_);
  if (!ini_.isEmpty()) {  // the sheets' orders and the sheet shown, as left
    const TOrdenesHistoCombusEqui ordenes = LeerOrdenesHistoCombusEqui(ini_);
    orden_ = ordenes.Indice;
    // Set before ElegirEquipo at the end, which hands paginas_ on when it computes the sheets of
    // the machine.
    paginas_.activa = ordenes.Pagina;
  }
  equipos_ = todos_ ? equipos::TodosEquiposArchivados(ctx_, orden_equipos_.Indice())
                    : equipos::EquiposArchivados(ctx_, equipos::LeerFiltroHistoEquipos(ini_), orden_equipos_.Indice());
  // The chosen machine stays if the new list still has it; otherwise the first one is taken, or 0
  // when the list is empty.
  bool listado = false;
  for (const auto& e : equipos_) listado = listado || e.Equipo == equipo_;
  ElegirEquipo(listado ? equipo_ : (equipos_.empty() ? 0 : equipos_.front().Equipo));
}

bool TPaginaHistoCombusEqui::ClickTituloEquipos(const QString& campo) {
  const bool ordena = kit::OrdenDeColumna(equipos::kOrdenesHistoEquipos, campo) != nullptr;
  // The order has to be saved before Mostrar, which reads it back from the ini file. A column that
  // does not sort still refreshes the list, but the result is false.
  if (ordena && !ini_.isEmpty()) orden_equipos_.Elegir(campo, ini_);
  Mostrar(todos_);
  return ordena;
}

void TPaginaHistoCombusEqui::ElegirEquipo(int cod_equi) {
  equipo_ = cod_equi;
  calc::PestanasPorPosicion(cod_equi > 0 ? calc::CombustiblesHistoEquipo(ctx_, cod_equi)
                                         : std::vector<calc::TCombusAsignado>{},
                            lineas_, paginas_, true);
}

void TPaginaHistoCombusEqui::ActivarPagina(int pagina) {
  // A sheet that is hidden or out of range is ignored and the active one stays, whereas the fuel
  // page switches to no sheet.
  if (pagina < 0 || pagina > 2 || !paginas_.visible[static_cast<std::size_t>(pagina)]) return;
  paginas_.activa = pagina;
  GuardarPaginaHistoCombusEqui(ini_, pagina);
  ElegirEquipo(equipo_);
}

bool TPaginaHistoCombusEqui::ClickTitulo(int columna) {
  const int n = Linea();
  const QString indice = IndiceTituloCombusEqui(columna, n);
  if (indice.isEmpty()) return false;
  // n is within 1..3 here, because IndiceTituloCombusEqui gives an empty index for any other line.
  orden_[static_cast<std::size_t>(n - 1)] = indice;
  GuardarIndiceHistoCombusEqui(ini_, n, indice);
  return true;
}

// The line comes from the sheet's OrdenCombus and not from its position: if the first sheet holds
// the fuel of order 2, the result is 2 and the columns ending in 2 are read.
int TPaginaHistoCombusEqui::Linea() const {
  if (paginas_.activa < 0) return 0;
  return lineas_.paginas[static_cast<std::size_t>(paginas_.activa)].OrdenCombus;
}

void TPaginaHistoCombusEqui::FiltroAceptado(const app::lists::TCriteriosCombus& criterios) {
  criterios_ = criterios;
  if (ini_.isEmpty()) return;
  app::lists::TCriteriosCombus copia = criterios_;
  warehouse::GuardarClavesFiltro(ini_, ClavesFiltroCombusEqui(kSeccionHistoCombusEqui, copia));
}

std::vector<TFilaCombusEqui> TPaginaHistoCombusEqui::Filas() const {
  const int n = Linea();
  if (n == 0 || equipo_ <= 0) return {};
  return LeerFilasCombusEqui(ctx_, "HistoCombusEqui", app::lists::FiltroCombusEqui(equipo_, n, criterios_), n,
                             PrimerCampoOrdenCombusEqui(Orden(n)));
}

calc::ConsumptionFigures TPaginaHistoCombusEqui::Totales() const {
  const int n = Linea();
  return calc::CalcularConsumoMedioEqui(ctx_, n - 1, static_cast<std::int64_t>(Filas().size()),
                                        "HistoConsuMedioEqui", "HistoCombusEqui", "Cod_Equipo", equipo_,
                                        app::lists::apoyo::FiltroCalculo(criterios_));
}

int TPaginaHistoCombusEqui::BuscarCombus(int actual, const std::function<bool(engine::TDataSet&)>& buscar) const {
  const int n = Linea();
  if (n == 0 || equipo_ <= 0) return 0;
  // Condition and order match those of Filas, so the search advances through the rows as the grid
  // shows them.
  return BuscarFilaCombusEqui(ctx_, "HistoCombusEqui", app::lists::FiltroCombusEqui(equipo_, n, criterios_), n, actual,
                              buscar, PrimerCampoOrdenCombusEqui(Orden(n)));
}

bool TPaginaHistoCombusEqui::BuscarEquipo(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (equipos_.empty()) return false;
  // Rebuilds the criteria behind equipos_, so the search only meets machines from the same
  // selection. A null pointer in the query below stands for every machine.
  const app::shell::TFiltroEquipos archivo = todos_ ? app::shell::TFiltroEquipos{}
                                                    : equipos::LeerFiltroHistoEquipos(ini_);
  const std::unique_ptr<calc::TConsulta> q =
      equipos::ConsultaEquiposArchivados(ctx_, todos_ ? nullptr : &archivo, orden_equipos_.Indice());
  engine::TEngineQuery& r = q->Abrir();
  // Stands on the current machine first, so that `buscar` starts from what the user sees; after a
  // hit the cursor gives the machine to choose.
  if (equipo_ > 0) r.Locate("COD_EQUI", equipo_);
  if (!buscar(r)) return false;
  ElegirEquipo(calc::Entero(q->Campo("COD_EQUI")));
  return true;
}

bool TPaginaHistoCombusEqui::HayFiltro() const {
  const app::lists::TCriteriosCombus& c = criterios_;
  return c.Combustible > 0 || c.Deposito > 0 || c.Surtidor > 0 || c.FormaPago > 0 || c.RepostadoPor > 0 ||
         c.Desde.isValid() || c.Hasta.isValid();
}

int TPaginaHistoCombusEqui::EliminarUno(int codigo) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  if (codigo <= 0 || Filas().empty()) {
    common::MostrarMensaje("Atención", "No hay datos para eliminar", common::TipoMensaje::Atencion);
    return 0;
  }
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea eliminar el registro seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return 0;
  kit::THistoricoSalvoEnUso mover(ctx_, calc::ConjuntoHistorico("CombusEqui"));
  // The code selects the whole refuelling and not just the line of the active sheet, so its other
  // fuel lines go with it.
  return mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo));
}

int TPaginaHistoCombusEqui::EliminarDelEquipo(
    const std::function<bool(app::lists::TCriteriosCombus&)>& confirmar_criterios) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  if (equipo_ <= 0 || Filas().empty()) {
    common::MostrarMensaje("Error al eliminar Histórico.", "La base de datos de Histórico de Combustible está vacía.",
                           common::TipoMensaje::Error);
    return 0;
  }
  if (!common::MostrarPregunta("Atención", "Desea eliminar todos los registros asociados al Equipo seleccionado?",
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return 0;
  // The dialog works on a copy, so the criteria used for the deletion never become the page's.
  // Without a callback the page's own are used, and a false answer cancels.
  app::lists::TCriteriosCombus c = criterios_;
  if (confirmar_criterios && !confirmar_criterios(c)) return 0;
  kit::THistoricoSalvoEnUso mover(ctx_, calc::ConjuntoHistorico("CombusEqui"));
  // This condition takes no line number, unlike the one in Filas, so the deletion is not limited
  // to the active sheet's line.
  return mover.BorrarDeHistorico(CondicionCombusEqui(equipo_, c));
}

int TPaginaHistoCombusEqui::EliminarTodos(const std::function<bool(app::lists::TCriteriosCombus&)>& confirmar_criterios) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  // Looks at the whole history table, whatever the machines listed or the criteria set.
  calc::TConsulta hay(ctx_, calc::TBase::Principal, {"Select Codigo Into Memory DbHistoEqui From HistoCombusEqui"});
  if (hay.Abrir().IsEmpty()) {
    common::MostrarMensaje("Error al eliminar Histórico de Combustible.",
                           "La base de datos de Histórico de Combustible está vacía.", common::TipoMensaje::Error);
    return 0;
  }
  if (!common::MostrarPregunta("Atención", "Desea eliminar todos los registros?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return 0;
  app::lists::TCriteriosCombus c = criterios_;
  if (confirmar_criterios && !confirmar_criterios(c)) return 0;
  // The archived machines the screen lists (its archived-machine criteria).
  int borrados = 0;
  kit::THistoricoSalvoEnUso mover(ctx_, calc::ConjuntoHistorico("CombusEqui"));
  // Deletes machine by machine with the same criteria and adds up the results: 4, 0 and 2 deleted
  // give 6. Machines left out of equipos_ keep their refuellings.
  for (const equipos::TEquipoArchivado& e : equipos_) borrados += mover.BorrarDeHistorico(CondicionCombusEqui(e.Equipo, c));
  return borrados;
}

bool TPaginaHistoCombusEqui::EliminarEquipo() {
  if (equipo_ <= 0 || !equipos::EliminarEquipoArchivado(ctx_, equipo_)) return false;
  // equipos_ and equipo_ still refer to the removed machine, so the list is read again and, once
  // that machine is gone from it, the first one is chosen.
  Mostrar();
  return true;
}

}  // namespace equipfuel
