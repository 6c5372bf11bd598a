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
#include "app/kit/forms/ventana_pagina.h"
#include "common/buscar_texto.h"

class QListWidget;
class QTabWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace averias {

// A breakdown's cells in the breakdowns grids (the page's and the history's).
std::array<QString, 13> TextosFilaAveria(const TFilaAveria& f);

class TFormAverias : public kit::TVentanaPagina<TPaginaAverias> {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TFormAverias(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);

  QListWidget* GridGrupoAver() const { return grupos_; }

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
  void Pintar() override;
  void MostrarActual() override;
  void AbrirEditorEn(int modo, int averia) override;

 private:
  void BuscarAveria(bool repetir);

  QListWidget* grupos_ = nullptr;
  QTabWidget* notas_ = nullptr;
  kit::THojasLineas lineas_{};
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  bool columnas_aplicadas_ = false;
};

}  // namespace averias
