// Saved grid column layouts: per workstation, the order, width and
// visibility of the columns of every list grid, kept in the local table
// ConfigGrid, one row per column:
//
//   CODIGO       AutoInc      the order rows were written in
//   NOM_GRID     string(20)   the grid's component name
//   POS_COL      Integer      the identity of the column the row describes
//   VISIBLE_COL  Boolean      column shown
//   W_COL        Integer      width in pixels
//   NOM_COL      string(60)   the column's title; with NOM_GRID the row's key
//
// The rows of a grid are written in display order, so its k-th row (by
// CODIGO) describes the column shown at position k. A saved layout is
// applied only when it is complete and belongs to the grid as it is now:
// as many rows as the grid has columns, and their identities those of the
// grid's columns, each once. Anything else (a column added or renamed by a
// newer version, rows left from an old title) is ignored until the layout
// is saved again.
//
// How a list screen uses them: on show, AplicarConfigGrid; when the user
// moves a column, ColumnaMovida (saved only with the modify right); on
// closing, GuardarAlCerrar (widths and visibility; the order only reaches
// the rows through a saved move); before the column chooser,
// PrepararConfiguracion, and after it was accepted, AplicarConfigGrid.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/lists/conexion.h"

namespace app::lists {

class IRejilla;

struct TColumnaGrid {
  int Id = 0;
  int Ancho = 0;
  bool Visible = true;
  QString Titulo;
};

// A snapshot of a grid's columns by display position.
struct TParamGrid {
  bool Cargado = false;
  std::vector<TColumnaGrid> Columnas;
};

// The grid as shown; a hidden column's unknown width (-1) reads as 100.
TParamGrid LeerParamGrid(const IRejilla& rejilla);
// Applies a layout that is loaded, has the grid's column count and names
// each of its columns once: the columns are put in the layout's order;
// widths above 0 are set; visibility is set unless the layout would hide
// every column. False when nothing was applied.
bool AplicarParamGrid(const TParamGrid& param, IRejilla& rejilla);

class TConfigGrid {
 public:
  explicit TConfigGrid(TConexion local) : local_(std::move(local)) {}

  // The saved rows of a grid in the order they were written; nullopt when
  // the grid has none.
  std::optional<TParamGrid> LeerConfigGrid(const QString& nombre) const;
  // Lays the grid out from its saved rows (nothing when they do not fit).
  bool AplicarConfigGrid(IRejilla& rejilla) const;
  // One row per column of the snapshot (the caller deletes the old ones).
  void GuardarConfigGrid(const QString& nombre, const TParamGrid& param) const;
  // Rewrites identity, visibility and width of each column's row (found by
  // title); a title without a row changes nothing.
  void ActualizarConfigGrid(const QString& nombre, const TParamGrid& param) const;
  // Adds a row, always visible, for each column that has none.
  void CompletarConfigGrid(const QString& nombre, const TParamGrid& param) const;
  // Deletes the grid's rows when their number differs from its columns.
  void ValidarConfigGrid(const IRejilla& rejilla) const;
  void BorrarConfigGrid(const QString& nombre) const;
  // The rows of a grid, in written order (for the column chooser).
  std::vector<TColumnaGrid> Filas(const QString& nombre) const;

  // ---- The list screens' steps
  // The user moved a column: with the modify right the rows are rewritten
  // whole in the new order (true); without it nothing is saved.
  bool ColumnaMovida(const IRejilla& rejilla, bool fModificar) const;
  // Closing the screen: missing rows added, widths and visibility stored.
  void GuardarAlCerrar(const IRejilla& rejilla) const;
  // Before the column chooser: every column has its row.
  void PrepararConfiguracion(const IRejilla& rejilla) const;

 private:
  TConexion local_;
};

}  // namespace app::lists
