// The list windows' skeleton (app/lists/forms/ventana_lista.h) as the
// catalogue windows name it.
#pragma once

#include "app/lists/forms/ventana_lista.h"

namespace catalogos::forms {

using app::lists::AnchoSegunColumnas;
using app::lists::BusquedaTexto;
using app::lists::CrearVentanaLista;
using app::lists::MenuEmergente;
using app::lists::TeclaDeLista;
using app::lists::TVentanaLista;

}  // namespace catalogos::forms
