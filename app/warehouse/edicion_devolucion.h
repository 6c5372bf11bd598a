// The return editor's rules: one article sent back to its supplier
// (DevolucionesRep) and what that does to the article's stock (StockRep).
//
// A new return is filled from the entry it comes from (by the entry's
// CODIGO) or from the article with a barcode; its discount and tax rates
// are the entry's or the article's percentages as they are (10,5 % stays
// 10,5 %). The quantity is checked against the article's stock when the
// box is left, and again at Aceptar under the article's lock: a quantity
// above what is in the warehouse then writes nothing and clears the
// quantity.
//
// Recording a return is, in one unit of work: the return row, the article
// taken out at the return's price (the entry undone: the average loses the
// value of the units that left, see existencias.h) and the article's place
// on the minimum-stock list. Deleting it enters the units again at that
// price, refreshes the minimum-stock list and deletes the row, likewise in
// one unit of work. A row another workstation holds rolls everything back
// and asks whether to try again; the values stay for another Aceptar.
//
// A recorded return is not edited afterwards: the credit state is given
// when it is recorded ("Abonado" chosen, or a credit date and document).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/existencias.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

// The credit states a return can be in.
inline constexpr const char* kEstadoPendiente = "Pendiente";
inline constexpr const char* kEstadoAbonado = "Abonado";

// The values the dialog shows and edits.
struct TDatosDevolucion {
  QString cod_barras;
  QDate fecha;
  int articulo = 0;  // COD_ARTICULO; 0 = none
  QString nombre_articulo, referencia, tipo, medida, medida_neu;
  int familia = 0;
  QString s_familia;
  int proveedor = 0;
  QString s_proveedor;
  QString albaran;
  std::optional<TCurrency> cantidad, precio;
  TCurrency tipo_descuento = 0, tipo_impuesto = 0;  // percentages
  int estado = -1;                                  // the radio group: -1 none, 0 Pendiente, 1 Abonado
  QDate fecha_abono;
  QString doc_abono;
  QString notas;
  bool operator==(const TDatosDevolucion&) const = default;
};

// The state a return is recorded with: the one chosen; without a choice
// "Pendiente" unless a credit date and a credit document are both given.
QString EstadoDevolucion(int elegido, const QDate& fecha_abono, const QString& doc_abono);

class TEdicionDevolucion : public TEdicionFicha<TEdicionDevolucion, TDatosDevolucion> {
 public:
  // Add (codigo unused) or delete the return with that CODIGO (read now; a
  // return that does not exist raises). Editing is not offered.
  TEdicionDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  // The return the last successful Aceptar recorded or deleted (kept when
  // Continuar starts the next one; 0 before any).
  int UltimoGuardado() const { return ultimo_; }

  // Fills the new return from the entry with that CODIGO and reads the
  // article's stock; false (nothing changes) when there is no such entry.
  bool DesdeEntrada(int entrada);
  // Fills it from the article with that barcode (exact match); false
  // (nothing changes) when none.
  bool BuscarCodBarras(const QString& cod_barras);

  // The quantity the return may take at most (the article's stock when the
  // editor read it; in delete mode the return's own quantity).
  TCurrency Existencias() const { return existencias_; }
  // Leaving the quantity box: a quantity above the stock is refused with
  // the warning and cleared (false).
  bool SalirCantidad();
  // The return's amounts: none without a quantity or a price above 0.
  std::optional<TLineMoney> Importes() const;

  bool PuedeAceptar() const;
  bool HayCambios() const { return modo_ == TModoEdicion::Anadir; }
  // The dialog's caption by mode; its data panel works only when adding;
  // its family box only with families in use; "Continuar" when adding with
  // Aceptar possible.
  QString Titulo() const;
  bool DatosHabilitados() const { return modo_ == TModoEdicion::Anadir; }
  bool FamiliasEnUso() const;
  bool PuedeContinuar() const { return modo_ == TModoEdicion::Anadir && PuedeAceptar(); }

  // Records the return or, after the question, deletes it. True when done;
  // false when the user declined, gave up on a lock, or the quantity is
  // above the stock (warned, quantity cleared). Other failures raise
  // calc::EErrorAceptar with the dialog's text.
  bool Aceptar();
  // Add only: records and starts the next return of the same entry (or an
  // empty one when the first came from a barcode).
  bool Continuar();

  // EntrePasos (for tests) runs inside Aceptar's unit of work between the return row
  // and the article's stock.

 private:
  void Nueva();
  void LeerDevolucion();
  void Guardar();
  void Eliminar();

  int entrada_ = 0;  // the entry the return came from (for Continuar)
  TCurrency existencias_ = 0;
  int ultimo_ = 0;
};

}  // namespace warehouse
