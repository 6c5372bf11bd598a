// The saved column layout of a table filled row by row (the vehicle
// editor's tab lists, the tool history's grids, the maintenance line
// lists): laid out from the grid's saved rows (ConfigGrid, keyed by the layout name, at most 20 letters) when
// the list shows, saved whole when the user moves a column and holds the
// modify right (without it nothing is saved, and the lists that say so show
// MensajeSinDerechos), and the grid's pop-up entry "Ocultar / Visualizar
// Columnas" (the column chooser; the grid is laid out again when it was
// accepted).
#pragma once

#include <QObject>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/config_grid.h"
#include "app/lists/forms/rejilla_tabla.h"

class QAction;
class QTableView;

namespace app::lists {

// A QObject only to live as long as its grid (child of it) and to hold the
// connection to its moves; it declares no signals or slots of its own.
class TColumnasLinea : public QObject {
 public:
  // `bandera`: the chooser's request flag ("fConfigGridRepuMatri");
  // `avisarSinDerechos`: a move without the modify right shows the
  // no-rights message. Adds the chooser's entry to the grid's pop-up menu.
  TColumnasLinea(const calc::CalcContext& ctx, QTableView& grid, const QString& nombre, QString bandera,
                 bool avisarSinDerechos);

  // After the chooser was accepted.
  bool Aplicar() { return config_.AplicarConfigGrid(rejilla_); }
  // The list's show step: the saved layout, the first time only (the
  // lists show again to refresh their rows).
  void AplicarAlMostrar() {
    if (!aplicada_) Aplicar();
    aplicada_ = true;
  }
  // Closing the list: missing rows added, widths and visibility stored.
  void Guardar() { config_.GuardarAlCerrar(rejilla_); }
  // "Ocultar / Visualizar Columnas": true when the chooser was accepted.
  bool OcultarVisualizar();
  TRejillaTabla& Rejilla() { return rejilla_; }
  QAction* Accion() const { return accion_; }

 private:
  void Movida();

  const calc::CalcContext ctx_;
  TConexion local_;
  TRejillaTabla rejilla_;
  TConfigGrid config_;
  QString bandera_;
  bool avisar_;
  QWidget* grid_;
  QAction* accion_;
  bool aplicada_ = false;
};

}  // namespace app::lists
