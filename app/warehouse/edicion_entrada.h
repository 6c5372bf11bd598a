// The parts entry editor's rules: one goods-in of an article (EntraRep) and
// what it does to the article (StockRep).
//
// The controller keeps the dialog's values; nothing is written before
// Aceptar. Aceptar saves in one unit of work: the entry row and the
// article's stock (undo of the entry as stored, then the entry as it is
// now, see existencias.h), the article's descriptive data it still lacks,
// and its place on the minimum-stock list. The article is always found by
// the posted entry's own values, never by a predicted code. A row another
// workstation holds rolls everything back and asks whether to try again;
// the values stay for another Aceptar.
//
// An entry saved with no family chosen keeps the picked article's family.
//
// An entry written by the reception of a parts order (COD_RECEREP above 0)
// belongs to that reception: it is neither edited nor deleted here ("La
// entrada pertenece a la recepción de un pedido"), so the reception's own
// edit or delete takes back exactly what it entered.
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

// The values the dialog shows and edits.
struct TDatosEntrada {
  QString cod_barras;
  QDate fecha;
  int articulo = 0;  // COD_ARTICULO; 0 = none
  QString nombre_articulo, referencia, marca, modelo, tipo, medida;
  int familia_articulo = 0;  // the picked article's family, copied into the entry
  QString s_familia_articulo;
  int proveedor = 0;
  QString s_proveedor;
  QString albaran;
  std::optional<TCurrency> cantidad, precio;
  int tipo_descuento = 0, tipo_impuesto = 0;
  QString notas;
  bool operator==(const TDatosEntrada&) const = default;
};

class TEdicionEntrada : public TEdicionFicha<TEdicionEntrada, TDatosEntrada> {
 public:
  // Add (codigo unused), edit or delete the entry with that CODIGO (read
  // now; an entry that does not exist raises).
  TEdicionEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  // The CODIGO of the entry the last successful Aceptar saved or deleted
  // (0 before any; kept when Continuar starts a new entry).
  int UltimoGuardado() const { return ultimo_; }

  // The dialog's family (families in use): kept across Continuar.
  void ElegirFamilia(int codigo, const QString& nombre);
  void QuitarFamilia() { ElegirFamilia(0, {}); }
  int Familia() const { return familia_; }
  const QString& SFamilia() const { return s_familia_; }

  // Fills the entry from the article (price, discount and tax only when
  // the article's are above 0); false when there is no such article.
  bool ElegirArticulo(int codigo);
  // The article with that barcode (exact match); false (nothing changes)
  // when none. With families in use the article's family becomes the
  // dialog's.
  bool BuscarCodBarras(const QString& cod_barras);
  // Delete key on the article: the article, its data, supplier, quantity,
  // price and rates are cleared.
  void QuitarArticulo();
  void ElegirProveedor(int codigo, const QString& nombre);

  // The article's stock as stored now (the dialog's "Existencias").
  std::optional<TExistencias> ExistenciasArticulo() const;
  // The entry's amounts: 0 unless quantity and price are above 0.
  TLineMoney Importes() const;

  // Add: a date and a quantity; edit: anything differs from what the
  // dialog opened with; delete: always.
  bool PuedeAceptar() const;
  bool HayCambios() const;
  // The dialog's caption by mode; whether its family box works (families
  // in use); whether "Continuar" may run (adding, with Aceptar possible).
  QString Titulo() const;
  bool FamiliasEnUso() const;
  bool PuedeContinuar() const { return modo_ == TModoEdicion::Anadir && PuedeAceptar(); }

  // Saves (add, edit) or, after the question, deletes. True when done;
  // false when the user declined the deletion or gave up on a lock.
  // Other failures raise calc::EErrorAceptar with the dialog's text.
  bool Aceptar();
  // Add only: saves and starts a new entry dated today with the same
  // family (article and supplier cleared).
  bool Continuar();

  // EntrePasos (for tests) runs inside Aceptar's unit of work between the entry row
  // and the article.

 private:
  void Nueva();
  void LeerEntrada();
  void CargarArticulo(const engine::TDataSet& fila);
  void EscribirEntrada(engine::TDataSet& fila) const;
  void Guardar();
  void Eliminar();

  int familia_ = 0, familia_original_ = 0;
  QString s_familia_, s_familia_original_;
  int i_medida_neu_ = 0;
  int recepcion_ = 0;  // COD_RECEREP of the entry edited or deleted
  int ultimo_ = 0;
};

}  // namespace warehouse
