// The catalogue buttons of the warehouse editors. A button beside a list
// opens its catalogue (suppliers, part families, tyre sizes, discounts,
// taxes) modally as a picker of the editor (ModoTablaAuxiliar set
// meanwhile, so the list offers no editing or deleting of its own rows);
// then the editor fills its lists again, each keeping its choice, so that
// a row added or a rate changed there shows at once and the amounts follow
// the new rate. The tyre-size button takes the size the user left the
// catalogue on. The
// rate buttons open their catalogue on the editor's own rate; in edit mode
// a rate changed on another row the user left the catalogue on makes that
// row the editor's rate (TasaDeCatalogo) and puts the focus on its list.
//
// The catalogue windows live above the warehouse: the program installs the
// opener. Without one a button does nothing.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/tasa_catalogo.h"
#include "app/warehouse/forms/controles_almacen.h"

class QComboBox;
class QFormLayout;
class QLayout;
class QToolButton;
class QWidget;

namespace warehouse {

// The installed opener shows the catalogue on the row `actual` (when
// above 0) and returns the CODIGO of the row it was left on, 0 when that
// is the row it opened on.
using TAbrirCatalogoAlmacen = std::function<int(catalogos::TCatalogo catalogo, QWidget* owner, int actual)>;
void FijarAbrirCatalogoAlmacen(TAbrirCatalogoAlmacen abrir);

// Opens the catalogue through the installed opener, ModoTablaAuxiliar on
// meanwhile (the shared guard clears it after, also when the window
// raises) and TipoAnterior started as kSinTipoAnterior (put back after);
// how it closed.
TCierreCatalogo AbrirCatalogoAlmacen(const calc::CalcContext& ctx, catalogos::TCatalogo catalogo, QWidget* owner,
                                     int actual = 0);

// A "..." button named `nombre` that does the above, then runs `despues`
// with the row the catalogue was left on (0: the row it opened on);
// `junto` (a list) gets the button at its right in a new row layout,
// returned for the form.
QLayout* ListaConCatalogo(const calc::CalcContext& ctx, QComboBox* junto, const char* nombre,
                          catalogos::TCatalogo catalogo, QWidget* owner, std::function<void(int elegido)> despues);

// The editor behind the discount and tax buttons: its mode and its
// TIPO_DESCUENTO / TIPO_IMPUESTO (`tipo(impuestos)`); `despues` fills the
// lists again and shows the editor.
struct TTasasEditor {
  std::function<TModoEdicion()> modo;
  std::function<int&(bool impuestos)> tipo;
  std::function<void()> despues;
};

// The money figures of an editor (AnadirCifrasImportes) with the discount
// and tax catalogue buttons beside their lists.
TCifrasImportes AnadirCifrasConCatalogos(const calc::CalcContext& ctx, QWidget* padre, QFormLayout& filas,
                                         QComboBox* descuento, const char* boton_descuento,
                                         QComboBox* impuestos, const char* boton_impuesto, QWidget* owner,
                                         TTasasEditor editor);

}  // namespace warehouse
