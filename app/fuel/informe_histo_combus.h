// The fuel history screen's eight reports: the fuel listing, the tank,
// outside-pump and payment-method reports, each for the selected archived
// vehicle or for every archived vehicle of the vehicle-history filter. Each
// stages the lines of the history records its criteria select (the
// screen's criteria, less the tank for the pump reports and the
// all-vehicles payment report, less the pump for the tank reports) and
// prints with the order its own groups need.
#pragma once

#include <span>

#include "app/fuel/filtro_combus_vehi.h"
#include "app/fuel/informe_lista_combus.h"

namespace fuel {

enum class TFamiliaHistoCombus { Combustible, Depositos, Surtidores, FormaPago };

struct TAccionInformeHistoCombus {
  const char* nombre;  // the action's object name (AccionImpriVehiSele ...)
  const char* texto;   // its menu text
  TFamiliaHistoCombus familia;
  bool solo_uno;       // the selected archived vehicle
};

// The eight actions in menu order: the fuel listing, then tanks, pumps and
// payment methods, each selected vehicle first.
std::span<const TAccionInformeHistoCombus> AccionesInformeHistoCombus();
// The menu heading of a family ("" for the fuel listing, which has none).
const char* TituloFamiliaHistoCombus(TFamiliaHistoCombus familia);

// The report of a family: TFormImpriCombus, TFormImpriDepositos,
// TFormImpriSurtidores, TFormImpriFormaPago.
TInformeListaCombus InformeHistoCombus(TFamiliaHistoCombus familia);
// The staging criteria of an action over the screen's criteria.
TCriteriosListaCombus CriteriosInformeHistoCombus(const TFiltroCombusVehi& filtro,
                                                  const TAccionInformeHistoCombus& accion);

}  // namespace fuel
