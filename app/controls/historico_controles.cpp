/*
 * Builds the criteria for the vehicles' controls history and hands them to the shared period
 * deletion, which reports back through a counter that each function turns into its result.
 */
#include "app/controls/historico_controles.h"

#include "app/controls/borrado_histo_controles.h"
#include "common/util_sistema.h"

namespace controles {

// Criteria are joined in a fixed order, the first with " Where " and the rest with " and ":
// vehicle 7 and type 3 give " Where Matricula = 7 and Tipo_Control = 3". With no criterion the
// text is empty and selects the whole history.
std::string CondicionHistoControles(int vehiculo, int tipo, const QDate& desde, const QDate& hasta) {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (vehiculo > 0) anadir("Matricula = " + std::to_string(vehiculo));
  if (tipo > 0) anadir("Tipo_Control = " + std::to_string(tipo));
  if (desde.isValid()) anadir("Renovacion >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) anadir("Renovacion <= '" + common::FechaSql(hasta).toStdString() + "'");
  return donde;
}

bool BorrarHistoControl(const calc::CalcContext& ctx, int codigo) {
  TBorradoHistoControles cuenta;
  BorrarPeriodosHistoControles(ctx, TablasHistoControlesVehiculos(), " Where Codigo = " + std::to_string(codigo),
                               cuenta);
  return cuenta.borrados == 1;
}

int BorrarHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde,
                         const QDate& hasta) {
  TBorradoHistoControles cuenta;
  BorrarPeriodosHistoControles(ctx, TablasHistoControlesVehiculos(),
                               CondicionHistoControles(vehiculo, tipo, desde, hasta), cuenta);
  return cuenta.borrados;
}

}  // namespace controles
