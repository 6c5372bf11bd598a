/*
 * Moves maintenance records between the live and the history tables, for vehicles and for
 * machines, and deletes them from history. Each run picks its owners, moves each one's records
 * within the workshop and dates, and gathers in the result the counts and the names of the tables
 * written. The overloads that take a TTipoMantto pass vehicles on to the vehicle functions and
 * handle machines themselves. Progress is stepped through the callbacks in pasos, which may be
 * empty.
 */
#include "app/maintenance/historico_mantto.h"

#include "app/calc/filtros_calc.h"
#include "app/calc/historico.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "common/controles_fecha.h"

namespace mantto {

using app::lists::TTextoFiltro;

namespace {

// The records of a vehicle within the workshop and dates.
std::string Registros(int vehiculo, const TCriteriosHisto& c) {
  return CondicionMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta).toStdString();
}

const calc::TConjuntoHistorico& Conjunto(const TTipoMantto& tipo = TipoManttoVehiculo()) {
  return calc::ConjuntoHistorico(tipo.Tabla);
}

// A machine's records within the workshop and dates.
std::string RegistrosEquipo(int equipo, const TCriteriosHisto& c) {
  return CondicionManttoEquipos(equipo, c.Taller, c.Desde, c.Hasta).toStdString();
}


void Paso(const std::function<void()>& avanzar) {
  if (avanzar) avanzar();
}

// The run's steps after each record's copy.
std::function<void(int)> TrasCopiar(const TPasosHisto& pasos) {
  // The steps are captured by reference, so pasos must outlive the mover that holds this function.
  // Avanzar runs here per copied record and again per owner in the loops: 7 records copied over 3
  // vehicles make 10 steps.
  return [&pasos](int registro) {
    if (pasos.TrasCopiar) pasos.TrasCopiar(registro);
    Paso(pasos.Avanzar);
  };
}

// Adds the main table and its child tables, on the history side, the live side or both, as the two
// flags say.
void AnadirTablasConjunto(calc::TTablasEscritas& escritas, bool historia, bool vivas,
                          const TTipoMantto& tipo = TipoManttoVehiculo()) {
  const calc::TConjuntoHistorico& c = Conjunto(tipo);
  if (historia) escritas.insert(c.histo);
  if (vivas) escritas.insert(c.tabla);
  for (const calc::THijoHistorico& h : c.hijos) {
    if (historia) escritas.insert(h.histo);
    if (vivas) escritas.insert(h.tabla);
  }
}

}  // namespace

std::vector<int> EquiposDelFiltro(const calc::CalcContext& ctx, bool historia) {
  // The machine's code is Codigo in the live table and Cod_Equi in the history one, so table and
  // field must switch together.
  return CodigosDe(ctx, historia ? "HistoEquipos" : "Equipos1", calc::CondicionEquiposAlta(ctx.estado->FiltroEquipos),
                   historia ? "Cod_Equi" : "Codigo");
}

std::vector<int> CodigosDe(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion,
                           const std::string& campo) {
  std::vector<int> codigos;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select " + campo + " Into Memory DbCodigosHisto from " + tabla + " " + condicion});
  // The codes are collected before the caller starts moving records, so its loop does not run over
  // an open query.
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo(campo)));
  return codigos;
}

TResultadoHisto PasarDatosHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                    const TPasosHisto& pasos) {
  TResultadoHisto r;
  // "Vehículo seleccionado" without a vehicle moves nothing (not everything).
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  for (int v : kit::VehiculosDelPaso(ctx, c.Seleccion, vehiculo)) {
    // The count decides what follows. With three vehicles moving 5, 0 and 2 records, Registros
    // ends at 7 and Vehiculos at 3, and the notices are recalculated for the first and third only.
    const int movidos = mover.MoverAHistorico(Registros(v, c));
    // The vehicle's own row is copied even when no record moved, so HistoMatriculas counts as
    // written for each vehicle visited.
    calc::CopiarRegistroMatri(ctx, v);
    r.Escritas.insert("HistoMatriculas");
    if (movidos > 0) {
      // The next-due rows stay; the notices are derived from them again.
      r.Escritas.merge(calc::CalcularProxManttoVehiculo(ctx, v, true, {}));
      r.Registros += movidos;
    }
    ++r.Vehiculos;
    Paso(pasos.Avanzar);
  }
  // The record tables are named once, after the loop, and only if some record moved.
  if (r.Registros > 0) AnadirTablasConjunto(r.Escritas, true, true);
  return r;
}

TResultadoHisto RetornarDatosHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                       const TPasosHisto& pasos) {
  TResultadoHisto r;
  // As when passing to history, a selection of 0 without a vehicle returns an empty result.
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  for (int v : kit::VehiculosDelRetorno(ctx, c.Seleccion, vehiculo)) {
    r.Registros += mover.DevolverDeHistorico(Registros(v, c));
    ++r.Vehiculos;
    Paso(pasos.Avanzar);
  }
  if (r.Registros > 0) {
    AnadirTablasConjunto(r.Escritas, true, true);
    // A return also names the tables that refer to these records; passing to history does not.
    for (const calc::TReferenciaHistorico& ref : Conjunto().referencias) r.Escritas.insert(ref.tabla);
  }
  return r;
}

TResultadoHisto PasarDatosHistorico(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                    const TCriteriosHisto& c, const TPasosHisto& pasos) {
  // For vehicles maestro is the vehicle's code; from here on it is a machine's.
  if (!tipo.Equipo) return PasarDatosHistorico(ctx, maestro, c, pasos);
  TResultadoHisto r;
  // "Equipo seleccionado" without a machine moves nothing (not everything).
  if (c.Seleccion == 0 && maestro <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto(tipo));
  mover.TrasCopiar = TrasCopiar(pasos);
  // Selection 0 takes just the machine given; any other value takes the live machines that meet
  // the program's machine filter.
  const std::vector<int> equipos = c.Seleccion == 0 ? std::vector<int>{maestro} : EquiposDelFiltro(ctx, false);
  for (int e : equipos) {
    {
      // The inner block ends this unit of work before the records move, so the machine's copy is
      // confirmed on its own. If the copy throws, Confirmar is not reached and the run stops
      // before this machine's records.
      calc::TUnidadTrabajo uow(ctx);
      calc::CopiarRegistroEqui(ctx, e);
      uow.Confirmar();
    }
    r.Escritas.insert("HistoEquipos");
    const int movidos = mover.MoverAHistorico(RegistrosEquipo(e, c));
    // Without moved records the next-due rows have nothing new to reflect, so the recalculation is
    // skipped.
    if (movidos > 0) {
      // The next-due rows stay; the notices are derived from them again.
      r.Escritas.merge(calc::CalcularProxManttoEquipo(ctx, e, true, {}));
      r.Registros += movidos;
    }
    ++r.Equipos;
    Paso(pasos.Avanzar);
  }
  if (r.Registros > 0) AnadirTablasConjunto(r.Escritas, true, true, tipo);
  return r;
}

TResultadoHisto RetornarDatosHistorico(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                       const TCriteriosHisto& c, const TPasosHisto& pasos) {
  if (!tipo.Equipo) return RetornarDatosHistorico(ctx, maestro, c, pasos);
  TResultadoHisto r;
  if (c.Seleccion == 0 && maestro <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto(tipo));
  mover.TrasCopiar = TrasCopiar(pasos);
  const std::string equipos =
      TTextoFiltro(TTextoFiltro::TUnion::Where)
          .Clave(QStringLiteral("Cod_Equi = "), c.Seleccion == 0 ? maestro : 0)
          .Resultado()
          .toStdString();
  // The codes come from HistoEquipos, so a machine is visited only if it has a row there. With
  // selection 0 and machine 7, the loop runs for 7 or, lacking that row, not at all, and Equipos
  // stays 0.
  for (int e : CodigosDe(ctx, "HistoEquipos", equipos, "Cod_Equi")) {
    r.Registros += mover.DevolverDeHistorico(RegistrosEquipo(e, c));
    ++r.Equipos;
    Paso(pasos.Avanzar);
  }
  if (r.Registros > 0) {
    AnadirTablasConjunto(r.Escritas, true, true, tipo);
    // The referring tables are those of the machine's own set, chosen by tipo.
    for (const calc::TReferenciaHistorico& ref : Conjunto(tipo).referencias) r.Escritas.insert(ref.tabla);
  }
  return r;
}

int BorrarHistoMantto(const calc::CalcContext& ctx, const std::string& condicion, const std::function<void()>& avanzar) {
  return BorrarHistoMantto(ctx, TipoManttoVehiculo(), condicion, avanzar);
}

int BorrarHistoMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo, const std::string& condicion,
                      const std::function<void()>& avanzar) {
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto(tipo));
  const int borrados = mover.BorrarDeHistorico(condicion);
  // The whole deletion counts as one step, however many records it removes.
  Paso(avanzar);
  return borrados;
}

}  // namespace mantto
