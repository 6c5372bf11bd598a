// The stock screen's list: the articles its filter selects, with families
// in use those of the family chosen beside them, in the order its column
// titles chose.
//
// The filter is the one the workstation keeps in Config.ini (filtro_stock.h);
// the family shown is the screen's own choice: on a show the saved family
// when it still exists, else the first family; later the family the user
// moves to, or the one the filter dialog chose. Removing the filter clears
// and saves it and keeps the family on screen. Without families in use
// every show starts unfiltered (the saved filter is cleared).
//
// "Buscar sin Filtros" finds the first article, whatever the filter, whose
// reference holds the typed text and shows its family with nothing else
// filtered. Deleting a family deletes its articles (and their vehicle
// links) and the family in one unit of work, after the question.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/moneda.h"
#include "app/warehouse/orden_columnas.h"

namespace calc {
class TTabla;
}
namespace engine {
class TEngineTable;
}

namespace warehouse {

// What the panel under the list shows of an article: the stored figures,
// the rates of its discount and tax, the notes and the files.
struct TNotasArticulo {
  std::optional<TCurrency> cantidad, precio, importe, tipo_descuento, descuento, base_imponible, tipo_impuesto,
      impuestos, total, stock_minimo;
  QString observaciones, imagen1, imagen2, documento;
};
// Empty for no article (0 or gone).
TNotasArticulo NotasArticulo(const calc::CalcContext& ctx, int codigo);

class TVistaStock {
 public:
  explicit TVistaStock(const calc::CalcContext& ctx);
  ~TVistaStock();
  TVistaStock(const TVistaStock&) = delete;
  TVistaStock& operator=(const TVistaStock&) = delete;

  bool ConFamilias() const;
  // The families by name (CODIGO, GRUPO).
  std::vector<std::pair<int, QString>> Familias() const;
  // The family on screen (0: none, or families not in use).
  int Familia() const { return familia_; }
  const TFiltroStock& Filtro() const { return filtro_; }

  // The show: the saved filter read again and the family chosen.
  void Mostrar();
  // The user moved to another family.
  void ElegirFamilia(int familia);
  // The filter dialog accepted `filtro` (saved already by the dialog): a
  // family chosen there becomes the family on screen.
  void FijarFiltro(const TFiltroStock& filtro);
  // "Eliminar Filtro": every value cleared and saved.
  void EliminarFiltro();

  // The order its column titles chose (IndiceStock in Config.ini): by
  // reference, name, brand, model, type, size, tyre size or supplier.
  const TOrdenColumnas& Orden() const { return orden_; }
  void OrdenarPor(const QString& campo);
  // The family grid's title: the families by name (IndiceFamilia).
  void OrdenarFamilias();

  // The listed articles in their order: StockRep under the index of the
  // order and the filter, read again (what was written since shows). The
  // table stays open between calls, so a grid reads only the rows it shows
  // (from a server only the code and the grid's columns travel with them);
  // a new order or filter is one change of the open table.
  engine::TEngineTable& Abrir();
  // The same rows as last opened (null before the first Abrir), with every
  // field of the article for the list's text search (it looks in every
  // column).
  engine::TEngineTable* Filas() const;

  // "Buscar sin Filtros": the CODIGO found (the view then shows its family
  // alone), or 0 after "La Referencia no existe".
  int BuscarSinFiltros(const QString& referencia);

  // "Eliminar Familia" on the family on screen under the delete right:
  // true when it went; the family on screen is then the first one left.
  bool EliminarFamilia();

 private:
  TFiltroStock Vista() const;
  bool ExisteFamilia(int familia) const;
  int PrimeraFamilia() const;

  calc::CalcContext ctx_;
  TFiltroStock filtro_;
  int familia_ = 0;
  TOrdenColumnas orden_;
  TOrdenColumnas orden_familias_;
  std::unique_ptr<calc::TTabla> tabla_;
};

}  // namespace warehouse
