/*
 * Places a box layout's items left to right and starts a new row when the next one does not fit.
 * Colocar does the work for both uses: heightForWidth runs it to measure only, setGeometry to move
 * the items, so the height promised and the height used follow the same rules. Empty items and
 * spacers are skipped.
 */
#include "platform/flow_layout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

bool TFlowLayout::hasHeightForWidth() const { return true; }

int TFlowLayout::heightForWidth(int ancho) const { return Colocar(QRect(0, 0, ancho, 0), false); }

int TFlowLayout::minimumHeightForWidth(int ancho) const { return heightForWidth(ancho); }

QSize TFlowLayout::minimumSize() const {
  QSize minimo(0, 0);
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty() || item->spacerItem() != nullptr) continue;
    // Takes the largest single item, not the sum, since items can wrap down to one per row.
    minimo = minimo.expandedTo(item->minimumSize().expandedTo(item->sizeHint().boundedTo(item->maximumSize())));
  }
  const QMargins m = contentsMargins();
  return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::maximumSize() const { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

void TFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);  // not the box's: the items are placed here
  Colocar(rect, true);
}

int TFlowLayout::Espacio() const {
  if (spacing() >= 0) return spacing();
  if (const QWidget* padre = parentWidget())
    return padre->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, padre);
  return 6;
}

int TFlowLayout::Colocar(const QRect& rect, bool aplicar) const {
  const QMargins m = contentsMargins();
  const QRect zona = rect.marginsRemoved(m);
  // A style may answer -1 for its spacing metric, which would make items overlap.
  const int espacio = std::max(Espacio(), 0);
  // Example without margins: three items of 40x20 in a width of 100 with spacing 6 start at x 0
  // and 46; the third would end at 132, so it wraps to y 26 and the height is 46.
  int x = zona.x();
  int y = zona.y();
  int alto_fila = 0;
  // The items of the row being filled, centred in its height when it ends.
  std::vector<std::pair<QLayoutItem*, QRect>> fila;
  const auto cerrar_fila = [&] {
    if (aplicar)
      for (auto& [item, sitio] : fila) item->setGeometry(sitio.translated(0, (alto_fila - sitio.height()) / 2));
    fila.clear();
  };
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty() || item->spacerItem() != nullptr) continue;
    const QSize medida = item->sizeHint().boundedTo(QSize(std::max(zona.width(), 1), QLAYOUTSIZE_MAX));
    // The first test keeps a row's first item in place even when it fills the whole width, so no
    // empty row arises.
    if (x > zona.x() && x + medida.width() > zona.x() + zona.width()) {
      cerrar_fila();
      x = zona.x();
      y += alto_fila + espacio;
      alto_fila = 0;
    }
    fila.emplace_back(item, QRect(QPoint(x, y), medida));
    x += medida.width() + espacio;
    alto_fila = std::max(alto_fila, medida.height());
  }
  // No later item closes the last row, so it is placed here.
  cerrar_fila();
  return y + alto_fila - rect.y() + m.bottom();
}

}  // namespace platform
