// The route fuel lines in one tab per fuel of the vehicle (the routes page,
// the sheet editor's fuel list, the route history): tab n, shown when the
// vehicle has a fuel of order n and captioned with its name, holds the grid
// of the sheet's rows of that fuel. The grids of the routes page and the
// sheet editor keep their column layout and offer the column chooser in
// their pop-up menu.
#pragma once

#include <QTabWidget>
#include <array>
#include <initializer_list>

#include "app/calc/calc_context.h"
#include "app/routes/pestanas_combus_ruta.h"

class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}

namespace routes {

class TPestanasCombusRuta : public QTabWidget {
 public:
  // The tab control `nombre`; the grids `prefijo` + n ("GridCombusRuta1"),
  // also the names of their saved layouts when `disposicion`.
  TPestanasCombusRuta(const calc::CalcContext& ctx, TRejillaCombus rejilla, const char* nombre, const char* prefijo,
                      bool disposicion, QWidget* padre);

  QTableWidget* Grid(int slot) const;
  // The shown tab's fuel (1 to 3); 0 when the vehicle has no fuel.
  int Slot() const;
  QTableWidget* GridActual() const { return Slot() > 0 ? Grid(Slot()) : nullptr; }
  const std::array<TPestanaCombus, 3>& Pestanas() const { return pestanas_; }

  // The vehicle's fuels as tabs; the tab of `preferido` (1 to 3) stays in
  // front when the vehicle has that fuel, else the first one it has.
  void MostrarPestanas(const std::array<TPestanaCombus, 3>& pestanas, int preferido);
  // The grids' pop-up menu runs the window's buttons named (in order,
  // "-" a separator), the column chooser last.
  void MenuDeBotones(QWidget& ventana, std::initializer_list<const char*> botones);
  // The sheet's rows in the three grids (0: none).
  void Llenar(int ruta);

 private:
  calc::CalcContext ctx_;
  TRejillaCombus rejilla_;
  std::array<QTableWidget*, 3> grids_{};
  std::array<app::lists::TColumnasLinea*, 3> columnas_{};
  std::array<TPestanaCombus, 3> pestanas_{};
};

}  // namespace routes
