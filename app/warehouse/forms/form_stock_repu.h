// TFormStockRepu, "Stock de Repuestos": the stock screen, page 0 of the
// warehouse page, over its list controller (TVistaStock). With families in
// use the families are listed at its left (GridFamiliaRepu, its width kept
// as PnlFamilia in Config.ini); moving there shows that family's articles.
// Under the articles, the current one's figures, minimum stock, pictures
// (double click opens the file) and notes. Every show marks it as the page
// on screen (22) and re-reads the filter and the order.
//
// Añadir, Editar and Eliminar open the article editor under their rights;
// "Añadir Familia" and "Editar Familia" open the families' catalogue editor
// (the catalogue's own rules); "Eliminar Familia" deletes a family with its
// articles after the question. "Filtro Stock" opens "Criterios de
// filtrado"; "Buscar" (in the current view) and "Repetir Busqueda" use the
// program's text search; "Buscar sin Filtros" looks for a reference over
// every article ("Buscar en Stock de Repuestos"); Imprimir opens the stock
// reports' dialog.
#pragma once

#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/vista_stock.h"
#include "common/form_base.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QWidget;

namespace common {
class TFormBuscarTexto;
}

namespace kit {
class TColumnasAlmacen;
}  // namespace kit

namespace warehouse {

using kit::TColumnasAlmacen;

class TFormStockRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // mostrado: runs on every show (the warehouse page presses "Stock");
  // mostrar: the preview of the stock reports.
  TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr, std::function<void()> mostrado = {},
                 TMostrarInforme mostrar = {});
  ~TFormStockRepu() override;

  QTableWidget* Grid() const { return grid_; }
  QTableWidget* GridFamilias() const { return familias_; }
  QLabel* NumRegistros() const { return num_reg_; }
  QLabel* NumFamilias() const { return num_familias_; }
  const TFiltroStock& Filtro() const { return vista_.Filtro(); }
  TVistaStock& Vista() { return vista_; }
  // The action by object name (AccionAnadeArticulo ...).
  QAction* Accion(const char* nombre) const;
  // The current article's CODIGO (0: none).
  int CodigoActual() const;

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  // "Buscar" (repetir false) and "Repetir Busqueda" in the listed rows.
  void Buscar(bool repetir);
  // "Buscar sin Filtros": the dialog; BuscarReferencia is its search.
  void BuscarSinFiltros();
  bool BuscarReferencia(const QString& texto);
  // "Criterios de filtrado" of the stock reports: a selection of its own,
  // the location and "Todos los Reg. "; open for another report.
  void Imprimir();
  void AnadirFamilia();
  void EditarFamilia();
  void EliminarFamilia();
  // A column title of the articles.
  void OrdenarPor(int columna);
  // "Ampliar Imagen" (slot 0 or 1) and "Ver Documento Escaneado".
  void AmpliarImagen(int slot);
  void VerDocumento();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QAction* NuevaAccion(const char* nombre, const QString& texto, void (TFormStockRepu::*ejecutar)());
  void LlenarFamilias();
  void Llenar(int actual);
  void MostrarNotas();
  void ActivarFamilias();
  void AbrirFamilia(bool editar);

  calc::CalcContext ctx_;
  std::function<void()> mostrado_;
  TMostrarInforme mostrar_;
  TVistaStock vista_;
  bool llenando_ = false;
  QSplitter* splitter_ = nullptr;
  QWidget* pnl_familia_ = nullptr;
  QTableWidget* familias_ = nullptr;
  QLabel* num_familias_ = nullptr;
  TRejillaDatos* grid_ = nullptr;  // the articles, read as shown
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel* num_reg_ = nullptr;
  std::vector<std::pair<QLabel*, std::optional<TCurrency> TNotasArticulo::*>> cifras_;
  QLabel* imagenes_[2] = {nullptr, nullptr};
  QPlainTextEdit* notas_ = nullptr;
  TNotasArticulo actual_;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace warehouse
