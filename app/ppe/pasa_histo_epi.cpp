/*
 * Moves issued equipment to history in two stages. The Elegir and Quitar methods only fill
 * Criterios; Aceptar then checks, asks and calls Mover, which does the work and makes none of
 * those checks itself. Mover lists the persons, and for each one copies the person first and then
 * passes the matching lines to the history mover one at a time.
 */
#include "app/ppe/pasa_histo_epi.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/ppe/condicion_epi.h"
#include "app/ppe/editor_epi.h"
#include "common/mensajes.h"

namespace ppe {
namespace {

// Gathers all the codes before returning, so the caller can move lines without a query still
// walking over them.
std::vector<int> Codigos(const calc::CalcContext& ctx, const std::string& sql) {
  std::vector<int> codigos;
  calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
  engine::TEngineQuery& c = q.Abrir();
  for (c.First(); !c.Eof(); c.Next()) codigos.push_back(calc::Entero(c.FieldByName("CODIGO")));
  return codigos;
}

}  // namespace

std::string CondicionLineasEpi(const TCriteriosPasaHistoEpi& c, bool por_equipo, int persona) {
  std::string condicion;
  if (por_equipo) {
    std::vector<std::string> equipos;
    if (c.equipo > 0) equipos.push_back("(Cod_Equipo = " + std::to_string(c.equipo) + " and Descont_Alma = False)");
    if (c.articulo > 0) equipos.push_back("(Cod_Equipo = " + std::to_string(c.articulo) + " and Descont_Alma = True)");
    if (equipos.size() == 1) AnadirTerminoEpi(condicion, equipos[0]);
    // The outer parentheses keep the "or" apart from the person and date terms added next. With
    // equipo 5 and articulo 9, a line needs code 5 from the catalogue or 9 from the warehouse, and
    // must still meet every other term.
    if (equipos.size() == 2) AnadirTerminoEpi(condicion, "(" + equipos[0] + " or " + equipos[1] + ")");
  }
  AnadirTerminoEpi(condicion, "Personal = " + std::to_string(persona));
  if (c.entrega_desde.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega >= " + FechaSqlEpi(c.entrega_desde));
  if (c.entrega_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega <= " + FechaSqlEpi(c.entrega_hasta));
  if (c.caduca_desde.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca >= " + FechaSqlEpi(c.caduca_desde));
  if (c.caduca_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca <= " + FechaSqlEpi(c.caduca_hasta));
  return condicion;
}

// A code of 0 or less leaves the earlier choice and its box untouched.
void TPasaHistoEpi::ElegirPersona(int codigo) {
  if (codigo <= 0) return;
  Criterios.persona = codigo;
  Criterios.conductor_sele = true;
}

void TPasaHistoEpi::ElegirEquipo(int codigo) {
  if (codigo <= 0) return;
  Criterios.equipo = codigo;
  Criterios.equipo_sele = true;
}

void TPasaHistoEpi::ElegirArticulo(int codigo) {
  if (codigo <= 0) return;
  Criterios.articulo = codigo;
  Criterios.equipo_sele = true;
}

void TPasaHistoEpi::QuitarPersona() {
  Criterios.persona = 0;
  Criterios.conductor_sele = false;
}

// Item and article share one box, so they are cleared together.
void TPasaHistoEpi::QuitarEquipos() {
  Criterios.equipo = Criterios.articulo = 0;
  Criterios.equipo_sele = false;
}

// Either the create or the modify right is enough. -1 means the move never started, while 0 means
// it ran and moved no line. lineas_vista serves only as a check, as Mover selects the lines with
// its own query.
int TPasaHistoEpi::Aceptar(int lineas_vista) {
  using common::TipoMensaje;
  if (!Criterios.AlgunaCasilla()) return -1;
  const app::shell::TDerechos& d = ctx_.estado->Derechos;
  if (!d.fCrear && !d.fModificar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), TipoMensaje::Atencion);
    return -1;
  }
  if (lineas_vista <= 0) {
    common::MostrarMensaje("Atención", "No hay datos para pasar al Histórico", TipoMensaje::Informacion);
    return -1;
  }
  if (!common::MostrarPregunta("Atención", common::MensajePasaHistoEpi(), true, common::BotonesPregunta::SiNo,
                               TipoMensaje::Confirmacion)) {
    return -1;
  }
  return Mover();
}

int TPasaHistoEpi::Mover() {
  const TCriteriosPasaHistoEpi& c = Criterios;
  // The box for all the persons overrides a chosen one; the company narrows the list only when no
  // single person applies.
  const bool por_persona = c.conductor_sele && !c.todos_conductores && c.persona > 0;
  const bool por_equipo = c.equipo_sele && !c.todos_equipos;
  std::string personas = "Select Codigo Into Memory DbPerso from Conductores";
  if (por_persona) {
    personas += " Where Codigo = " + std::to_string(c.persona);
  } else if (c.empresa > 0) {
    personas += " Where Empresa = " + std::to_string(c.empresa);
  }
  // One notice for the run's lines held by another workstation.
  kit::TAvisoEnUso aviso;
  int movidas = 0;
  for (int persona : Codigos(ctx_, personas)) {
    {
      // The block ends this transaction before the lines start theirs. The person is copied even
      // if no line matches.
      calc::TUnidadTrabajo uow(ctx_);
      calc::CopiarRegistroPersona(ctx_, persona);
      uow.Confirmar();
    }
    const std::string lineas = "Select Codigo Into Memory DbEpi from DatosEpi" + CondicionLineasEpi(c, por_equipo, persona);
    for (int linea : Codigos(ctx_, lineas)) {
      if (AntesDeMover) AntesDeMover(linea);
      // Only lines the mover reports as moved are counted, so the result can be lower than the
      // number selected.
      if (MoverLineaAHistorico(ctx_, linea, TrasCopiar)) ++movidas;
    }
  }
  return movidas;
}

}  // namespace ppe
