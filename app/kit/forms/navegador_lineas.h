// The navigator of a line list window's toolbar: four buttons ("Primer
// Registro", "Registro Anterior", "Registro Siguiente", "Ultimo Registro")
// that move the grid's current row, each enabled only while its move can
// go somewhere (FilaNavegador). It follows the grid's rows and current row
// however they change.
#pragma once

#include <array>
#include <QWidget>

#include "app/kit/lineas.h"

class QTableWidget;
class QToolButton;

namespace kit {

class TNavegadorLineas : public QWidget {
  Q_OBJECT

 public:
  explicit TNavegadorLineas(QTableWidget& grid, QWidget* parent = nullptr);

  QToolButton* Boton(TMovimientoLinea movimiento) const { return botones_[static_cast<int>(movimiento)]; }
  // What a click on the button does (nothing while it is disabled).
  void Mover(TMovimientoLinea movimiento);

 private:
  void Actualizar();

  QTableWidget& grid_;
  std::array<QToolButton*, 4> botones_{};
};

}  // namespace kit
