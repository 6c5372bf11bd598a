/*
 * Archives the live route sheets that meet a set of criteria, and deletes single sheets from the
 * archive. A move runs in two steps: the vehicles are copied first, in a transaction of their own,
 * and then the history mover takes the sheets the filter text selects. The dialog's entry point
 * puts its refusals and the question before that and answers -1 when it stops, so 0 or more means
 * the move ran.
 */
#include "app/routes/historico_rutas.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"
#include "common/mensajes.h"

namespace routes {

namespace {

// Every vehicle of the choice (one, or the whole of Matriculas whatever the
// vehicle list shows) is archived with its fuels, also when none of its
// sheets meets the criteria: the history screens list its other archived
// sheets and fuels through it.
void ArchivarVehiculos(const calc::CalcContext& ctx, const calc::TConjuntoHistorico& conjunto, int vehiculo) {
  // The Where clause and its parameter depend on the same test, vehiculo > 0. They must change
  // together, since the parameter exists only when the clause is in the text.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo Into Memory DbVehiPasoRutas from Matriculas", vehiculo > 0 ? "Where Codigo = :v" : ""});
  if (vehiculo > 0) q.Param("v").SetAsInteger(vehiculo);
  // The codes are read to the end before the unit of work opens, so the transaction spans only the
  // copies and one Confirmar covers all of them.
  std::vector<int> vehiculos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  calc::TUnidadTrabajo uow(ctx);
  for (const int v : vehiculos) calc::CopiarMaestro(ctx, conjunto, v);
  uow.Confirmar();
}

}  // namespace

int PasarRutasAHistorico(const calc::CalcContext& ctx, const TCriteriosPasoRutas& criterios) {
  ArchivarVehiculos(ctx, calc::ConjuntoHistorico("HojasRuta"), criterios.vehiculo);
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  // The conditions are built from the same criteria values the header describes, where 0 or a null
  // date sets no limit.
  t.Clave("Matricula = ", criterios.vehiculo)
      .Clave("Conductor = ", criterios.conductor)
      .Clave("Servicio = ", criterios.servicio)
      .Entre("Fecha_Sale", criterios.desde, criterios.hasta);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("HojasRuta"));
  return mover.MoverAHistorico(t.Resultado().toStdString());
}

int AceptarPasoHistoRutas(const calc::CalcContext& ctx, int vehi_sele, TCriteriosPasoRutas criterios) {
  if (vehi_sele != 0 && vehi_sele != 1) return -1;
  if (!ctx.estado->fCrear() && !ctx.estado->fModificar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
    return -1;
  }
  // The page's vehicle must have a sheet, whatever the choice.
  bool vacia = criterios.vehiculo <= 0;
  if (!vacia) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbHayRutas from HojasRuta", "Where Matricula = :v"});
    q.Param("v").SetAsInteger(criterios.vehiculo);
    vacia = q.Abrir().IsEmpty();
  }
  if (vacia) {
    common::MostrarMensaje("Atención", QString::fromUtf8("No hay datos para pasar al Histórico"),
                           common::TipoMensaje::Informacion);
    return -1;
  }
  if (!common::MostrarPregunta("Atención", common::MensajePasaHistoRutas(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion))
    return -1;
  // The vehicle is cleared only after the check above has used it. With vehicle 7 on the page and
  // vehi_sele 1, sheets are looked for under 7 and then the move runs with 0, every vehicle. The
  // criteria came by value, so the caller's copy keeps its 7.
  if (vehi_sele == 1) criterios.vehiculo = 0;
  return PasarRutasAHistorico(ctx, criterios);
}

int BorrarHistoRuta(const calc::CalcContext& ctx, int histo) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("HojasRuta"));
  return mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(histo));
}

std::vector<std::pair<int, QString>> ConductoresPasoRutas(const calc::CalcContext& ctx, int empresa) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Conductor Into Memory DbConductoresPaso from Conductores",
                     empresa > 0 ? "Where Empresa = :e" : "", "Order By Conductor"});
  if (empresa > 0) q.Param("e").SetAsInteger(empresa);
  std::vector<std::pair<int, QString>> conductores;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    conductores.emplace_back(calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return conductores;
}

}  // namespace routes
