/*
 * Moves accidents or fines to history and deletes them from it. Both moves go through Pasar, which
 * differs only in the name of the table set and the function that writes the condition; the shared
 * mover does the copying vehicle by vehicle. The conditions are public because other selections
 * over the same tables, such as the accidents report, use them too.
 */
#include "app/incidents/historico_incidencias.h"

#include <vector>

#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"

namespace incidencias {

using app::lists::TTextoFiltro;

namespace {

void PasoHistoIncidencias(const std::function<void()>& avanzar) {
  if (avanzar) avanzar();
}

// Both sides of the move count as written, since records leave the live tables and enter the
// history ones; the child tables go with their parent.
void AnadirTablasConjunto(const calc::TConjuntoHistorico& c, calc::TTablasEscritas& escritas) {
  escritas.insert(c.histo);
  escritas.insert(c.tabla);
  for (const calc::THijoHistorico& h : c.hijos) {
    escritas.insert(h.histo);
    escritas.insert(h.tabla);
  }
}

TResultadoHistoIncidencias Pasar(const calc::CalcContext& ctx, const char* conjunto, int vehiculo,
                                 const TCriteriosHisto& c, const TPasosHistoIncidencias& pasos,
                                 std::string (*condicion)(int, const TCriteriosHisto&)) {
  TResultadoHistoIncidencias r;
  // Vehicle 0 must stop here: the condition treats 0 as no vehicle limit, so a move for the
  // selected vehicle would otherwise take the records of others.
  if (c.Seleccion < 0 || (c.Seleccion == 0 && vehiculo <= 0)) return r;
  const calc::TConjuntoHistorico& set = calc::ConjuntoHistorico(conjunto);
  kit::THistoricoSalvoEnUso mover(ctx, set);
  mover.TrasCopiar = [&pasos](int registro) {
    // Runs before the progress step, so when it throws, the record is not reported as advanced.
    if (pasos.TrasCopiar) pasos.TrasCopiar(registro);
    PasoHistoIncidencias(pasos.Avanzar);
  };
  const kit::TPasoVehiculos paso = kit::PasarVehiculosAlHistorico(
      ctx, mover, c.Seleccion, vehiculo, [&](int v) { return condicion(v, c); },
      [&] { PasoHistoIncidencias(pasos.Avanzar); }, r.Escritas);
  r.Registros += paso.Registros;
  r.Vehiculos += paso.Vehiculos;
  // With nothing moved, the tables of the set are not reported as written.
  if (r.Registros > 0) AnadirTablasConjunto(set, r.Escritas);
  return r;
}

// The leading space lets the text follow a table name directly. With no criteria the result is
// empty, and callers test that to choose between Where and and.
std::string Resultado(const TTextoFiltro& t) {
  const QString texto = t.Resultado();
  return texto.isEmpty() ? std::string() : " " + texto.toStdString();
}

}  // namespace

std::string CondicionAccidentes(int vehiculo, const TCriteriosHisto& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo);
  t.Clave(QStringLiteral("Taller = "), c.Taller);
  t.Clave(QStringLiteral("Conductor = "), c.Otro(kConductor));
  t.Desde(QStringLiteral("Fecha"), c.Desde);
  t.Hasta(QStringLiteral("Fecha"), c.Hasta);
  return Resultado(t);
}

// Fines have no workshop clause, so a Taller left in the criteria has no effect here.
std::string CondicionMultas(int vehiculo, const TCriteriosHisto& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo);
  t.Clave(QStringLiteral("Conductor = "), c.Otro(kConductor));
  t.Desde(QStringLiteral("Fecha"), c.Desde);
  t.Hasta(QStringLiteral("Fecha"), c.Hasta);
  return Resultado(t);
}

TResultadoHistoIncidencias PasarAccidentesHistorico(const calc::CalcContext& ctx, int vehiculo,
                                                    const TCriteriosHisto& c, const TPasosHistoIncidencias& pasos) {
  return Pasar(ctx, "Accidentes", vehiculo, c, pasos, CondicionAccidentes);
}

TResultadoHistoIncidencias PasarMultasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                                const TPasosHistoIncidencias& pasos) {
  return Pasar(ctx, "Multas", vehiculo, c, pasos, CondicionMultas);
}

int BorrarHistoAccidentes(const calc::CalcContext& ctx, const std::string& condicion) {
  // Built on the same set as the move, so the same child tables are covered.
  return kit::THistoricoSalvoEnUso(ctx, calc::ConjuntoHistorico("Accidentes")).BorrarDeHistorico(condicion);
}

int BorrarHistoMultas(const calc::CalcContext& ctx, const std::string& condicion) {
  return kit::THistoricoSalvoEnUso(ctx, calc::ConjuntoHistorico("Multas")).BorrarDeHistorico(condicion);
}

}  // namespace incidencias
