/*
 * Supplies the control names and captions that make the shared refuelling window the vehicle one;
 * this class adds no behaviour of its own to TFormRepostaje.
 */
#include "app/fuel/forms/form_ed_combustible.h"

namespace fuel {
namespace {

const TNombresRepostaje kNombresVehiculo{
    "TFormEdCombustible",  "PcEdCombustible",   532,       "PnlDatos",         "EditFecha", true,
    "EditHorasAnteriores", "EditHorasActuales", "DBText4", "Horas de Trabajo", "RgCombus",  "",
    "Repostado por"};

}  // namespace

TFormEdCombustible::TFormEdCombustible(TEdicionCombustible& edicion, QWidget* owner)
    : TFormRepostaje(edicion, kNombresVehiculo, owner) {}

}  // namespace fuel
