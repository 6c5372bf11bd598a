/*
 * Builds the Excel listing of vehicle refuellings. ExportarCombusExcel passes the kit a callback
 * that gathers the lines with ReunirCombusExcel and turns them into cells with FilasExcelCombus.
 * Gathering picks the vehicles, reads their refuelling records from the live table, the history
 * table or both, and splits each record into its fuel lines, up to three. Distances, hours and
 * consumptions are worked here from the stored readings, while the other figures are copied as
 * stored.
 */
#include "app/fuel/exportar_combus.h"

#include <algorithm>
#include <unordered_map>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/fuel/campos_combus.h"
#include "common/util_sistema.h"

namespace fuel {
namespace {

// " Where " before the first part, " and " before the others.
void Anadir(std::string& clausula, const std::string& parte) {
  // The leading space matters: the clause is appended straight after a table name, or after the
  // previous condition. An empty clause is what marks the first part.
  clausula += clausula.empty() ? " Where " : " and ";
  clausula += parte;
}

// "((Campo1 op v) or (Campo2 op v) or (Campo3 op v))".
std::string TresLineas(const char* campo, const char* op, const std::string& valor) {
  // The outer brackets keep the three alternatives together when the condition is joined to others
  // with "and". For "Deposito", "=" and "4" the result is "((Deposito1 = 4) or (Deposito2 = 4) or
  // (Deposito3 = 4))".
  std::string r = "(";
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) r += " or ";
    r += "(" + std::string(campo) + std::to_string(n) + " " + op + " " + valor + ")";
  }
  return r + ")";
}

std::string FechaSqlTexto(const QDate& fecha) { return "'" + common::FechaSql(fecha).toStdString() + "'"; }

// The lines of the vehicles `vehiculos` (codes, in their order), read in
// one query for all of them: each vehicle's lines in the order its own
// query gives them, the vehicles in the order given.
void ReunirVehiculos(const calc::CalcContext& ctx, bool historia, const std::vector<int>& vehiculos,
                     const TFiltroCombusVehi& f, std::vector<TFilaExcelCombus>& filas,
                     const std::function<void()>& paso) {
  std::unordered_map<int, std::vector<TFilaExcelCombus>> por_vehiculo;
  // Every wanted vehicle gets its entry beforehand, so the map also serves as the list of accepted
  // codes; a repeated code keeps its single entry.
  for (int v : vehiculos) por_vehiculo.try_emplace(v);
  // Only a single vehicle is named in the query. For several, the statement carries just the other
  // criteria, and rows of vehicles that were not asked for are dropped in the loop.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbCombus", std::string("from ") + (historia ? "HistoCombustible" : "Combustible") +
                                                           ClausulaCombusExcel(vehiculos.size() == 1 ? vehiculos.front() : 0, f)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const auto suyo = por_vehiculo.find(calc::Entero(q.Campo("MATRICULA")));
    if (suyo == por_vehiculo.end()) continue;
    for (int n = 1; n <= 3; ++n) {
      const std::string s = std::to_string(n);
      const auto c = [&](const std::string& base) -> engine::TField& { return q.Campo(base + s); };
      // A line without a fuel code is unused and gives no row, so one record yields from none to
      // three rows.
      if (calc::Entero(c("COMBUSTIBLE")) <= 0) continue;
      TFilaExcelCombus r;
      r.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
      r.Combustible = calc::Texto(c("S_COMBUSTIBLE"));
      r.Fecha = calc::Fecha(c("FECHA"));
      r.KmAnterior = LeerNum(c("KM_ANTERIOR"));
      r.KmActual = LeerNum(c("KM_ACTUAL"));
      // Worked from the two readings instead of being read from the record: 1000 and 1250 give
      // 250. When the current reading is not above the previous one the distance stays blank, and
      // so does the consumption that depends on it.
      if (r.KmActual.value_or(0) > r.KmAnterior.value_or(0)) r.Recorrido = *r.KmActual - r.KmAnterior.value_or(0);
      r.HAnterior = LeerNum(c("H_ANTERIOR"));
      r.HActual = LeerNum(c("H_ACTUAL"));
      if (r.HActual.value_or(0) > r.HAnterior.value_or(0)) r.HorasTrabajo = *r.HActual - r.HAnterior.value_or(0);
      r.Cantidad = LeerNum(c("CANTIDAD"));
      r.Precio = LeerNum(c("PRECIO"));
      r.Importe = LeerNum(c("IMPORTE"));
      r.Descuento = LeerNum(c("DESCUENTO_"));
      r.Total = LeerNum(c("TOTAL_"));
      // Consumption is per 100 units of distance and per hour: 50 litres over 250 give 20, and 40
      // litres in 8 hours give 5. The tests above zero avoid a division by zero and leave the cell
      // blank; a blank quantity counts as 0.
      if (r.Recorrido.value_or(0) > 0) r.ConsumoKm = r.Cantidad.value_or(0) * 100 / *r.Recorrido;
      if (r.HorasTrabajo.value_or(0) > 0) r.ConsumoHora = r.Cantidad.value_or(0) / *r.HorasTrabajo;
      r.Propio = calc::Texto(c("S_COMBUS_PROPIO"));
      r.Deposito = calc::Texto(c("S_DEPOSITO"));
      r.Surtidor = calc::Texto(c("S_SURTIDOR"));
      r.FormaPago = calc::Texto(c("S_FORMA_PAGO"));
      r.ReposPor = calc::Texto(c("S_REPOS_POR"));
      suyo->second.push_back(std::move(r));
      // Progress advances once per line kept, not per record read; the callback may be empty.
      if (paso) paso();
    }
  }
  // (A vehicle listed twice, as the history may hold it, gives its lines twice.)
  for (int v : vehiculos) {
    // The lines are copied, not moved, because the same vehicle may come up again in the list and
    // needs them a second time.
    const auto& suyas = por_vehiculo[v];
    filas.insert(filas.end(), suyas.begin(), suyas.end());
  }
}

// The code is in a different column in each table: Codigo for live vehicles, Cod_Matri in the
// history. The order by plate matters to the callers, since ReunirVehiculos gives the lines out in
// the order of this list. Repeated codes are kept.
std::vector<int> Vehiculos(const calc::CalcContext& ctx, bool historia, const app::shell::TFiltroVehiculos& filtro) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select ") + (historia ? "Cod_Matri" : "Codigo") + ", Matricula Into Memory DbMatri",
                     std::string("from ") + (historia ? "HistoMatriculas" : "Matriculas") +
                         calc::CondicionVehiculos(filtro),
                     "ORDER BY Matricula"});
  std::vector<int> codigos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO")));
  return codigos;
}

}  // namespace

// Criteria that are not set add nothing, so the result is empty when there are none. Vehicle 7
// with tank 4 gives " Where Matricula = 7 and " followed by the three-line condition on Deposito.
// A condition is met as soon as one of the record's three lines meets it.
std::string ClausulaCombusExcel(int vehiculo, const TFiltroCombusVehi& f) {
  std::string c;
  if (vehiculo > 0) Anadir(c, "Matricula = " + std::to_string(vehiculo));
  if (f.Desde.isValid()) Anadir(c, TresLineas("Fecha", ">=", FechaSqlTexto(f.Desde)));
  if (f.Hasta.isValid()) Anadir(c, TresLineas("Fecha", "<=", FechaSqlTexto(f.Hasta)));
  const std::pair<const char*, int> codigos[] = {{"Deposito", f.Deposito},      {"Surtidor", f.Surtidor},
                                                 {"Forma_Pago", f.FormaPago},   {"Repostado_Por", f.RepostadoPor},
                                                 {"Combustible", f.Combustible}};
  for (const auto& [campo, codigo] : codigos) {
    // A code of 0 or below means that the criterion was not chosen.
    if (codigo > 0) Anadir(c, TresLineas(campo, "=", std::to_string(codigo)));
  }
  return c;
}

std::vector<TFilaExcelCombus> ReunirCombusExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombus& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso) {
  std::vector<TFilaExcelCombus> filas;
  // A negative VehiSele selects nothing, 0 takes the one vehicle passed in, and a positive value
  // takes the vehicles that match the filter.
  if (c.VehiSele < 0) return filas;
  const bool uno = c.VehiSele == 0;
  // The vehicle list is looked up again for each table, because live and history vehicles come
  // from different tables.
  const auto reunir = [&](bool historia) {
    // A vehicle without its code would take every vehicle's lines.
    if (uno && vehiculo <= 0) return;
    ReunirVehiculos(ctx, historia, uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, historia, filtro), c.filtro,
                    filas, paso);
  };
  // With historico set only the history is read, whatever ConHistorico says, and the lines keep
  // the plate order of the vehicle list without a further sort.
  if (historico) {
    reunir(true);
    return filas;
  }
  reunir(false);
  if (c.ConHistorico) reunir(true);
  // Live and history lines together, by plate and date.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelCombus& a, const TFilaExcelCombus& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Fecha < b.Fecha;
  });
  return filas;
}

// The order of these 21 columns is a contract with FilasExcelCombus, which fills its cells by
// position; adding or moving a column means changing both.
std::vector<kit::TColumnaExcel> ColumnasExcelCombus() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto, 20},     {"COMBUSTIBLE", TClase::Texto, 20},  {"FECHA", TClase::Fecha},
          {"KM ANTERIOR", TClase::Numero},      {"KM ACTUAL", TClase::Numero},       {"RECORRIDO", TClase::Numero},
          {"CONSUMO MEDIO", TClase::Numero},    {"HORAS ANT", TClase::Numero},       {"HORAS ACTUAL", TClase::Numero},
          {"HORAS TRABAJO", TClase::Numero},    {"CONSU MEDIO HORA", TClase::Numero}, {"CANTIDAD", TClase::Numero},
          {"PRECIO", TClase::Numero},           {"IMPORTE", TClase::Numero},         {"DESCUENTO", TClase::Numero},
          {"TOTAL", TClase::Numero},            {"COMBUS PROPIO", TClase::Texto, 2}, {"DEPOSITO", TClase::Texto, 20},
          {"SURTIDOR", TClase::Texto, 20},      {"FORMAPAGO", TClase::Texto, 20},    {"REPOSTADO POR", TClase::Texto, 40}};
}

std::vector<kit::TFilaExcel> FilasExcelCombus(const std::vector<TFilaExcelCombus>& filas) {
  // A missing number becomes an empty cell and not a 0, so a blank reading can be told from a real
  // zero.
  const auto n = [](const std::optional<double>& v) -> kit::TValorExcel {
    if (v) return *v;
    return std::monostate{};
  };
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaExcelCombus& f : filas) {
    kit::TValorExcel fecha;
    // An invalid date leaves the cell value as it was constructed.
    if (f.Fecha.isValid()) fecha = f.Fecha;
    // The values follow ColumnasExcelCombus one by one; for instance the consumption per distance
    // comes right after the distance, and the one per hour right after the hours worked.
    r.push_back({f.Matricula, f.Combustible, fecha, n(f.KmAnterior), n(f.KmActual), n(f.Recorrido), n(f.ConsumoKm),
                 n(f.HAnterior), n(f.HActual), n(f.HorasTrabajo), n(f.ConsumoHora), n(f.Cantidad), n(f.Precio),
                 n(f.Importe), n(f.Descuento), n(f.Total), f.Propio, f.Deposito, f.Surtidor, f.FormaPago,
                 f.ReposPor});
  }
  return r;
}

kit::TResultadoExcel ExportarCombusExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombus& c, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro,
                                         const std::function<QString()>& elegir,
                                         platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                         kit::IProgreso* progreso) {
  // The rows are gathered inside the callback so that the kit can supply paso, which reaches
  // ReunirVehiculos and is called for each line. The callback holds references to this function's
  // arguments, so it may only run during this call.
  return kit::ExportarFilasExcel(
      ColumnasExcelCombus(),
      [&](const std::function<void()>& paso) {
        return FilasExcelCombus(ReunirCombusExcel(ctx, c, vehiculo, historico, filtro, paso));
      },
      elegir, abrir, ruta, progreso);
}

}  // namespace fuel
