// The order-line editor's window ("Editar Material", object name
// "TFormEdMaterialRep" as the orders screen knows it) over its controller
// (TEdicionLineaPedido): the article from the picker or its barcode, the
// quantity, price and rate lists, and the order's data read-only. The
// window writes no table itself.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/edicion_linea_pedido.h"
#include "app/lists/forms/controles_edicion.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace purchasing {

class TFormEdLineaPedido : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea = 0,
                     QWidget* owner = nullptr);

  TEdicionLineaPedido& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnContinuar() const { return continuar_; }
  void Aceptar();
  void Continuar();
  void Cancelar();
  void ElegirArticulo();
  void BuscarCodBarras();
  // BtnArticulos: the article editor in add mode.
  void NuevoArticulo();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Mostrar();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionLineaPedido editor_;
  bool mostrando_ = false;
  QWidget* datos_ = nullptr;
  QLineEdit *cod_barras_ = nullptr, *fecha_ = nullptr, *articulo_ = nullptr, *referencia_ = nullptr,
            *tipo_ = nullptr, *medida_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr;
  QComboBox *familia_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QToolButton *btn_articulo_ = nullptr, *btn_articulos_ = nullptr;
  app::lists::TCifrasImportes cifras_;
  QLabel* pedido_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The editor for one use; true when a line was saved or deleted.
bool MostrarEditorLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                              QWidget* owner);

}  // namespace purchasing
