// What the main window calls to open the catalogue and notice windows:
// each opens its table component when it is closed, shows its list
// modally and closes the table again when it opened it.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/avisos_personal.h"
#include "app/catalogues/catalogos.h"
#include "app/lists/entorno_programa.h"

class QWidget;

namespace engine {
class TEngineTable;
}

namespace app::shell {
class TBasesDatos;
}

namespace catalogos::forms {

// The auxiliary-table actions ("Cargos del Personal", discounts, taxes,
// part families, suppliers, workshops, fuel types, companies, "Equipos de
// Protección Individual"); with ModoTablaAuxiliar set the list opens as a
// picker of another editor. The list opens on the row `actual` (when above
// 0 and present) and the CODIGO of the row it stands on at close is
// returned; 0 when that is the row it opened on (or the table is empty).
int AbrirCatalogo(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogo catalogo,
                  QWidget* owner = nullptr, int actual = 0);

using app::lists::CodigoActual;

// The main window's personnel action: the personnel list; true when the
// last person editor was accepted (DialogoAceptado), so that the caller
// recomputes the protective-equipment and main-window notices.
// `refrescar_avisos`: the main window's notices check, run by the list
// after every edit and accepted deletion.
bool AbrirPersonal(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, QWidget* owner = nullptr,
                   std::function<void()> refrescar_avisos = {});

// The seven driver-document notice actions ("Permisos de Conducir" ...
// "Carné ADR").
void AbrirAvisosPersonal(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TDocumentoPersonal documento,
                         QWidget* owner = nullptr);

// The notice actions as the main window lists them: document and caption.
std::vector<std::pair<TDocumentoPersonal, QString>> AccionesAvisosPersonal();

}  // namespace catalogos::forms
