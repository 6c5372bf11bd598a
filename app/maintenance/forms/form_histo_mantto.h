// TFormHistoMantto, "Historico de Mantenimientos": the maintenance history
// page (page code 81 while open), bound to its page controller: the
// vehicles with history on the left, the selected one's history records, the
// current record's lines in tabs and its tasks on the right; the filter
// (TFormFiltroHistoManttoVehi), the record viewer (TFormVerDatosHistoMantto),
// the return and delete dialogs and the vehicle's whole-history deletion.
//
// Each action is registered once in the window's action registry; the tool
// bars (the records' on top, the vehicles' above their grid with the
// vehicles' navigator), the grids' pop-up menus and the record grid's
// double click reach it there, and the page state's enabled flags are set
// on it. The vehicle grid's menu also offers the vehicle-history filter
// actions of the window that opened the page (the main window), refreshing
// the page after them. Grids take the focus when the mouse moves over them.
#pragma once

#include <memory>
#include <vector>

#include "app/lists/estado_pagina.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/historico_mantto_pagina.h"
#include "common/form_base.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace mantto {

class TFormHistoMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoMantto(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormHistoMantto() override;

  TPaginaHistoMantto& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoMantto() const { return registros_; }
  // The saved layouts of the two grids and their "Ocultar / Visualizar
  // Columnas" entries.
  app::lists::TColumnasLinea& ColumnasVehiculos() const { return *columnas_vehiculos_; }
  app::lists::TColumnasLinea& ColumnasRegistros() const { return *columnas_registros_; }
  QSplitter* SplitterPaneles() const { return partido_; }
  QSplitter* SplitterDetalle() const { return centro_; }

  void Filtrar();
  void EliminarFiltro();
  void Imprimir();
  void PasaDatosExcel();
  void Buscar();
  void RepetirBusqueda();
  void Eliminar();
  void Restaurar();
  void VisualizarDatos();
  void VerDocumento();
  void EliminarMatricula();

 protected:
  void FormShow() override;
  // The page closes: size kept, page code given back.
  void hideEvent(QHideEvent* evento) override;

 private:
  void CrearAcciones();
  // The registry's actions of `nombres`, in that order.
  QList<QAction*> AccionesMenu(const QStringList& nombres) const;
  void PintarVehiculos();
  void PintarRegistros();
  void PintarLineas();
  // Below each line grid, the notes of its current line.
  void PintarNotasLineas();
  // The panels' saved widths and the detail panel's height for its tab.
  void AplicarTamanos();
  void AplicarAlturaDetalle();

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormHistoMantto"};
  std::unique_ptr<TPaginaHistoMantto> pagina_;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* registros_ = nullptr;
  QTableWidget* mano_obra_ = nullptr;
  QTableWidget* materiales_ = nullptr;
  QTableWidget* externos_ = nullptr;
  QTabWidget* detalle_ = nullptr;
  QListWidget* tareas_ = nullptr;
  QListWidget* otras_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QPlainTextEdit*> notas_lineas_;
  QSplitter* partido_ = nullptr;
  QSplitter* centro_ = nullptr;
  QWidget* panel_tareas_ = nullptr;
  app::lists::TColumnasLinea* columnas_vehiculos_ = nullptr;
  app::lists::TColumnasLinea* columnas_registros_ = nullptr;
};

// "Criterios de filtrado": the page's workshop and dates; Accept applies and
// saves them, Cancel leaves the page as it was. The maintenance page opens
// the same dialog under its own name (FormFiltroManttoVehi).
class TFormFiltroHistoManttoVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroHistoManttoVehi(const calc::CalcContext& ctx, const TFiltroMantto& filtro, QWidget* owner = nullptr,
                             const char* objeto = "FormFiltroHistoManttoVehi");
  TFiltroMantto Filtro() const;
  TCriteriosDialogoHisto& Reglas() { return reglas_; }

 private:
  TCriteriosDialogoHisto reglas_;
  std::unique_ptr<TControlesCriteriosHisto> controles_;
};

// "Histórico de Mantenimiento": the page's current record (data, tasks,
// lines and notes) read-only; its navigator moves through the page's
// records (`registros`, the page's record grid) and the viewer follows.
class TFormVerDatosHistoMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormVerDatosHistoMantto(const TPaginaHistoMantto& pagina, QTableWidget& registros, QWidget* owner = nullptr);

 private:
  void Pintar();

  const TPaginaHistoMantto& pagina_;
  std::vector<QLineEdit*> campos_;
  QTableWidget* horas_ = nullptr;
  QTableWidget* materiales_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
};

}  // namespace mantto
