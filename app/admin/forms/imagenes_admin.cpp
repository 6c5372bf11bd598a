/*
 * Draws the state images at run time as one antialiased disc, coloured by state number; a number
 * without a case of its own gives grey.
 */
#include "app/admin/forms/imagenes_admin.h"

#include <QPainter>

namespace app::admin::forms {

namespace {

QPixmap Circulo(const QColor& color) {
  QPixmap imagen(16, 16);
  imagen.fill(Qt::transparent);
  QPainter pintor(&imagen);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(QPen(color.darker(150), 1));
  pintor.setBrush(color);
  // The 1-pixel outline is centred on 2.5 and 13.5, so it fills whole pixels and leaves 2 clear
  // pixels on each side.
  pintor.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return imagen;
}

}  // namespace

QColor ColorSesion(int imagen) {
  switch (imagen) {
    case 2: return QColor(0x2e, 0xa0, 0x43);
    case 1: return QColor(0xe0, 0xa0, 0x20);
    default: return QColor(0x9a, 0x9a, 0x9a);
  }
}

QColor ColorLed(int imagen) {
  switch (imagen) {
    case 1: return QColor(0x2e, 0xc0, 0x43);
    case 2: return QColor(0xd0, 0x30, 0x30);
    default: return QColor(0x9a, 0x9a, 0x9a);
  }
}

QIcon IconoSesion(int imagen) { return QIcon(Circulo(ColorSesion(imagen))); }

QPixmap Led(int imagen) { return Circulo(ColorLed(imagen)); }

}  // namespace app::admin::forms
