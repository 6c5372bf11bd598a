// The layout routines' view of a TDBGrid (app/lists/rejilla.h): a column's
// identity is its place among the grid's columns, its display position is
// where the user sees it. A hidden column reports the width it has when
// shown (the grid keeps it while hidden).
#pragma once

#include <QString>

#include "app/lists/rejilla.h"

namespace platform::grid {
class TDBGrid;
}

namespace app::lists {

class TRejillaTDBGrid : public IRejilla {
 public:
  // `nombre`: the grid's component name ("GridVehi").
  TRejillaTDBGrid(platform::grid::TDBGrid& grid, QString nombre) : grid_(grid), nombre_(std::move(nombre)) {}

  QString Nombre() const override { return nombre_; }
  int Columnas() const override;
  int Id(int pos) const override;
  QString Titulo(int pos) const override;
  int Ancho(int pos) const override;
  bool Visible(int pos) const override;
  void PonerAncho(int pos, int ancho) override;
  void PonerVisible(int pos, bool visible) override;
  void Mover(int id, int pos) override;

 private:
  platform::grid::TDBGrid& grid_;
  QString nombre_;
};

}  // namespace app::lists
