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
#include <cstdint>
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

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
  const std::int32_t recorrido = 400;
  // The itinerary's income (tax included) and the toll.
  const double precio = 500, impuestos = precio * m.rates.tax / 100;
  const double peaje = 20, peaje_impuestos = peaje * m.rates.tax / 100;
  const double ingresos = precio + impuestos, gastos = peaje + peaje_impuestos;
  const TRow vehiculo = {{"MATRICULA", v.plate.code},
                         {"S_MATRICULA", v.plate.text},
                         {"COD_UNIDAD", v.unit},
                         {"MARCA", v.make->code},
                         {"S_MARCA", v.make->text},
                         {"MODELO", v.model->code},
                         {"S_MODELO", v.model->text},
                         {"TIPO_VEHI", v.type->code},
                         {"S_TIPO_VEHI", v.type->text},
                         {"EMPRESA", v.company->code},
                         {"S_EMPRESA", v.company->text},
                         {"ESTADO_VEHI", "0"},
                         {"CONDUCTOR", conductor.name.code},
                         {"S_CONDUCTOR", conductor.name.text},
                         {"SERVICIO", servicio.code},
                         {"S_SERVICIO", servicio.text}};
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
                               {"GASTOS", gastos},
                               {"TOTAL", ingresos - gastos}});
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
