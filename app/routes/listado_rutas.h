// The route list reports ("Listado de Rutas ordenado por Matrícula", "...
// por Fecha", "... por Conductor", "... por Servicio"): the sheets under the
// criteria gathered into the local scratch table ListaRutas (every field of
// the sheet by name, COD_RUTA the sheet's key, S_EMPRESA the vehicle's
// company), each sheet with its itinerary, fuel (the record's last filled
// line) and expense lines within the line criteria, one printed row per
// line; totals per sheet, vehicle (or driver run), company and report. From
// the live tables, or from their history twins for the route history.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"
#include "platform/report/report.h"

namespace routes {

enum class TOrdenListaRutas { Matricula = 0, Fecha = 1, Conductor = 2, Servicio = 3 };

struct TCriteriosListaRutas {
  int vehiculo = 0;  // 0: every vehicle
  QDate desde, hasta;
  bool historico = false;
  TOrdenListaRutas orden = TOrdenListaRutas::Matricula;
  // Codes; 0 = not set. Company: the vehicles'; driver, service: the
  // sheets'; client, itinerary: the itinerary lines'; fuel: the fuel
  // lines' first line; payment method: fuel and expense lines; expense
  // type: the expense lines.
  int empresa = 0, conductor = 0, servicio = 0, cliente = 0, itinerario = 0, combustible = 0, forma_pago = 0,
      tipo_gasto = 0;
  // The main vehicle filter (live sheets only; its own company left out:
  // `empresa` takes its place).
  app::shell::TFiltroVehiculos filtro_vehiculos{};
};

// The report's title for the order.
QString TituloListaRutas(TOrdenListaRutas orden);

// Empties ListaRutas and gathers the sheets; how many.
int LlenarListaRutas(const calc::CalcContext& ctx, const TCriteriosListaRutas& c);

// The sums the report prints for one sheet: income (itinerary totals),
// fuel amount counted as an expense (TOTAL_ by plate, IMPORTE otherwise),
// expense lines' total, the itinerary and fuel distances.
struct TSumasHojaLista {
  double ingresos = 0, combustible = 0, gastos_ruta = 0;
  double recorrido_iti = 0, recorrido_combus = 0;
  double Gastos() const { return combustible + gastos_ruta; }
};
TSumasHojaLista SumasHojaLista(const calc::CalcContext& ctx, const TCriteriosListaRutas& c, int ruta);

// The report; with nothing gathered, "No hay datos para imprimir"
// ("Atención") and none. The scratch table is emptied afterwards.
std::optional<platform::report::PreparedReport> GenerarListadoRutas(const calc::CalcContext& ctx,
                                                                     const TCriteriosListaRutas& c);

}  // namespace routes
