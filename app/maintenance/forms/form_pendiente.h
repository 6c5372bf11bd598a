// TFormManttoPendiente, "Tareas de mantenimiento pendientes" (page code 59):
// the vehicles with maintenance due and, for the one selected, its pending
// tasks; recording the maintenance through the record editor, deleting
// notice rows, and the pending-task list and work order reports. Bound to
// the pending-maintenance controller.
#pragma once

#include <functional>

#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/mantto_pendiente.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace mantto {

class TFormManttoPendiente : public common::tFormBase {
  Q_OBJECT

 public:
  TFormManttoPendiente(const calc::CalcContext& ctx, QString rutaIni, TMostrarInforme mostrar = {},
                       QWidget* owner = nullptr);

  TManttoPendiente& Pendiente() { return pendiente_; }
  QTableWidget* GridVehiculos() const { return vehiculos_; }
  QTableWidget* GridTareas() const { return tareas_; }
  QLabel* PnlRegistros() const { return num_vehiculos_; }
  QLabel* PnlRegTar() const { return num_tareas_; }
  // The saved layouts of the two grids; the vehicle grid's pop-up menu has
  // "Ocultar/Visualizar Columnas", the task grid's layout is saved on closing.
  app::lists::TColumnasLinea& ColumnasVehiculos() const { return *columnas_vehiculos_; }
  app::lists::TColumnasLinea& ColumnasTareas() const { return *columnas_tareas_; }

  // "Actualizar Mantenimiento": the record editor in add mode for the
  // selected vehicle, starting with its pending tasks.
  void Actualizar();
  void EliminarRegistroSeleccionado();
  void EliminarTodosRegistros();
  void EliminarTareaSeleccionada();
  void EliminarTodasTareas();
  // "Listado de tareas pendientes": "Vehículo Seleccionado" / "Todos los Vehículos".
  void ImprimirTareas(bool soloUno);
  // "Parte del taller".
  void ParteTaller();

 protected:
  void FormShow() override;
  void done(int resultado) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Pintar();
  void PintarTareas();

  calc::CalcContext ctx_;
  TManttoPendiente pendiente_;
  TMostrarInforme mostrar_;
  bool mostrado_ = false;
  QWidget* izquierda_ = nullptr;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* tareas_ = nullptr;
  QLabel* num_vehiculos_ = nullptr;
  QLabel* num_tareas_ = nullptr;
  app::lists::TColumnasLinea* columnas_vehiculos_ = nullptr;
  app::lists::TColumnasLinea* columnas_tareas_ = nullptr;
};

// Opens the window modally from the main window's notice action;
// `traerPagina` brings the maintenance page up (AvisoManttoPendiente).
void AbrirManttoPendiente(const calc::CalcContext& ctx, QWidget* owner, const std::function<void()>& traerPagina = {});

}  // namespace mantto
