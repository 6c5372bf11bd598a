// The issue rows out of the own tanks (SaleCombus): one row per fuel line
// that draws on an own tank, owned by a vehicle refuelling
// (COD_COMBUS_VEHI), a route fuel line (COD_COMBUS_RUTA) or a machine
// refuelling (COD_COMBUS_EQUI) and found again by that code. The one
// writer of such rows; the callers run it inside their own unit of work
// together with the tank's stock move (calc::ActualizarDepositoCombus).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"

namespace fuel {

enum class TDuenoSalida { Vehiculo, Ruta, Equipo };

// The owner's field of the issue row: "COD_COMBUS_VEHI", "COD_COMBUS_RUTA"
// or "COD_COMBUS_EQUI".
const char* CampoDueno(TDuenoSalida dueno);

// What an issue row says of the vehicle (or, for a machine, of the machine
// in the equipment fields).
struct TDatosVehiculo {
  int codigo = 0;
  QString matricula, cod_unidad, estado;
  int marca = 0, modelo = 0, empresa = 0, tipo_vehi = 0, control_mantto = 0, conductor = 0;
  QString s_marca, s_modelo, s_empresa, s_tipo_vehi;
  int kilometros = 0;
  double total_horas = 0;
};
// The vehicle as stored now; nullopt when there is none.
std::optional<TDatosVehiculo> LeerDatosVehiculo(const calc::CalcContext& ctx, int vehiculo);

struct TSalidaCombus {
  TDuenoSalida dueno = TDuenoSalida::Vehiculo;
  int codigo_dueno = 0;  // the owning record's CODIGO
  QDate fecha;
  int deposito = 0;
  QString s_deposito;
  int combustible = 0;
  QString s_combustible;
  double cantidad = 0, precio = 0;
  std::optional<double> tipo_descuento, descuento, total;
  std::optional<int> km_anterior, km_actual;
  std::optional<double> horas_ant, horas_act;
  TDatosVehiculo vehiculo;  // the vehicle's fields (a machine's owner vehicle may be none)
  int cod_equipo = 0, tipo_equi = 0;
  QString s_equipo;
};

// Rewrites the owner's issue row, or appends one when it has none; the
// row's CODIGO. IMPORTE is quantity x price.
int GrabarSalidaCombus(const calc::CalcContext& ctx, const TSalidaCombus& salida);
// Deletes the owner's issue rows; how many.
int BorrarSalidaCombus(const calc::CalcContext& ctx, TDuenoSalida dueno, int codigo_dueno);

}  // namespace fuel
