/*
 * Turns the user's pick in a combo into one of two callbacks, then runs a common one.
 */
#include "app/kit/forms/combo_eleccion.h"

#include <QComboBox>

namespace kit {

void ConectarEleccion(QComboBox* combo, QObject* contexto, std::function<void(int)> elegir,
                      std::function<void()> quitar, std::function<void()> despues) {
  // Qt raises activated for user picks only, so setting the index from code calls nothing.
  QObject::connect(
      combo, qOverload<int>(&QComboBox::activated), contexto,
      [combo, elegir = std::move(elegir), quitar = std::move(quitar), despues = std::move(despues)](int i) {
        // An item without data converts to 0 and counts as blank.
        const int codigo = combo->itemData(i).toInt();
        if (codigo > 0) {
          elegir(codigo);
        } else {
          quitar();
        }
        despues();
      });
}

}  // namespace kit
