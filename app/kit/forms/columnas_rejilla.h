// The column layout of a warehouse list grid (the stock screen, the
// article picker, the minimum-stock list, the entries, issues and
// regularisation screens): its saved layout (ConfigGrid under the grid's
// name) applied on every show, saved whole when the user moves a column
// with the modify right (without it the user is told and nothing is
// saved), the
// action "Ocultar / Visualizar Columnas" (the column chooser under the
// grid's request flag "fConfig" + its name; the grid is laid out again
// when it was accepted; a grid may name another request,
// TPeticionColumnas), and its widths and visibility stored when its
// window closes: a modal window when it finishes, the warehouse page's
// screens in the program's close step (GridsAbiertosAlmacen).
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/columnas_pagina.h"
#include "app/lists/config_grid.h"
#include "app/lists/forms/rejilla_tabla.h"
#include "app/lists/rejilla.h"
#include "app/shell/ventanas_modulos.h"

class QPushButton;
class QTableWidget;
class QWidget;

namespace kit {

// A QTableWidget as the layout routines see it: the lists' table adapter.
using TRejillaTabla = app::lists::TRejillaTabla;

// Lives as a child of its grid.
class TColumnasAlmacen : public QObject {
  Q_OBJECT

 public:
  // The grid's object name is the layout's name (its first 20 characters,
  // what ConfigGrid's key holds). When the grid's window is
  // a dialog (a modal window), its layout is stored when it finishes.
  TColumnasAlmacen(const calc::CalcContext& ctx, QTableWidget& grid, TPeticionColumnas peticion = {});

  void Aplicar();
  // Closing: widths and visibility stored (the shell's close rule for its
  // own grids).
  void Guardar();
  // True when the chooser was accepted.
  bool OcultarVisualizar(QWidget* owner);
  TRejillaTabla& Rejilla() { return rejilla_; }

 private:
  void Movida();

  calc::CalcContext ctx_;
  app::lists::TConexion local_;
  TRejillaTabla rejilla_;
  TPeticionColumnas peticion_;
  bool aplicando_ = false;
};

// The layouts of the grids under `ventana` (the warehouse page), for the
// program's close step.
std::vector<app::shell::TGridAbierto> GridsAbiertosAlmacen(QWidget* ventana);

// The button "Ocultar / Visualizar Columnas" (AccionOcultarColumnas) of a
// screen, running the grid's chooser.
QPushButton* BotonOcultarColumnas(QWidget* padre, TColumnasAlmacen& columnas);

}  // namespace kit
