/*
 * Turns the criteria into a Where clause and uses it to move refuellings into the history or back.
 * The way in goes machine by machine: the codes are listed, then each machine's master copy is
 * committed before its refuellings are moved. The way back is a single call with one condition for
 * the whole choice.
 */
#include "app/equipfuel/historico_combus_equi.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "common/util_sistema.h"

namespace equipfuel {
namespace {

// The first part opens with " Where " and later ones join with " and ", so a condition left empty
// restricts nothing.
void ParteCombusEqui(std::string& condicion, const std::string& parte) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += parte;
}

// "(Campo1 op v or Campo2 op v or Campo3 op v)".
std::string CualquierLinea(const char* campo, const char* op, const std::string& valor) {
  // For Combustible, " = " and 4 it gives "(Combustible1 = 4 or Combustible2 = 4 or Combustible3 =
  // 4)". The brackets matter because "and" binds tighter than "or" once the parts are joined.
  std::string t = "(";
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) t += " or ";
    t += campo + std::to_string(n) + op + valor;
  }
  return t + ")";
}

}  // namespace

std::string CondicionCombusEqui(int equipo, const app::lists::TCriteriosCombus& c) {
  std::string condicion;
  if (equipo > 0) ParteCombusEqui(condicion, "Cod_Equipo = " + std::to_string(equipo));
  const std::pair<const char*, int> codigos[] = {{"Combustible", c.Combustible},
                                                 {"Deposito", c.Deposito},
                                                 {"Surtidor", c.Surtidor},
                                                 {"Forma_Pago", c.FormaPago},
                                                 {"Repostado_Por", c.RepostadoPor}};
  for (const auto& [campo, valor] : codigos) {
    // A code of zero or less counts as not set and adds no part.
    if (valor > 0) ParteCombusEqui(condicion, CualquierLinea(campo, " = ", std::to_string(valor)));
  }
  // An invalid date leaves its side of the range open.
  if (c.Desde.isValid())
    ParteCombusEqui(condicion, CualquierLinea("Fecha", " >= ", "'" + common::FechaSql(c.Desde).toStdString() + "'"));
  if (c.Hasta.isValid())
    ParteCombusEqui(condicion, CualquierLinea("Fecha", " <= ", "'" + common::FechaSql(c.Hasta).toStdString() + "'"));
  return condicion;
}

int PasarCombusEquiAHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                              std::function<void(int codigo)> tras_copiar, kit::IProgreso* progreso) {
  const calc::TConjuntoHistorico& conjunto = calc::ConjuntoHistorico("CombusEqui");
  calc::TConsulta equipos(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbEquipos from Equipos1"});
  if (equipo > 0) {
    equipos.Linea("Where Codigo = :c");
    equipos.Param("c").SetAsInteger(equipo);
  }
  equipos.Abrir();
  std::vector<int> codigos;
  // The codes are read in full first, so the list is not being walked while the moves write.
  for (equipos.q().First(); !equipos.q().Eof(); equipos.q().Next()) codigos.push_back(calc::Entero(equipos.Campo("Codigo")));
  // "Pasando Datos al Histórico", one step per machine.
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::PasaHistorico);
  int movidos = 0;
  for (const int e : codigos) {
    {  // The machine and its fuels, also without records to move.
      // The inner block ends this unit of work before the mover starts on the records.
      calc::TUnidadTrabajo uow(ctx);
      calc::CopiarMaestro(ctx, conjunto, e);
      uow.Confirmar();
    }
    kit::THistoricoSalvoEnUso mover(ctx, conjunto);
    mover.TrasCopiar = tras_copiar;
    movidos += mover.MoverAHistorico(CondicionCombusEqui(e, c));
    fase.Avanzar();
  }
  return movidos;
}

int DevolverCombusEquiDeHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                                  kit::IProgreso* progreso) {
  // "Restaurando Datos" while the records go back.
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Restaurando);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("CombusEqui"));
  // Equipo 0 without criteria gives an empty condition, which covers the whole archive.
  const int devueltos = mover.DevolverDeHistorico(CondicionCombusEqui(equipo, c));
  // One step in all, as the return is one call.
  fase.Avanzar();
  return devueltos;
}

}  // namespace equipfuel
