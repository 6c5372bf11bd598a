/*
 * Runs the fuel page of one vehicle, live or history, over up to three fuel lines whose fields
 * differ by a number suffix. Mostrar comes first: it sets vehicle, filter, sort orders and tabs,
 * then calls Refrescar, which reads the active line's rows into filas_, computes the totals and
 * ends in Pintar. Pintar publishes texts, hints and enabled actions to estado_ from filas_ and
 * actual_, the code of the current refuelling. Changes of tab, sort or filter go back through
 * Refrescar, while a mere change of selection repaints without reading the rows again.
 */
#include "app/fuel/lista_combus_vehi.h"

#include <algorithm>

#include "app/calc/consumo_combus.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/orden_combus.h"
#include "app/fuel/pagina_combustible.h"
#include "app/kit/documento_lineas.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/servicios_apoyo.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

using calc::Entero;
using calc::Numero;

// How a column shows its field: a date, a whole number ("#,###,###": 0
// blank), a number with decimals, or the text.
enum class TFormato { Fecha, Entero, Dec2, Dec6, Texto };

// A column's position in kColumnas is also its index in TFilaCombus::textos and the number
// OrdenarPorColumna receives, so moving an entry moves title, field and text together.
struct TColumnaCombus {
  const char* base;
  const char* titulo;
  TFormato formato;
};

// Field bases: the line's number is appended ("FECHA" -> "FECHA2").
constexpr TColumnaCombus kColumnas[kColumnasCombus] = {
    {"S_COMBUSTIBLE", "Combustible", TFormato::Texto},
    {"FECHA", "Fecha", TFormato::Fecha},
    {"KM_ANTERIOR", "Km. Anterior", TFormato::Entero},
    {"KM_ACTUAL", "Km. Actual", TFormato::Entero},
    {"RECORRIDO_", "Recorrido", TFormato::Entero},
    {"CANTIDAD", "Repostado", TFormato::Dec2},
    {"PRECIO", "Precio", TFormato::Dec6},
    {"IMPORTE", "Importe", TFormato::Dec2},
    {"TIPO_DESCUENTO_", "% Descuento", TFormato::Dec2},
    {"DESCUENTO_", "Descuento", TFormato::Dec2},
    {"TOTAL_", "Total", TFormato::Dec2},
    {"CONSUMO_MEDIO_KM_", "Consumo X 100 Km", TFormato::Dec2},
    {"H_ANTERIOR", "H. Anterior", TFormato::Dec2},
    {"H_ACTUAL", "H. Actual", TFormato::Dec2},
    {"HORAS_TRABAJO_", "Horas Trabajo", TFormato::Dec2},
    {"CONSUMO_MEDIO_H_", "Consumo X Hora", TFormato::Dec2},
    {"S_COMBUS_PROPIO", "Combus Propio", TFormato::Texto},
    {"S_DEPOSITO", "Depósito", TFormato::Texto},
    {"S_SURTIDOR", "Surtidor", TFormato::Texto},
    {"S_FORMA_PAGO", "Forma de Pago", TFormato::Texto},
    {"S_REPOS_POR", "Repostado por...", TFormato::Texto},
};

// Null gives an empty text in any format. A zero is blank in the Entero format but still printed
// in Dec2 and Dec6, so a price of 0 shows and a distance of 0 does not.
QString TextoColumna(const engine::TField& campo, TFormato formato) {
  if (campo.IsNull()) return {};
  switch (formato) {
    case TFormato::Fecha: {
      const QDate fecha = calc::Fecha(campo);
      return fecha.isValid() ? fecha.toString("dd/MM/yyyy") : QString();
    }
    case TFormato::Entero: {
      const int n = Entero(campo);
      return n == 0 ? QString() : common::FormatearNumero(n, 0);
    }
    case TFormato::Dec2:
      return common::FormatearNumero(Numero(campo), 2);
    case TFormato::Dec6:
      return common::FormatearNumero(Numero(campo), 6);
    case TFormato::Texto:
      break;
  }
  return calc::Texto(campo);
}

// An absent figure is blank, while a computed zero is printed, which keeps "no data" apart from
// "0".
QString TextoCifra(const std::optional<double>& v, int decimales) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

const QString kVacia = QStringLiteral("La base de datos de Combustible está vacía.");

}  // namespace

std::array<std::string, kColumnasCombus> CamposColumnasCombus(int linea) {
  std::array<std::string, kColumnasCombus> campos;
  for (int i = 0; i < kColumnasCombus; ++i) campos[static_cast<std::size_t>(i)] = kColumnas[i].base + std::to_string(linea);
  return campos;
}

// Titles do not depend on the line, so the array is built once, on the first call, and the
// reference stays valid for the rest of the program.
const std::array<const char*, kColumnasCombus>& TitulosColumnasCombus() {
  static const std::array<const char*, kColumnasCombus> titulos = [] {
    std::array<const char*, kColumnasCombus> t{};
    for (int i = 0; i < kColumnasCombus; ++i) t[static_cast<std::size_t>(i)] = kColumnas[i].titulo;
    return t;
  }();
  return titulos;
}

QString NombreGridCombus(int linea) {
  return linea <= 1 ? QStringLiteral("GridCombus") : QStringLiteral("GridCombus") + QString::number(linea);
}

TPaginaCombustible::TPaginaCombustible(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini,
                                       bool historico)
    : ctx_(ctx), estado_(estado), ini_(std::move(ini)), historico_(historico) {
  estado_.DeclararAcciones({"AccionAnadirCombus", "AccionEditar", "AccionEliminar", "AccionFiltroCombus",
                            "AccionEliminarFiltroCombus", "AccionEntraCombusDepo", "AccionSaleCombusDepo",
                            "AccionStockCombusDepo", "AccionOcultarColumnas", "AccionPasaDatosExcel",
                            "AccionImporDatosExcel", "AccionPasarDatosHistoCombus", "AccionVerHistoCombus"});
}

// Slot n-1 holds n when that line's tab is visible and 0 when it is hidden: with tabs 1 and 3
// visible the result is {1, 0, 3}.
std::array<int, 3> TPaginaCombustible::LineasCombus() const {
  std::array<int, 3> lineas{};
  for (int n = 1; n <= 3; ++n) {
    if (pestanas_.visible[static_cast<std::size_t>(n - 1)]) lineas[static_cast<std::size_t>(n - 1)] = n;
  }
  return lineas;
}

void TPaginaCombustible::Cerrar() { pantalla_.Cerrar(ctx_); }

// The line is clamped to 1..3 before indexing, so 0 (no active line) answers with the first line's
// order instead of reading outside the array.
const QString& TPaginaCombustible::Orden(int linea) const {
  return ordenes_[static_cast<std::size_t>(std::clamp(linea, 1, 3) - 1)];
}

// Filter and sort orders are read again from ini_ on each call, so changes stored there since the
// last showing take effect. They must be in place before Refrescar runs its query.
void TPaginaCombustible::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  filtro_ = LeerFiltroCombusVehi(ini_, Seccion());
  if (historico_) pantalla_.Abrir(ctx_, kPaginaHistoCombustible);
  if (!historico_) {
    ctx_.estado->PantallaActual = kPaginaCombustible;
    // All three orders are loaded, hidden tabs included, so Orden can answer for any line without
    // reading ini_.
    for (int n = 1; n <= 3; ++n) {
      kit::TOrdenColumnas orden = OrdenCombus(n);
      orden.Leer(ini_);
      ordenes_[static_cast<std::size_t>(n - 1)] = orden.Indice();
    }
  }
  // Saved before the tabs are worked out for the new vehicle, since pestanas_ is passed on to be
  // filled and its active tab may change.
  const int antes = pestanas_.activa;
  calc::FuelPageSet set;
  calc::PestanasPorOrden(historico_ ? calc::CombustiblesHistoVehiculo(ctx_, vehiculo_, 0)
                                    : calc::CombustiblesVehiculo(ctx_, vehiculo_),
                         set, pestanas_);
  // The tab shown before stays when the vehicle uses that line too.
  if (antes >= 0 && pestanas_.visible[static_cast<std::size_t>(antes)]) pestanas_.activa = antes;
  // Forgets the earlier selection, so Refrescar settles on the last row in the current order.
  actual_ = 0;
  Refrescar();
}

// A page outside 0..2 or a hidden tab is ignored. actual_ is kept, so the same refuelling stays
// current if it also has a row on the new tab.
void TPaginaCombustible::CambiarPestana(int pagina) {
  if (pagina < 0 || pagina > 2 || !pestanas_.visible[static_cast<std::size_t>(pagina)]) return;
  pestanas_.activa = pagina;
  Refrescar();
}

// Shared by Refrescar and Buscar, so a search walks the same rows in the same order as the grid.
// The history takes no chosen column and is sorted by Codigo.
void TPaginaCombustible::AbrirFilas(calc::TConsulta& q, int linea) const {
  q.Linea(std::string("Select * Into Memory BdPagCombus From ") + Tabla());
  q.Linea("Where " + calc::Ansi(app::lists::FiltroCombustible(vehiculo_, linea, filtro_)));
  kit::TOrdenColumnas orden = OrdenCombus(linea);
  if (!historico_) orden.Leer(ini_);
  const char* campo = historico_ ? nullptr : orden.Campo();
  // Codigo closes the order so that rows with equal values keep a fixed sequence; with no chosen
  // field it is the whole order.
  q.Linea(std::string("Order By ") + (campo != nullptr ? std::string(campo) + ", " : std::string()) + "Codigo");
  q.Abrir();
}

// Runs the query again because filas_ keeps formatted texts and not the fields a search needs. The
// callback must leave the cursor on the match when it returns true, as its CODIGO becomes the
// selection; on false the selection is untouched.
bool TPaginaCombustible::Buscar(const std::function<bool(engine::TDataSet&)>& buscar) {
  const int linea = Linea();
  if (linea <= 0 || filas_.empty()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal);
  AbrirFilas(q, linea);
  // Starts from the current refuelling, so the callback can search onwards from it.
  if (actual_ > 0) q.q().Locate("CODIGO", actual_);
  if (!buscar(q.q())) return false;
  Seleccionar(Entero(q.Campo("CODIGO")));
  return true;
}

// Rebuilds rows and totals from the tables. With no active line nothing is queried: the rows stay
// empty and the totals are those of an untouched ConsumptionFigures.
void TPaginaCombustible::Refrescar() {
  filas_.clear();
  const int linea = Linea();
  calc::ConsumptionFigures cifras;
  if (linea > 0) {
    const std::array<std::string, kColumnasCombus> campos = CamposColumnasCombus(linea);
    calc::TConsulta q(ctx_, calc::TBase::Principal);
    AbrirFilas(q, linea);
    engine::TEngineQuery& r = q.q();
    const std::string deposito = "DEPOSITO" + std::to_string(linea);
    const std::string notas = "NOTAS_" + std::to_string(linea);
    for (r.First(); !r.Eof(); r.Next()) {
      TFilaCombus f;
      f.codigo = Entero(r.FieldByName("CODIGO"));
      // Looked up with FindField and tested, unlike the other fields, so a table without COD_RUTA
      // leaves the row's route at its default.
      if (const engine::TField* ruta = r.FindField("COD_RUTA")) f.cod_ruta = Entero(*ruta);
      f.deposito = Entero(r.FieldByName(deposito));
      f.notas = calc::Texto(r.FieldByName(notas));
      // The history shows every real number, the price too, with two decimals.
      for (int i = 0; i < kColumnasCombus; ++i) {
        const TFormato formato =
            historico_ && kColumnas[i].formato == TFormato::Dec6 ? TFormato::Dec2 : kColumnas[i].formato;
        f.textos[static_cast<std::size_t>(i)] = TextoColumna(r.FieldByName(campos[static_cast<std::size_t>(i)]), formato);
      }
      filas_.push_back(std::move(f));
    }
    // The totals are computed from the tables and not added up from the rows, whose values are
    // already text. They use the same vehicle, table and filter as the grid, so both describe the
    // same refuellings.
    cifras = calc::CalcularConsumoMedio(ctx_, pestanas_.activa, static_cast<std::int64_t>(filas_.size()),
                                        historico_ ? "HistoConsumoMedio" : "ConsumoMedio", Tabla(), "Matricula",
                                        vehiculo_,
                                        app::lists::apoyo::FiltroCalculo(filtro_));
  }
  estado_.PonerTexto("TotRecoKm", TextoCifra(cifras.distancia, 0));
  estado_.PonerTexto("TotConsuKm", TextoCifra(cifras.cantidad, 2));
  estado_.PonerTexto("TotImporteKm", TextoCifra(cifras.importe, 2));
  estado_.PonerTexto("TotX100Km", TextoCifra(cifras.por_100km, 2));
  estado_.PonerTexto("TotHoras", TextoCifra(cifras.horas, 2));
  // Quantity and amount are the same figures as in the kilometre block; what differs is the
  // distance or hours and the average taken from them.
  estado_.PonerTexto("TotConsuHoras", TextoCifra(cifras.cantidad, 2));
  estado_.PonerTexto("TotImporteHoras", TextoCifra(cifras.importe, 2));
  estado_.PonerTexto("TotX1Hora", TextoCifra(cifras.por_hora, 2));
  // Keeps the selection if its row survived the new read. With rows 10, 12 and 15, a current 12
  // stays; if 12 is gone, 15, the last one, takes over, and with no rows the selection is 0.
  const bool sigue = std::any_of(filas_.begin(), filas_.end(), [&](const TFilaCombus& f) { return f.codigo == actual_; });
  if (!sigue) actual_ = filas_.empty() ? 0 : filas_.back().codigo;
  Pintar();
}

// The code is not checked against filas_: one that is not there leaves counter and notes blank.
void TPaginaCombustible::Seleccionar(int codigo) {
  actual_ = codigo;
  Pintar();
}

// Publishes the whole visible state from filas_ and actual_, so it must run after either changes.
// Only the tank counter and the vehicle's description are read from the base here.
void TPaginaCombustible::Pintar() {
  // The counter of the current refuelling's own tank.
  contador_.reset();
  for (const TFilaCombus& f : filas_) {
    // A tank code of 0 or less means the refuelling names no tank, so no counter is looked up.
    if (f.codigo != actual_ || f.deposito <= 0) continue;
    calc::TConsulta d(ctx_, calc::TBase::Principal,
                      {"Select Contador_Depo Into Memory BdContaDepo From DepoCombus", "Where Codigo = :c"});
    d.Param("c").SetAsInteger(f.deposito);
    d.Abrir();
    // If the tank is not found contador_ stays empty, and both the figure and its label are hidden
    // below.
    if (!d.q().IsEmpty()) contador_ = Numero(d.Campo("Contador_Depo"));
  }
  estado_.PonerTexto("DBTContaDepo", TextoCifra(contador_, 2));
  estado_.PonerVisible("DBTContaDepo", contador_.has_value());
  estado_.PonerVisible("LblContador", contador_.has_value());
  QString notas;
  for (const TFilaCombus& f : filas_) {
    if (f.codigo == actual_) notas = f.notas;
  }
  estado_.PonerTexto("DbmNotas", notas);

  // Blank without an active line, so that "0" is kept for a line that has no refuellings.
  estado_.PonerTexto("PnlNumRegCombus", Linea() > 0 ? QString::number(filas_.size()) : QString());
  QString info = QStringLiteral(" Combustible - ");
  {
    // In the history vehiculo_ is matched against Cod_Matri, in the live table against Codigo. If
    // no row is found the panel shows just its prefix.
    calc::TConsulta v(ctx_, calc::TBase::Principal,
                      {historico_ ? "Select * Into Memory BdVehiCombus from HistoMatriculas"
                                  : "Select * Into Memory BdVehiCombus from Matriculas",
                       historico_ ? "Where Cod_Matri = :c" : "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo_);
    v.Abrir();
    if (!v.q().IsEmpty()) info = app::lists::DescripcionVehiculo(info, v.q());
  }
  estado_.PonerTexto("PnlInfo", info);
  app::lists::TCriteriosDescripcion c;
  c.Combustible = filtro_.Combustible;
  c.Deposito = filtro_.Deposito;
  c.Surtidor = filtro_.Surtidor;
  c.FormaPago = filtro_.FormaPago;
  c.RepostadoPor = filtro_.RepostadoPor;
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  // With no active line the hint goes to the first grid.
  estado_.PonerHintRejilla(NombreGridCombus(std::max(Linea(), 1)),
                           app::lists::TextoEstadoFiltro(app::lists::DescripcionFiltro(c),
                                                         app::lists::NombresEnBase({ctx_.sesion, ctx_.base}), false,
                                                         HayFiltro()));
  // Editing and deleting need a row, while adding, filtering and exporting need just a vehicle, so
  // an empty list can still get its first refuelling. User rights are not looked at here;
  // PuedeAnadir, PuedeEditar and PuedeEliminar check them when the action is used.
  const bool hay = !filas_.empty();
  estado_.HabilitarAccion("AccionAnadirCombus", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionEditar", hay);
  estado_.HabilitarAccion("AccionEliminar", hay);
  estado_.HabilitarAccion("AccionFiltroCombus", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionPasaDatosExcel", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionImprimir", vehiculo_ > 0);
  // The import is every user's (it asks first).
  estado_.HabilitarAccion("AccionImporDatosExcel", true);
  estado_.HabilitarAccion("AccionPasarDatosHistoCombus", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionVerHistoCombus", true);
  estado_.HabilitarAccion("AccionEliminarFiltroCombus", HayFiltro());
  for (const char* a : {"AccionEntraCombusDepo", "AccionSaleCombusDepo", "AccionStockCombusDepo"})
    estado_.HabilitarAccion(a, true);
  estado_.HabilitarAccion("AccionOcultarColumnas", Linea() > 0);
}

// The choice travels through ini_: Elegir receives it, and AbrirFilas, called by Refrescar, reads
// the order back from there. The history is left out because its query ignores a chosen column.
void TPaginaCombustible::OrdenarPorColumna(int columna) {
  const int linea = Linea();
  if (historico_ || linea <= 0 || columna < 0 || columna >= kColumnasCombus) return;
  kit::TOrdenColumnas orden = OrdenCombus(linea);
  orden.Leer(ini_);
  orden.Elegir(QString::fromStdString(CamposColumnasCombus(linea)[static_cast<std::size_t>(columna)]), ini_);
  ordenes_[static_cast<std::size_t>(linea - 1)] = orden.Indice();
  Refrescar();
}

// The new filter is kept in filtro_ and not written to ini_ here; a later Mostrar takes whatever
// ini_ holds.
void TPaginaCombustible::FiltroAceptado(const TFiltroCombusVehi& filtro) {
  filtro_ = filtro;
  Refrescar();
}

// Hands over both places where the filter lives, ini_ and filtro_, before the rows are read again.
void TPaginaCombustible::EliminarFiltro() {
  EliminarFiltroCombusVehi(ini_, filtro_, Seccion());
  Refrescar();
}

// The checks stop at the first that fails, so PuedeAnadirRepostaje is consulted only with a
// vehicle shown and the right to create.
bool TPaginaCombustible::PuedeAnadir() const {
  return vehiculo_ > 0 && kit::ConDerecho(ctx_, ctx_.estado->fCrear()) && PuedeAnadirRepostaje(ctx_, vehiculo_);
}

// The right is checked before the empty list, so a user without it does not get the empty-list
// message. The final false marks an edit; PuedeEliminar passes true to the same check.
bool TPaginaCombustible::PuedeEditar() const {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fModificar())) return false;
  if (filas_.empty() || actual_ <= 0) {
    common::MostrarMensaje("Error al editar Combustible.", kVacia, common::TipoMensaje::Error);
    return false;
  }
  return PuedeEditarRepostaje(ctx_, actual_, false);
}

bool TPaginaCombustible::PuedeEliminar() const {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (filas_.empty() || actual_ <= 0) {
    if (historico_) {
      common::MostrarMensaje("Error al eliminar Combustible del Histórico.",
                             "La base de datos de Histórico de Combustible está vacía.", common::TipoMensaje::Error);
    } else {
      common::MostrarMensaje("Error al eliminar Combustible.", kVacia, common::TipoMensaje::Error);
    }
    return false;
  }
  // A history record is deleted on the user's right alone; a live one must also pass
  // PuedeEditarRepostaje.
  return historico_ || PuedeEditarRepostaje(ctx_, actual_, true);
}

// Called once the editor has closed. Mode 3 or a code of 0 skips the follow-up work, which has to
// run before Refrescar so that what it changes in the tables is in the rows read.
void TPaginaCombustible::TrasEditor(int modo, int codigo) {
  if (modo != 3 && codigo > 0) DespuesDeRepostaje(ctx_, codigo, vehiculo_, Linea());
  // The saved refuelling becomes current; a deleted one leaves the last.
  if (modo == 1 && codigo > 0) actual_ = codigo;
  Refrescar();
}

}  // namespace fuel
