/*
 * Deletes tyre jobs through the document cascade shared with other modules, either one job or a
 * whole list inside one unit of work, and reports the tables written.
 */
#include "app/tyres/borrar_ruedas.h"

#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/documento_lineas.h"
#include "app/shell/line_money.h"
#include "app/tyres/editor_ruedas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace ruedas {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

calc::TTablasEscritas BorrarRueda(const calc::CalcContext& ctx, int rueda,
                                  const std::function<void(const std::string&)>& paso) {
  // When the cascade reports false the set comes back empty, so the caller sees no table as
  // written.
  if (!kit::BorrarDocumento(ctx, TipoEdicionRuedas(), "Ruedas", rueda, "MATRICULA", paso)) return {};
  return {"Ruedas", "HorasRepRuedas", "RepuRuedas", "StockRep", "StockMinRep", "SalidaRep"};
}

int EliminarTodasRuedas(const calc::CalcContext& ctx, const std::vector<int>& ruedas, calc::TTablasEscritas* escritas) {
  if (!kit::ConDerecho(ctx, ctx.estado->fEliminar())) return 0;
  if (ruedas.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Neumático."),
                           QStringLiteral("La base de datos de Neumáticos está vacía."), common::TipoMensaje::Error);
    return 0;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"),
                               QStringLiteral("Ha elegido ELIMINAR TODOS LOS REGISTROS\r¿ Desea continuar ?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return 0;
  }
  // The written tables gather here and reach the caller's set only after Confirmar; a failure
  // halfway leaves that set as it was.
  calc::TTablasEscritas todas;
  try {
    calc::TUnidadTrabajo uow(ctx);
    // One unit of work spans the loop: a job that throws jumps past Confirmar, so the jobs before
    // it are not confirmed either.
    for (int rueda : ruedas) todas.merge(BorrarRueda(ctx, rueda));
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return 0;
  }
  if (escritas) escritas->merge(todas);
  return static_cast<int>(ruedas.size());
}

}  // namespace ruedas
