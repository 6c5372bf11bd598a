#include "platform/scroll_pane.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace platform {

namespace {

// The room a window leaves around a pane (its other controls, its frame and
// the desktop's bars).
constexpr int kMargenPantalla = 200;

// Asks for its content's whole size, as far as the screen allows.
class TScrollPane : public QScrollArea {
 public:
  explicit TScrollPane(QWidget* padre) : QScrollArea(padre) {}
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    QSize medida = widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    const QScreen* pantalla = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (pantalla != nullptr) {
      const QSize area = pantalla->availableGeometry().size() - QSize(kMargenPantalla, kMargenPantalla);
      medida = medida.boundedTo(area.expandedTo(QScrollArea::sizeHint()));
    }
    return medida;
  }
};

}  // namespace

QScrollArea* ScrollPane(QWidget* contenido) {
  auto* area = new TScrollPane(contenido->parentWidget());
  area->setObjectName(contenido->objectName() + QStringLiteral("Desplazable"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(contenido);
  return area;
}

}  // namespace platform
