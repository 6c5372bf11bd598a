// What the main window and the vehicle editor call to open the vehicle
// catalogue lists: each opens its table components when they are closed,
// shows the list modally and closes them again when it opened them; the
// owners picker of the vehicle editor works on its own table component.
#pragma once

#include "app/calc/calc_context.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/vehicles/editor_vehiculo.h"

class QWidget;

namespace app::shell {
class TBasesDatos;
class TRegistroModulos;
}

namespace vehicles::forms {

enum class TListaVehi { Marcas, Modelos, LocaVehi, TipoVehi, Propietarios, EmpreServ };

// The main window's catalogue actions ("Modelos" opens the brands-and-models
// screen; owners and service companies run as module 0); with
// ModoTablaAuxiliar set the list opens as another editor's picker.
void AbrirCatalogoVehi(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TListaVehi lista,
                       QWidget* owner = nullptr);

// The vehicle editor's "Base de datos Auxiliar de Propietarios": the owners
// list with ModoTablaAuxiliar set (adding and choosing only, cleared again
// when it closes); the CODIGO of the owner current when it closes, 0 when
// there is none.
int AbrirPropietariosAuxiliar(const calc::CalcContext& ctx, QWidget* owner = nullptr);

// The vehicle editor's other "Base de datos Auxiliar de ..." buttons: the
// list of companies, vehicle types, makes, models (the brands-and-models
// screen) or locations with ModoTablaAuxiliar set, standing on `actual`
// (the editor's value; for a model, on its make too). The CODIGO of the row
// current when it closes (a model: the model's), or 0 when the user left
// the list on the row it opened on or it is empty: nothing was chosen.
int AbrirCatalogoVehiculoAuxiliar(const calc::CalcContext& ctx, TCatalogoVehiculo catalogo, int actual,
                                  QWidget* owner = nullptr);

// The machine catalogues (equipos::kCatalogoEqui, whose comment says how):
// brands, types, locations (by name) and tasks in the catalogue list
// window, models in the brands-and-models screen over MarcasEqui and
// ModelosEqui.
int AbrirCatalogoEqui(const calc::CalcContext& ctx, app::shell::TBasesDatos* bases, equipos::TCatalogoEqui catalogo,
                      int actual, int marca, bool elegir, QWidget* owner = nullptr);
// Registers it under equipos::kCatalogoEqui.
void RegistrarCatalogosEqui(app::shell::TRegistroModulos& registro);

}  // namespace vehicles::forms
