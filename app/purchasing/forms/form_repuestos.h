// TFormRepuestos, "Repuestos": the material orders page of the main window
// where the warehouse is not in use: the orders of the state chosen in
// "Ver pedidos", the lines of the current order, the order and line
// editors (TFormEdRepuestos, TFormEdMateriales) and the receptions
// (TFormRecibeMat with its editor TFormEdRecibeMat), the three editors on
// the kit's record window; the order's state is recomputed when the
// receptions close.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/pedidos_material.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace purchasing {

class TFormRecibeMat : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRecibeMat(const calc::CalcContext& ctx, int pedido, int linea, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* Estado() const { return estado_; }
  void Llenar();
  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  int pedido_, linea_;
  QTableWidget* grid_ = nullptr;
  QLabel *estado_ = nullptr, *num_reg_ = nullptr;
};

class TFormRepuestos : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormRepuestos(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                          std::function<void(platform::report::Report&)> mostrar = {});

  QTableWidget* GridPedidos() const { return pedidos_; }
  QTableWidget* GridRepuestos() const { return lineas_; }
  QComboBox* CbEstado() const { return estado_; }
  int PedidoActual() const;
  int LineaActual() const;
  void Llenar();
  void AnadirPedido();
  void EditarPedido();
  void EliminarPedido();
  void AnadirMaterial();
  void EditarMaterial();
  void EliminarMaterial();
  void Recepcionar();
  // "Pedido seleccionado" / "Todos los pedidos" (of the state shown).
  void Listar(bool solo);

 protected:
  void FormShow() override;

 private:
  void LlenarLineas();
  void EditorPedido(TModoEdicion modo);
  void EditorMaterial(TModoEdicion modo);

  calc::CalcContext ctx_;
  std::function<void(platform::report::Report&)> mostrar_;
  QTableWidget *pedidos_ = nullptr, *lineas_ = nullptr;
  QComboBox* estado_ = nullptr;
  QLabel *num_ped_ = nullptr, *num_reg_ = nullptr;
};

// Opens the reception editor of a line (add) or of a reception (edit,
// delete) for one use; true when it stored or deleted.
bool EditarRecepcionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                             QWidget* owner);

}  // namespace purchasing
