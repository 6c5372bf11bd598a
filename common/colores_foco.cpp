#include "common/colores_foco.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace common {

namespace {

bool Editable(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
  return qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

// One per control: the palette it had before the focus came, given back on
// leaving (whatever the control's colours were then).
class TColoresFoco : public QObject {
 public:
  explicit TColoresFoco(QWidget* control) : QObject(control) { control->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* w = static_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::FocusIn && !resaltado_) {
      propia_ = w->palette();
      tenia_propia_ = w->testAttribute(Qt::WA_SetPalette);
      QPalette p = propia_;
      p.setColor(QPalette::Base, ColorFoco());
      p.setColor(QPalette::Button, ColorFoco());
      w->setPalette(p);
      resaltado_ = true;
    } else if (evento->type() == QEvent::FocusOut && resaltado_) {
      // A control that had no palette of its own follows its parent again.
      w->setPalette(tenia_propia_ ? propia_ : QPalette());
      resaltado_ = false;
    }
    return QObject::eventFilter(objeto, evento);
  }

 private:
  QPalette propia_;
  bool tenia_propia_ = false;
  bool resaltado_ = false;
};

class TFocoAlPasar : public QObject {
 public:
  explicit TFocoAlPasar(QWidget* control) : QObject(control) { control->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Enter) static_cast<QWidget*>(objeto)->setFocus(Qt::MouseFocusReason);
    return QObject::eventFilter(objeto, evento);
  }
};

// Once per control and kind: a container coloured twice keeps one filter.
template <class Filtro>
void Instalar(QWidget* w, const char* marca) {
  if (w->property(marca).toBool()) return;
  w->setProperty(marca, true);
  new Filtro(w);
}

}  // namespace

QColor ColorFoco() { return QColor(255, 255, 204); }

void AsignarColoresFoco(QWidget& contenedor) {
  for (QWidget* w : contenedor.findChildren<QWidget*>()) {
    // The line edit inside an editable combo box is coloured with its box.
    if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;
    if (Editable(w)) Instalar<TColoresFoco>(w, "coloresFoco");
  }
}

void FocoAlPasarRaton(std::initializer_list<QWidget*> controles) {
  for (QWidget* w : controles) {
    if (w != nullptr) Instalar<TFocoAlPasar>(w, "focoAlPasar");
  }
}

}  // namespace common
