/*
 * Builds the selections for breakdowns leaving or returning from history and runs them through a
 * shared mover. Condicion holds the criteria common to both directions, and each public condition
 * adds its own table names and key field. The move and the return go vehicle by vehicle, report
 * progress through the caller's steps, and list the tables written when at least one breakdown
 * changed place.
 */
#include "app/breakdowns/historico_averias.h"

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"

namespace averias {

using app::lists::TTextoFiltro;

namespace {

const calc::TConjuntoHistorico& Conjunto() { return calc::ConjuntoHistorico("Averias"); }

void Paso(const std::function<void()>& avanzar) {
  // An empty step is allowed and does nothing, so callers need not supply one.
  if (avanzar) avanzar();
}

TTextoFiltro Condicion(const calc::CalcContext& ctx, const std::string& grupos, int vehiculo, const TCriteriosHisto& c,
                       const QString& clave) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo);
  t.Clave(QStringLiteral("Taller = "), c.Taller);
  // `clave` names the breakdown's code in the table being selected: Codigo in the live one,
  // Cod_Averia in the history.
  if (c.Otro(kGrupo) > 0) t.Condicion(CondicionGrupoAverias(ctx, grupos, vehiculo, c.Otro(kGrupo), clave));
  t.Entre(QStringLiteral("FechaInicio"), c.Desde, c.Hasta);
  return t;
}

// The run's steps after each breakdown's copy.
std::function<void(int)> TrasCopiar(const TPasosHistoAverias& pasos) {
  // The steps are held by reference, so `pasos` must outlive the mover that keeps this function;
  // both callers use it within their own call.
  return [&pasos](int averia) {
    if (pasos.TrasCopiar) pasos.TrasCopiar(averia);
    Paso(pasos.Avanzar);
  };
}

void AnadirTablas(calc::TTablasEscritas& escritas) {
  // Both tables of each pair are entered, because a move in either direction inserts into one and
  // deletes from the other.
  const calc::TConjuntoHistorico& c = Conjunto();
  escritas.insert(c.histo);
  escritas.insert(c.tabla);
  for (const calc::THijoHistorico& h : c.hijos) {
    escritas.insert(h.histo);
    escritas.insert(h.tabla);
  }
}

}  // namespace

std::string CondicionAveriasCerradas(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c) {
  // A vehicle code of 0 would take every vehicle's breakdowns.
  if (vehiculo <= 0) return " Where Codigo = 0";
  TTextoFiltro t = Condicion(ctx, "GrupoAveriaRealizada", vehiculo, c, QStringLiteral("Codigo"));
  t.Condicion(QStringLiteral("Estado_Aver = 1"));
  return " " + t.Resultado().toStdString();
}

std::string CondicionHistoAverias(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c) {
  const QString texto = Condicion(ctx, "HistoGrupAverReali", vehiculo, c, QStringLiteral("Cod_Averia")).Resultado();
  // Without criteria the result is an empty string, not a bare Where.
  return texto.isEmpty() ? std::string() : " " + texto.toStdString();
}

TResultadoHistoAverias PasarAveriasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                             const TPasosHistoAverias& pasos) {
  TResultadoHistoAverias r;
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  const kit::TPasoVehiculos paso = kit::PasarVehiculosAlHistorico(
      ctx, mover, c.Seleccion, vehiculo, [&](int v) { return CondicionAveriasCerradas(ctx, v, c); },
      [&] { Paso(pasos.Avanzar); }, r.Escritas);
  r.Averias += paso.Registros;
  r.Vehiculos += paso.Vehiculos;
  if (r.Averias > 0) AnadirTablas(r.Escritas);
  return r;
}

TResultadoHistoAverias RetornarAveriasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                                const TPasosHistoAverias& pasos) {
  TResultadoHistoAverias r;
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  for (int v : kit::VehiculosDelRetorno(ctx, c.Seleccion, vehiculo)) {
    // A history vehicle without its code would select every vehicle's rows.
    if (v > 0) r.Averias += mover.DevolverDeHistorico(CondicionHistoAverias(ctx, v, c));
    // A vehicle skipped for lack of a code still counts and still advances the progress.
    ++r.Vehiculos;
    Paso(pasos.Avanzar);
  }
  if (r.Averias > 0) AnadirTablas(r.Escritas);
  return r;
}

int BorrarHistoAverias(const calc::CalcContext& ctx, const std::string& condicion,
                       const std::function<void()>& avanzar) {
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  const int borrados = mover.BorrarDeHistorico(condicion);
  // Progress advances once per call here, however many breakdowns the condition selected.
  Paso(avanzar);
  return borrados;
}

}  // namespace averias
