// A pane of fields taller or wider than a small screen, shown in a frameless
// scroll area that follows the window's size: the window fits the screen
// and the fields keep their own size.
#pragma once

#include <QScrollArea>

namespace platform {

// Puts `contenido` into a new scroll area (which takes it) and returns it;
// the area keeps the content's object name with the suffix "Desplazable".
QScrollArea* ScrollPane(QWidget* contenido);

}  // namespace platform
