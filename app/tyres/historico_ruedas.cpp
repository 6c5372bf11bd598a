/*
 * Moves tyre jobs from the live tables to the history ones and back, and deletes them from
 * history, leaving the copying of rows to the shared mover. Both directions check the user's
 * rights, ask first and turn workshop and dates into one SQL condition per vehicle for the mover.
 * The result adds up jobs and vehicles, and lists the written tables only when at least one job
 * moved. The deletion checks no rights and asks nothing, so its caller must do both beforehand.
 */
#include "app/tyres/historico_ruedas.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "common/mensajes.h"

namespace ruedas {

namespace {

const calc::TConjuntoHistorico& Conjunto() { return calc::ConjuntoHistorico("Ruedas"); }

// The jobs of a vehicle within the workshop and dates.
std::string Registros(int vehiculo, const TCriteriosHisto& c) {
  return mantto::CondicionMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta).toStdString();
}

void Avanzar(const TPasosHisto& pasos) {
  if (pasos.Avanzar) pasos.Avanzar();
}

// The run's steps after each job's copy.
std::function<void(int)> TrasCopiar(const TPasosHisto& pasos) {
  // Holds the run's steps by reference, so they must outlive the mover that receives this
  // function; both callers pass their own parameter, which does.
  return [&pasos](int registro) {
    if (pasos.TrasCopiar) pasos.TrasCopiar(registro);
    Avanzar(pasos);
  };
}

void AnadirTablas(calc::TTablasEscritas& escritas) {
  const calc::TConjuntoHistorico& c = Conjunto();
  escritas.insert({c.tabla, c.histo, "Kilometros", "HistoKilometros", "HorasTrab", "HistoHorasTrab"});
  // A child of the set gives two tables, live and history; a reference gives only the one whose
  // rows point at the job.
  for (const calc::THijoHistorico& h : c.hijos) escritas.insert({h.tabla, h.histo});
  for (const calc::TReferenciaHistorico& r : c.referencias) escritas.insert(r.tabla);
}

bool ConDerechos(const calc::CalcContext& ctx) {
  return kit::ConDerecho(ctx, ctx.estado->fCrear() || ctx.estado->fModificar());
}

}  // namespace

TResultadoHisto PasarRuedasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                     const TPasosHisto& pasos) {
  TResultadoHisto r;
  if (!ConDerechos(ctx)) return r;
  if (!common::MostrarPregunta(
          QStringLiteral("Atención"),
          QStringLiteral("Se dispone a pasar los datos de RUEDAS al Histórico, una vez efectuada la operación sólo se "
                         "podrá consultar pero no Editar o Modificar\r¿Desea continuar?"),
          true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return r;
  }
  // "Vehículo seleccionado" without a vehicle moves nothing (not everything).
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  const kit::TPasoVehiculos paso = kit::PasarVehiculosAlHistorico(
      ctx, mover, c.Seleccion, vehiculo, [&](int v) { return Registros(v, c); }, [&] { Avanzar(pasos); },
      r.Escritas);
  r.Registros += paso.Registros;
  r.Vehiculos += paso.Vehiculos;
  if (r.Registros > 0) AnadirTablas(r.Escritas);
  return r;
}

TResultadoHisto RetornarRuedasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                        const TPasosHisto& pasos) {
  TResultadoHisto r;
  if (!ConDerechos(ctx)) return r;
  if (c.Seleccion == 0 && vehiculo <= 0) return r;
  const std::vector<int> archivados = kit::VehiculosDelRetorno(ctx, c.Seleccion, vehiculo);
  // Counted before the question, so that an empty history gets the message and is never asked
  // about.
  std::size_t hay = 0;
  for (int v : archivados) hay += mantto::CodigosDe(ctx, "HistoRuedas", Registros(v, c)).size();
  if (hay == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos en el Histórico para Restaurar"),
                           common::TipoMensaje::Atencion);
    return r;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"),
                               QStringLiteral("Se dispone a pasar los datos a la Base de Datos de origen, ¿Desea "
                                              "continuar?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return r;
  }
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  mover.TrasCopiar = TrasCopiar(pasos);
  for (int v : archivados) {
    r.Registros += mover.DevolverDeHistorico(Registros(v, c));
    // Counts a vehicle visited even when none of its jobs match: two vehicles with 3 and 0 jobs
    // returned give 3 jobs and 2 vehicles.
    ++r.Vehiculos;
    Avanzar(pasos);
  }
  if (r.Registros > 0) AnadirTablas(r.Escritas);
  // Set only once the run is over; the earlier returns leave the flag as it was.
  ctx.estado->DialogoAceptado = r.Registros > 0;
  return r;
}

int BorrarHistoRuedas(const calc::CalcContext& ctx, const std::string& condicion,
                      const std::function<void(int codigo)>& borrado) {
  std::vector<int> codigos;
  {
    // The codes are read whole before the first deletion, so the walk does not depend on a table
    // that is losing rows.
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbHistoRuedasBorrar from HistoRuedas " + condicion});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  kit::THistoricoSalvoEnUso mover(ctx, Conjunto());
  int borrados = 0;
  for (const int codigo : codigos) {
    // A code that deletes nothing is neither counted nor reported to the caller.
    if (mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo)) == 0) continue;
    ++borrados;
    if (borrado) borrado(codigo);
  }
  return borrados;
}

}  // namespace ruedas
