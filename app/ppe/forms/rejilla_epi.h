// What the protective-equipment windows keep per workstation: a grid's
// column layout (ConfigGrid under the grid's name) and the window's size
// (Config.ini).
//
// The layout is applied at each opening and saved whole when the user
// moves a column or the window closes, only with the modify right; without
// it nothing is saved, and the expired list tells the user when a move
// cannot be kept. The size is written whenever the window is resized once
// shown and when it closes, and read back at the next opening, never below the window's
// minimum.
#pragma once

#include <QObject>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/catalogues/orden_lista.h"
#include "app/lists/conexion.h"
#include "app/lists/forms/rejilla_tabla.h"

class QTableWidget;
class QWidget;

namespace ppe {

// Lives as a child of its grid.
class TRejillaEpi : public QObject {
  Q_OBJECT

 public:
  TRejillaEpi(const calc::CalcContext& ctx, QTableWidget& grid, bool avisar_sin_derecho);

  void Aplicar();
  // The window closes.
  void Guardar();
  app::lists::TRejillaTabla& Rejilla() { return rejilla_; }

 private:
  void Movida();

  calc::CalcContext ctx_;
  app::lists::TConexion local_;
  app::lists::TRejillaTabla rejilla_;
  bool avisar_ = false;
  bool aplicando_ = false;
};

// Lives as a child of its window.
class TTamanoEpi : public QObject {
  Q_OBJECT

 public:
  TTamanoEpi(QWidget& ventana, QString ini, catalogos::TClavesTamano claves);

  // The saved size (the minimum when none); from now on resizes are saved.
  void Aplicar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QWidget& ventana_;
  QString ini_;
  catalogos::TClavesTamano claves_;
  bool guardando_ = false;
};

}  // namespace ppe
