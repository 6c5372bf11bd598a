/*
 * Puts a "..." button beside a combo; a click opens a catalogue or the personnel window, then
 * fills the combo again and picks its row.
 */
#include "app/routes/forms/catalogos_lineas_ruta.h"

#include <QComboBox>
#include <QLayout>

#include "app/kit/forms/barra.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/excepciones.h"

namespace routes {
namespace {

std::function<void(QWidget*)>& AbridorPersonalRuta() {
  static std::function<void(QWidget*)> abrir;
  return abrir;
}

// Fills the combo again on the row chosen (0: the one it showed).
void RellenarComboRuta(QComboBox& combo, const TLlenarComboRuta& llenar, int elegido) {
  const int antes = combo.currentData().toInt();
  {
    // Signals are held back only while the rows change, so that no handler sees a half-filled
    // combo; the choice made below can still signal.
    const QSignalBlocker bloqueo(&combo);
    combo.clear();
    llenar(combo);
  }
  // A chosen 7 looks for the row whose data is 7, a 0 for the code shown before; when that row is
  // gone, the first one is taken.
  const int i = combo.findData(elegido > 0 ? elegido : antes);
  combo.setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

QLayout* ComboConCatalogoRuta(const calc::CalcContext& ctx, QComboBox* combo, const char* boton,
                              catalogos::TCatalogo catalogo, TLlenarComboRuta llenar, QWidget* owner,
                              std::function<void()> despues) {
  // The click comes after this function has returned, so everything is captured by value; combo
  // and owner must live as long as the button.
  return kit::ListaConBoton(combo, boton, owner, [ctx, combo, catalogo, llenar, owner, despues] {
    int elegido = 0;
    common::EjecutarProtegido([&] {
      elegido = warehouse::AbrirCatalogoDesdeEditor(ctx, catalogo, owner);
      return true;
    });
    RellenarComboRuta(*combo, llenar, elegido);
    combo->setFocus();
    if (despues) despues();
  });
}

QLayout* ComboConPersonalRuta(QComboBox* combo, const char* boton, TLlenarComboRuta llenar, QWidget* owner,
                              std::function<void()> despues) {
  return kit::ListaConBoton(combo, boton, owner, [combo, llenar, owner, despues] {
    if (AbridorPersonalRuta()) {
      common::EjecutarProtegido([&] {
        AbridorPersonalRuta()(owner);
        return true;
      });
    }
    RellenarComboRuta(*combo, llenar, 0);
    combo->setFocus();
    if (despues) despues();
  });
}

void FijarAbrirPersonalRuta(std::function<void(QWidget*)> abrir) { AbridorPersonalRuta() = std::move(abrir); }

}  // namespace routes
