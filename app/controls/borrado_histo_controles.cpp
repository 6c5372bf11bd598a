/*
 * Deletes archived control periods one at a time and drops a pair's archived notes once its last
 * period is gone. A table description tells the same code whether it works on vehicles or
 * machines. The codes are gathered first, then each goes through the history mover, whose
 * after-delete hook decides about the notes and runs the caller's callback. The caller's tally is
 * updated after every period.
 */
#include "app/controls/borrado_histo_controles.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/kit/historico_en_uso.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

// The pair's archived notes, when no archived period of the pair is left.
void BorrarNotasHuerfanas(const calc::CalcContext& ctx, const TTablasHistoControles& t, int dueno, int tipo) {
  TConsulta quedan(ctx, TBase::Principal,
                   {"Select Codigo Into Memory DbHistoQuedan from " + t.histo, "Where " + t.dueno + " = :d",
                    "and " + t.tipo + " = :t"});
  quedan.Param("d").SetAsInteger(dueno);
  quedan.Param("t").SetAsInteger(tipo);
  // This runs after the period's own row was deleted, so a row found here is another period. With
  // two periods of vehicle 7 and type 3, the first deletion still finds one and keeps the notes;
  // the second finds none and removes them.
  if (!quedan.Abrir().IsEmpty()) return;
  TConsulta notas(ctx, TBase::Principal,
                  {"Delete from " + t.notas, "Where " + t.notas_dueno + " = :d", "and " + t.notas_tipo + " = :t"});
  notas.Param("d").SetAsInteger(dueno);
  notas.Param("t").SetAsInteger(tipo);
  notas.Ejecutar();
}

}  // namespace

const TTablasHistoControles& TablasHistoControlesVehiculos() {
  // Built on the first call and kept for the whole run, so callers may hold the reference. The
  // values follow the field order of the struct.
  static const TTablasHistoControles t{"Controles",  "Controles",    "HistoControles",      calc::TMaestroHistorico::Vehiculo,
                                       "Matricula",  "Tipo_Control", "HistoNotasControles", "Matricula",
                                       "Control"};
  return t;
}

const TTablasHistoControles& TablasHistoControlesEquipos() {
  static const TTablasHistoControles t{"ControlesEqui", "DatosControlesEqui", "HistoControlesEqui",
                                       calc::TMaestroHistorico::Equipo,
                                       "Cod_Equipo",    "Cod_Control",        "HistoNotasConEqui",
                                       "Cod_Equipo",    "Cod_Control"};
  return t;
}

void BorrarPeriodosHistoControles(const calc::CalcContext& ctx, const TTablasHistoControles& t,
                                  const std::string& condicion, TBorradoHistoControles& cuenta,
                                  const std::function<void()>& tras_borrar, kit::IProgreso* progreso) {
  std::vector<int> codigos;
  {
    // The condition is appended directly to the table name, so it must bring its own leading space
    // and Where. The block closes the query before the first deletion, which then works from a
    // fixed list of codes.
    TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbHistoPeriodos from " + t.histo + condicion});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  calc::TConjuntoHistorico conjunto{.nombre = t.nombre,
                                    .tabla = t.tabla,
                                    .histo = t.histo,
                                    .clave_histo = "",
                                    .hijos = {},
                                    .maestro = t.maestro,
                                    .campo_maestro = t.dueno,
                                    .referencias = {}};
  // The hook holds references to the description and the callback, which is sound because the
  // mover using it does not outlive this call. Owner and type are read from the period being
  // deleted, so a condition spanning several pairs checks each pair's own notes.
  conjunto.tras_borrar = [&t, &tras_borrar](const calc::CalcContext& c, const engine::TDataSet& padre) {
    BorrarNotasHuerfanas(c, t, calc::Entero(padre.FieldByName(t.dueno)), calc::Entero(padre.FieldByName(t.tipo)));
    if (tras_borrar) tras_borrar();
  };
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Borrando);
  kit::THistoricoSalvoEnUso mover(ctx, conjunto);
  // The mover's count of held periods is a running total, so it is set on top of the starting
  // value rather than added on each pass. Starting at 3, with 2 held so far, the tally reads 5.
  const int en_uso_antes = cuenta.en_uso;
  for (int codigo : codigos) {
    // One code per call keeps the tally exact for the finished periods if a later one throws.
    cuenta.borrados += mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo));
    cuenta.en_uso = en_uso_antes + mover.EnUso();
    fase.Avanzar();
  }
}

}  // namespace controles
