/*
 * Builds a grid's context menu from QActions added to the grid itself. An entry made for a button
 * goes through Enlazar, which records the button in a property, attaches an event filter to it and
 * copies its present state; later changes arrive through the filter or through
 * ActualizarMenuDeBotones. Actions borrowed from an owner window skip that path and keep the state
 * their window gives them.
 */
#include "app/kit/forms/menu_botones.h"

#include "common/form_base.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kit {
namespace {

const char* const kBotonMenu = "BotonMenuRejilla";

// isHidden tells only whether the button itself was hidden. isVisible would also be false while
// the window is not yet shown, and the entries would vanish with it.
void Seguir(QAction& accion, const QWidget& boton) {
  accion.setEnabled(boton.isEnabled());
  accion.setVisible(!boton.isHidden());
}

// Keeps an entry in step with its button: enabling, disabling, showing or
// hiding the button changes the entry at once.
class TSeguidor : public QObject {
 public:
  // The action is the follower's parent, so the follower dies with it and the reference stays
  // valid; Qt then drops the event filter by itself.
  TSeguidor(QAction& accion, QWidget& boton) : QObject(&accion), accion_(accion) { boton.installEventFilter(this); }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::EnabledChange:
      // The ToParent events also come when the button is hidden or shown inside a window that is
      // not on screen.
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        if (auto* boton = qobject_cast<QWidget*>(objeto)) Seguir(accion_, *boton);
        break;
      default:
        break;
    }
    // The event is only watched, so the button still handles it.
    return false;
  }

 private:
  QAction& accion_;
};

QAction* Enlazar(QWidget& grid, QAction* accion, QWidget& guia) {
  accion->setProperty(kBotonMenu, QVariant::fromValue(static_cast<QObject*>(&guia)));
  new TSeguidor(*accion, guia);
  grid.addAction(accion);
  Seguir(*accion, guia);
  return accion;
}

}  // namespace

void MenuDeBotones(QWidget& grid, QWidget& ventana, std::initializer_list<const char*> botones) {
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* nombre : botones) {
    if (QStringLiteral("-") == QLatin1String(nombre)) {
      auto* separador = new QAction(&grid);
      separador->setSeparator(true);
      grid.addAction(separador);
      continue;
    }
    auto* boton = ventana.findChild<QAbstractButton*>(nombre);
    // A name the window has no button for leaves no entry, so the buttons must exist before this
    // call.
    if (boton == nullptr) continue;
    auto* accion = new QAction(boton->text(), &grid);
    accion->setObjectName(QStringLiteral("Pm") + nombre);
    QObject::connect(accion, &QAction::triggered, boton, [b = QPointer<QAbstractButton>(boton)] {
      if (b != nullptr && b->isEnabled()) b->click();
    });
    Enlazar(grid, accion, *boton);
  }
}

QAction* EntradaMenu(QWidget& grid, const QString& texto, QWidget& guia) {
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
  return Enlazar(grid, new QAction(texto, &grid), guia);
}

QAction* AccionDelDueno(QWidget* owner, const QString& nombre) {
  for (QWidget* w = owner; w != nullptr; w = w->parentWidget()) {
    if (auto* f = qobject_cast<common::tFormBase*>(w)) {
      if (QAction* a = f->Acciones().Find(nombre)) return a;
    }
  }
  return nullptr;
}

QList<QAction*> AccionesDelDueno(QWidget& grid, QWidget* owner, std::initializer_list<const char*> nombres) {
  QList<QAction*> halladas;
  for (const char* nombre : nombres) {
    // Each name is searched on its own from owner upwards, so the actions found may belong to
    // different windows.
    QAction* a = AccionDelDueno(owner, QLatin1String(nombre));
    if (a == nullptr) continue;
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    grid.addAction(a);
    halladas << a;
  }
  return halladas;
}

void ActualizarMenuDeBotones(QWidget& grid) {
  for (QAction* accion : grid.actions()) {
    // Separators and borrowed actions lack the property, so the cast gives null and they are left
    // alone.
    if (auto* guia = qobject_cast<QWidget*>(accion->property(kBotonMenu).value<QObject*>())) Seguir(*accion, *guia);
  }
}

}  // namespace kit
