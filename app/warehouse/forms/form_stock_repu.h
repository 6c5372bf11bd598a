// TFormStockRepu, "Stock de Repuestos": the stock screen, page 0 of the
// warehouse page. It lists the articles its filter selects (Config.ini,
// section "StockRepu") with their stock and money and shows their count;
// every show marks it as the page on screen (22) and re-reads the filter.
// Añadir, Editar and Eliminar open the article editor under their rights;
// Filtrar opens "Criterios de filtrado"; Buscar finds an article by part
// of its reference over every article ("Buscar en Stock de Repuestos");
// Imprimir opens the stock reports' dialog.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace warehouse {

class TColumnasAlmacen;

class TFormStockRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // mostrado: runs on every show (the warehouse page presses "Stock");
  // mostrar: the preview of the stock reports.
  TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr, std::function<void()> mostrado = {},
                 TMostrarInforme mostrar = {});

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }
  const TFiltroStock& Filtro() const { return filtro_; }
  // The current article's CODIGO (0: none).
  int CodigoActual() const;

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  // "Buscar en Stock de Repuestos".
  void Buscar();
  // The article whose reference holds `texto` (any case), first in the
  // table's order and whatever the filter: the list then shows its family
  // alone with it current. False ("La Referencia no existe") when none.
  bool BuscarReferencia(const QString& texto);
  // "Criterios de filtrado" of the stock reports: a selection of its own,
  // the location and "Todos los Reg. "; open for another report.
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void Llenar(int actual);

  calc::CalcContext ctx_;
  std::function<void()> mostrado_;
  TMostrarInforme mostrar_;
  TFiltroStock filtro_;
  QTableWidget* grid_ = nullptr;
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel* num_reg_ = nullptr;
};

}  // namespace warehouse
