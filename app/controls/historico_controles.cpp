#include "app/controls/historico_controles.h"

#include <set>
#include <utility>

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

// Deletes the history notes of the vehicle and type when no history row of
// them is left.
void BorrarNotasHuerfanas(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  TConsulta quedan(ctx, TBase::Principal,
                   {"Select Codigo Into Memory DbHisto from HistoControles", "Where Matricula = :m",
                    "and Tipo_Control = :t"});
  quedan.Param("m").SetAsInteger(vehiculo);
  quedan.Param("t").SetAsInteger(tipo);
  if (!quedan.Abrir().IsEmpty()) return;
  TConsulta notas(ctx, TBase::Principal,
                  {"Delete from HistoNotasControles", "Where Matricula = :ICodMatri", "and Control = :ITipoControl"});
  notas.Param("ICodMatri").SetAsInteger(vehiculo);
  notas.Param("ITipoControl").SetAsInteger(tipo);
  notas.Ejecutar();
}

}  // namespace

std::string CondicionHistoControles(int vehiculo, int tipo, const QDate& desde, const QDate& hasta) {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (vehiculo > 0) anadir("Matricula = " + std::to_string(vehiculo));
  if (tipo > 0) anadir("Tipo_Control = " + std::to_string(tipo));
  if (desde.isValid()) anadir("Renovacion >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) anadir("Renovacion <= '" + common::FechaSql(hasta).toStdString() + "'");
  return donde;
}

bool BorrarHistoControl(const calc::CalcContext& ctx, int codigo) {
  calc::TUnidadTrabajo uow(ctx);
  TConsulta fila(ctx, TBase::Principal,
                 {"Select Matricula, Tipo_Control Into Memory DbHisto from HistoControles", "Where Codigo = :c"});
  fila.Param("c").SetAsInteger(codigo);
  if (fila.Abrir().IsEmpty()) return false;
  const int vehiculo = calc::Entero(fila.Campo("MATRICULA"));
  const int tipo = calc::Entero(fila.Campo("TIPO_CONTROL"));
  TConsulta borrar(ctx, TBase::Principal, {"Delete from HistoControles", "Where Codigo = :c"});
  borrar.Param("c").SetAsInteger(codigo);
  borrar.Ejecutar();
  BorrarNotasHuerfanas(ctx, vehiculo, tipo);
  uow.Confirmar();
  return true;
}

int BorrarHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde,
                         const QDate& hasta) {
  const std::string condicion = CondicionHistoControles(vehiculo, tipo, desde, hasta);
  calc::TUnidadTrabajo uow(ctx);
  TConsulta filas(ctx, TBase::Principal,
                  {"Select Matricula, Tipo_Control Into Memory DbHistoControl From HistoControles" + condicion});
  engine::TEngineQuery& f = filas.Abrir();
  std::set<std::pair<int, int>> pares;
  for (f.First(); !f.Eof(); f.Next()) {
    pares.insert({calc::Entero(f.FieldByName("MATRICULA")), calc::Entero(f.FieldByName("TIPO_CONTROL"))});
  }
  TConsulta borrar(ctx, TBase::Principal, {"Delete from HistoControles" + condicion});
  const int borradas = static_cast<int>(borrar.Ejecutar());
  for (const auto& [m, t] : pares) BorrarNotasHuerfanas(ctx, m, t);
  uow.Confirmar();
  return borradas;
}

}  // namespace controles
