/*
 * Describes the history screen's reports as a fixed table of actions and maps each action to a
 * report and to staging criteria. An action's family picks the report through InformeHistoCombus,
 * and CriteriosInformeHistoCombus adapts the screen's filter to it. Those criteria are in the form
 * PrepararListaCombus takes.
 */
#include "app/fuel/informe_histo_combus.h"

namespace fuel {
namespace {

// The order of the entries is the menu order, and the span handed out refers to this static array,
// so it stays valid for the whole run.
constexpr TAccionInformeHistoCombus kAccionesHistoCombus[] = {
    {"AccionImpriVehiSele", "Vehículo seleccionado", TFamiliaHistoCombus::Combustible, true},
    {"AccionImpriTodosVehi", "Todos los Vehículos", TFamiliaHistoCombus::Combustible, false},
    {"AccionImpriDepositoVehiSele", "Vehículo seleccionado", TFamiliaHistoCombus::Depositos, true},
    {"AccionImpriDepositoTodosVehi", "Todos los Vehículos", TFamiliaHistoCombus::Depositos, false},
    {"AccionImpriSurtidorVehiSele", "Vehículo seleccionado", TFamiliaHistoCombus::Surtidores, true},
    {"AccionImpriSurtidorTodosVehi", "Todos los Vehículos", TFamiliaHistoCombus::Surtidores, false},
    {"AccionImpriFormaPagoVehiSele", "Vehículo seleccionado", TFamiliaHistoCombus::FormaPago, true},
    {"AccionImpriFormaPagoTodosVehi", "Todos los Vehículos", TFamiliaHistoCombus::FormaPago, false}};

}  // namespace

std::span<const TAccionInformeHistoCombus> AccionesInformeHistoCombus() { return kAccionesHistoCombus; }

const char* TituloFamiliaHistoCombus(TFamiliaHistoCombus familia) {
  switch (familia) {
    case TFamiliaHistoCombus::Depositos:
      return "Depósitos";
    case TFamiliaHistoCombus::Surtidores:
      return "Surtidores";
    case TFamiliaHistoCombus::FormaPago:
      return "Forma de pago";
    case TFamiliaHistoCombus::Combustible:
      // The fuel listing leaves the switch for the shared return below, as it does in
      // InformeHistoCombus.
      break;
  }
  return "";
}

TInformeListaCombus InformeHistoCombus(TFamiliaHistoCombus familia) {
  switch (familia) {
    case TFamiliaHistoCombus::Depositos:
      return TInformeListaCombus::Depositos;
    case TFamiliaHistoCombus::Surtidores:
      return TInformeListaCombus::Surtidores;
    case TFamiliaHistoCombus::FormaPago:
      return TInformeListaCombus::FormaPago;
    case TFamiliaHistoCombus::Combustible:
      break;
  }
  return TInformeListaCombus::ImpriCombus;
}

TCriteriosListaCombus CriteriosInformeHistoCombus(const TFiltroCombusVehi& filtro,
                                                  const TAccionInformeHistoCombus& accion) {
  TCriteriosListaCombus c;
  c.filtro = filtro;
  // PrepararListaCombus reads 0 as the one selected vehicle and 1 as all that pass the filter.
  c.VehiSele = accion.solo_uno ? 0 : 1;
  // The criteria select whole records: no listing kind adds its own test.
  c.listado = TListadoCombus::Ninguno;
  const bool sin_deposito = accion.familia == TFamiliaHistoCombus::Surtidores ||
                            (accion.familia == TFamiliaHistoCombus::FormaPago && !accion.solo_uno);
  // A code of 0 makes ClausulaListaCombus leave the condition out. With tank 3 and pump 5 on
  // screen, a pump report keeps pump 5 alone, and a tank report keeps tank 3 alone.
  if (sin_deposito) c.filtro.Deposito = 0;
  if (accion.familia == TFamiliaHistoCombus::Depositos) c.filtro.Surtidor = 0;
  return c;
}

}  // namespace fuel
