// The tank stock screen ("Stock de Combustibles") without its window: the
// total label, which tanks show in red, the hand correction of one tank's
// stock and the rows of the stock list report. Litres at an average price
// in quantity mode (Config.F_Cantidad), a money balance otherwise.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"

namespace fuel {

// "Total: " + the stock's value with three decimals ("0,00" when it sums
// nothing); empty when there is no tank.
QString TextoTotalStock(const calc::CalcContext& ctx);
// The tank is low: its litres not above Dep_Combus (quantity mode) or its
// balance not above Moneda_Stock_Combus (money mode).
bool DepositoBajo(const calc::CalcContext& ctx, double cantidad, double importe_moneda);

struct TFilaStock {
  int codigo = 0;
  QString deposito;
  double cantidad = 0, precio = 0, importe = 0;  // importe: litres x price, or the balance
  bool bajo = false;
};
// Every tank, by code.
std::vector<TFilaStock> FilasStock(const calc::CalcContext& ctx);
// The report's summary: "Importe Total " + the rows' sum, three decimals.
QString TotalInformeStock(const std::vector<TFilaStock>& filas);

// "Editar Stock de Combustible": one tank's litres and price (quantity
// mode) or balance (money mode), Aceptar enabled while a value differs
// from the one it opened with.
class TEdicionStockCombus {
 public:
  // A tank that does not exist raises.
  TEdicionStockCombus(const calc::CalcContext& ctx, int deposito);
  bool PorCantidad() const { return por_cantidad_; }
  std::optional<double> cantidad, precio, importe_moneda;
  bool HayCambios() const;
  bool PuedeAceptar() const { return HayCambios(); }
  // Stores the values (IMPORTE := price x litres in quantity mode). A
  // failure raises calc::EErrorAceptar ("Error al EDITAR registro.") and
  // the editor stays open with its values.
  void Aceptar();
  bool Cancelar() const;

 private:
  calc::CalcContext ctx_;
  int deposito_;
  bool por_cantidad_;
  std::optional<double> cantidad0_, precio0_, importe_moneda0_;
};

}  // namespace fuel
