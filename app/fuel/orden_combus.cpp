/*
 * Links the sortable columns of each fuel line's grid to index names, and finds the sort a page
 * starts with. OrdenCombus joins a line's columns to its Config.ini key; OrdenInicialCombus reads
 * the saved index through it.
 */
#include "app/fuel/orden_combus.h"

#include <span>

namespace fuel {
namespace {

constexpr kit::TOrdenColumna kOrden1[] = {
    {"FECHA1", "Orden_Fecha1"}, {"S_DEPOSITO1", "Orden_Deposito1"}, {"S_FORMA_PAGO1", "Forma_Pago1"}};
constexpr kit::TOrdenColumna kOrden2[] = {
    {"FECHA2", "Orden_Fecha2"}, {"S_DEPOSITO2", "Orden_Deposito2"}, {"S_FORMA_PAGO2", "Forma_Pago2"}};
constexpr kit::TOrdenColumna kOrden3[] = {
    {"FECHA3", "Orden_Fecha3"}, {"S_DEPOSITO3", "Orden_Deposito3"}, {"S_FORMA_PAGO3", "Forma_Pago3"}};

std::span<const kit::TOrdenColumna> OrdenesLinea(int linea) {
  if (linea == 2) return kOrden2;
  if (linea == 3) return kOrden3;
  return kOrden1;
}

}  // namespace

kit::TOrdenColumnas OrdenCombus(int linea) {
  // Any line outside 1..3 becomes 1 before use, so key and columns agree: 0 or 4 gives
  // "OrdenIndice1" with kOrden1.
  const int n = linea >= 1 && linea <= 3 ? linea : 1;
  return kit::TOrdenColumnas("CombusVehi", "OrdenIndice" + QString::number(n), OrdenesLinea(n));
}

QString OrdenInicialCombus(const QString& config_ini, const std::array<int, 3>& lineas) {
  for (int n = 1; n <= 3; ++n) {
    if (lineas[static_cast<std::size_t>(n - 1)] != n) continue;
    kit::TOrdenColumnas orden = OrdenCombus(n);
    orden.Leer(config_ini);
    return orden.Indice();
  }
  return {};
}

}  // namespace fuel
