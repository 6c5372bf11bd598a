/*
 * Mirrors a window's buttons as actions in a grid's context menu. MenuDeBotones stores the button
 * in a property of its action, and ActualizarMenuDeBotones reads it back to copy the button's
 * state, so it must be called again after that state changes.
 */
#include "app/ppe/forms/menu_epi.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QWidget>

namespace ppe {
namespace {

const char* const kBotonMenuEpi = "BotonMenuEpi";

}  // namespace

void MenuDeBotones(QWidget& grid, QWidget& ventana, std::initializer_list<const char*> botones) {
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* nombre : botones) {
    auto* boton = ventana.findChild<QAbstractButton*>(nombre);
    if (boton == nullptr) continue;
    auto* accion = new QAction(boton->text(), &grid);
    accion->setObjectName(QStringLiteral("Pm") + nombre);
    accion->setProperty(kBotonMenuEpi, QVariant::fromValue(static_cast<QObject*>(boton)));
    QObject::connect(accion, &QAction::triggered, boton, [b = QPointer<QAbstractButton>(boton)] {
      if (b != nullptr && b->isEnabled()) b->click();
    });
    grid.addAction(accion);
  }
  ActualizarMenuDeBotones(grid);
}

void ActualizarMenuDeBotones(QWidget& grid) {
  for (QAction* accion : grid.actions()) {
    auto* boton = qobject_cast<QAbstractButton*>(accion->property(kBotonMenuEpi).value<QObject*>());
    // Actions added to the grid by other means carry no button and are left alone.
    if (boton == nullptr) continue;
    accion->setEnabled(boton->isEnabled());
    // isHidden reports an explicit hide. isVisible would also be false for every button while the
    // window is not yet shown.
    accion->setVisible(!boton->isHidden());
  }
}

}  // namespace ppe
