// TFormHistoAccidentes ("Historico de Accidentes") and TFormHistoMultas
// ("Histórico de Multas"): one window over the history page controller:
// the archived vehicles, the current one's history records, the filter and
// the three deletions; for fines also the documents of a fine in history
// (TFormHistoDocVinc, "Histórico de Documentos Vinculados").
#pragma once

#include <memory>
#include <vector>

#include "app/incidents/editor_multas.h"
#include "app/incidents/pagina_histo_accidentes.h"
#include "app/incidents/pagina_histo_incidencias.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
}
namespace app::lists {
class TColumnasLinea;
}

class QListWidget;
class QResizeEvent;
class QSplitter;
class QTableWidget;
class QLabel;

namespace incidencias {

class TPanelHistoAcci;

class TFormHistoIncidencias : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto, QWidget* owner = nullptr);
  ~TFormHistoIncidencias() override;

  TPaginaHistoIncidencias& Pagina() { return *pagina_; }
  // Accidents: the screen's own rules and state, and its lower panel
  // (null for fines).
  TPaginaHistoAccidentes* PaginaAccidentes() const { return acci_; }
  app::lists::TPageState& Estado() { return estado_; }
  TPanelHistoAcci* PanelDatos() const { return panel_; }
  // The archived vehicles: Matrícula, Código, Tipo Vehículo, Empresa.
  QTableWidget* Vehiculos() const { return vehiculos_; }
  QTableWidget* Grid() const { return grid_; }

  void EliminarUno();
  // Accidents: the read-only view of the current record.
  void VisualizarDatos();
  // Fines: "Histórico de Multas" of the current history vehicle or of all.
  void ImprimirMultas(bool soloUno);
  // The vehicles' menu: "Eliminar" (the archived vehicle with all its
  // history), and the list again after the main window's filter changed.
  void EliminarMatricula();
  void FiltroVehiculosCambiado();
  // "Buscar" / "Repetir Busqueda" in the archived vehicles (the repeat is
  // offered once a search ran).
  void BuscarMatri();
  void RepetirBuscarMatri();
  void EliminarVehiculo();
  void EliminarTodos();
  void Filtro();
  void EliminarFiltro();
  void Documentos();
  void Imprimir();
  void PasarDatosExcel();
  // Accidents: the current accident's scanned document, front or back.
  void VerDocumento(bool anverso);

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Pintar();
  void PintarVehiculos();
  // The screen's filter dialog on a copy; false when cancelled.
  bool Filtrar(TCriteriosHisto& c);
  void Buscar(bool repetir);
  void ClicTituloMatri(int columna);
  void ClicTitulo(int columna);
  void PintarAccidentes();
  // The record chosen in the grid (its CODIGO), or 0.
  int CodigoActual() const;

  calc::CalcContext ctx_;
  TConjuntoIncidencias conjunto_;
  app::lists::TPageState estado_;
  std::unique_ptr<TPaginaHistoIncidencias> pagina_;
  TPaginaHistoAccidentes* acci_ = nullptr;  // pagina_ for accidents
  TPanelHistoAcci* panel_ = nullptr;
  QSplitter* division_ = nullptr;  // Splitter2: the vehicles | the records
  QSplitter* datos_ = nullptr;     // Splitter1 (accidents): the records over their panel
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* cuenta_ = nullptr;
  QLabel* cuenta_matri_ = nullptr;
  app::lists::TColumnasLinea* columnas_matri_ = nullptr;  // child of the vehicles' grid
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  std::unique_ptr<common::TFormBuscarTexto> buscar_;  // when the program has no search dialog
};

class TFormHistoDocVinc : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoDocVinc(const calc::CalcContext& ctx, int multa, QWidget* owner = nullptr);
  QListWidget* Lista() const { return lista_; }
  void VerDocumento();

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  int multa_;
  std::vector<TDocumentoVinculado> filas_;
  QListWidget* lista_ = nullptr;
};

}  // namespace incidencias
