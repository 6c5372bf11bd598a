/*
 * Keeps the state of the machines' fuel page and reads its rows, totals and edit permissions from
 * it. Equipo sets the machine and recomputes its sheets, the active sheet gives the fuel line, and
 * Filas joins machine, line, criteria and order into one query. No rows are cached, so a changed
 * criterion or order shows the next time Filas or Totales is called. Choices made on the page go
 * to the ini file at once, and LeerConfiguracion brings them back. The row reader and the search
 * are free functions that take the table's name, so the history page uses them too.
 */
#include "app/equipfuel/pagina_combus_equi.h"

#include <algorithm>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/equipfuel/edicion_combus_equi.h"
#include "app/equipfuel/orden_combus_equi.h"
#include "app/equipment/pagina_equipos.h"
#include "app/fuel/campos_combus.h"
#include "app/kit/documento_lineas.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/servicios_apoyo.h"
#include "app/warehouse/filtros_listas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipfuel {
namespace {

constexpr const char* kSeccionCombusEqui = "CombusEqui";

}  // namespace

// The result holds pointers to the members of `f`: reading the keys writes through them and saving
// takes the values from them. `f` must therefore outlive the returned object.
warehouse::TClavesFiltro ClavesFiltroCombusEqui(const char* seccion, app::lists::TCriteriosCombus& f) {
  return {seccion,
          {{"Combustible", &f.Combustible},
           {"DepositoCombus", &f.Deposito},
           {"SurtidorCombus", &f.Surtidor},
           {"FormaPago", &f.FormaPago},
           {"ReposPor", &f.RepostadoPor}},
          {},
          {{"FechaDel", &f.Desde}, {"FechaAl", &f.Hasta}}};
}

// Without an ini file the page keeps its present state. Otherwise the saved criteria replace the
// current ones as a whole, except for blank dates.
void TPaginaCombusEqui::LeerConfiguracion() {
  if (ini_.isEmpty()) return;
  app::lists::TCriteriosCombus f;
  warehouse::LeerClavesFiltro(ini_, ClavesFiltroCombusEqui(kSeccionCombusEqui, f));
  // A blank saved date keeps the date the page had.
  if (!f.Desde.isValid()) f.Desde = criterios_.Desde;
  if (!f.Hasta.isValid()) f.Hasta = criterios_.Hasta;
  criterios_ = f;
  const platform::TIniFile ini(ini_);
  const int pagina = ini.ReadInteger(kSeccionCombusEqui, "PaginaControl", 0);
  // Keys 1 to 3 fill positions 0 to 2. The text is not checked here; an index with an unknown
  // prefix sorts by date, because PrimerCampoOrdenCombusEqui returns an empty field for it.
  for (int n = 1; n <= 3; ++n)
    orden_[static_cast<std::size_t>(n - 1)] =
        ini.ReadString(kSeccionCombusEqui, "OrdenIndice" + QString::number(n), QString()).left(60);
  // ActivarPagina may have saved -1 for "no sheet"; that value, like any other outside 0..2, comes
  // back as sheet 0.
  paginas_.activa = pagina >= 0 && pagina <= 2 ? pagina : 0;
  ancho_equipos_ = std::clamp(ini.ReadInteger(kSeccionCombusEqui, "PnlEquipos", 0), kAnchoMinEquiposCombusEqui,
                              kAnchoMaxEquiposCombusEqui);
}

void TPaginaCombusEqui::MoverEquipos(int ancho) {
  ancho_equipos_ = std::clamp(ancho, kAnchoMinEquiposCombusEqui, kAnchoMaxEquiposCombusEqui);
  if (!ini_.isEmpty()) platform::TIniFile(ini_).WriteInteger(kSeccionCombusEqui, "PnlEquipos", ancho_equipos_);
}

void TPaginaCombusEqui::GuardarCriterios() const {
  if (ini_.isEmpty()) return;
  // The key table needs pointers to modifiable members, which this const method cannot take from
  // criterios_, so it saves from a copy.
  app::lists::TCriteriosCombus copia = criterios_;
  warehouse::GuardarClavesFiltro(ini_, ClavesFiltroCombusEqui(kSeccionCombusEqui, copia));
}

void TPaginaCombusEqui::FiltroAceptado(const app::lists::TCriteriosCombus& criterios) {
  criterios_ = criterios;
  GuardarCriterios();
}

calc::TFiltroCombus TPaginaCombusEqui::FiltroCalculo() const {
  return app::lists::apoyo::FiltroCalculo(criterios_);
}

// With no machine the sheets are still recomputed, from an empty fuel list, instead of being left
// as they were for the previous one.
void TPaginaCombusEqui::Equipo(int equipo) {
  equipo_ = equipo;
  calc::PestanasPorOrden(equipo > 0 ? calc::CombustiblesEquipo(ctx_, equipo) : std::vector<calc::TCombusAsignado>{},
                         lineas_, paginas_);
}

void TPaginaCombusEqui::ActivarPagina(int pagina) {
  // The range is tested before `visible` is indexed. A hidden or invalid sheet leaves none active
  // (-1), which makes Linea return 0 and Filas return no rows.
  paginas_.activa = pagina >= 0 && pagina <= 2 && paginas_.visible[static_cast<std::size_t>(pagina)] ? pagina : -1;
  if (!ini_.isEmpty()) platform::TIniFile(ini_).WriteInteger(kSeccionCombusEqui, "PaginaControl", paginas_.activa);
}

bool TPaginaCombusEqui::HayFiltro() const {
  const app::lists::TCriteriosCombus& c = criterios_;
  return c.Combustible > 0 || c.Deposito > 0 || c.Surtidor > 0 || c.FormaPago > 0 || c.RepostadoPor > 0 ||
         c.Desde.isValid() || c.Hasta.isValid();
}

namespace {

// The rows of a sheet as listed (condition, order), open.
void AbrirFilasCombusEqui(calc::TConsulta& q, const std::string& tabla, const QString& condicion, int linea,
                          const std::string& primero) {
  const std::string d = std::to_string(linea);
  q.Linea("Select * Into Memory BdCombusEqui From " + tabla);
  q.Linea("Where " + condicion.toStdString());
  q.Linea("Order By " + (primero.empty() ? std::string() : primero + d + ", ") + "Fecha" + d + ", Codigo");
  q.Abrir();
}

}  // namespace

// Opens the same rows in the same order as the listing and hands the cursor to `buscar`, which
// must leave it on the row it found: the CODIGO returned is read from there.
int BuscarFilaCombusEqui(const calc::CalcContext& ctx, const std::string& tabla, const QString& condicion, int linea,
                         int actual, const std::function<bool(engine::TDataSet&)>& buscar,
                         const std::string& primero) {
  calc::TConsulta q(ctx, calc::TBase::Principal);
  AbrirFilasCombusEqui(q, tabla, condicion, linea, primero);
  if (q.q().IsEmpty()) return 0;
  if (actual > 0) q.q().Locate("CODIGO", actual);
  if (!buscar(q.q())) return 0;
  return calc::Entero(q.Campo("CODIGO"));
}

std::vector<TFilaCombusEqui> LeerFilasCombusEqui(const calc::CalcContext& ctx, const std::string& tabla,
                                                const QString& condicion, int linea, const std::string& primero) {
  std::vector<TFilaCombusEqui> filas;
  const std::string d = std::to_string(linea);
  calc::TConsulta q(ctx, calc::TBase::Principal);
  AbrirFilasCombusEqui(q, tabla, condicion, linea, primero);
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    const auto c = [&](const char* base) -> engine::TField& { return q.Campo(base + d); };
    TFilaCombusEqui f;
    // CODIGO has no line number because it belongs to the whole refuelling; the same code can
    // therefore appear on several sheets.
    f.codigo = calc::Entero(q.Campo("CODIGO"));
    f.fecha = calc::Fecha(c("FECHA"));
    f.horas_ant = fuel::LeerNum(c("HORAS_ANT"));
    f.horas_act = fuel::LeerNum(c("HORAS_ACT"));
    f.horas_trabajo = fuel::LeerNum(c("HORAS_TRABAJO"));
    f.cantidad = fuel::LeerNum(c("CANTIDAD"));
    f.precio = fuel::LeerNum(c("PRECIO"));
    f.importe = fuel::LeerNum(c("IMPORTE"));
    f.tipo_descuento = fuel::LeerNum(c("TIPO_DESCUENTO_"));
    f.descuento = fuel::LeerNum(c("DESCUENTO_"));
    f.total = fuel::LeerNum(c("TOTAL_"));
    f.consumo = fuel::LeerNum(c("CONSUMO_MEDIO"));
    f.propio = calc::Texto(c("S_COMBUS_PROPIO"));
    f.deposito = calc::Texto(c("S_DEPOSITO"));
    f.surtidor = calc::Texto(c("S_SURTIDOR"));
    f.forma_pago = calc::Texto(c("S_FORMAPAGO"));
    f.repos_por = calc::Texto(c("S_REPOS_POR"));
    filas.push_back(f);
  }
  return filas;
}

std::vector<TFilaCombusEqui> TPaginaCombusEqui::Filas() const {
  const int n = Linea();
  // Also protects the index below: with n at 0, n - 1 would fall outside orden_.
  if (n == 0 || equipo_ <= 0) return {};
  // Codes and dates only: the condition carries no typed text.
  // The saved index's first field (the date comes next in each).
  const std::string primero = PrimerCampoOrdenCombusEqui(orden_[static_cast<std::size_t>(n - 1)]);
  return LeerFilasCombusEqui(ctx_, "CombusEqui", app::lists::FiltroCombusEqui(equipo_, n, criterios_), n, primero);
}

bool TPaginaCombusEqui::ClickTitulo(int columna) {
  const int n = Linea();
  // With no active sheet n is 0 and the index comes back empty, so the early return also keeps
  // orden_ from being indexed at -1.
  const QString indice = IndiceTituloCombusEqui(columna, n);
  if (indice.isEmpty()) return false;
  orden_[static_cast<std::size_t>(n - 1)] = indice;
  if (!ini_.isEmpty())
    platform::TIniFile(ini_).WriteString(kSeccionCombusEqui, "OrdenIndice" + QString::number(n),
                                         orden_[static_cast<std::size_t>(n - 1)]);
  return true;
}

calc::ConsumptionFigures TPaginaCombusEqui::Totales() const {
  // The rows are read only to be counted. The calculation gets the same machine and criteria as
  // the listing, so both cover the same selection.
  const std::int64_t filas = static_cast<std::int64_t>(Filas().size());
  return calc::CalcularConsumoMedioEqui(ctx_, paginas_.activa, filas, "ConsuMedioEqui", "CombusEqui", "Cod_Equipo",
                                        equipo_, FiltroCalculo());
}

QString TPaginaCombusEqui::LineaInfo() const {
  const auto e = LeerEquipoCombus(ctx_, equipo_);
  if (!e) return {};
  return QStringLiteral(" Matrícula: ") + e->matricula + QStringLiteral(",  Código: ") + e->cod_equipo +
         QStringLiteral(",  Horas: ") + common::FormatearNumero(e->horas, 2);
}

QString TPaginaCombusEqui::TextoSinCombustibles(const QString& marca, const QString& modelo, const QString& matricula) {
  return QStringLiteral("Debe definir el/los combustible/s que usa el Equipo ") + marca + " " + modelo + " " +
         matricula + " " + QStringLiteral("para que la aplicación funcione correctamente.");
}

bool TPaginaCombusEqui::PuedeEditar(std::size_t filas) const {
  // The user's right is checked before the row count, so the empty-list message appears only to
  // someone who may edit.
  if (!kit::ConDerecho(ctx_, ctx_.estado->fModificar())) return false;
  if (filas > 0) return true;
  common::MostrarMensaje("Error al editar Combustible.", "La base de datos de Combustible está vacía.",
                         common::TipoMensaje::Error);
  return false;
}

bool TPaginaCombusEqui::PuedeEliminar(std::size_t filas) const {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (filas > 0) return true;
  common::MostrarMensaje("Error al eliminar Combustible.", "La base de datos de Combustible está vacía.",
                         common::TipoMensaje::Error);
  return false;
}

bool TPaginaCombusEqui::PuedeAnadir() const {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear())) return false;
  const auto e = LeerEquipoCombus(ctx_, equipo_);
  if (!e) return false;
  // The fuels are read again from the database instead of taken from the sheets, so one assigned
  // since the machine was chosen already counts.
  if (!calc::CombustiblesEquipo(ctx_, equipo_).empty()) return true;
  common::MostrarMensaje("Atención", TextoSinCombustibles(e->s_marca, e->s_modelo, e->matricula),
                         common::TipoMensaje::Atencion);
  return false;
}

}  // namespace equipfuel
