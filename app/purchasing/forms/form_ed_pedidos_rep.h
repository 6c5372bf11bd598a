// TFormEdPedidosRep, "Editar Pedido de Repuestos": the order editor's
// window over its controller (TEdicionPedidoRep). The window writes no
// table itself (kit::TVentanaFicha).
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/edicion_pedido_rep.h"
#include "app/kit/forms/ventana_ficha.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace purchasing {

class TFormEdPedidosRep : public kit::TVentanaFichaDe<TEdicionPedidoRep> {
  Q_OBJECT

 public:
  TFormEdPedidosRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);

 protected:
  void LlenarListas() override;
  QWidget* PrimerCampo() override { return fecha_; }
  void MostrarOtros() override;

 private:
  QLineEdit *numero_ = nullptr, *fecha_ = nullptr;
  QComboBox *operario_ = nullptr, *proveedor_ = nullptr;
};

// The editor for one use; true when it saved or deleted.
bool MostrarEditorPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner);

}  // namespace purchasing
