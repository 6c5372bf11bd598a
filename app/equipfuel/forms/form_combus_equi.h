// TFormCombusEqui, "Combustible" (tab "TsEqui58" of the equipment page,
// page code 58): the machines on the left, the current machine's
// refuellings on the right, one sheet per fuel it uses, with the totals of
// the active sheet below and the machine's info line; over
// equipos::TPaginaEquipos (the machines) and TPaginaCombusEqui (the
// refuellings). The refuelling editor and the criteria dialog open
// modally; the tank windows open through the main window's actions.
#pragma once

#include <memory>

#include <QString>
#include <array>
#include <functional>

#include "app/equipfuel/pagina_combus_equi.h"
#include "app/equipment/forms/menu_equipos_rejilla.h"
#include "app/equipment/menu_equipos.h"
#include "app/equipment/pagina_equipos.h"
#include "common/form_base.h"

class QLabel;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}
namespace common {
class TFormBuscarTexto;
}

namespace equipfuel {

class TFormCombusEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCombusEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormCombusEqui() override;

  TPaginaCombusEqui& Pagina() { return pagina_; }
  equipos::TPaginaEquipos& Equipos() { return equipos_; }
  QTableWidget* GridEqui() const { return grid_equi_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  QTableWidget* Grid(int linea) const { return grids_[static_cast<std::size_t>(linea - 1)]; }
  // The column choosers' keepers ("Ocultar/Visualizar Columnas" of each
  // sheet's grid and of the machines).
  app::lists::TColumnasLinea* Columnas(int linea) const { return columnas_[static_cast<std::size_t>(linea - 1)]; }
  app::lists::TColumnasLinea* ColumnasEqui() const { return columnas_equi_; }
  // The machines' pop-up: the register's commands (add, edit, delete,
  // "Buscar" / "Buscar Siguiente" in "Buscar en equipos", filter), then
  // the column chooser.
  equipos::TMenuEquiposRejilla& MenuEquipos() { return *menu_equipos_; }
  void BuscarEquipo();
  void BuscarSiguienteEquipo();
  // The refuelling the grid stands on (0: none).
  int Actual() const { return actual_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  void EntradaCombus();
  void SalidaCombus();
  void StockCombus();
  // "Imprimir": the report dialog (machines, criteria), previewing the
  // report.
  void Imprimir();
  // "Pasar Datos a Excel": the export dialog, then the file's choice.
  void ExportarExcel();
  // The file the export writes (tests; unset: the save dialog, and the
  // workbook is opened afterwards).
  std::function<QString()> ElegirArchivoExcel;
  // "Pasar datos al histótico": the criteria dialog in its move use.
  void PasarHistorico();
  // "Histórico de Combustible": the history screen, modal.
  void VerHistorico();

  // The main window's tank actions ("AccionEntraCombus"...): run by name,
  // false when none is registered (the buttons are then disabled).
  std::function<bool(const char* accion)> AccionPrincipal;
  // The notices checked again after a save or a tank window.
  std::function<void()> RefrescarAvisos;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarCombus();
  void AbrirEditor(int modo);
  void LeerCriterios();
  void GuardarCriterios() const;

  calc::CalcContext ctx_;
  QString ini_;
  equipos::TPaginaEquipos equipos_;
  TPaginaCombusEqui pagina_;
  QTableWidget* grid_equi_ = nullptr;
  QSplitter* division_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  std::array<QTableWidget*, 3> grids_{};
  std::array<app::lists::TColumnasLinea*, 3> columnas_{};
  app::lists::TColumnasLinea* columnas_equi_ = nullptr;
  equipos::TMenuEquipos menu_{ctx_, equipos_, [this] { actual_ = 0; }};
  equipos::TMenuEquiposRejilla* menu_equipos_ = nullptr;
  QLabel *num_equipos_ = nullptr, *num_combus_ = nullptr, *info_ = nullptr;
  std::array<QLabel*, 4> totales_{};
  std::vector<TFilaCombusEqui> filas_;
  int actual_ = 0;
  bool pintando_ = false;
};

}  // namespace equipfuel
