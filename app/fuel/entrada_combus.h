// The fuel delivery editor's rules: one load of fuel into an own tank
// (EntraCombus) and what it does to the tank (DepoCombus).
//
// The controller keeps the dialog's values; nothing is written before
// Aceptar. Aceptar saves in one unit of work: the delivery row, then the
// tank's stock (litres and weighted average price in quantity mode, the
// money balance in money mode), each tank read inside the unit of work by
// its code. A delivery whose tank no longer exists is refused with "El
// depósito elegido ya no existe." and nothing is written. A row another
// workstation holds rolls everything back and asks whether to try again.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/fuel/importes_combus.h"
#include "app/warehouse/modo_edicion.h"

namespace fuel {

using warehouse::TModoEdicion;

inline constexpr const char* kDepositoNoExiste = "El depósito elegido ya no existe.";

// The values the dialog shows and edits.
struct TDatosEntradaCombus {
  QDate fecha;
  int deposito = 0;
  QString s_deposito;
  int combustible = 0;
  QString s_combustible;
  int proveedor = 0;
  QString s_proveedor;
  std::optional<double> cantidad, precio_inicial, imp_descarga;  // quantity mode
  int tipo_impuesto = 0;                                         // Impuestos.CODIGO
  std::optional<double> importe_moneda;                          // money mode
  bool operator==(const TDatosEntradaCombus&) const = default;
};

class TEdicionEntradaCombus {
 public:
  // Add (codigo unused), edit or delete the delivery with that CODIGO (read
  // now; one that does not exist raises).
  TEdicionEntradaCombus(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  const calc::CalcContext& Contexto() const { return ctx_; }
  TModoEdicion Modo() const { return modo_; }
  bool PorCantidad() const { return por_cantidad_; }
  TDatosEntradaCombus& Datos() { return datos_; }
  const TDatosEntradaCombus& Datos() const { return datos_; }
  int Codigo() const { return codigo_; }
  // "Añadir Entrada de Combustible" (Editar, Eliminar).
  QString Titulo() const;

  // Picks by code from the catalogues (name copied; a supplier's cut to
  // 40); false when there is no such row.
  bool ElegirDeposito(int codigo);
  bool ElegirCombustible(int codigo);
  bool ElegirProveedor(int codigo);
  void QuitarProveedor();

  // The rate of the chosen tax code (0 when none).
  double TasaImpuesto() const;
  // "Importe", "Impuestos", "Total" and the final price as they stand.
  TImportesEntrada Importes() const;

  // Quantity mode: tank, fuel type, date, quantity and price; money mode:
  // tank, fuel type, date and amount.
  bool PuedeAceptar() const;
  bool HayCambios() const { return !(datos_ == original_); }

  // Saves (add, edit) or, after the question, deletes; true when done.
  // A vanished tank shows its message and returns false; other failures
  // raise calc::EErrorAceptar with the dialog's text.
  bool Aceptar();

  // For tests: runs inside Aceptar's unit of work between the delivery row
  // and the tank.
  std::function<void()> EntrePasos;

 private:
  void Leer();
  bool Guardar();
  bool Eliminar();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  bool por_cantidad_;
  int codigo_ = 0;
  TDatosEntradaCombus datos_, original_;
  // As stored when the editor opened: the tank, litres, final price and
  // money amount.
  int deposito0_ = 0;
  double q0_ = 0, p0_ = 0, a0_ = 0;
};

}  // namespace fuel
