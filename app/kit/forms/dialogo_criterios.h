// What the criteria dialogs of the document pages build alike:
// - a criterion chosen from a fixed list: its caption, the combo (none
//   chosen at first unless the caller sets one) and its remove button
//   ("Eliminar Filtro", disabled while none is chosen); a choice enables the
//   remove button, which, like the Delete key in the combo, clears the
//   choice; `elegido(i)` hears each change (-1: cleared);
// - a box of radio buttons, the box, its group and each button named after
//   the choice (the button with its index after the name), item i in row
//   i % filas and column i / filas, none chosen at first;
// - the dialog's "&Aceptar" and "&Cancelar" at the bottom right; Cancelar
//   rejects the dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/lists/forms/controles_ventana.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kit {

struct TCriterioLista {
  QComboBox* combo = nullptr;
  QPushButton* quitar = nullptr;
  QHBoxLayout* fila = nullptr;  // caption, combo, remove button: for the caller to place
};
TCriterioLista CrearCriterioLista(QWidget& dialogo, const QString& etiqueta, const char* combo, const char* boton,
                                  const QStringList& opciones, std::function<void(int)> elegido);

QButtonGroup* CrearRadios(QWidget& dialogo, QBoxLayout& capa, const char* nombre, const QStringList& items,
                          int filas);

// The dialog's foot, as every list window builds it.
using app::lists::CrearBotonesDialogo;
using app::lists::TBotonesDialogo;

}  // namespace kit
