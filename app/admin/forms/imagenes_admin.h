// The administration program's small images, drawn rather than loaded: the
// session list's three states and the two indicator lights of the status
// line.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace app::admin::forms {

// A session item: 0 no current address (grey), 1 an address but not logged
// in (amber), 2 logged in (green).
QIcon IconoSesion(int imagen);
// An indicator light: 0 off (grey), 1 on (green), 2 stopped (red).
QPixmap Led(int imagen);
// The colour each image is drawn with, for the windows' tests.
QColor ColorSesion(int imagen);
QColor ColorLed(int imagen);

}  // namespace app::admin::forms
