/*
 * Deletes an expense type with its expense lines and brings the affected sheets' totals up to date
 * in one unit of work. The sheet codes are gathered first, the lines and the type's row go next,
 * and the totals come last so that they reflect what remains. The catalogue editor enters through
 * BorrarRegistro, passing its own table.
 */
#include "app/routes/catalogos_ruta.h"

#include <set>

#include "app/routes/totales_ruta.h"

namespace routes {

calc::TTablasEscritas BorrarTipoGastoRuta(const calc::CalcContext& ctx, int tipo, engine::TEngineTable* tabla) {
  calc::TUnidadTrabajo uow(ctx);
  std::set<int> hojas;
  {
    // Read before the delete, since afterwards no row tells which sheets had this type. A sheet
    // with three such lines enters the set once and is recalculated once.
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Cod_Ruta Into Memory DbHojasGasto from GastosRuta", "Where Gasto = :g"});
    q.Param("g").SetAsInteger(tipo);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) hojas.insert(calc::Entero(q.Campo("COD_RUTA")));
  }
  calc::TConsulta lineas(ctx, calc::TBase::Principal, {"Delete from GastosRuta", "Where Gasto = :g"});
  lineas.Param("g").SetAsInteger(tipo);
  lineas.Ejecutar();
  if (tabla != nullptr && tabla->State() != engine::TDataSetState::dsBrowse) tabla->Cancel();
  if (tabla != nullptr && !tabla->IsEmpty() && tabla->FieldByName("CODIGO").AsInteger() == tipo) {
    tabla->Delete();
  } else {
    calc::TConsulta fila(ctx, calc::TBase::Principal, {"Delete from TipoGastoRuta", "Where Codigo = :g"});
    fila.Param("g").SetAsInteger(tipo);
    fila.Ejecutar();
  }
  for (int hoja : hojas) GrabarTotalesHoja(ctx, hoja);
  uow.Confirmar();
  return {"GastosRuta", "TipoGastoRuta", "HojasRuta"};
}

TEditorTipoGastoRuta::TEditorTipoGastoRuta(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : catalogos::TEditorCatalogo(ctx, catalogos::Catalogo(catalogos::TCatalogo::TipoGastoRuta), tabla) {}

void TEditorTipoGastoRuta::BorrarRegistro() {
  BorrarTipoGastoRuta(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), &tabla_);
}

}  // namespace routes
