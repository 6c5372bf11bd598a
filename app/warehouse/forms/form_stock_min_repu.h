// TFormStockMinRepu, "Stock Mínimo de Repuestos": the articles at or below
// their minimum stock (StockMinRep), in the order a column title chose,
// the current row's notes below them. The user deletes rows no longer
// wanted (the article keeps its stock and minimum); deleting the last one
// has the main window's notices recomputed. Config.ini, section
// "StockMinimo", keeps the order (IndiceStockMin), the window's size
// (FormAlto, FormAncho, saved at close) and the notes' height (PnlNotas);
// a workstation without them opens at the designed size.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/orden_columnas.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}  // namespace kit

namespace warehouse {

using kit::TColumnasAlmacen;

class TFormStockMinRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // mostrar: the preview of the printed list (none: the report preview).
  TFormStockMinRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                    std::function<void()> refrescar_avisos = {},
                    std::function<void(platform::report::Report&)> mostrar = {});

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }
  QPlainTextEdit* Notas() const { return notas_; }
  QWidget* NotasPanel() const;
  void Eliminar();
  void Imprimir();
  // A column title: the columns with an order sort by it.
  void OrdenarPor(int columna);

 protected:
  void FormShow() override;

 private:
  void Llenar();
  void MostrarNotas();

  calc::CalcContext ctx_;
  std::function<void()> refrescar_avisos_;
  std::function<void(platform::report::Report&)> mostrar_;
  QTableWidget* grid_ = nullptr;
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel* num_reg_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  TOrdenColumnas orden_;
};

}  // namespace warehouse
