// The route line dialogs' catalogue buttons ("..."): a combo with a button
// at its right that opens the catalogue's list as a picker (adding allowed,
// editing and deleting not); afterwards the combo is filled again and shows
// the row the list closed on, or keeps its choice. The drivers' buttons
// open the personnel window.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"

class QComboBox;
class QLayout;
class QWidget;

namespace routes {

// Fills the combo (its rows' codes as the data).
using TLlenarComboRuta = std::function<void(QComboBox&)>;

// The combo's row for a dialog's form; `despues` runs after the list
// closed (the dialog takes the combo's choice again).
QLayout* ComboConCatalogoRuta(const calc::CalcContext& ctx, QComboBox* combo, const char* boton,
                              catalogos::TCatalogo catalogo, TLlenarComboRuta llenar, QWidget* owner,
                              std::function<void()> despues = {});
QLayout* ComboConPersonalRuta(QComboBox* combo, const char* boton, TLlenarComboRuta llenar, QWidget* owner,
                              std::function<void()> despues = {});

// The personnel window the drivers' buttons open (the module's registration
// sets it while the program's windows exist; unset: nothing opens).
void FijarAbrirPersonalRuta(std::function<void(QWidget*)> abrir);

}  // namespace routes
