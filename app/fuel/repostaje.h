// The refuelling editor's rules: one fuel line of one vehicle refuelling
// (Combustible), the line of the fuel page's active tab, with what it does
// to the own tank it draws on (its issue row in SaleCombus and the tank's
// stock in DepoCombus).
//
// The controller keeps the dialog's values; nothing is written before
// Aceptar. Aceptar checks the voucher or the tank's stock (read by the
// tank's code: litres in quantity mode, money balance in money mode) and
// saves in one unit of work: the record, its issue row, the tank's stock,
// the route fuel row it was made from; the record's change code (ACCION)
// is written and cleared inside the same unit, so a failure leaves nothing
// behind and the values stay for another Aceptar. The record's code is the
// one its post returns, never a predicted one.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/fuel/salida_combus.h"
#include "app/warehouse/modo_edicion.h"

namespace fuel {

using warehouse::TModoEdicion;

inline constexpr const char* kCantidadMayorExistencias = "La Cantidad es mayor que las existencias";
inline constexpr const char* kValeRepetido = "El vale introducido ya existe";
inline constexpr const char* kKmMenores = "Los kilómetros finales son menores que los kilómetros iniciales";
inline constexpr const char* kHorasMenores = "Las horas finales son menores que las iniciales";

// The values of the line the dialog shows and edits.
struct TLineaRepostaje {
  QDate fecha;
  std::optional<int> km_anterior, km_actual, recorrido;
  std::optional<double> h_anterior, h_actual, horas_trabajo;
  std::optional<bool> propio;  // "SI" own tank, "NO" outside pump; none until chosen
  int deposito = 0;
  QString s_deposito;
  int surtidor = 0;
  QString s_surtidor;
  std::optional<double> cantidad, precio, importe;
  int cod_descuento = 0;
  std::optional<double> tipo_descuento, descuento, total;
  int forma_pago = 0;
  QString s_forma_pago;  // the voucher number in vouchers mode
  int repostado_por = 0;
  QString s_repos_por;
  QString notas;
  bool operator==(const TLineaRepostaje&) const = default;
};

// A refuelling line's picks from the catalogues, shared by the vehicle and
// machine editors: each writes the code and its text (cut to the field's
// width) and is false, changing nothing, when the code names no row.
bool ElegirSurtidorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
bool ElegirFormaPagoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
void QuitarFormaPagoLinea(TLineaRepostaje& d);
bool ElegirConductorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
void QuitarConductorLinea(TLineaRepostaje& d);
// The discount code and its rate; the caller works the line's money again.
bool ElegirDescuentoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);

// The stock texts of the chosen tank.
struct TStockDeposito {
  double cantidad = 0, importe_moneda = 0, contador = 0, precio = 0;
};

class TEdicionCombustible {
 public:
  // vehiculo: Matriculas.CODIGO; pagina: the fuel page's active tab (0..2);
  // codigo: the record to edit or delete. A vehicle without such a fuel
  // line, or a record that does not exist, raises.
  TEdicionCombustible(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int pagina,
                      int codigo = 0);

  TModoEdicion Modo() const { return modo_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  // The fuel line 1..3 the editor fills, and its fuel.
  int Linea() const { return linea_; }
  int Orden() const { return orden_; }
  int CodCombus() const { return cod_combus_; }
  const QString& NombreCombus() const { return nombre_combus_; }
  const TDatosVehiculo& Vehiculo() const { return vehiculo_; }
  // "Añadir Combustible  " (Editar, Eliminar) + make, model, plate.
  QString Titulo() const;
  TLineaRepostaje& Datos() { return datos_; }
  const TLineaRepostaje& Datos() const { return datos_; }
  // The record's CODIGO: the one saved by the last Aceptar (0 before an
  // add is saved).
  int Codigo() const { return codigo_; }
  // Whether the saved line draws on an own tank (the page's tank notices).
  bool Propio() const { return datos_.propio.value_or(false); }
  bool Vales() const { return vales_; }

  // ---- The dialog's rules
  // "SI"/"NO": own tank (the preferred or first tank of the line's fuel,
  // with its price) or outside pump (the only one, when there is one).
  void ElegirPropio(bool propio);
  bool ElegirDeposito(int codigo);
  bool ElegirSurtidor(int codigo);
  bool ElegirFormaPago(int codigo);
  void QuitarFormaPago();
  bool ElegirConductor(int codigo);
  void QuitarConductor();
  bool ElegirDescuento(int codigo);
  void QuitarDescuento();
  void SalirCantidad();
  void SalirPrecio();
  void SalirImporte();
  void SalirDescuento();
  // Distance or hours worked; a warning when the after is below the
  // before (the distance is then cleared, the negative hours kept).
  void SalirKmActual();
  void SalirHorasActuales();
  // The chosen tank as stored now.
  std::optional<TStockDeposito> StockDeposito() const;

  // Add: a choice, a date, a quantity and a tank or pump; edit: a quantity
  // and a change in a compared value; delete: always.
  bool PuedeAceptar() const;
  bool HayCambios() const;

  // Saves (add, edit) or, after the question, deletes. True when done;
  // false when a check refused it (message shown), the user declined the
  // deletion or gave up on a lock. Other failures raise
  // calc::EErrorAceptar with the dialog's text, nothing written.
  bool Aceptar();
  // True when the dialog may close (no changes, or the user agreed).
  bool Cancelar() const;

  // For tests: runs inside Aceptar's unit of work after the issue row (or
  // the record, for an outside pump) is posted.
  std::function<void()> EntrePasos;

 private:
  void AbrirNueva();
  void LeerRegistro();
  void PrecioDepositoLinea();
  std::optional<TStockDeposito> LeerDeposito(int codigo) const;
  bool ValeRepetido() const;
  bool HayExistencias() const;
  bool Guardar();
  bool Eliminar();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  int vehiculo_codigo_;
  TDatosVehiculo vehiculo_;
  int linea_ = 0, orden_ = 0, cod_combus_ = 0;
  QString nombre_combus_;
  bool vales_ = false, por_cantidad_ = true;
  int codigo_ = 0;
  TLineaRepostaje datos_, original_;
  // The tank proposal of the line (CombusVehi).
  int combus_propuesta_ = 0, deposito_propuesta_ = 0;
  // As stored when the editor opened: the line's tank (0 for an outside
  // pump), quantity and amount, the voucher.
  int deposito0_ = 0;
  double cantidad0_ = 0, importe0_ = 0;
  QString vale0_;
};

}  // namespace fuel
