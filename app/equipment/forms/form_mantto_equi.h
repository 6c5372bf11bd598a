// TFormManttoEqui, "Mantenimiento" (tab "TsEqui52" of the equipment page):
// the machines on the left, the current machine's maintenance records in
// the centre with their tasks on the right ("Tareas de Mantenimiento"
// above "Otras Tareas"), and below the current record's labour, parts and
// external-work lines, its amounts and its notes; over
// equipos::TPaginaManttoEqui. Add, edit and delete open the maintenance
// editor (TFormEdManttoEqui); "Filtro" the workshop and dates dialog
// (FormFiltroManttoEqui); "Ver Próximo Mantenimiento" the machine's next
// maintenance (TFormVerProxManttoEqui).
#pragma once

#include <array>
#include <functional>

#include "app/equipment/pagina_mantto_equi.h"
#include "app/maintenance/forms/panel_tareas_mantto.h"
#include "common/form_base.h"

class QLabel;
class QSplitter;
class QTableWidget;
class QTabWidget;

namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace equipos {

class TMenuEquiposRejilla;

class TFormManttoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormManttoEqui() override;

  TPaginaManttoEqui& Pagina() { return pagina_; }
  QTableWidget* GridEqui = nullptr;
  QTableWidget* GridManttoEqui = nullptr;
  QTableWidget* GridTareas() const { return tareas_.Tareas; }
  QTableWidget* GridOtrasTareas() const { return tareas_.Otras; }

  void Anadir();
  void Editar();
  void Eliminar();
  // "Imprimir": the reports' criteria dialog (TFormFiltroListaManttoEqui).
  void Imprimir();
  void Filtro();
  void EliminarFiltro();
  void VerDocumento();
  // "Ver Próximo Mantenimiento": the current machine's next maintenance.
  void VerProxMantto();
  // "Pasar datos al histórico": the move dialog (TFormPasaManttoEquiHisto).
  void PasarDatosHisto();
  // "Ver histórico": the history screen (TFormHistoManttoEqui).
  void VerHistorico();
  // "Pasar Datos a Excel": the export dialog (TFormFiltroExcelManttoEqui).
  void PasaDatosExcel();
  // "Ocultar/Visualizar columnas" of the machines' and the records' pop-ups.
  void OcultarColumnasEquipos();
  void OcultarColumnasMantto();

  // The machines' pop-up (the register's commands on GridEqui).
  TMenuEquiposRejilla& MenuEquipos() { return *menu_equipos_; }
  // The machine editor of the register page (double click on a machine);
  // without it the pop-up's "Editar" runs.
  std::function<void()> EditarEquipo;
  // The main window's equipment notices, after a record changed.
  std::function<void()> RefrescarAvisos;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarRegistros();
  void MostrarLineas();
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  QString ini_;
  TPaginaManttoEqui pagina_;
  QSplitter* division_ = nullptr;
  QTabWidget* detalle_ = nullptr;
  mantto::TPanelTareasMantto tareas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
  kit::TColumnasAlmacen* columnas_equipos_ = nullptr;
  kit::TColumnasAlmacen* columnas_mantto_ = nullptr;
  TMenuEquiposRejilla* menu_equipos_ = nullptr;
  bool pintando_ = false;
};

}  // namespace equipos
