/*
 * Reads one vehicle's maintenance intervals into rows for the grid, remembers their sort order in
 * the ini file and stages the rows of the printed report. Mostrar has to come first: it sets the
 * vehicle and the saved orders and then runs Refrescar, which a title click runs again. That click
 * replaces the grid order and the report order together, as a pair. The report takes two steps:
 * PrepararInforme settles the order and fills the local table, then Informe builds the report with
 * that order.
 */
#include "app/maintenance/pagina_intervalos.h"

#include "app/catalogues/informe_catalogo.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/informe_intervalos.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "platform/report/report.h"

namespace mantto {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccionIntervalos = QStringLiteral("IntervalosManttoVehi");

// Each row holds a grid column, its index and its sort field. The index names must keep the
// six-character "Orden_" prefix, because OrdenColumnaIntervalos cuts exactly that much to build
// the report order.
constexpr TOrdenColumna kOrdenesIntervalos[] = {{"S_TAREA", "Orden_Tarea", "S_Tarea"},
                                      {"INTERVALOKM", "Orden_Km", "IntervaloKm"},
                                      {"INTERVALOMESES", "Orden_Meses", "IntervaloMeses"},
                                      {"INTERVALODIAS", "Orden_Dias", "IntervaloDias"},
                                      {"INTERVALOHORAS", "Orden_Horas", "IntervaloHoras"}};

}  // namespace

// Swaps the index's first six characters for the report prefix: the INTERVALOKM entry gives
// "Orden_Km" for the grid and "Empre_Km" for the report with companies in use, "Matri_Km" without.
// A column missing from the table gives two empty names.
TOrdenIntervalos OrdenColumnaIntervalos(const QString& columna, bool empresas) {
  const TOrdenColumna* o = OrdenDeColumna(kOrdenesIntervalos, columna);
  if (o == nullptr) return {};
  const QString indice = QLatin1String(o->indice);
  return {indice, (empresas ? QStringLiteral("Empre_") : QStringLiteral("Matri_")) + indice.mid(6)};
}

TPaginaIntervalos::TPaginaIntervalos(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionImprimir"});
}

void TPaginaIntervalos::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  const platform::TIniFile ini(ini_);
  // Without a saved height this stays 0, and AlturaObservaciones then answers its minimum of 72.
  altura_ = ini.ReadInteger(kSeccionIntervalos, "PnlObservaci", 0);
  orden_.Indice = ini.ReadString(kSeccionIntervalos, "OrdenIndice", QString());
  orden_.IndiceInforme = ini.ReadString(kSeccionIntervalos, "OrdenIndiceEmpre", QString());
  ctx_.estado->PantallaActual = kPaginaIntervalos;
  Refrescar();
}

void TPaginaIntervalos::Refrescar() {
  const std::string orden = OrdenarPor(kOrdenesIntervalos, orden_.Indice);
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbIntervalos from IntervalosMantto", "Where Matricula = :v", "Order By " + orden});
  q.Param("v").SetAsInteger(vehiculo_);
  filas_.clear();
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas_.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("TAREA")), calc::Texto(q.Campo("S_TAREA")),
                      calc::Texto(q.Campo("OBSERVACIONES")), Entero(q.Campo("INTERVALOKM")),
                      Entero(q.Campo("INTERVALOMESES")), Entero(q.Campo("INTERVALODIAS")),
                      Entero(q.Campo("INTERVALOHORAS"))});
  }
  const long long vehiculos = ContarFilas(ctx_, "Matriculas");
  estado_.PonerTexto("PnlInfo",
                     kit::LineaVehiculo(ctx_, QStringLiteral(" Intervalos de Mnatenimiento - "), vehiculo_));
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  app::lists::TConteosRegistro c;
  c.Maestros = vehiculos;
  c.Registros = static_cast<long long>(filas_.size());
  app::lists::ActivarAccionesRegistro(&estado_, c, ctx_.Config().Almacen_Repu, {});
}

// A column that does not sort leaves the order, the ini file and the list as they were.
void TPaginaIntervalos::ClicTitulo(const QString& columna) {
  const TOrdenIntervalos orden = OrdenColumnaIntervalos(columna, ctx_.Config().Empre_Activa);
  if (orden.Indice.isEmpty()) return;
  orden_ = orden;
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionIntervalos, "OrdenIndice", orden_.Indice);
  ini.WriteString(kSeccionIntervalos, "OrdenIndiceEmpre", orden_.IndiceInforme);
  Refrescar();
}

void TPaginaIntervalos::MoverObservaciones(int altura) {
  altura_ = altura;
  platform::TIniFile(ini_).WriteString(kSeccionIntervalos, "PnlObservaci", QString::number(altura));
}

bool TPaginaIntervalos::ConDerecho(bool derecho) const { return mantto::ConDerecho(ctx_, derecho); }

bool TPaginaIntervalos::PuedeAnadir() const { return ConDerecho(ctx_.estado->fCrear()); }

// The right is checked before the list, so a user without it never gets the empty-list message.
bool TPaginaIntervalos::PuedeEditar() const {
  if (!ConDerecho(ctx_.estado->fModificar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(QStringLiteral("Error al editar Intervalo de Mantenimiento."),
                         QStringLiteral("La base de datos de Intervalos de Mantenimiento está vacía."),
                         common::TipoMensaje::Error);
  return false;
}

bool TPaginaIntervalos::PuedeEliminar() const {
  if (!ConDerecho(ctx_.estado->fEliminar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(QStringLiteral("Error al eliminar Intervalo de Mantenimiento."),
                         QStringLiteral("La base de datos de Intervalos de Mantenimientoestá vacía."),
                         common::TipoMensaje::Error);
  return false;
}

bool TPaginaIntervalos::PrepararInforme(bool soloUno) {
  const app::shell::TFiltroVehiculos& f = ctx_.estado->FiltroVehiculos;
  // Only reached while no report order has been chosen or saved. The default follows the company
  // in the vehicle filter, whereas a title click follows the companies setting; once set, it stays
  // for later reports.
  if (orden_.IndiceInforme.isEmpty()) {
    orden_.IndiceInforme = f.Empresa > 0 ? QStringLiteral("Empre_Tarea") : QStringLiteral("Matri_Tarea");
  }
  {
    // Emptied first so that rows staged for an earlier report are not printed again. The block
    // ends the table object's life before the staging below begins.
    calc::TTabla lista(ctx_, TBase::Local, "ListaIntervalos");
    lista->EmptyTable();
  }
  const app::lists::TCriteriosVehiculos c = CriteriosInforme(ctx_, soloUno, vehiculo_);
  app::lists::TProgreso progreso;
  const int filas = app::lists::PrepararListaIntervalos({ctx_.sesion, ctx_.base}, {ctx_.sesion_local, ctx_.base_local},
                                                        c, progreso);
  if (filas > 0) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay Intervalos para listar"),
                         common::TipoMensaje::Error);
  return false;
}

// Run PrepararInforme first: it guarantees a report order, which may still be empty here
// otherwise.
platform::report::PreparedReport TPaginaIntervalos::Informe() const {
  return InformeIntervalos(ctx_, orden_.IndiceInforme);
}

}  // namespace mantto
