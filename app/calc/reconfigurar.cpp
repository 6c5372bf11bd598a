/*
 * Compares two configurations field by field and repeats just the calculations whose settings
 * differ. The tables each one reports are merged into one result for the caller, while the
 * fuel-tank check reports through avisos instead. Equal configurations run nothing and return an
 * empty result.
 */
#include "app/calc/reconfigurar.h"

#include "app/calc/avisos.h"
#include "app/calc/caducidad_controles.h"
#include "app/calc/caducidad_personal.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/calc/prox_mantto_vehiculo.h"

namespace calc {

TTablasEscritas RecalcularTrasConfiguracion(const CalcContext& ctx, const app::shell::TConfig& antes,
                                            const app::shell::TConfig& ahora, app::shell::TAvisos& avisos) {
  TTablasEscritas escritas;
  const auto juntar = [&](const TTablasEscritas& t) { escritas.insert(t.begin(), t.end()); };
  const app::shell::TEstadoPrograma& estado = *ctx.estado;
  // One run serves all three margins, because the vehicle notices are judged by kilometres, hours
  // and date together.
  if (antes.KmAntelacion != ahora.KmAntelacion || antes.DiasAntelacion != ahora.DiasAntelacion ||
      antes.Horas_Antelacion != ahora.Horas_Antelacion) {
    juntar(CalcularProxManttoVehiculo(ctx, 0, false, estado.FiltroVehiculos));
  }
  if (antes.Dias_Seg != ahora.Dias_Seg) juntar(CaducidadControlesVehiculos(ctx, estado.FiltroVehiculos));
  if (antes.Dias_Epi != ahora.Dias_Epi) juntar(CaducidadEpi(ctx, 0, false));
  if (antes.Dias_Equipos != ahora.Dias_Equipos) juntar(CaducidadControlEqui(ctx, 0, false));
  if (antes.Horas_Equipos != ahora.Horas_Equipos) juntar(CalcularProxManttoEquipo(ctx, 0, false, estado.FiltroEquipos));
  if (antes.Dep_Combus != ahora.Dep_Combus || antes.Moneda_Stock_Combus != ahora.Moneda_Stock_Combus) {
    AvisosDepositosCombus(ctx, avisos);
  }
  // Pairs each margin, as a pointer to a TConfig member, with the document it governs, so the loop
  // can compare that member in both configurations. If only Dias_Adr changes, only Adr is
  // recalculated. Another document needs just a row here.
  const std::pair<int app::shell::TConfig::*, TDocumentoPersonal> documentos[] = {
      {&app::shell::TConfig::Dias_Per_Con, TDocumentoPersonal::PermisoConducir},
      {&app::shell::TConfig::Dias_Tar_Con, TDocumentoPersonal::TarjetaTacografo},
      {&app::shell::TConfig::Dias_Des_Tar, TDocumentoPersonal::DescargaTarjeta},
      {&app::shell::TConfig::Dias_Puntos_Con, TDocumentoPersonal::PuntosCarne},
      {&app::shell::TConfig::Dias_Cap, TDocumentoPersonal::Cap},
      {&app::shell::TConfig::Dias_Adr, TDocumentoPersonal::Adr}};
  for (const auto& [margen, documento] : documentos) {
    if (antes.*margen != ahora.*margen) juntar(CaducidadDocumento(ctx, documento, 0, false));
  }
  return escritas;
}

}  // namespace calc
