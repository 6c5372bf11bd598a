// TFormAverias, "Averias": the breakdowns page of the main window (page
// code 16), bound to its page controller: the vehicle's breakdowns, the
// current breakdown's groups, notes, lines and amounts, and the add, edit,
// delete, filter removal, move to history and export actions. The editor
// and the dialogs open modally from here.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/breakdowns/pagina_averias.h"
#include "app/lists/estado_pagina.h"
#include "common/buscar_texto.h"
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

// A breakdown's cells in the breakdowns grids (the page's and the history's).
std::array<QString, 13> TextosFilaAveria(const TFilaAveria& f);

class TFormAverias : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TFormAverias(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);
  ~TFormAverias() override;

  TPaginaAverias& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* Grid() const { return grid_; }
  QListWidget* GridGrupoAver() const { return grupos_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void EliminarFiltro();
  void PasaDatosHisto();
  void PasaDatosExcel();
  void Filtro();
  void ImprimirSeleccionada();
  void ImprimirTodas();
  void ParteTaller1();
  void ParteTaller2();
  void Historico();
  void DocumentoAnverso();
  void DocumentoReverso();
  // "Buscar" (a new text search from the first breakdown listed) and
  // "Buscar Siguiente" (the same text after the current one).
  void Buscar();
  void BuscarSiguiente();
  // The column chooser of the breakdowns grid.
  void OcultarColumnas();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void MostrarLineas();
  int Fila() const;
  void AbrirEditor(int modo);
  void BuscarAveria(bool repetir);

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  app::lists::TPageState estado_{"FormAverias"};
  std::unique_ptr<TPaginaAverias> pagina_;
  QTableWidget* grid_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QTabWidget* notas_ = nullptr;
  std::array<kit::TFormLineas*, 3> lineas_{};
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  bool columnas_aplicadas_ = false;
};

}  // namespace averias
