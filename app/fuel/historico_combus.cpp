#include "app/fuel/historico_combus.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/calc/historico.h"
#include "app/fuel/exportar_combus.h"
#include "app/lists/filtros_combustible.h"

namespace fuel {
namespace {

std::string Donde(const QString& filtro) {
  return filtro.isEmpty() ? std::string() : " Where " + calc::Ansi(filtro);
}

}  // namespace

std::string CondicionRegistrosCombus(int vehiculo, const TFiltroCombusVehi& criterios) {
  return ClausulaCombusExcel(vehiculo, criterios);
}

int PasarCombusAHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios,
                          const app::shell::TFiltroVehiculos& filtro, const std::function<void(int)>& tras_copiar) {
  std::vector<int> vehiculos;
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbMatriculas", "from Matriculas" + calc::CondicionVehiculos(filtro, vehiculo)});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("Combustible"));
  if (tras_copiar) mover.TrasCopiar = tras_copiar;
  int movidos = 0;
  for (int v : vehiculos) {
    calc::CopiarRegistroMatri(ctx, v);
    movidos += mover.MoverAHistorico(CondicionRegistrosCombus(v, criterios));
  }
  return movidos;
}

int DevolverCombusDeHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios) {
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("Combustible"));
  return mover.DevolverDeHistorico(CondicionRegistrosCombus(vehiculo, criterios));
}

int PasarEntradasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta, bool por_cantidad) {
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("EntraCombus"));
  return mover.MoverAHistorico(Donde(app::lists::FiltroEntradaCombus(deposito, 0, QDate(), hasta, por_cantidad)));
}

int PasarSalidasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta) {
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("SaleCombus"));
  return mover.MoverAHistorico(Donde(app::lists::FiltroSalidaCombus(deposito, 0, 0, 0, 0, QDate(), hasta)));
}

}  // namespace fuel
