/*
 * Browses the archived breakdowns in two levels: the vehicles of HistoMatriculas and, for the
 * chosen one, its rows of HistoAverias. Control runs one way, from LeerVehiculos through
 * ElegirVehiculo, LeerAverias and ElegirAveria to ActivarAcciones, each step setting what the next
 * one reads. A row has two codes: Codigo identifies it in the list, while CodAveria leads to its
 * groups and line amounts. Mostrar comes first, since it loads the settings and opens the screen
 * that Cerrar closes.
 */
#include "app/breakdowns/pagina_histo_averias.h"

#include <algorithm>

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/breakdowns/historico_averias.h"
#include "app/calc/calc_datos.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"

namespace averias {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

// Holds the breakdown list's settings; the order of the vehicle list is kept apart, under
// HistoMatri.
const QString kSeccionHisto = QStringLiteral("HistoAveriasVehi");

constexpr kit::TOrdenColumna kOrdenesHisto[] = {{"FECHAINICIO", "Orden_FechaIni", "FechaInicio"},
                                                {"FECHAFIN", "Orden_FechaFin", "FechaFin"},
                                                {"S_TALLER", "Orden_Taller", "S_Taller"},
                                                {"KILOMETROS", "Orden_Km", "Kilometros"},
                                                {"HORAS", "Orden_Horas", "Horas"},
                                                {"FACTURA", "Orden_Factura", "Factura"},
                                                {"NUM_PEDIDO", "Orden_Pedido", "Num_Pedido"}};
// Orders of the vehicle list. ClicTituloVehiculos refuses a column without an entry here.
constexpr kit::TOrdenColumna kOrdenesVehiHisto[] = {{"MATRICULA", "Orden_Matri", "Matricula"},
                                                    {"COD_UNIDAD", "Orden_CodUnidad", "Cod_Unidad"},
                                                    {"S_TIPOVEHI", "Orden_TipoVehi", "S_TipoVehi"},
                                                    {"S_EMPRESA", "Orden_Empre_Matri", "S_Empresa"}};

}  // namespace

// No setting is read yet: orden_ learns its section and key here and gets its saved value in
// Mostrar.
TPaginaHistoAverias::TPaginaHistoAverias(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                                         QString rutaIni)
    : ctx_(ctx),
      estado_(estado),
      ini_(std::move(rutaIni)),
      orden_(kSeccionHisto, "OrdenIndice", kOrdenesHisto) {
  estado_.DeclararAcciones({"AccionEliminarUno", "AccionEliminarMatriSele", "AccionEliminarTodos", "AccionEliminarMatri", "AccionVisualizarDatos",
                            "AccionAveriaSeleccionada", "AccionImprimeUno",
                            "AccionImprimeTodos", "AccionFiltro", "AccionEliminarFiltro", "VolverABdOriginal",
                            "AccionPasaDatosExcel", "AccionDocEscaneadoA", "AccionDocEscaneadoR"});
}

// Closes the screen when the page goes away without a call to Cerrar; after an explicit one,
// pantalla_.Cerrar runs a second time.
TPaginaHistoAverias::~TPaginaHistoAverias() { Cerrar(); }

void TPaginaHistoAverias::Cerrar() { pantalla_.Cerrar(ctx_); }

void TPaginaHistoAverias::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionHisto, clave, valor);
}

// Starts from an empty filter so that nothing of an earlier showing survives, and chooses the
// first vehicle of the list, not the one shown before.
void TPaginaHistoAverias::Mostrar() {
  {
    const platform::TIniFile ini(ini_);
    orden_informe_ = ini.ReadString(kSeccionHisto, "OrdenIndiceEmpre", QString());
    filtro_ = {};
    filtro_.Taller = ini.ReadInteger(kSeccionHisto, "Taller", 0);
    const int grupo = ini.ReadInteger(kSeccionHisto, "Grupo", 0);
    // A group is stored only when positive; a missing or zero setting leaves no entry in Otros.
    if (grupo > 0) filtro_.Otros[kGrupo] = grupo;
    // A date text that can't be read becomes a null date, which counts as no limit in
    // FiltroActivo.
    filtro_.Desde = common::LeerTextoFecha(ini.ReadString(kSeccionHisto, "FechaDel", QString())).value_or(QDate());
    filtro_.Hasta = common::LeerTextoFecha(ini.ReadString(kSeccionHisto, "FechaAl", QString())).value_or(QDate());
    // Keeps the saved tab within 0 to 6: a 9 in the file opens tab 6, a -1 opens tab 0.
    pagina_ = std::clamp(ini.ReadInteger(kSeccionHisto, "Pagina", 0), 0, 6);
    indice_matri_ = ini.ReadString("HistoMatri", "IndiceMatri", QString());
  }
  // A saved order no title gives reads as none.
  orden_.Leer(ini_);
  pantalla_.Abrir(ctx_, kPaginaHistoAverias);
  LeerVehiculos();
  ElegirVehiculo(vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri);
}

// Reads the vehicles again and keeps the chosen one if it is still listed. If vehicle 12 was
// chosen and has gone, the first of the new list takes its place, or 0 when the list is empty,
// which also empties the breakdowns.
void TPaginaHistoAverias::Refrescar() {
  const int vehiculo = vehiculo_;
  LeerVehiculos();
  const bool sigue = std::any_of(vehiculos_.begin(), vehiculos_.end(),
                                 [vehiculo](const TVehiculoHistoAver& v) { return v.CodMatri == vehiculo; });
  ElegirVehiculo(sigue ? vehiculo : (vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri));
}

// The vehicle filter is read from the ini file on each call, so a change saved there takes effect
// at the next Refrescar. vehiculo_ is left as it was and may no longer be listed: callers must
// follow with ElegirVehiculo.
void TPaginaHistoAverias::LeerVehiculos() {
  vehiculos_.clear();
  const QString filtro = app::lists::FiltroMatriculas(kit::LeerFiltroHistoVehiculos(ini_));
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbHistoMatri from HistoMatriculas"});
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  // Without a saved order the vehicles come by Codigo.
  q.Linea("Order By " + (indice_matri_.isEmpty() ? std::string("Codigo") : kit::OrdenarPor(kOrdenesVehiHisto, indice_matri_)));
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TVehiculoHistoAver v;
    v.CodMatri = Entero(q.Campo("COD_MATRI"));
    v.Empresa = Entero(q.Campo("EMPRESA"));
    v.Matricula = calc::Texto(q.Campo("MATRICULA"));
    v.CodUnidad = calc::Texto(q.Campo("COD_UNIDAD"));
    v.STipoVehi = calc::Texto(q.Campo("S_TIPOVEHI"));
    v.SEmpresa = calc::Texto(q.Campo("S_EMPRESA"));
    vehiculos_.push_back(v);
  }
  estado_.PonerTexto("PnlNumRegMatri", QString::number(vehiculos_.size()));
}

// Gives 0 when the chosen vehicle is not in the list, which includes having none chosen.
int TPaginaHistoAverias::EmpresaVehiculo() const {
  for (const TVehiculoHistoAver& v : vehiculos_) {
    if (v.CodMatri == vehiculo_) return v.Empresa;
  }
  return 0;
}

// The code is not checked against the list; 0 means no vehicle and leaves the breakdowns empty.
void TPaginaHistoAverias::ElegirVehiculo(int codMatri) {
  vehiculo_ = codMatri;
  LeerAverias();
}

// One criterion is enough, and a single valid date counts. The chosen vehicle is not part of the
// filter.
bool TPaginaHistoAverias::FiltroActivo() const {
  return filtro_.Taller > 0 || filtro_.Otro(kGrupo) > 0 || filtro_.Desde.isValid() || filtro_.Hasta.isValid();
}

// Reads the chosen vehicle's rows under the current filter and order, then moves to the first one.
// The earlier selection is lost here, so a caller that wants to keep it must save it beforehand,
// as ClicTitulo does.
void TPaginaHistoAverias::LeerAverias() {
  filas_.clear();
  // No vehicle: no breakdown (vehicle code 0 selects none).
  const std::string condicion = vehiculo_ > 0 ? CondicionHistoAverias(ctx_, vehiculo_, filtro_)
                                              : std::string(" Where Matricula = 0");
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbHistoAverias from HistoAverias", condicion,
               "Order By " + kit::OrdenarPor(kOrdenesHisto, orden_.Indice())});
  double total = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaHistoAveria f;
    // The fields common to both tables come from the shared reader; COD_AVERIA exists for the
    // history row alone and is added after it.
    LeerFilaAveria(q, f);
    f.CodAveria = Entero(q.Campo("COD_AVERIA"));
    total += f.TotalRep;
    filas_.push_back(f);
  }
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  estado_.PonerTexto("LblImporteTotal", filas_.empty()
                                            ? QString()
                                            : kit::TextoTotal(QStringLiteral("Total Averías: "), total, 2));
  app::lists::TCriteriosDescripcion c;
  c.Taller = filtro_.Taller;
  c.Grupo = filtro_.Otro(kGrupo);
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridHistoAverias"), c, true, FiltroActivo());
  ElegirAveria(filas_.empty() ? 0 : filas_.front().Codigo);
}

// Null when actual_ matches no listed row. The row belongs to filas_, so don't keep the pointer
// across LeerAverias.
const TFilaHistoAveria* TPaginaHistoAverias::Actual() const { return kit::FilaConCodigo(filas_, actual_); }

// For a row with Codigo 7 and CodAveria 31, actual_ becomes 7 while groups and amounts are read
// with 31. A code not in the list passes 0 and a null row, which blanks the detail.
void TPaginaHistoAverias::ElegirAveria(int codigo) {
  actual_ = codigo;
  const TFilaHistoAveria* f = Actual();
  grupos_ = MostrarDetalleAveria(ctx_, estado_, true, f, f == nullptr ? 0 : f->CodAveria, vehiculo_,
                                 filtro_.Desde, filtro_.Hasta);
  ActivarAcciones();
}

// Asks the table again because the list rows lack fields shown here, such as ALBARAN or
// S_CONDUCTOR. If the row is gone, the thirteen labels still come, with empty values.
std::vector<std::pair<QString, QString>> TPaginaHistoAverias::DatosActual() const {
  std::vector<std::pair<QString, QString>> datos;
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbVerHisto from HistoAverias", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(actual_);
  q.Abrir();
  const bool hay = !q.q().IsEmpty();
  const auto texto = [&](const char* campo) { return hay ? calc::Texto(q.Campo(campo)) : QString(); };
  const auto fecha = [&](const char* campo) { return hay ? common::TextoFecha(calc::Fecha(q.Campo(campo))) : QString(); };
  // Kilometres of 0 or less are shown blank, but hours are blank only when null: a stored 0
  // appears as a number.
  const int km = hay ? Entero(q.Campo("KILOMETROS")) : 0;
  datos = {{QStringLiteral("Fecha Entrada"), fecha("FECHAINICIO")},
           {QStringLiteral("Fecha Salida"), fecha("FECHAFIN")},
           {QStringLiteral("Kilómetros"), km > 0 ? common::FormatearNumero(km, 0) : QString()},
           {QStringLiteral("Horas"), hay && !q.Campo("HORAS").IsNull()
                                         ? common::FormatearImporte(calc::Numero(q.Campo("HORAS")))
                                         : QString()},
           {QStringLiteral("Taller"), texto("S_TALLER")},
           {QStringLiteral("Factura"), texto("FACTURA")},
           {QStringLiteral("Albarán"), texto("ALBARAN")},
           {QStringLiteral("Garant. Rep."), fecha("GARANTIA_REP")},
           {QStringLiteral("Nº Pedido"), texto("NUM_PEDIDO")},
           {QStringLiteral("Conductor"), texto("S_CONDUCTOR")},
           {QStringLiteral("Servicio"), texto("S_SERVICIO")},
           {QStringLiteral("Documento escaneado 1"), texto("ANVERSO")},
           {QStringLiteral("Documento escaneado 2"), texto("REVERSO")}};
  return datos;
}

// With no rows there is no code to step to, so the selection stays untouched.
void TPaginaHistoAverias::Mover(int paso) {
  if (filas_.empty()) return;
  ElegirAveria(kit::CodigoTrasPaso(filas_, actual_, paso));
}

// Actions on a breakdown need rows in the list, those on the archive need vehicles, and the
// document ones need a current row with a file name. It must run after actual_ is set.
void TPaginaHistoAverias::ActivarAcciones() {
  const bool hay = !filas_.empty();
  const bool vehiculos = !vehiculos_.empty();
  const TFilaHistoAveria* f = Actual();
  estado_.HabilitarAccion("AccionEliminarUno", hay);
  estado_.HabilitarAccion("AccionEliminarMatriSele", hay);
  estado_.HabilitarAccion("AccionEliminarTodos", vehiculos);
  estado_.HabilitarAccion("AccionEliminarMatri", vehiculos);
  estado_.HabilitarAccion("AccionVisualizarDatos", hay);
  estado_.HabilitarAccion("AccionAveriaSeleccionada", hay);
  estado_.HabilitarAccion("AccionImprimeUno", hay);
  estado_.HabilitarAccion("AccionImprimeTodos", vehiculos);
  // Stays enabled with an empty list, so a filter that matches nothing can still be changed.
  estado_.HabilitarAccion("AccionFiltro", true);
  estado_.HabilitarAccion("AccionEliminarFiltro", FiltroActivo());
  estado_.HabilitarAccion("VolverABdOriginal", vehiculos);
  estado_.HabilitarAccion("AccionPasaDatosExcel", vehiculos);
  estado_.HabilitarAccion("AccionDocEscaneadoA", f != nullptr && !f->Anverso.isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", f != nullptr && !f->Reverso.isEmpty());
}

// Copies the workshop, the group and the dates; other criteria in the argument are dropped. The
// vehicles are not read again, because this filter acts on the breakdowns alone.
void TPaginaHistoAverias::AplicarFiltro(const kit::TCriteriosHisto& filtro) {
  filtro_ = {};
  filtro_.Taller = filtro.Taller;
  if (filtro.Otro(kGrupo) > 0) filtro_.Otros[kGrupo] = filtro.Otro(kGrupo);
  filtro_.Desde = filtro.Desde;
  filtro_.Hasta = filtro.Hasta;
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("Grupo", QString::number(filtro_.Otro(kGrupo)));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  LeerAverias();
}

// Empresa is no part of filtro_, so it is reset here; applying a filter leaves that key as it is.
void TPaginaHistoAverias::QuitarFiltro() {
  Escribir("Empresa", QStringLiteral("0"));
  AplicarFiltro({});
}

// The report order follows the grid where it has a counterpart: either date gives Orden_Fecha,
// while kilometres, hours or invoice leave the former choice standing.
void TPaginaHistoAverias::ClicTitulo(const QString& columna) {
  if (orden_.Elegir(columna, ini_)) {
    const QString c = columna.toUpper();
    if (c == "FECHAINICIO" || c == "FECHAFIN") orden_informe_ = QStringLiteral("Orden_Fecha");
    if (c == "S_TALLER") orden_informe_ = QStringLiteral("Orden_Taller");
    if (c == "NUM_PEDIDO") orden_informe_ = QStringLiteral("Orden_Pedido");
  }
  Escribir("OrdenIndiceEmpre", orden_informe_);
  // LeerAverias moves to the first row, so the code is kept to return to it. With 7 selected and 3
  // first after sorting, 7 is chosen again; if 7 is no longer listed, the next line falls back to
  // the first row.
  const int actual = actual_;
  LeerAverias();
  if (Actual() == nullptr || actual != actual_) ElegirAveria(actual);
  if (Actual() == nullptr) ElegirAveria(filas_.empty() ? 0 : filas_.front().Codigo);
}

// The new order must be in indice_matri_ before Refrescar, which sorts by it and keeps the chosen
// vehicle. An unknown column returns false and changes nothing.
bool TPaginaHistoAverias::ClicTituloVehiculos(const QString& columna) {
  const kit::TOrdenColumna* o = kit::OrdenDeColumna(kOrdenesVehiHisto, columna);
  if (o == nullptr) return false;
  indice_matri_ = QLatin1String(o->indice);
  platform::TIniFile(ini_).WriteString("HistoMatri", "IndiceMatri", indice_matri_);
  Refrescar();
  return true;
}

// The number is saved as given; Mostrar limits it when reading it back.
void TPaginaHistoAverias::CambiarPagina(int pagina) {
  pagina_ = pagina;
  Escribir("Pagina", QString::number(pagina));
}

}  // namespace averias
