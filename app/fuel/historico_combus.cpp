/*
 * Moves fuel records between the live tables and their histories, and deletes archived ones. Each
 * operation builds a condition and gives it to a THistoricoSalvoEnUso set up for one kind of
 * record, which does the work and returns the count. AceptarPasoHistoCombus stands in front of the
 * refuelling move with the checks, messages and question; the other functions ask nothing, so
 * their callers must do so.
 */
#include "app/fuel/historico_combus.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/calc/historico.h"
#include "app/fuel/exportar_combus.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/filtros_combustible.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

// The leading space lets the text follow a table name directly; an empty filter gives no clause at
// all rather than a bare Where.
std::string Donde(const QString& filtro) {
  return filtro.isEmpty() ? std::string() : " Where " + calc::Ansi(filtro);
}

}  // namespace

std::string CondicionRegistrosCombus(int vehiculo, const TFiltroCombusVehi& criterios) {
  return ClausulaCombusExcel(vehiculo, criterios);
}

int PasarCombusAHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios,
                          const app::shell::TFiltroVehiculos& filtro, const std::function<void(int)>& tras_copiar) {
  // The codes are collected first and the block closes the query, so it is not left open over
  // Matriculas while the records move.
  std::vector<int> vehiculos;
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbMatriculas", "from Matriculas" + calc::CondicionVehiculos(filtro, vehiculo)});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("Combustible"));
  if (tras_copiar) mover.TrasCopiar = tras_copiar;
  int movidos = 0;
  for (int v : vehiculos) {
    // The vehicle is copied before its refuellings, so they find it in the history. It is copied
    // even when none of them match.
    calc::CopiarRegistroMatri(ctx, v);
    movidos += mover.MoverAHistorico(CondicionRegistrosCombus(v, criterios));
  }
  return movidos;
}

int AceptarPasoHistoCombus(const calc::CalcContext& ctx, int vehi_sele, int combus_sele, int vehiculo,
                           const TFiltroCombusVehi& criterios, const app::shell::TFiltroVehiculos& filtro) {
  // -1 means that nothing was run, as opposed to 0, a move that found no records.
  if (vehi_sele != 0 && vehi_sele != 1) return -1;
  if (vehi_sele == 1 && combus_sele < 0) return -1;
  if (vehi_sele == 0 && vehiculo <= 0) return -1;
  if (!ctx.estado->fCrear()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
    return -1;
  }
  // This looks for any refuelling of the vehicle, without the criteria, so the move below can
  // still return 0. For all vehicles, or all fuels, the check is skipped.
  if (vehi_sele == 0 && combus_sele != 1) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbHay from Combustible", "Where Matricula = :v"});
    q.Param("v").SetAsInteger(vehiculo);
    q.Abrir();
    if (q.q().IsEmpty()) {
      common::MostrarMensaje("Atención", QString::fromUtf8("No hay datos para pasar al Histórico"),
                             common::TipoMensaje::Informacion);
      return -1;
    }
  }
  if (!common::MostrarPregunta("Atención", common::MensajePasaHistoCombus(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion))
    return -1;
  return PasarCombusAHistorico(ctx, vehi_sele == 0 ? vehiculo : 0, criterios, filtro);
}

int DevolverCombusDeHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("Combustible"));
  return mover.DevolverDeHistorico(CondicionRegistrosCombus(vehiculo, criterios));
}

int BorrarHistoCombus(const calc::CalcContext& ctx, const std::string& condicion,
                      const std::function<void()>& antes_de_confirmar) {
  // Opened before the mover so that the deletes fall inside it; if anything throws before
  // Confirmar, including the callback, they are not kept.
  calc::TUnidadTrabajo uow(ctx);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("Combustible"));
  const int borrados = mover.BorrarDeHistorico(condicion);
  if (antes_de_confirmar) antes_de_confirmar();
  uow.Confirmar();
  return borrados;
}

// The null QDate leaves the start open, so everything up to `hasta` is taken.
int PasarEntradasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta, bool por_cantidad) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("EntraCombus"));
  return mover.MoverAHistorico(Donde(app::lists::FiltroEntradaCombus(deposito, 0, QDate(), hasta, por_cantidad)));
}

int PasarSalidasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("SaleCombus"));
  return mover.MoverAHistorico(Donde(app::lists::FiltroSalidaCombus(deposito, 0, 0, 0, 0, QDate(), hasta)));
}

}  // namespace fuel
