// Fuel consumption figures of the fuel list screens: for the active fuel
// page, the distance or hours, litres and money of the rows the list shows
// (same key, same filter codes, on that page's columns), and the litres
// per 100 km and per hour, written into the screen's one-row result table
// of the local database (the labels are bound to it) and returned.
#pragma once

#include <QDate>
#include <array>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

struct ConsumptionFigures {
  std::optional<double> distancia, horas, cantidad, importe, por_100km, por_hora;
};

// The per-100-km and per-hour figures, each only when the litres and the
// distance (hours) are above 0.
ConsumptionFigures Cifras(double distancia, double horas, double cantidad, double importe);

struct TFiltroCombus {
  int combustible = 0, deposito = 0, surtidor = 0, forma_pago = 0, repostado_por = 0;
  QDate desde, hasta;
};

// Vehicles (ConsumoMedio / HistoConsumoMedio from Combustible /
// HistoCombustible). pagina: the active fuel page 0..2, -1 none. When
// neither distance nor hours is above 0 the figures are blank.
ConsumptionFigures CalcularConsumoMedio(const CalcContext& ctx, int pagina, std::int64_t filas,
                                        const std::string& resultado, const std::string& origen,
                                        const std::string& campo_clave, int clave, const TFiltroCombus& filtro);

// Equipment (ConsuMedioEqui / HistoConsuMedioEqui from CombusEqui /
// HistoCombusEqui): no rows empty the result table.
ConsumptionFigures CalcularConsumoMedioEqui(const CalcContext& ctx, int pagina, std::int64_t filas,
                                            const std::string& resultado, const std::string& origen,
                                            const std::string& campo_clave, int clave, const TFiltroCombus& filtro);

// A route's fuel (ConsuMedioRuta from CombusRuta): the page's fuel type
// code filters the sums.
ConsumptionFigures CalcularConsumoMedioRuta(const CalcContext& ctx, int pagina, std::int64_t filas, int ruta,
                                            const std::array<int, 3>& combustibles);

}  // namespace calc
