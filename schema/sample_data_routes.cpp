// The sample data set's route rows: a client, an itinerary, a service and an
// expense type, and two sheets of 1234-BCD: an older one without trailer or
// lines, ending where the latest starts, and the latest towing R-1234-BBC
// with one itinerary line and one expense line. The latest ends at the
// vehicle's and the trailer's kilometres, so it raises neither, and is the
// vehicle's last route. An older sheet of 1234-BCD, ending where the older
// live one starts, with its itinerary and expense lines, is already in the
// history as the history move leaves it: the sheet appended then removed
// (the history keeps its code in COD_RUTA), its copy without the free
// itinerary, its lines under its code (the itinerary's without its
// itinerary code and date), the vehicle's copy and its fuels' copy.
// The latest sheet has its route fuel line too: litres from the main tank
// at the base before leaving, as the sheet's Accept carries such a line
// over: its refuelling record and its issue out of the tank (the tank's
// stock already counts them), and the sheet's expenses include it.
#include <cstdint>
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

namespace {

struct TLineaCombus {
  TDay fecha;
  std::int32_t km_anterior, km_actual;
  double litros, precio;
};

// Route sheet `hoja`'s fuel line (the sheet's first fuel, from the main
// tank) and what accepting the sheet leaves of it: the refuelling record
// (its fields by name, the consumption in its kilometre twin, the line's
// code in COD_COMBUS_RUTA) and the issue out of the tank.
void CombustibleRuta(TMuestra& m, std::int32_t hoja, const TVehicle& v, const TPerson& conductor,
                     const TLineaCombus& l) {
  TSampleTables& t = m.t;
  const std::int32_t recorrido = l.km_actual - l.km_anterior;
  const double importe = l.litros * l.precio;
  const double consumo = l.litros * 100 / recorrido;
  const TRow linea = {{"COD_RUTA", hoja},
                      {"MATRICULA", v.plate.code},
                      {"S_MATRICULA", v.plate.text},
                      {"FECHA1", l.fecha},
                      {"ORDEN_COMBUS1", std::int32_t{1}},
                      {"COMBUSTIBLE1", m.diesel},
                      {"S_COMBUSTIBLE1", m.diesel_text},
                      {"KM_ANTERIOR1", l.km_anterior},
                      {"KM_ACTUAL1", l.km_actual},
                      {"RECORRIDO_1", recorrido},
                      {"CANTIDAD1", l.litros},
                      {"PRECIO1", l.precio},
                      {"IMPORTE1", importe},
                      {"TOTAL_1", importe},
                      {"COMBUS_PROPIO1", true},
                      {"S_COMBUS_PROPIO1", std::string("SI")},
                      {"DEPOSITO1", m.tank.code},
                      {"S_DEPOSITO1", m.tank.text},
                      {"FORMA_PAGO1", m.card},
                      {"S_FORMA_PAGO1", m.card_text},
                      {"REPOSTADO_POR1", conductor.name.code},
                      {"S_REPOS_POR1", conductor.name.text}};
  TRow fila = linea;
  fila.push_back({"CONSUMO_MEDIO_1", consumo});
  const std::int32_t codigo = t.Append("CombusRuta", fila);
  TRow repostaje = linea;
  repostaje.push_back({"COD_COMBUS_RUTA", codigo});
  repostaje.push_back({"CONSUMO_MEDIO_KM_1", consumo});
  t.Append("Combustible", repostaje);
  TRow salida = VehicleCopy(v);
  salida.insert(salida.end(),
                {{"KM_ANTERIOR", l.km_anterior}, {"KM_ACTUAL", l.km_actual}, {"COD_COMBUS_RUTA", codigo}});
  TankIssue(m, l.fecha, l.litros, l.precio, salida);
}

}  // namespace

void Rutas(TMuestra& m) {
  TSampleTables& t = m.t;
  const TNamed cliente = AddNamed(t, "Clientes", "CLIENTE", "TRANSPORTES DEL SUR",
                                  {{"POBLACION", "SEVILLA"}, {"PROVINCIA", "SEVILLA"}});
  const TNamed itinerario = AddNamed(t, "Itinerarios", "ITINERARIO", "MADRID - SEVILLA");
  const TNamed servicio = AddNamed(t, "ServicioRuta", "SERVICIO", "REPARTO");
  const TNamed gasto = AddNamed(t, "TipoGastoRuta", "GASTO", "PEAJE");
  const TVehicle& v = m.vehicles.front();        // 1234-BCD
  const TVehicle& remolque = m.vehicles.back();  // R-1234-BBC
  const TPerson& conductor = m.people.front();
  const std::int32_t recorrido = m.route_run;
  // The itinerary's income (tax included) and the toll.
  const double precio = 500, impuestos = precio * m.rates.tax / 100;
  const double peaje = 20, peaje_impuestos = peaje * m.rates.tax / 100;
  const double ingresos = precio + impuestos, gastos = peaje + peaje_impuestos;
  // The route fuel line: from the truck's refuelling before (500 km back)
  // to the sheet's start.
  const double precio_litro = 1.25, combustible = m.route_litres * precio_litro;
  const std::int32_t km_combus = v.km - recorrido, recorrido_combus = 500 - recorrido;
  TRow vehiculo = VehicleCopy(v);
  vehiculo.insert(vehiculo.end(), {{"EMPRESA", v.company->code},
                                   {"S_EMPRESA", v.company->text},
                                   {"ESTADO_VEHI", "0"},
                                   {"CONDUCTOR", conductor.name.code},
                                   {"S_CONDUCTOR", conductor.name.text},
                                   {"SERVICIO", servicio.code},
                                   {"S_SERVICIO", servicio.text}});
  TRow anterior = vehiculo;
  anterior.insert(anterior.end(), {{"FECHA_SALE", m.day(-12)},
                                   {"FECHA_LLEGA", m.day(-12)},
                                   {"KM_INICIO", v.km - 2 * recorrido},
                                   {"KM_FIN", v.km - recorrido},
                                   {"RECORRIDO", recorrido},
                                   {"INGRESOS", 0.0},
                                   {"GASTOS", 0.0},
                                   {"TOTAL", 0.0}});
  t.Append("HojasRuta", anterior);
  TRow ultima = vehiculo;
  ultima.insert(ultima.end(), {{"FECHA_SALE", m.day(-5)},
                               {"FECHA_LLEGA", m.day(-4)},
                               {"KM_INICIO", v.km - recorrido},
                               {"KM_FIN", v.km},
                               {"RECORRIDO", recorrido},
                               {"REMOLQUE", remolque.plate.code},
                               {"S_REMOLQUE", remolque.plate.text},
                               {"KM_INI_REMOL", remolque.km - recorrido},
                               {"KM_FIN_REMOL", remolque.km},
                               {"RECORRIDO_REMOL", recorrido},
                               {"INGRESOS", ingresos},
                               {"GASTOS", gastos + combustible},
                               {"TOTAL", ingresos - gastos - combustible}});
  // A sheet's itinerary and expense lines (`history`: as the move copies
  // them), run `days_ago` from `km_start`.
  const auto lineas = [&](std::int32_t hoja, bool history, int days_ago, std::int32_t km_start) {
    TRow itinerary = {{"COD_RUTA", hoja},
                      {"MATRICULA", v.plate.code},
                      {"S_MATRICULA", v.plate.text},
                      {"CLIENTE", cliente.code},
                      {"S_CLIENTE", cliente.text},
                      {"ITINERARIO", itinerario.text},
                      {"KM_INICIO", km_start},
                      {"KM_FIN", km_start + recorrido},
                      {"RECORRIDO_ITI", recorrido},
                      {"PRECIO", precio},
                      {"TIPO_IMPUESTO", m.rates.tax_code},
                      {"IMPUESTOS_ITI", impuestos},
                      {"TOTAL", ingresos},
                      {"RUTA", servicio.text}};
    if (!history) {
      itinerary.push_back({"COD_ITINERARIO", itinerario.code});
      itinerary.push_back({"FECHA", m.day(-days_ago)});
    }
    t.Append(history ? "HistoItinerariosRuta" : "ItinerariosRuta", itinerary);
    t.Append(history ? "HistoGastosRuta" : "GastosRuta", {{"COD_RUTA", hoja},
                                                          {"MATRICULA", v.plate.code},
                                                          {"S_MATRICULA", v.plate.text},
                                                          {"COD_UNIDAD", v.unit},
                                                          {"FECHA", m.day(-days_ago)},
                                                          {"GASTO", gasto.code},
                                                          {"S_GASTO", gasto.text},
                                                          {"CANTIDAD", 1.0},
                                                          {"PRECIO", peaje},
                                                          {"TIPO_IMPUESTO", m.rates.tax_code},
                                                          {"IMPORTE", peaje},
                                                          {"IMPUESTOS", peaje_impuestos},
                                                          {"TOTAL", gastos}});
  };
  const std::int32_t hoja = t.Append("HojasRuta", ultima);
  lineas(hoja, false, 5, v.km - recorrido);
  CombustibleRuta(m, hoja, v, conductor,
                  {m.day(-5), km_combus - recorrido_combus, km_combus, m.route_litres, precio_litro});

  TRow historica = vehiculo;
  historica.insert(historica.end(), {{"FECHA_SALE", m.day(-40)},
                                     {"FECHA_LLEGA", m.day(-39)},
                                     {"KM_INICIO", v.km - 3 * recorrido},
                                     {"KM_FIN", v.km - 2 * recorrido},
                                     {"RECORRIDO", recorrido},
                                     {"INGRESOS", ingresos},
                                     {"GASTOS", gastos},
                                     {"TOTAL", ingresos - gastos}});
  const std::int32_t movida = t.Append("HojasRuta", historica);
  t.Remove("HojasRuta", movida);
  historica.push_back({"COD_RUTA", movida});
  t.Append("HistoRutas", historica);
  lineas(movida, true, 40, v.km - 3 * recorrido);
  HistoVehiculo(m, v);
  t.Append("HistoCombusUsaVehi", {{"COMBUSTIBLE", m.diesel_text},
                                  {"COD_COMBUS", m.diesel},
                                  {"MATRICULA", v.plate.code},
                                  {"S_MATRICULA", v.plate.text},
                                  {"COD_UNIDAD", v.unit},
                                  {"COMBUS_PROPIO", true},
                                  {"ORDEN_COMBUS", std::int32_t{1}}});

  t.Append("UltimaRuta", {{"MATRICULA", v.plate.code},
                          {"S_MATRICULA", v.plate.text},
                          {"KM_INICIO", v.km - recorrido},
                          {"KM_FIN", v.km},
                          {"CONDUCTOR", conductor.name.code},
                          {"S_CONDUCTOR", conductor.name.text},
                          {"SERVICIO", servicio.code},
                          {"S_SERVICIO", servicio.text},
                          {"REMOLQUE", remolque.plate.code},
                          {"S_REMOLQUE", remolque.plate.text},
                          {"KM_INI_REMOL", remolque.km - recorrido},
                          {"KM_FIN_REMOL", remolque.km}});
}

}  // namespace schema::muestra
