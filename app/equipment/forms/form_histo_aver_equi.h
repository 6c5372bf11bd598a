// TFormHistoAverEqui, "Historico de Averías de Equipos": the archived
// machines on the left, the current one's archived breakdowns on the right
// with their groups, the breakdown's memos and amounts below, over
// equipos::TPaginaHistoAverEqui. TFormFiltroHistoAverEqui ("Criterios de
// filtrado") sets the window's filter or, in return mode, chooses what
// goes back to the live tables ("Avería Seleccionada", "Equipo
// seleccionado", "Todos los Equipos"). Both lists are searched ("Buscar",
// "Buscar Siguiente") and have their column chooser; their saved column
// layouts are applied at every show and kept when a column is moved.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/equipment/disposicion_ventana_equi.h"
#include "app/equipment/forms/form_lista_averias_equi.h"
#include "app/equipment/pagina_histo_aver_equi.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QButtonGroup;
class QResizeEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace equipos {

class TFormHistoAverEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoAverEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoAverEqui() override;

  TPaginaHistoAverEqui& Pagina() { return *pagina_; }
  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoAveriasEqui = nullptr;
  QListWidget* GridGrupoAver = nullptr;
  QTabWidget* PcBdAux = nullptr;
  QWidget* PnlBdAux = nullptr;  // the lower panel: PcBdAux and the machine's line

  void Filtro();
  void EliminarFiltro();
  // "Eliminar": its three choices.
  void Eliminar();
  void EliminarUno();
  void EliminarEquiSele();
  void EliminarTodos();
  void Restaurar();
  void Imprimir();
  void EliminarEquipo();
  void DocumentoAnverso();
  void DocumentoReverso();
  void PasaDatosExcel();
  void VisualizarDatos();
  // "Buscar Avería" / "Buscar Siguiente" ("Histórico Averías de Equipos")
  // and the machines' "Buscar" / "Buscar Siguiente" ("Histórico de
  // Equipos").
  void BuscarAveria();
  void BuscarSiguienteAveria();
  void BuscarEquipo();
  void BuscarSiguienteEquipo();
  void OcultarColumnasAverias();
  void OcultarColumnasEquipos();

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Pintar();
  void PintarAverias();
  void AjustarPanelDetalle();
  void PintarAveria();
  void Buscar(bool equipo, bool repetir);
  // The filter dialog in filter mode; true when accepted.
  bool DialogoFiltro();
  TPedirFiltroHistoAverEqui FiltroParaBorrar();

  calc::CalcContext ctx_;
  app::lists::TPageState estado_{"FormHistoAverEqui"};
  std::unique_ptr<TPaginaHistoAverEqui> pagina_;
  // The current breakdown's archived labour, parts and external work.
  std::array<kit::TFormLineas*, 3> lineas_{};
  bool pintando_ = false;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  kit::TColumnasAlmacen* columnas_equipos_ = nullptr;
  kit::TColumnasAlmacen* columnas_averias_ = nullptr;
  // The window's sizes and detail tab, written as they change once shown.
  QString ini_;
  TDisposicionHistoAverEqui disposicion_;
  QSplitter* division_ = nullptr;
  QSplitter* vertical_ = nullptr;  // above the lower panel
  bool disposicion_leida_ = false;
};

class TFormFiltroHistoAverEqui : public TFormCriteriosAveriasEqui {
  Q_OBJECT

 public:
  enum class TModo { Filtro, Imprimir, Restaurar };
  TFormFiltroHistoAverEqui(const calc::CalcContext& ctx, TPaginaHistoAverEqui& pagina, TModo modo,
                           QWidget* owner = nullptr);

  QButtonGroup* RgEquiSele = nullptr;  // print and return modes
  void Aceptar() override;

 protected:
  void FormShow() override;

 private:
  TPaginaHistoAverEqui& pagina_;
  TModo modo_;
};

// TFormFiltroExcelHistoAverEqui, "Criterios de filtrado": the history's
// "Pasar Datos a Excel": workshop, group, dates (empty at first) and
// RgVehiSele ("Equipo Seleccionado", "Todos los Equipos"); "&Aceptar",
// enabled once the machines are chosen, exports the archived breakdowns
// and closes. `elegir` asks for the file (null: the save dialog).
class TFormFiltroExcelHistoAverEqui : public TFormCriteriosAveriasEqui {
  Q_OBJECT

 public:
  TFormFiltroExcelHistoAverEqui(const calc::CalcContext& ctx, TPaginaHistoAverEqui& pagina, QWidget* owner = nullptr,
                                std::function<QString()> elegir = {});
  QButtonGroup* RgVehiSele = nullptr;
  void Aceptar() override;
  const QString& Ruta() const { return ruta_; }

 private:
  TPaginaHistoAverEqui& pagina_;
  std::function<QString()> elegir_;
  QString ruta_;
};

// "Visualizar Datos" ("Histórico de Averías"): the archived breakdowns of
// the history window's current machine, read only; the navigator moves the
// window's current breakdown.
class TFormVerDatosHistoAverEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormVerDatosHistoAverEqui(const calc::CalcContext& ctx, TPaginaHistoAverEqui& pagina, QWidget* owner = nullptr);

  // -2 first, -1 prior, 1 next, 2 last.
  void Mover(int paso);
  QTabWidget* PcEdAverias = nullptr;

 protected:
  void FormShow() override;

 private:
  void Pintar();

  const calc::CalcContext& ctx_;
  TPaginaHistoAverEqui& pagina_;
  std::vector<QLabel*> valores_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace equipos
