/*
 * Checks whether labour lines may be added, edited or deleted, and lists the persons that can be
 * chosen as operators. The checks test the user's right first and the number of lines second, so a
 * missing right ends the check before the empty-list message. The dialog controller adds no
 * behaviour to the kit's; it binds it to the labour description.
 */
#include "app/maintenance/mano_obra_mantto.h"

#include <algorithm>

#include "app/catalogues/lista_personal.h"
#include "app/lists/filtros_listas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/lineas_mantto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {


// Returns true for one line or more; with zero it shows the error under the caller's title and
// returns false.
bool ConLineas(int lineas, const QString& titulo) {
  if (lineas > 0) return true;
  common::MostrarMensaje(titulo, QStringLiteral("La base de datos de Horas Trabajadas está vacía."),
                         common::TipoMensaje::Error);
  return false;
}

}  // namespace

std::vector<std::pair<int, QString>> OperariosOfrecidos(const calc::CalcContext& ctx) {
  const app::shell::TCriteriosPersonal c = catalogos::LeerCriteriosPersonal(ctx.estado->RutaConfigIni());
  const QString filtro = app::lists::FiltroPersonal(c.Estado, c.Empresa, c.Cargo);
  TConsulta q(ctx, TBase::Principal, {"Select Codigo, Conductor Into Memory DbOperarios from Conductores"});
  // With no criteria set the filter text is empty, and a bare Where would break the statement. The
  // condition must also come before Order By.
  if (!filtro.isEmpty()) q.Linea("Where " + filtro.toStdString());
  q.Linea("Order By Conductor");
  std::vector<std::pair<int, QString>> personas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    personas.emplace_back(Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return personas;
}

bool PuedeAnadirManoObra(const calc::CalcContext& ctx) { return ConDerecho(ctx, ctx.estado->fCrear()); }

bool PuedeEditarManoObra(const calc::CalcContext& ctx, int lineas) {
  return ConDerecho(ctx, ctx.estado->fModificar()) && ConLineas(lineas, QStringLiteral("Error al editar Horas Trabajadas."));
}

bool PuedeEliminarManoObra(const calc::CalcContext& ctx, int lineas) {
  return ConDerecho(ctx, ctx.estado->fEliminar()) &&
         ConLineas(lineas, QStringLiteral("Error al eliminar Horas Trabajadas."));
}

TLineaManoObra::TLineaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea)
    : kit::TLineaManoObra(ctx, editor, DescripcionLineas(TTipoLineasMantto::ManoObra), modo, linea) {}

}  // namespace mantto
