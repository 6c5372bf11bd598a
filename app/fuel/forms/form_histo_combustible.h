// TFormHistoCombustible, "Histórico de Combustible": the archived vehicles
// and, for the one selected, its archived refuellings on one tab per fuel
// line (the live page's columns and consumption figures, read-only).
// Rows are deleted (the current one, the vehicle's, or every archived
// vehicle's, each action one transaction) or returned to the live fuel log
// (the vehicle's rows; they get new codes and their issue rows follow). The
// archived vehicle itself may be deleted with all its history.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "app/fuel/informe_histo_combus.h"
#include "app/fuel/lista_combus_vehi.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QMenu;
class QTabWidget;
class QTableWidget;

namespace platform::report {
class Report;
}
namespace common {
class TFormBuscarTexto;
}
namespace app::lists {
class TColumnasLinea;
}

namespace fuel {

class TFormHistoCombustible : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoCombustible(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoCombustible() override;

  TPaginaCombustible& Pagina() { return *pagina_; }
  QTableWidget* GridMatri() const { return matriculas_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  QTableWidget* Grid(int linea) const { return grids_[static_cast<std::size_t>(linea - 1)]; }
  // True after a return or a delete (the live page refreshes).
  bool Cambiado() const { return cambiado_; }

  void EliminarRegistro();
  void EliminarMatricula();
  void EliminarTodos();
  // "Eliminar" of the vehicle list: the archived vehicle with all its
  // history.
  void EliminarHistoMatri();
  // "Restaurar en Bd Original": TFormFiltroRetornaHistoCombus over the
  // return criteria the screen keeps between openings.
  void Retornar();
  void Filtrar();
  void EliminarFiltro();
  void ExportarExcel();
  // "Buscar Matrícula" (Ctrl+B) / "Buscar Siguiente": a text in the listed
  // archived refuellings of the active tab ("No hay registros disponibles
  // en esta base de datos" with none); the one found becomes current.
  void BuscarCombus();
  void BuscarSiguienteCombus();
  // "Buscar" / "Repetir Busqueda" of the vehicle list: a text in the listed
  // archived vehicles; the one found is shown.
  void BuscarMatri();
  void RepetirBuscarMatri();
  // The column choosers: the active tab's grid, the vehicle list.
  app::lists::TColumnasLinea* Columnas(int linea) const { return columnas_[static_cast<std::size_t>(linea - 1)]; }
  app::lists::TColumnasLinea* ColumnasMatri() const { return columnas_matri_; }
  void OcultarColumnas();
  // "Imprimir": the drop-down of the eight history reports (actions named
  // AccionImpriVehiSele ... AccionImpriFormaPagoTodosVehi, children of the
  // window).
  void Imprimir();
  QMenu* MenuImprimir() const { return menu_imprimir_; }
  // One of the eight reports over the screen's criteria and the selected
  // archived vehicle (or the vehicle-history filter's).
  void ImprimirHisto(const TAccionInformeHistoCombus& accion);
  // Shows a report (the preview when unset).
  std::function<void(platform::report::Report&)> MostrarInforme;

 protected:
  void FormShow() override;
  // Closed or hidden: the page it replaced is the program's current page again.
  void hideEvent(QHideEvent* evento) override;

 private:
  void LlenarVehiculos();
  void Pintar();
  bool Confirmar(const QString& texto) const;
  void BuscarEnCombus(bool repetir);
  void BuscarEnMatri(bool repetir);

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormHistoCombustible"};
  std::unique_ptr<TPaginaCombustible> pagina_;
  QTableWidget* matriculas_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  std::array<QTableWidget*, 3> grids_{};
  std::array<app::lists::TColumnasLinea*, 3> columnas_{};
  app::lists::TColumnasLinea* columnas_matri_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool buscado_combus_ = false, buscado_matri_ = false;
  std::vector<int> vehiculos_;
  QMenu* menu_imprimir_ = nullptr;
  kit::TOrdenColumnas orden_matri_{QStringLiteral("HistoMatri"), QStringLiteral("IndiceMatri"),
                                   kit::OrdenesHistoMatri()};
  TFiltroCombusVehi criterios_retorno_;
  bool pintando_ = false;
  bool cambiado_ = false;
};

}  // namespace fuel
