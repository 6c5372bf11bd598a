/*
 * Prints the maintenance records of archived machines. The machines are chosen from the archive,
 * their records are read in a single query and sorted out per machine in memory, and each record
 * is written to a local list table with its machine's data beside it. InformeHistoManttoEqui runs
 * that staging first and lays out the shared maintenance report if at least one row was written.
 */
#include "app/equipment/informe_histo_mantto_equi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/kit/filas_por_vehiculo.h"
#include "app/lists/texto_filtro.h"
#include "common/mensajes.h"

namespace equipos {

using app::lists::TTextoFiltro;
using calc::TBase;
using calc::TConsulta;

// Keeps both queries open to the end, since the last stage moves back and forth between their rows
// instead of copying them. Returns the rows written; the table has already been emptied on the
// early returns.
int PrepararListaHistoManttoEqui(const calc::CalcContext& ctx, int codEqui, bool unEquipo,
                                 const mantto::TFiltroMantto& filtro, app::lists::TProgreso& progreso) {
  calc::TTabla lista(ctx, TBase::Local, "ListaHistoManttoEqui");
  lista->EmptyTable();
  // "Equipo Seleccionado" on no archived machine selects none.
  if (unEquipo && codEqui <= 0) return 0;
  TTextoFiltro equipos(TTextoFiltro::TUnion::Where);
  if (unEquipo) equipos.Clave(QStringLiteral("Cod_Equi = "), codEqui);
  TConsulta e(ctx, TBase::Principal, {"Select * Into Memory BdHistoEqui from HistoEquipos"});
  e.Linea(calc::Ansi(equipos.Resultado()));
  // The archived machines in the archive's order, each once (a machine
  // archived twice prints its records once; one archived without a code
  // has none).
  kit::TFilasPorVehiculo elegidos;
  // Record number of each chosen machine in the archive query, in step with its place in
  // `elegidos`. It grows only when Elegir accepts the code, so codes 4, 9, 4 leave two entries,
  // those of the first two rows.
  std::vector<std::int64_t> filaEquipo;
  for (e.Abrir(); !e.q().Eof(); e.q().Next()) {
    if (elegidos.Elegir(calc::Entero(e.q().FieldByName("COD_EQUI")))) filaEquipo.push_back(e.q().RecNo());
  }
  if (elegidos.Vacio()) return 0;
  // Their records in one query, each machine's in the table's order (as
  // its own query gives them).
  TTextoFiltro registros(TTextoFiltro::TUnion::Where);
  registros.Clave(QStringLiteral("Cod_Equipo = "), elegidos.Unico())
      .Clave(QStringLiteral("Taller = "), filtro.Taller)
      .Desde(QStringLiteral("Fecha"), filtro.Desde)
      .Hasta(QStringLiteral("Fecha"), filtro.Hasta);
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbHistoMantto", "from HistoManttoEqui"});
  r.Linea(calc::Ansi(registros.Resultado()));
  engine::TEngineQuery& rq = r.Abrir();
  // Files each record under its machine while the query stands on it. The rows are visited again
  // below, so the query must not be closed or reopened in between.
  for (; !rq.Eof(); rq.Next()) elegidos.Anotar(calc::Entero(rq.FieldByName("COD_EQUIPO")), rq);

  const engine::TDataSet& m = e.q();
  engine::TEngineTable& l = lista.t();
  // The rows are written in one unit on the local database and confirmed after the last. The
  // emptying above was done before it and is not part of it.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  int filas = 0;
  std::size_t pasos = 0;  // one step per machine, as its rows are reached
  // Brings the step count up to a given number and never goes back. With five machines and rows
  // for places 0 and 3, the count goes to 1, then through 3 to 4, and the closing call takes it to
  // 5.
  const auto avanzar = [&](std::size_t hasta) {
    for (; pasos < hasta; ++pasos) progreso.Paso();
  };
  elegidos.Recorrer(rq, [&](std::size_t lugar) {
    // True for the first row of a machine alone, because the count then moves past its place. That
    // is when the archive query is set on the machine's row; its later rows reuse that position.
    // This relies on the places being visited in ascending order.
    if (pasos <= lugar) {
      avanzar(lugar);
      e.q().SetRecNo(filaEquipo[lugar]);
      avanzar(lugar + 1);
    }
    l.Append();
    auto copiar = [&l](const char* destino, const engine::TDataSet& origen, const char* campo) {
      l.FieldByName(destino).Assign(origen.FieldByName(campo));
    };
    copiar("S_EMPRESA", m, "S_EMPRESA");
    // The archive's COD_EQUIPO goes into COD_UNIDAD; the code that links records to machines is
    // the archive's COD_EQUI.
    copiar("COD_UNIDAD", m, "COD_EQUIPO");
    copiar("MATRI_EQUI", m, "MATRI_EQUI");
    copiar("MARCA_EQUI", m, "S_MARCA_EQUI");
    copiar("MODELO_EQUI", m, "S_MODELO_EQUI");
    copiar("S_EQUIPO", m, "S_TIPO_EQUI");
    // The remaining fields are matched by name from the maintenance record, with CODIGO and
    // FPRUEBA held back.
    calc::CopiarCamposIguales(rq, l, {"CODIGO", "FPRUEBA"});
    l.Post();
    ++filas;
  });
  // Counts the machines after the last one with rows, so the steps add up to the number chosen
  // even when none has records.
  avanzar(elegidos.Cuantos());
  unidad.Confirmar();
  return filas;
}

// Starts from the common options for equipment maintenance and changes the titles and the company
// bands.
mantto::TOpcionesInformeMantto OpcionesInformeHistoManttoEqui(bool unEquipo) {
  mantto::TOpcionesInformeMantto o = mantto::OpcionesInformeTipo(mantto::TipoManttoEquipo(), true);
  o.Titulo = QStringLiteral("Tareas Histórico de Mantenimiento de Equipos");
  o.TituloNotas = QStringLiteral("Observaciones");
  // One machine: no company heading or footer, whatever the parameter.
  o.CabeceraEmpresa = !unEquipo;
  o.PieEmpresa = !unEquipo;
  return o;
}

std::optional<mantto::TInformeMantto> InformeHistoManttoEqui(const calc::CalcContext& ctx, int codEqui, bool unEquipo,
                                                             const mantto::TFiltroMantto& filtro,
                                                             mantto::IProgresoMantto* progreso) {
  int filas = 0;
  {
    // The block ends the progress phase before the message below can appear. `pasos` refers to
    // `fase`, so it must be declared after it.
    mantto::TFaseProgreso fase(progreso, mantto::TTituloProgreso::Informe);
    app::lists::TProgreso pasos([&fase](int) { fase.Avanzar(); });
    filas = PrepararListaHistoManttoEqui(ctx, codEqui, unEquipo, filtro, pasos);
  }
  if (filas == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No existen datos para confeccionar el informe"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  // The company option picks the order here, for one machine as for many, independently of the
  // company bands set in the options.
  return mantto::InformeMantto(ctx, OpcionesInformeHistoManttoEqui(unEquipo),
                               ctx.Config().Empre_Equi_Activa ? QStringLiteral("Orden_Empre")
                                                              : QStringLiteral("Orden_Matri"));
}

}  // namespace equipos
