// The reception editor's rules: one reception (RecepRep) of an order line
// and what it moves.
//
// The controller keeps the dialog's values; nothing is written before
// Aceptar. Each Aceptar is one unit of work under warehouse::ConReintento:
// the reception row, the line's CANTIDAD_REC, the article's stock by the
// entry rule with its EntraRep row (linked by COD_RECEREP), the article's
// minimum-stock check and the order's state. A failure anywhere leaves
// nothing written.
//
// The reception stores the rates its boxes show (the line's at opening). An
// edit that changes the quantity, price, rates or stock choice takes the
// reception back as stored and enters it as edited: switching "SI" to "NO"
// takes its units off and deletes its entry row, "NO" to "SI" enters them
// and writes one. An article gone from StockRep is stored with SUMAR_STOCK
// False (" No encuentro el Artículo").
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;
using warehouse::TModoEdicion;

struct TDatosRecepcion {
  QDate fecha;
  QString albaran;
  int recibido_por = 0;
  QString s_recibido_por;
  std::optional<TCurrency> cantidad, precio;
  int tipo_descuento = 0, tipo_impuesto = 0;
  QString notas;
  bool sumar_stock = true;  // "SI" in " Añadir al Stock "
  bool operator==(const TDatosRecepcion&) const = default;
};

class TEdicionRecepcion : public warehouse::TEdicionFicha<TEdicionRecepcion, TDatosRecepcion> {
 public:
  // Add a reception to the line with that CODIGO, or edit or delete the
  // reception with that CODIGO (of that line). Raises when either is gone.
  TEdicionRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion = 0);

  int Linea() const { return linea_; }

  void ElegirReceptor(int codigo, const QString& nombre);
  // The line's figures as stored now.
  TCurrency CantidadPedida() const;
  TCurrency CantidadRecibida() const;
  // The reception's amounts with the dialog's rates.
  TLineMoney Importes() const;

  // The dialog's caption by mode.
  QString Titulo() const;
  // Add: a date; edit: anything differs from what it opened with; delete: always.
  bool PuedeAceptar() const;
  // Saves or (after the question) deletes. False when refused ("Cantidad
  // erronea", nothing written), declined, or given up on a lock; other
  // failures raise calc::EErrorAceptar with the dialog's text.
  bool Aceptar();
  // Add only: saves, then moves to the next line of `lineas` (the grid's
  // order) after the current one that still has something to receive,
  // keeping delivery note, date and receiver. False when nothing was saved;
  // true with Terminado() when no such line is left (the dialog closes).
  bool Continuar(const std::vector<int>& lineas);
  bool Terminado() const { return terminado_; }

  // EntrePasos (for tests) runs inside Aceptar's unit of work after the reception row.

 private:
  void Nueva();
  void Leer();
  void Guardar();
  void Eliminar();

  int linea_ = 0;
  bool terminado_ = false;
};

}  // namespace purchasing
