// A list grid as the layout routines see it: columns by display position,
// each with its identity (the column's place in the grid's design, which a
// move does not change), title, width and visibility. The TDBGrid adapter
// (forms/rejilla_tdbgrid.h) and the tests' fake grids implement it.
#pragma once

#include <QString>

namespace app::lists {

class IRejilla {
 public:
  virtual ~IRejilla() = default;
  // The grid's component name (the key of its saved rows).
  virtual QString Nombre() const = 0;
  virtual int Columnas() const = 0;
  // The column at display position `pos`.
  virtual int Id(int pos) const = 0;
  virtual QString Titulo(int pos) const = 0;
  // Its width; for a hidden column the width it has when shown (-1 when
  // the grid does not know it).
  virtual int Ancho(int pos) const = 0;
  virtual bool Visible(int pos) const = 0;
  virtual void PonerAncho(int pos, int ancho) = 0;
  virtual void PonerVisible(int pos, bool visible) = 0;
  // Shows the column of that identity at display position `pos`, shifting
  // the columns between.
  virtual void Mover(int id, int pos) = 0;
};

}  // namespace app::lists
