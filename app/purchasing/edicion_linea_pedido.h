// The order-line editor's rules: one line (Repuestos) of a parts purchase
// order, as the orders screen adds, edits and deletes it.
//
// A new line is dated with the order's date and takes the order supplier's
// default discount and, when new lines get the default tax, that tax (never
// another line's rates). An article already on the order is refused, by the
// picker and by its barcode alike ("El Artículo ya exixte"); a line with
// receptions keeps its article. Saving stamps the order's supplier, number
// and code and the amounts of the chosen rates; adding or editing never
// moves stock. Deleting takes back every reception of the line (in stock
// or not: units, entry rows, minimum stock) and the line, in one unit of
// work.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace engine {
class TDataSet;
}

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;
using warehouse::TModoEdicion;

struct TDatosLineaPedido {
  QString cod_barras;
  QDate fecha;
  int familia = 0;
  QString s_familia;
  int articulo = 0;  // COD_ARTICULO
  QString nombre_articulo, referencia, tipo, medida;
  std::optional<TCurrency> cantidad, precio;
  int tipo_descuento = 0, tipo_impuesto = 0;
  QString notas;
  bool operator==(const TDatosLineaPedido&) const = default;
};

class TEdicionLineaPedido : public warehouse::TEdicionFicha<TEdicionLineaPedido, TDatosLineaPedido> {
 public:
  // Add a line to the order with that CODIGO, or edit or delete its line
  // with that CODIGO. Raises when either is gone.
  TEdicionLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea = 0);

  int Pedido() const { return pedido_; }

  // The article chosen in the picker / found by its barcode. False (the
  // line keeps what it had) when there is no such article, when the order
  // has it on another line ("El Artículo ya exixte"), or when the line has
  // receptions and the article would change.
  bool ElegirArticulo(int codigo);
  bool BuscarCodBarras(const QString& cod_barras);
  void ElegirFamilia(int codigo, const QString& nombre);
  // The rate boxes (0: emptied).
  void ElegirDescuento(int codigo) { datos_.tipo_descuento = codigo; }
  void ElegirImpuesto(int codigo) { datos_.tipo_impuesto = codigo; }

  TLineMoney Importes() const;
  bool TieneRecepciones() const;
  // Opening a line to edit with families in use and a family on the line:
  // when its article is not among that family's articles any more,
  // "El Artículo no existe" (the line can still be edited). Whether it
  // warned.
  bool AvisarArticuloAusente() const;
  // Editing, before the picker shows: when the line's article name is no
  // article's of the warehouse any more, "El Artículo no esiste" (a warning:
  // the picker still shows). Whether it warned.
  bool AvisarArticuloNoEsiste() const;

  // The dialog's caption by mode; its family list works with families in use.
  QString Titulo() const;
  bool FamiliasEnUso() const;
  // Add: an article; edit: anything differs; delete: always.
  bool PuedeAceptar() const;
  bool Aceptar();
  // Add only: saves and starts the next new line.
  bool Continuar();

  // EntrePasos (for tests) runs inside the delete's unit of work, after the receptions.

 private:
  void Nueva();
  void Leer();
  bool TomarArticulo(const engine::TDataSet& fila);
  bool ArticuloEnOtraLinea(int articulo) const;
  void Guardar();
  void Eliminar();

  int pedido_ = 0;
};

}  // namespace purchasing
