// TFormManttoPdteEqui, "Mantenimiento pendiente de Equipos" (page code 49
// while open): the machines with maintenance due under the saved filter
// and, beside them, the current machine's pending tasks with their status.
// "Actualizar Mantenimiento" opens the maintenance editor for the machine
// (a hook; disabled without one) and keeps whatever pending rows its save
// rebuilt; "Eliminar" takes the machine off the list; "Imprimir" offers
// the pending tasks' list and the work order; "Cerrar" closes.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/equipment/pendientes_equipo.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace equipos {

class TFormManttoPdteEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormManttoPdteEqui(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  void ActualizarMantenimiento();
  void Eliminar();
  // "Imprimir": the drop-down of "Listado de tareas pendientes" and
  // "Parte de Taller" (the current machine's work order).
  void Imprimir();
  void ListaTareas();
  void ParteTaller();
  void Cerrar();
  void ElegirFila(int fila);

  // The maintenance editor for a machine; true when a maintenance was saved.
  std::function<bool(int equipo)> EditarMantenimiento;
  // The main window's equipment notices.
  std::function<void()> RefrescarAvisos;

  QTableWidget* GridManttoPdteEqui = nullptr;
  QTableWidget* GridTarMttoPdteEqui = nullptr;
  const std::vector<TEquipoPendiente>& Equipos() const { return equipos_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarTareas();

  const calc::CalcContext& ctx_;
  std::vector<TEquipoPendiente> equipos_;
  int actual_ = 0;  // QManttoEqui.CODIGO shown
  QLabel* num_ = nullptr;
  bool pintando_ = false;
};

}  // namespace equipos
