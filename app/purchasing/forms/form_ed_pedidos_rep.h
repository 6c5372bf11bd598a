// TFormEdPedidosRep, "Editar Pedido de Repuestos": the order editor's
// window over its controller (TEdicionPedidoRep). The window writes no
// table itself.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/edicion_pedido_rep.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace purchasing {

class TFormEdPedidosRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdPedidosRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);

  TEdicionPedidoRep& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  void Cancelar();

 protected:
  void FormShow() override;

 private:
  void Mostrar();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionPedidoRep editor_;
  bool mostrando_ = false;
  QWidget* datos_ = nullptr;
  QLineEdit *numero_ = nullptr, *fecha_ = nullptr, *referencia_ = nullptr, *denominacion_ = nullptr;
  QComboBox *operario_ = nullptr, *proveedor_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

// The editor for one use; true when it saved or deleted.
bool MostrarEditorPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner);

}  // namespace purchasing
