// TFormHistoManttoEqui, "Historico de Mantenimientos": the
// archived machines and their archived maintenance records
// (histo_mantto_equi_pagina.h), opened from the equipment maintenance
// page under page code 5; beside the records the current one's tasks and
// other tasks, below its labour, parts and external-work lines, its
// amounts and its notes. "Restaurar en BD Original" opens the return
// dialog on the current archived machine; "Filtro" the workshop and dates;
// "Eliminar" deletes the current record, the current machine's records or
// every machine's within the filter dialog's criteria (delete right);
// "Imprimir" the history report of the machine or of all;
// "Pasar Datos a Excel" the export dialog; "Visualizar Datos" (or a double
// click) the record's view; "Buscar" / "Buscar Siguiente" a text in the
// archived machines; "Ocultar/Visualizar Columnas" the records' and the
// machines' column choosers ("GridHistoManttoEqui", "GridHistoEqui"); "Eliminar registro" deletes the
// archived machine with its whole archive (delete right); "Eliminar
// Filtro" clears the screen's criteria and lists every archived machine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}

class QSplitter;
class QResizeEvent;

namespace equipos {

// The entries of a drop-down button (its menu and the records' submenu).
using TEntradasHistoManttoEqui = std::vector<std::pair<QString, std::function<void()>>>;

class TFormHistoManttoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoManttoEqui() override;

  void Restaurar();
  void EliminarEquipo();
  // "Filtro": workshop and dates (TFormFiltroHistoManttoEqui), saved.
  void Filtro();
  void EliminarFiltro();
  // The drop-down menus and their entries.
  void Eliminar();
  void EliminarUno();
  // "Registros del Equipo Seleccionado" / "Todos los Registros".
  void EliminarVarios(bool todos);
  void Imprimir();
  void ImprimirEquipos(bool unEquipo);
  void PasaDatosExcel();
  void VisualizarDatos();
  void Buscar();
  void BuscarSiguiente();
  void OcultarColumnas();
  // The archived machines' column chooser ("GridHistoEqui").
  void OcultarColumnasEquipos();
  void Cerrar() { accept(); }

  TPaginaHistoManttoEqui& Pagina() { return pagina_; }
  // What previews the history report (tests replace it); by default the
  // preview window.
  std::function<void(const platform::report::PreparedReport&)> Previsualizar;
  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoManttoEqui = nullptr;
  QTableWidget* GridHistoTarMantto = nullptr;
  QTableWidget* GridHistoOtrasTarMantto = nullptr;
  // Labour, parts and external work of the current record.
  std::array<QTableWidget*, 3> GridsLineas{};
  // The current line's notes under each (the external work's description).
  std::array<QPlainTextEdit*, 3> NotasLineas{};

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Pintar();
  void PintarRegistros();
  void PintarLineas();
  void Habilitar();
  void PintarNotasLineas();
  void AplicarPanel(const TPanelEqui& p);
  TEntradasHistoManttoEqui EntradasEliminar();
  TEntradasHistoManttoEqui EntradasImprimir();

  const calc::CalcContext& ctx_;
  TPaginaHistoManttoEqui pagina_;
  QLabel *num_registros_ = nullptr, *num_equipos_ = nullptr, *total_ = nullptr, *datos_equipo_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QTabWidget* detalle_ = nullptr;
  QSplitter *division_ = nullptr, *vertical_ = nullptr, *arriba_ = nullptr, *tareas_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  kit::TColumnasAlmacen* columnas_equipos_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool pintando_ = false, abierta_ = false, buscado_ = false;
  std::uint8_t pantalla_anterior_ = 0;
};

}  // namespace equipos
