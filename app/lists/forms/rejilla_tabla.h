// The layout routines' view of a table view (app/lists/rejilla.h): a
// column's identity is its place in the table's design, its display
// position is where the user sees it. A hidden column reports the width it
// has when shown (the header keeps it while hidden).
#pragma once

#include <QString>

#include "app/lists/rejilla.h"

class QTableView;

namespace app::lists {

class TRejillaTabla : public IRejilla {
 public:
  // `nombre`: the grid's layout name ("GridRepuMatri").
  TRejillaTabla(QTableView& grid, QString nombre) : grid_(grid), nombre_(std::move(nombre)) {}

  QString Nombre() const override { return nombre_; }
  int Columnas() const override;
  int Id(int pos) const override;
  QString Titulo(int pos) const override;
  int Ancho(int pos) const override;
  bool Visible(int pos) const override;
  void PonerAncho(int pos, int ancho) override;
  void PonerVisible(int pos, bool visible) override;
  void Mover(int id, int pos) override;
  // True while Mover moves a section (not a move of the user's).
  bool Moviendo() const { return moviendo_; }

 private:
  QTableView& grid_;
  QString nombre_;
  bool moviendo_ = false;
};

}  // namespace app::lists
