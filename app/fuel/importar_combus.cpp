/*
 * Turns a workbook into refuellings in two stages: LeerImporCombus builds checked rows in memory,
 * then GrabarImporCombus writes them inside one unit of work. A refused file travels as
 * EImporCombus and is shown by ImportarCombusExcel, while a failure during the writing passes up
 * to its caller. The writing depends on row order: rows are sorted by plate and date so that one
 * row's odometer reading becomes the starting point of the vehicle's next one. The refuelling, its
 * issue, the tank's stock and the vehicle's kilometres go together for each row, before the single
 * confirmation at the end.
 */
#include "app/fuel/importar_combus.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <map>

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/calc/deposito_combus.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/importes_combus.h"
#include "app/fuel/salida_combus.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace fuel {
namespace {

namespace ss = platform::spreadsheet;
using calc::Entero;
using calc::Numero;

// Being noreturn, it lets callers use an optional or an iterator straight after the check that
// calls it. The text goes out as UTF-8, which ImportarCombusExcel decodes again for the message.
[[noreturn]] void Rechazar(const QString& linea) { throw EImporCombus(linea.toStdString()); }

QString Celda(int fila, int columna) { return ss::CellReference(fila, columna); }

// The cell's text as the user sees it, for the messages.
QString TextoCelda(const ss::TCell& c) { return c.ToText().trimmed(); }

// Blank cells are refused before a conversion is tried, so the message says the cell is empty
// instead of malformed. The result refers into the sheet and must not outlive the workbook.
const ss::TCell& NoVacia(const ss::TSheet& hoja, int fila, int columna) {
  const ss::TCell& c = hoja.Cell(fila, columna);
  if (c.IsBlank()) Rechazar("La celda " + Celda(fila, columna) + " está vacía");
  return c;
}

// The sign is left to the caller: LeerImporCombus tests the quantity itself.
double NumeroCelda(const ss::TSheet& hoja, int fila, int columna) {
  const ss::TCell& c = NoVacia(hoja, fila, columna);
  const std::optional<double> v = c.ToDecimal();
  if (!v) Rechazar("La celda " + Celda(fila, columna) + " no contiene un número válido: \"" + TextoCelda(c) + "\"");
  return *v;
}

// A whole number within [minimo, maximo].
long long EnteroCelda(const ss::TSheet& hoja, int fila, int columna, long long minimo, long long maximo) {
  const ss::TCell& c = NoVacia(hoja, fila, columna);
  const std::optional<double> v = c.ToDecimal();
  // The cast drops the decimals, so 12.5 becomes 12, differs from the original and is refused,
  // while 12.0 passes.
  if (!v || *v != static_cast<double>(static_cast<long long>(*v)))
    Rechazar("La celda " + Celda(fila, columna) + " no contiene un número entero válido: \"" + TextoCelda(c) + "\"");
  if (*v < static_cast<double>(minimo) || *v > static_cast<double>(maximo))
    Rechazar("La celda " + Celda(fila, columna) + " está fuera de " + common::FormatearNumero(double(minimo), 0) +
             " - " + common::FormatearNumero(double(maximo), 0) + ": \"" + TextoCelda(c) + "\"");
  return static_cast<long long>(*v);
}

// Plate to vehicle code. Plates are trimmed here as TextoCelda trims the cell's, since the lookup
// needs an exact match. If two vehicles share a plate, the last one read stays.
std::map<QString, int> Vehiculos(const calc::CalcContext& ctx) {
  std::map<QString, int> r;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, Matricula Into Memory DbMatri from Matriculas"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) r[calc::Texto(q.Campo("MATRICULA")).trimmed()] = Entero(q.Campo("CODIGO"));
  return r;
}

// Driver code to name, used to fill in the name; a code missing here does not refuse the file.
std::map<int, QString> Conductores(const calc::CalcContext& ctx) {
  std::map<int, QString> r;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, Conductor Into Memory DbCondu from Conductores"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) r[Entero(q.Campo("CODIGO"))] = calc::Texto(q.Campo("CONDUCTOR"));
  return r;
}

// The km after of the vehicle's latest line-1 refuelling of its first fuel
// (0 when none).
int UltimoKmLinea1(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Km_Actual1, Fecha1 Into Memory BdCombus From Combustible",
                     "Where Matricula = :v and Orden_Combus1 = 1", "ORDER BY Fecha1"});
  q.Param("v").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) return 0;
  // The rows come in ascending date order, so the last one is the latest refuelling.
  q.q().Last();
  return Entero(q.Campo("KM_ACTUAL1"));
}

}  // namespace

QString PreguntaImporCombus() {
  return QStringLiteral(
      "Se dispone a Importar una tabla Excel de combustible.\rAsegurese de importar la tabla correcta.\rUna tabla "
      "Excel duplicada puede alterar la información\ralmacenada en la base de datos y no es facil de reparar,\r\r"
      "¿Desea continuar?");
}

QString ErrorImporCombus() {
  return QStringLiteral(" !!!!! ATENCION !!!!! \r El fichero no pudo ser importado\r Revise bien su estructura");
}

// The checks stop at the first bad cell, going row by row, so one refusal names one cell. Errors
// of the workbook reader are rethrown as EImporCombus; those of the database queries keep their
// own type.
std::vector<TFilaImporCombus> LeerImporCombus(const calc::CalcContext& ctx, const QString& fichero) {
  const QFileInfo info(fichero);
  if (!info.exists()) Rechazar("No existe el fichero " + fichero);
  // The size is tested before the workbook is opened, so an oversized file is not loaded into
  // memory.
  if (info.size() > kMaxBytesImporCombus) Rechazar("El fichero ocupa más de 20 MB");
  ss::TWorkbook libro;
  try {
    libro = ss::ReadWorkbook(fichero);
  } catch (const std::exception& e) {
    Rechazar(QString::fromUtf8(e.what()));
  }
  const ss::TSheet& hoja = libro.ActiveSheet();
  // Row 2 always; each next row while its column B holds something.
  int ultima = 2;
  // Column B just marks where the data ends; its content is not stored.
  while (ultima + 1 <= hoja.RowCount() && !hoja.Cell(ultima + 1, 2).IsBlank()) {
    ++ultima;
    // ultima is a sheet row and row 1 holds the titles, so the data rows are ultima - 1: row 10001
    // is still the 10,000th data row, and row 10002 refuses the file.
    if (ultima - 1 > kMaxFilasImporCombus) Rechazar("El fichero tiene más de 10.000 filas de datos");
  }
  // Both tables are read once up front, so the loop below needs no query per row.
  const std::map<QString, int> vehiculos = Vehiculos(ctx);
  const std::map<int, QString> conductores = Conductores(ctx);
  const QDate minima(1980, 1, 1);
  std::vector<TFilaImporCombus> filas;
  for (int f = 2; f <= ultima; ++f) {
    TFilaImporCombus r;
    r.fila = f;
    const ss::TCell& fecha = NoVacia(hoja, f, 1);
    const std::optional<QDate> d = fecha.ToDate();
    if (!d || !d->isValid())
      Rechazar("La celda " + Celda(f, 1) + " no contiene una fecha válida: \"" + TextoCelda(fecha) + "\"");
    // Both ends are accepted: 01/01/1980 and today itself pass.
    if (*d < minima || *d > ctx.Hoy())
      Rechazar("La fecha de la celda " + Celda(f, 1) + " está fuera de 01/01/1980 - " +
               ctx.Hoy().toString("dd/MM/yyyy") + ": \"" + d->toString("dd/MM/yyyy") + "\"");
    r.fecha = *d;
    r.matricula = TextoCelda(NoVacia(hoja, f, 4));
    const auto v = vehiculos.find(r.matricula);
    if (v == vehiculos.end())
      Rechazar("La matrícula de la celda " + Celda(f, 4) + " no existe: \"" + r.matricula + "\"");
    r.vehiculo = v->second;
    // The upper bound is the largest int, so the narrowing cast loses nothing.
    r.km = static_cast<int>(EnteroCelda(hoja, f, 5, 0, std::numeric_limits<int>::max()));
    // The driver is optional. A blank cell leaves code 0, for which the writer sets no driver
    // code; an unknown code is kept with an empty name.
    if (!hoja.Cell(f, 6).IsBlank()) {
      r.conductor = static_cast<int>(EnteroCelda(hoja, f, 6, 0, std::numeric_limits<int>::max()));
      const auto c = conductores.find(r.conductor);
      if (c != conductores.end()) r.s_conductor = c->second;
    }
    r.cantidad = NumeroCelda(hoja, f, 7);
    // Zero must be refused here because GrabarImporCombus divides the amount by this quantity.
    if (r.cantidad <= 0)
      Rechazar("La cantidad de la celda " + Celda(f, 7) + " debe ser mayor que 0: \"" + TextoCelda(hoja.Cell(f, 7)) +
               "\"");
    r.importe = NumeroCelda(hoja, f, 8);
    filas.push_back(std::move(r));
  }
  return filas;
}

// One pass in code order: 0 in primero means no tank seen yet, and code 6 ends the search at once.
// Tanks 2, 6 and 9 give 6; tanks 2 and 9 give 2.
int DepositoPropuestoImporCombus(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory BdDepos From DepoCombus", "Order By Codigo"});
  int primero = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int c = Entero(q.Campo("CODIGO"));
    if (c == 6) return 6;
    if (primero == 0) primero = c;
  }
  return primero;
}

// Expects rows already checked by LeerImporCombus: quantities above 0 and vehicle codes found. An
// exception leaves before Confirmar, so the unit stays unconfirmed.
std::vector<int> GrabarImporCombus(const calc::CalcContext& ctx, const std::vector<TFilaImporCombus>& filas,
                                   int deposito, const std::function<void(int)>& tras_fila) {
  std::vector<TFilaImporCombus> orden = filas;
  // The sort is stable, so two refuellings of one vehicle on the same day keep their order in the
  // file, and with it their odometer chain.
  std::stable_sort(orden.begin(), orden.end(), [](const TFilaImporCombus& a, const TFilaImporCombus& b) {
    if (a.matricula != b.matricula) return a.matricula < b.matricula;
    return a.fecha < b.fecha;
  });
  const bool por_cantidad = ctx.Config().F_Cantidad;
  std::vector<int> codigos;
  calc::TUnidadTrabajo uow(ctx);
  // The tank and its fuel, read inside the unit.
  calc::TConsulta t(ctx, calc::TBase::Principal,
                    {"Select Codigo, Deposito, Combustible Into Memory BdDepo From DepoCombus", "Where Codigo = :c"});
  t.Param("c").SetAsInteger(deposito);
  t.Abrir();
  if (t.q().IsEmpty()) throw std::runtime_error("DepoCombus " + std::to_string(deposito) + " does not exist");
  const QString s_deposito = calc::Texto(t.Campo("DEPOSITO")).left(20);
  int combustible = Entero(t.Campo("COMBUSTIBLE"));
  // A tank without a fuel code falls back to 1, because a line whose fuel is below 1 counts as
  // empty when CopiarLineas stages the listings.
  if (combustible <= 0) combustible = 1;
  QString s_combustible;
  {
    calc::TConsulta c(ctx, calc::TBase::Principal,
                      {"Select Codigo, Combustible Into Memory BdTipo From Combustibles", "Where Codigo = :c"});
    c.Param("c").SetAsInteger(combustible);
    c.Abrir();
    if (!c.q().IsEmpty()) s_combustible = calc::Texto(c.Campo("COMBUSTIBLE")).left(20);
  }
  std::map<int, int> anterior;  // per vehicle: the km after of its previous refuelling
  calc::TTabla combus(ctx, calc::TBase::Principal, "Combustible");
  combus->SetFiltered(false);
  for (const TFilaImporCombus& r : orden) {
    const auto v = LeerDatosVehiculo(ctx, r.vehiculo);
    if (!v) throw std::runtime_error("Matriculas " + std::to_string(r.vehiculo) + " no longer exists");
    // The stored reading is queried once per vehicle, before its first row is added; later rows
    // take the reading kept in the map. With 10,000 stored and rows of 10,400 and 10,900, the
    // distances are 400 and 500.
    if (!anterior.count(r.vehiculo)) anterior[r.vehiculo] = UltimoKmLinea1(ctx, r.vehiculo);
    // A previous reading of 0 means there is no usable one, and the vehicle's own counter takes
    // its place.
    const int km_anterior = anterior[r.vehiculo] > 0 ? anterior[r.vehiculo] : v->kilometros;
    const int recorrido = r.km - km_anterior;
    const double precio = r.importe / r.cantidad;
    combus->Append();
    engine::TDataSet& f = combus.t();
    f.FieldByName("MATRICULA").SetAsInteger(r.vehiculo);
    PonerTexto(f, "S_MATRICULA", v->matricula);
    PonerFecha(f, "FECHA1", r.fecha);
    f.FieldByName("KM_ANTERIOR1").SetAsInteger(km_anterior);
    f.FieldByName("KM_ACTUAL1").SetAsInteger(r.km);
    f.FieldByName("RECORRIDO_1").SetAsInteger(recorrido);
    // A distance of zero or less yields no consumption and the field is left unset; 40 litres over
    // 400 km store 10.
    if (const auto c = ConsumoPor100Km(r.cantidad, recorrido)) f.FieldByName("CONSUMO_MEDIO_KM_1").SetAsFloat(*c);
    f.FieldByName("CANTIDAD1").SetAsFloat(r.cantidad);
    f.FieldByName("PRECIO1").SetAsFloat(precio);
    f.FieldByName("IMPORTE1").SetAsFloat(r.importe);
    f.FieldByName("TOTAL_1").SetAsFloat(r.importe);
    f.FieldByName("COMBUSTIBLE1").SetAsInteger(combustible);
    PonerTexto(f, "S_COMBUSTIBLE1", s_combustible);
    f.FieldByName("ORDEN_COMBUS1").SetAsInteger(1);
    f.FieldByName("COMBUS_PROPIO1").SetAsBoolean(true);
    PonerTexto(f, "S_COMBUS_PROPIO1", "SI");
    f.FieldByName("DEPOSITO1").SetAsInteger(deposito);
    PonerTexto(f, "S_DEPOSITO1", s_deposito);
    if (r.conductor > 0) f.FieldByName("REPOSTADO_POR1").SetAsInteger(r.conductor);
    PonerTexto(f, "S_REPOS_POR1", r.s_conductor);
    f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    combus->Post();
    // The code is read after Post, since nothing here assigns it. It links the issue below to this
    // refuelling.
    const int codigo = Entero(combus.Campo("CODIGO"));
    codigos.push_back(codigo);

    // The issue repeats the figures of the refuelling just posted, so both records agree on
    // quantity, price and kilometres.
    TSalidaCombus s;
    s.dueno = TDuenoSalida::Vehiculo;
    s.codigo_dueno = codigo;
    s.fecha = r.fecha;
    s.deposito = deposito;
    s.s_deposito = s_deposito;
    s.combustible = combustible;
    s.s_combustible = s_combustible;
    s.cantidad = r.cantidad;
    s.precio = precio;
    s.total = r.importe;
    s.km_anterior = km_anterior;
    s.km_actual = r.km;
    s.vehiculo = *v;
    GrabarSalidaCombus(ctx, s);
    // The stock moves in the unit the mode keeps: for 40 litres costing 60, it passes 40 in
    // quantity mode and 60 in money mode.
    calc::ActualizarDepositoCombus(ctx, deposito, calc::TAccionDeposito::Anadir, 0,
                                   por_cantidad ? r.cantidad : r.importe, 0);
    // A vehicle's rows run in date order, so its last call carries the reading of its latest row.
    calc::ActualizarKmVehiculo(ctx, r.vehiculo, r.km);
    anterior[r.vehiculo] = r.km;
    // Runs before the confirmation, so an exception thrown by the callback also abandons the whole
    // import.
    if (tras_fila) tras_fila(codigo);
  }
  uow.Confirmar();
  return codigos;
}

// A missing callback counts as giving up: no file or tank 0 returns false. The tank is asked for
// before the file is read, so a refused file shows its message after both choices.
bool ImportarCombusExcel(const calc::CalcContext& ctx, const std::function<QString()>& elegir_fichero,
                         const std::function<int(int)>& elegir_deposito) {
  if (!common::MostrarPregunta("Atención", PreguntaImporCombus(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion))
    return false;
  const QString fichero = elegir_fichero ? elegir_fichero() : QString();
  if (fichero.isEmpty()) return false;
  const int deposito = elegir_deposito ? elegir_deposito(DepositoPropuestoImporCombus(ctx)) : 0;
  if (deposito <= 0) return false;
  std::vector<TFilaImporCombus> filas;
  try {
    filas = LeerImporCombus(ctx, fichero);
  } catch (const EImporCombus& e) {
    common::MostrarMensaje("Atención", ErrorImporCombus() + "\r" + QString::fromUtf8(e.what()),
                           common::TipoMensaje::Atencion);
    return false;
  }
  // Outside the try block above: errors here do not produce the refused-file message but reach the
  // caller.
  GrabarImporCombus(ctx, filas, deposito);
  common::MostrarMensaje("Atención", kImporCombusCorrecta, common::TipoMensaje::Atencion);
  return true;
}

}  // namespace fuel
