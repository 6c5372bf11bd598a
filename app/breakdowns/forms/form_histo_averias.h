// TFormHistoAverias, "Historico de Averías": the breakdown history page,
// bound to TPaginaHistoAverias: the vehicles with history, their history
// breakdowns with groups, lines, notes and amounts, and the page's actions
// (deletions, prints, filter, return, export). The dialogs it opens: the
// filter TFormFiltroHistoAverVehi and the return TFormRetornaHistoAverVehi.
#pragma once

#include <array>
#include <memory>

#include "app/breakdowns/historico_averias_dialogos.h"
#include "app/breakdowns/pagina_histo_averias.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QLabel;
class QListWidget;
class QTableWidget;
class QTabWidget;

namespace kit {
class TFormLineas;
}
namespace kit {
class TColumnasAlmacen;
}

namespace averias {

class TFormHistoAverias : public common::tFormBase {
  Q_OBJECT
 public:
  TFormHistoAverias(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormHistoAverias() override;

  TPaginaHistoAverias& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoAverias() const { return grid_; }

  // The page's filter dialog; true when accepted (the criteria in `c`).
  bool Filtrar(kit::TCriteriosHisto* c = nullptr);
  void Filtro();
  void QuitarFiltro();
  void DocumentoAnverso();
  void DocumentoReverso();
  // The archived vehicle with all its history (asked first).
  void EliminarMatricula();
  void OcultarColumnas();
  void OcultarColumnasVehiculos();
  // The read-only viewer of the current breakdown (also a double click).
  void VisualizarDatos();
  void EliminarUno();
  void EliminarMatriSele();
  void EliminarTodos();
  void AveriaSeleccionada();
  void ImprimeUno();
  void ImprimeTodos();
  void VolverABdOriginal();
  void PasaDatosExcel();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarAverias();
  void MostrarLineas();
  void Imprimir(bool soloUno);
  void VerDocumento(bool anverso);

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormHistoAverias"};
  std::unique_ptr<TPaginaHistoAverias> pagina_;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QTabWidget* notas_ = nullptr;
  std::array<kit::TFormLineas*, 3> lineas_{};
  kit::TColumnasAlmacen* columnas_ = nullptr;
  kit::TColumnasAlmacen* columnas_vehiculos_ = nullptr;
};

// TFormVerDatosHistoAver, "Histórico de Averías": the current history
// breakdown read-only (its data and groups, descriptions, labour, parts
// and external work), with a navigator that moves the page's selection.
class TFormVerDatosHistoAver : public common::tFormBase {
  Q_OBJECT
 public:
  TFormVerDatosHistoAver(const calc::CalcContext& ctx, TPaginaHistoAverias& pagina, QString rutaIni,
                         QWidget* owner = nullptr);
  // The navigator: -2 first, -1 previous, +1 next, +2 last.
  void Mover(int paso);

 protected:
  void FormShow() override;

 private:
  void Pintar();

  calc::CalcContext ctx_;
  TPaginaHistoAverias& pagina_;
  QWidget* datos_ = nullptr;
  QListWidget* grupos_ = nullptr;
  std::vector<QLabel*> valores_;
  QLabel *averia_ = nullptr, *reparacion_ = nullptr, *notas_ = nullptr;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

// "Criterios de filtrado": workshop, group and entry dates of the history
// page, shown with its criteria; Aceptar applies and saves them, Cancelar
// leaves them.
class TFormFiltroHistoAverVehi : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroHistoAverVehi(const calc::CalcContext& ctx, TPaginaHistoAverias& pagina, QWidget* owner = nullptr);
  ~TFormFiltroHistoAverVehi() override;
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }
  QPushButton* BtnAceptar = nullptr;

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  TPaginaHistoAverias& pagina_;
  TCriteriosHistoAverias reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

// Bringing breakdowns back: "Vehículo seleccionado" (the page's vehicle) /
// "Todos los Vehículos".
class TFormRetornaHistoAverVehi : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormRetornaHistoAverVehi(const calc::CalcContext& ctx, int vehiculoHistorico, long long registros,
                            QWidget* owner = nullptr);
  TRetornaHistoAverVehi& Reglas() { return static_cast<TRetornaHistoAverVehi&>(*reglas_); }

 private:
  int vehiculo_;
  long long registros_;
};

}  // namespace averias
