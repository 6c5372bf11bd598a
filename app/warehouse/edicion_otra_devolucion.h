// The other return editor's rules: one row of OtrasDevoRep (an article sent
// back outside the warehouse: no article picker, no stock, no journal).
//
// The amounts are the user's to type; leaving the quantity, the price, the
// discount or the taxes, and picking or removing a rate, recompute from
// that point on down to the total, so TOTAL is always BASE_IMPONIBLE +
// IMPUESTOS after a recomputation; an amount typed by hand stays as typed
// where no rate computes it. The credit state and the credit date follow
// each other: "Pendiente" empties the date, a credit date selects
// "Abonado".
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

struct TDatosOtraDevolucion {
  QDate fecha;
  QString albaran;
  int estado = -1;  // -1 none, 0 "Pendiente", 1 "Abonado"
  QDate fecha_abono;
  QString doc_abono, articulo, referencia, proveedor;
  std::optional<TCurrency> cantidad, precio, importe, descuento, base_imponible, impuestos, total;
  int tipo_descuento = 0, tipo_impuesto = 0;  // catalogue codes
  QString notas;
  bool operator==(const TDatosOtraDevolucion&) const = default;
};

class TEdicionOtraDevolucion : public TEdicionFicha<TEdicionOtraDevolucion, TDatosOtraDevolucion> {
 public:
  // Add (codigo unused), edit or delete the other return with that CODIGO
  // (read now; one that does not exist raises).
  TEdicionOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  // The rates behind the codes (a code naming no catalogue row is 0 %).
  TCurrency TasaDescuento() const { return tasa_descuento_; }
  TCurrency TasaImpuesto() const { return tasa_impuesto_; }

  void SalirCantidad();
  void SalirPrecio();
  void SalirDescuento();
  void SalirImpuestos();
  void ElegirDescuento(int codigo);
  void ElegirImpuesto(int codigo);
  void QuitarDescuento();
  void QuitarImpuesto();
  // The radio group: 0 "Pendiente" (empties the credit date), 1 "Abonado".
  void ElegirEstado(int estado);
  // Leaving the credit date: a date selects "Abonado".
  void SalirFechaAbono();

  bool PuedeAceptar() const;
  // The dialog's caption by mode; the credit date works unless the return
  // is "Pendiente"; "Continuar" when adding with Aceptar possible.
  QString Titulo() const;
  bool FechaAbonoHabilitada() const { return datos_.estado != 0; }
  bool PuedeContinuar() const { return modo_ == TModoEdicion::Anadir && PuedeAceptar(); }

  // Saves (add, edit) or, after the question, deletes. True when done.
  // Failures raise calc::EErrorAceptar with the dialog's text.
  bool Aceptar();
  // Add only: saves and starts the next return (the state stays chosen).
  bool Continuar();
  bool Cancelar() const;

 private:
  void Nueva();
  void Leer();
  // From the base down to the total: the taxes when a tax rate is chosen,
  // then the total.
  void HastaElTotal();
  // From the amount down: the discount when a rate is chosen, the base and on.
  void DesdeElImporte();

  TCurrency tasa_descuento_ = 0, tasa_impuesto_ = 0;
};

}  // namespace warehouse
