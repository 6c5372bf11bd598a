// A catalogue combo of an editor window whose choice goes to the editor:
// an item with a code (its data) is handed to `elegir`, the blank item
// (code 0) runs `quitar`; `despues` runs after either (the window's
// Accept updated).
#pragma once

#include <functional>

class QComboBox;
class QObject;

namespace kit {

void ConectarEleccion(QComboBox* combo, QObject* contexto, std::function<void(int)> elegir,
                      std::function<void()> quitar, std::function<void()> despues);

}  // namespace kit
