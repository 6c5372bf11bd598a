/*
 * Drives the screen as a chain of reloads: vehicles, then the current vehicle's sheets, then the
 * current sheet's lines, where each level picks its current item and refreshes the one below. A
 * filter, a new order, a search or a deletion enters the chain at the level it touches, and what
 * lies beneath is read again. Rows and totals come from the functions shared with the live routes
 * page, called with their history flag set. Mostrar comes first, since it loads the stored
 * criteria and order used by the reads.
 */
#include "app/routes/pagina_histo_rutas.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/buscar_vehiculo_histo.h"
#include "app/routes/historico_rutas.h"
#include "common/mensajes.h"

namespace routes {

TPaginaHistoRutas::TPaginaHistoRutas(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx),
      ini_(std::move(rutaIni)),
      ajustes_(ini_, QStringLiteral("HistoRutas")),
      orden_matri_(QStringLiteral("HistoMatri"), QStringLiteral("IndiceMatri"), kit::OrdenesHistoMatri()) {}

TPaginaHistoRutas::~TPaginaHistoRutas() { Cerrar(); }

void TPaginaHistoRutas::Mostrar() {
  pantalla_.Abrir(ctx_, kPaginaHistoRutas);
  // Settings and order are read before listing: the vehicles are sorted by orden_matri_, and the
  // sheets loaded with them use the filter and order in ajustes_.
  ajustes_.Leer();
  orden_matri_.Leer(ini_);
  RefrescarVehiculos();
}

void TPaginaHistoRutas::Cerrar() { pantalla_.Cerrar(ctx_); }

void TPaginaHistoRutas::RefrescarVehiculos() {
  // Read from the ini on each call, so a filter changed outside this object takes effect here.
  filtro_vehiculos_ = kit::LeerFiltroHistoVehiculos(ini_);
  vehiculos_.clear();
  for (const kit::TVehiculoHisto& v : kit::VehiculosHistorico(ctx_, filtro_vehiculos_, orden_matri_.Indice())) {
    // Code 0 means "no vehicle" in this class, so such archived rows cannot be current and are
    // left out.
    if (v.CodMatri > 0) vehiculos_.push_back(v);
  }
  const int antes = vehiculo_;
  const bool sigue = std::any_of(vehiculos_.begin(), vehiculos_.end(),
                                 [antes](const kit::TVehiculoHisto& v) { return v.CodMatri == antes; });
  // Called even when the vehicle stays the same, because this is what reloads its sheets.
  ElegirVehiculo(sigue ? antes : (vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri));
}

void TPaginaHistoRutas::ElegirVehiculo(int codMatri) {
  vehiculo_ = codMatri;
  LeerHojas();
}

void TPaginaHistoRutas::LeerHojas() {
  // An archived vehicle of code 0 lists nothing (FilasHojas needs a code).
  hojas_ = FilasHojas(ctx_, vehiculo_, ajustes_.Filtro(), ajustes_.OrdenarPor(), true);
  // Takes the same vehicle and filter as the list above, so the total covers the sheets shown.
  total_ = TotalRutasVehiculo(ctx_, vehiculo_, ajustes_.Filtro(), true);
  info_ = QStringLiteral(" Histórico de Rutas - ");
  for (const kit::TVehiculoHisto& v : vehiculos_) {
    if (v.CodMatri == vehiculo_) info_ += v.Matricula + " " + v.CodUnidad + " " + v.STipoVehi;
  }
  // The last sheet is current.
  ElegirHoja(hojas_.empty() ? 0 : hojas_.back().codigo);
}

void TPaginaHistoRutas::ElegirHoja(int codigo) {
  hoja_ = codigo;
  // Emptied before any read, so the early returns below leave no lines of the former sheet behind.
  cod_ruta_ = 0;
  itinerarios_.clear();
  gastos_.clear();
  combustible_.clear();
  documentos_ = {};
  if (hoja_ <= 0) return;
  documentos_ = DocumentosHoja(ctx_, hoja_, true);
  // The lines carry the sheet's code before the move (COD_RUTA).
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Cod_Ruta Into Memory DbCodRutaHisto from HistoRutas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(hoja_);
  if (q.Abrir().IsEmpty()) return;
  // Two keys are in play: documents go by the archived row's Codigo, lines by Cod_Ruta. An
  // archived sheet 12 with Cod_Ruta 340 shows the lines stored under 340.
  const int ruta = calc::Entero(q.Campo("COD_RUTA"));
  cod_ruta_ = ruta;
  itinerarios_ = FilasItinerarios(ctx_, ruta, true);
  gastos_ = FilasGastos(ctx_, ruta, true);
  combustible_ = FilasCombus(ctx_, ruta, true);
}

bool TPaginaHistoRutas::Buscar(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (vehiculos_.empty()) return false;
  const int hallado = kit::BuscarVehiculoHistorico(ctx_, filtro_vehiculos_, vehiculo_, buscar, orden_matri_.Indice());
  if (hallado <= 0) return false;
  ElegirVehiculo(hallado);
  return true;
}

void TPaginaHistoRutas::ClicTitulo(const QString& columna) {
  if (ajustes_.ClicTitulo(columna)) LeerHojas();
}

void TPaginaHistoRutas::ClicTituloMatri(const QString& columna) {
  // An unknown column leaves before Elegir, so the stored order is kept.
  if (columna.isEmpty() || kit::OrdenDeColumna(kit::OrdenesHistoMatri(), columna) == nullptr) return;
  orden_matri_.Elegir(columna, ini_);
  RefrescarVehiculos();
}

void TPaginaHistoRutas::AplicarFiltro(const TFiltroRutas& filtro) {
  ajustes_.GuardarFiltro(filtro);
  LeerHojas();
}

bool TPaginaHistoRutas::EliminarHoja() {
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (hojas_.empty() || hoja_ <= 0) {
    common::MostrarMensaje("Error al eliminar Ruta.", QString::fromUtf8("La base de datos de Histórico de Rutas está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta("Atención", QString::fromUtf8("¿Desea eliminar el registro seleccionado?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  // The result is taken first, as LeerHojas moves hoja_ to the last remaining sheet.
  const bool borrada = BorrarHistoRuta(ctx_, hoja_) > 0;
  LeerHojas();
  return borrada;
}

bool TPaginaHistoRutas::EliminarMatricula() {
  const auto preguntar = [](const QString& texto) {
    return common::MostrarPregunta("Atención", texto, true, common::BotonesPregunta::SiNo,
                                   common::TipoMensaje::Confirmacion);
  };
  const auto avisar = [](const QString& titulo, const QString& texto) {
    common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
  };
  if (vehiculo_ <= 0 ||
      calc::BorrarMatriculaHisto(ctx_, vehiculo_, preguntar, avisar) != calc::TResultadoBorrado::Borrado)
    return false;
  // Forgets the deleted code, so the refresh settles on the first vehicle left, or on 0.
  vehiculo_ = 0;
  RefrescarVehiculos();
  return true;
}

}  // namespace routes
