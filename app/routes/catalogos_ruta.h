// The route catalogues' rules that reach the route sheets.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/catalogues/editor_catalogo.h"

namespace routes {

// Deletes an expense type with every expense line of that type, and
// recomputes the GASTOS and TOTAL of the sheets those lines belonged to,
// all in one transaction (history lines keep their copy). With `tabla`
// (the catalogue's table component) standing on the type, its row goes
// through it.
calc::TTablasEscritas BorrarTipoGastoRuta(const calc::CalcContext& ctx, int tipo,
                                          engine::TEngineTable* tabla = nullptr);

// The expense-type editor ("Gastos Ruta"): the catalogue editor whose
// deletion is BorrarTipoGastoRuta.
class TEditorTipoGastoRuta : public catalogos::TEditorCatalogo {
 public:
  TEditorTipoGastoRuta(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

 protected:
  void BorrarRegistro() override;
};

}  // namespace routes
