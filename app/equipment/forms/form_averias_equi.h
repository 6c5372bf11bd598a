// TFormAveriasEqui, "Averias de Equipos" (tab "TsEqui57"): the machines on
// the left, the current machine's breakdowns on the right with their groups,
// and below the breakdown's memos, line lists and amounts, over
// equipos::TPaginaAveriasEqui. Add, edit and delete open the breakdown
// editor through the module registry (disabled while none is registered);
// the filter dialog TFormFiltroAveriasEqui sets the page filter. The
// machines' pop-up holds the register's commands ("Añadir" ... "Buscar",
// "Buscar Siguiente" ... "Eliminar Filtro") and their column chooser, the
// breakdowns' pop-up the toolbar's commands and theirs; both lists keep
// their saved column layouts.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/breakdowns/forms/form_filtro_estado_averias.h"
#include "app/equipment/pagina_averias_equi.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace equipos {

class TMenuEquipos;
class TMenuEquiposRejilla;

class TFormAveriasEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormAveriasEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormAveriasEqui() override;

  TPaginaAveriasEqui& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* GridEqui = nullptr;
  QTableWidget* GridAveriasEqui = nullptr;
  QListWidget* GridGrupoAver = nullptr;
  QTabWidget* PcInfo = nullptr;

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtro();
  void EliminarFiltro();
  // The list dialog in list mode (105) and in move-to-history mode (106).
  void Imprimir();
  void PasaDatosHisto();
  // The export dialog (TFormFiltroExcelAverEqui).
  void PasaDatosExcel();
  // The breakdown history window (page code 71 while open).
  void Historico();
  void DocumentoAnverso();
  void DocumentoReverso();
  // The machines' search ("Equipos"): a new one, the next match.
  void BuscarEquipo();
  void BuscarSiguienteEquipo();
  // The column choosers of the machines and of the breakdowns.
  void OcultarColumnasEqui();
  void OcultarColumnasAver();

  // The machine editor of the register page (double click on a machine).
  std::function<void()> EditarEquipo;
  // The main window's equipment notices, after the machines' pop-up added,
  // changed or deleted a machine.
  std::function<void()> RefrescarAvisos;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarAverias();
  void PintarAveria();
  void AbrirEditor(int modo);
  // The machines' panel width and the lower panel's height, as saved.
  void Medidas();

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormAveriasEqui"};
  std::unique_ptr<TPaginaAveriasEqui> pagina_;
  std::array<kit::TFormLineas*, 3> lineas_{};
  QSplitter* division_ = nullptr;
  QSplitter* vertical_ = nullptr;
  bool pintando_ = false;
  QLabel* num_equipos_ = nullptr;
  std::unique_ptr<TMenuEquipos> menu_;
  TMenuEquiposRejilla* menu_equipos_ = nullptr;
  kit::TColumnasAlmacen* columnas_equi_ = nullptr;
  kit::TColumnasAlmacen* columnas_aver_ = nullptr;
};

// TFormFiltroAveriasEqui, "Criterios de filtrado": workshop, group, state
// and entry dates of the page filter, shown with the criteria in force;
// Aceptar saves and applies them, Cancelar changes nothing.
class TFormFiltroAveriasEqui : public averias::TFormFiltroEstadoAverias {
  Q_OBJECT

 public:
  TFormFiltroAveriasEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina, QWidget* owner = nullptr);

  QComboBox* CbEstado = nullptr;
  QPushButton* BtnEliminaFiltroEstado = nullptr;

 protected:
  void FormShow() override;
  averias::TFiltroAverias Actual() const override;
  void Aplicar(const averias::TFiltroAverias& filtro) override;

 private:
  TPaginaAveriasEqui& pagina_;
};

}  // namespace equipos
