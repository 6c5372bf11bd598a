// The machine refuelling editor's rules: one fuel line of one CombusEqui
// row, the line of the fuel page's active sheet, with what it does to the
// own tank it draws on (its issue row in SaleCombus, the tank's stock) and
// to the machine's engine hours.
//
// The controller keeps the dialog's values for one opening; nothing is
// written before Aceptar. Aceptar checks the voucher or the tank's stock and
// saves in one unit of work: the record (its ACCION set and cleared for that
// record only), its issue row, the tank's stock moved by the difference
// between the issue row before and after, and the machine's hours raised
// from the saved line. A failure leaves nothing behind and the values stay
// for another Aceptar. Delete removes the whole record and gives back what
// its issue row records.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/consumo_combus.h"
#include "app/fuel/repostaje.h"
#include "app/fuel/salida_combus.h"
#include "app/warehouse/modo_edicion.h"

namespace equipfuel {

using fuel::TLineaRepostaje;
using warehouse::TModoEdicion;

inline constexpr const char* kHorasMenoresEqui = "Las Horas finales son menores que lss Horas iniciales";

// What the editor shows of the machine.
struct TDatosEquipoCombus {
  int codigo = 0;
  QString matricula, cod_equipo, s_tipo, s_marca, s_modelo;
  int tipo = 0, vehiculo = 0;
  double horas = 0;
};
std::optional<TDatosEquipoCombus> LeerEquipoCombus(const calc::CalcContext& ctx, int equipo);

class TEdicionCombusEqui {
 public:
  // equipo: Equipos1.CODIGO; pagina: the page's active sheet (0..2);
  // codigo: the record to edit or delete; filtro: the page's criteria (its
  // dates bound the previous hours). A machine without a fuel line for the
  // sheet, or a record that does not exist, raises.
  TEdicionCombusEqui(const calc::CalcContext& ctx, TModoEdicion modo, int equipo, int pagina, int codigo = 0,
                     const calc::TFiltroCombus& filtro = {});

  TModoEdicion Modo() const { return modo_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  int Linea() const { return linea_; }
  const QString& NombreCombus() const { return nombre_combus_; }
  const TDatosEquipoCombus& Equipo() const { return equipo_; }
  // "Añadir Combustible  " (Editar, Eliminar) + plate + ", " + make + " " + model.
  QString Titulo() const;
  TLineaRepostaje& Datos() { return datos_; }
  const TLineaRepostaje& Datos() const { return datos_; }
  int Codigo() const { return codigo_; }
  bool Propio() const { return datos_.propio.value_or(false); }
  bool Vales() const { return vales_; }
  bool PorCantidad() const { return por_cantidad_; }

  // ---- The dialog's rules
  void ElegirPropio(bool propio);
  bool ElegirDeposito(int codigo);
  bool ElegirSurtidor(int codigo);
  bool ElegirFormaPago(int codigo);
  void QuitarFormaPago();
  bool ElegirConductor(int codigo);
  void QuitarConductor();
  bool ElegirDescuento(int codigo);
  void QuitarDescuento();
  // After the quantity, price, amount or discount amount changed: the
  // line's money again (amount, discount, total).
  void SalirCantidad();
  void SalirPrecio();
  void SalirImporte();
  void SalirDescuento();
  // Hours worked; the warning when the hours now are below the previous.
  void SalirHorasActuales();
  // The chosen tank's stock as stored now (litres, money).
  std::optional<fuel::TStockDeposito> StockDeposito() const;

  // Add: a choice, a date, a quantity and a tank or pump; edit: a quantity
  // and a change; delete: always.
  bool PuedeAceptar() const;
  bool HayCambios() const;

  // Saves (add, edit) or, after the question, deletes. True when done;
  // false when a check refused it (message shown), the user declined or
  // gave up on a lock. Other failures raise calc::EErrorAceptar with the
  // dialog's text, nothing written.
  bool Aceptar();
  // True when the dialog may close: an add asks always, an edit when
  // something changed (Sí closes), a delete never.
  bool Cancelar() const;

  // For tests: runs inside Aceptar's unit of work after the issue row (or
  // the record, when there is none) is written.
  std::function<void()> EntrePasos;

 private:
  void AbrirNueva(const calc::TFiltroCombus& filtro);
  void LeerRegistro();
  void Dinero();
  std::optional<fuel::TStockDeposito> LeerDeposito(int codigo) const;
  bool Guardar();
  bool Eliminar();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  TDatosEquipoCombus equipo_;
  int linea_ = 0, orden_ = 0, cod_combus_ = 0;
  QString nombre_combus_;
  bool vales_ = false, por_cantidad_ = true;
  int codigo_ = 0;
  TLineaRepostaje datos_, original_;
};

}  // namespace equipfuel
