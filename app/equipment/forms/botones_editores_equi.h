// The small pieces the machine maintenance and breakdown editors share:
// a list with its catalogue's "..." button, a scanned document's box with
// its "Seleccionar fichero" button and a list's pop-up action.
#pragma once

#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"

class QComboBox;
class QLayout;
class QLineEdit;
class QListWidget;
class QWidget;

namespace equipos {

// `combo` with a "..." button named `boton` (hint `ayuda`) opening the
// catalogue as a picker of the editor `owner`; `despues` runs when it has
// closed (the editor reads its lists again; the choice is made in the
// list). The button is disabled while no catalogue picker is registered.
QLayout* ListaConCatalogoEqui(const calc::CalcContext& ctx, QComboBox* combo, const char* boton, const char* ayuda,
                              catalogos::TCatalogo catalogo, QWidget* owner, std::function<void()> despues);

// `edit` with the button `boton` choosing a file from the documents folder
// (the program folder's "Documentos") with the filter `filtro` (empty:
// every file); the file's full name is written into the box and `elegido`
// runs. The file itself stays where it is.
QLayout* DocumentoConSelectorEqui(const calc::CalcContext& ctx, QLineEdit* edit, const char* boton,
                                  const QString& filtro, QWidget* owner, std::function<void()> elegido);


// A pop-up menu action `nombre` ("texto") of `lista` running `accion` on
// the current item; disabled while the list is empty.
void AccionEmergenteEqui(QListWidget* lista, const char* nombre, const char* texto, QWidget* owner,
                         std::function<void()> accion);

}  // namespace equipos
