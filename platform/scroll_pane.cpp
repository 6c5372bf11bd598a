#include "platform/scroll_pane.h"

#include <QScrollArea>

namespace platform {

QScrollArea* ScrollPane(QWidget* contenido) {
  auto* area = new QScrollArea(contenido->parentWidget());
  area->setObjectName(contenido->objectName() + QStringLiteral("Desplazable"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(contenido);
  return area;
}

}  // namespace platform
