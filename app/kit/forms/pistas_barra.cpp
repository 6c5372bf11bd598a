/*
 * Finds each button by object name, at any depth below the window, and sets its hint as the
 * tooltip.
 */
#include "app/kit/forms/pistas_barra.h"

#include <QToolButton>

namespace kit {

void PonerPistasBarra(QWidget& ventana, std::initializer_list<std::pair<const char*, const char*>> pistas) {
  for (const auto& [nombre, pista] : pistas) {
    if (auto* boton = ventana.findChild<QToolButton*>(QString::fromUtf8(nombre))) {
      boton->setToolTip(QString::fromUtf8(pista));
    }
  }
}

}  // namespace kit
