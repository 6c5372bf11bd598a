// The order-line editor's window ("Editar Material", object name
// "TFormEdMaterialRep" as the orders screen knows it) over its controller
// (TEdicionLineaPedido): the article from the picker or its barcode, the
// family list with the families' catalogue beside it (with families in
// use), the quantity, price and rate lists, and the order's data
// read-only. The window writes no table itself.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/edicion_linea_pedido.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/kit/forms/ventana_ficha.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace purchasing {

class TFormEdLineaPedido : public kit::TVentanaFichaDe<TEdicionLineaPedido> {
  Q_OBJECT

 public:
  TFormEdLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea = 0,
                     QWidget* owner = nullptr);

  void ElegirArticulo();
  void BuscarCodBarras();
  // BtnArticulos: the article editor in add mode.
  void NuevoArticulo();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void LlenarListas() override;
  QWidget* PrimerCampo() override { return cod_barras_; }
  void TrasMostrar() override { editor_.AvisarArticuloAusente(); }
  void ActualizarOtros() override { cifras_.Mostrar(editor_.Importes()); }

 private:
  QLineEdit *cod_barras_ = nullptr, *articulo_ = nullptr, *cantidad_ = nullptr;
  QComboBox* familia_ = nullptr;
  QToolButton *btn_articulo_ = nullptr, *btn_articulos_ = nullptr, *btn_familias_ = nullptr;
  app::lists::TCifrasImportes cifras_;
  QLabel* pedido_ = nullptr;
};

// The editor for one use; true when a line was saved or deleted.
bool MostrarEditorLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                              QWidget* owner);

}  // namespace purchasing
