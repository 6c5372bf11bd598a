// The maintenance history report ("Histórico de Mantenimientos"): the
// criteria dialog of the live report without its equipment choice, the
// staging of ListaMantto and its task tables from the history, and the
// report's options over the history line tables.
//
// The vehicles are those of HistoMatriculas under the vehicle-history
// filter (the history page's selected vehicle alone with "Vehículo
// Selccionado"); each of their history records within workshop and dates is
// staged once, whatever its tasks; its task rows (of the kind chosen, of the
// task when one is chosen; both kinds without a kind) follow. Staged rows:
// EMPRESA, COD_UNIDAD, MARCA, MODELO, TIPO_VEHI, S_MATRICULA from the
// history vehicle, MATRICULA its COD_MATRI; FECHA (when set), KILOMETROS,
// HORAS, TALLER (S_TALLER), FACTURA, OBSERVACIONES and COD_MANTTO (the code
// its lines carry) of the record; ORDEN 1.
#pragma once

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/informes_mantto.h"

namespace mantto {

// The vehicles of the history report: the vehicle-history filter of the
// workstation's Config.ini, the selected history vehicle alone with soloUno.
app::lists::TCriteriosVehiculos CriteriosHistoVehiculos(const calc::CalcContext& ctx, const QString& rutaIni,
                                                        bool soloUno, int vehiculo);

// Empties and fills the three report tables; the ListaMantto rows staged.
int PrepararListaHistoMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c, TTipoTareaInforme tipo,
                             const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso);

// Title "Histórico de Mantenimientos" without an order title, notes
// "Notas", the company heading only with companies in use, no company
// footer for a single vehicle, vehicles grouped by unit code when sorted by
// "Código", the history line tables.
TOpcionesInformeMantto OpcionesInformeHistoMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c);

// TFormFiltroListaHistoMantto's rules: the live dialog's controls (its
// equipment choice unused) and the history's Accept.
class TFiltroListaHistoMantto {
 public:
  TFiltroListaHistoMantto(const calc::CalcContext& ctx, QString rutaIni) : ctx_(ctx), ini_(std::move(rutaIni)), controles_(ctx) {}
  TFiltroListaMantto& Controles() { return controles_; }

  // vehiculosPagina: the vehicles the history page lists. "La base de
  // datos de Mantenimientos está vacía" without any; "No hay datos de
  // mantenimiento" when nothing matched; else the rows are staged in the
  // order to print ("Orden_Fecha" without a chosen order). The staging
  // shows under "Generando Informe" through Controles().Progreso.
  TFiltroListaMantto::TResultado Aceptar(int vehiculoHistorico, long long vehiculosPagina);
  const QString& Indice() const { return indice_; }

 private:
  calc::CalcContext ctx_;
  QString ini_;
  TFiltroListaMantto controles_;
  QString indice_;
};

}  // namespace mantto
