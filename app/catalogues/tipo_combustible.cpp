/*
 * Deletes a fuel type together with the rows that refer to it, and hooks that deletion into the
 * catalogue editor through its overrides. The editor passes the code of its current row and its
 * own table to the free function, which works inside one unit of work: dependent rows go first,
 * the type's row last, and Confirmar closes the sequence.
 */
#include "app/catalogues/tipo_combustible.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace catalogos {

namespace {

// Every row of `tabla` whose fuel type is `codigo` (all of them, or the
// first one).
void BorrarFilas(const calc::CalcContext& ctx, const char* tabla, int codigo, bool todas) {
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  t->SetFilter("Combustible = " + std::to_string(codigo));
  t->SetFiltered(true);
  t->First();
  // Each Delete takes a row out of the filtered set, so the loop ends on an empty table and needs
  // no Next.
  while (!t->IsEmpty()) {
    t->Delete();
    if (!todas) break;
  }
}

}  // namespace

void BorrarTipoCombustible(const calc::CalcContext& ctx, int codigo, engine::TEngineTable& tabla) {
  calc::TUnidadTrabajo uow(ctx);
  BorrarFilas(ctx, "EntraCombus", codigo, true);
  BorrarFilas(ctx, "DepoCombus", codigo, false);
  BorrarFilas(ctx, "SaleCombus", codigo, true);
  // Cancelling a pending insert can leave the table on another row or on none, hence the check of
  // CODIGO before the delete.
  if (tabla.State() != engine::TDataSetState::dsBrowse) tabla.Cancel();
  if (!tabla.IsEmpty() && tabla.FieldByName("CODIGO").AsInteger() == codigo) tabla.Delete();
  uow.Confirmar();
}

TEditorTipoCombustible::TEditorTipoCombustible(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : TEditorCatalogo(ctx, Catalogo(TCatalogo::TiposCombustible), tabla) {}

QString TEditorTipoCombustible::PreguntaEliminar() const { return common::MensajeBorrarTipoCombus(); }

void TEditorTipoCombustible::BorrarRegistro() {
  BorrarTipoCombustible(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), tabla_);
}

}  // namespace catalogos
