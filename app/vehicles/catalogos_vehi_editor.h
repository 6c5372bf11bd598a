// The editor of the vehicles' catalogue rows (brands, models, locations,
// types, owners, service companies): the catalogue framework's editor with
// two rules of its own.
//
// - A text longer than its field holds is refused: FijarTexto answers false
//   and writes nothing (the windows keep their boxes to LargoCampo, so the
//   user cannot type past it).
// - An edit that changes the name renames the value in every text copy of
//   its kind (the rename the list gives) in the same transaction as the
//   row's post: a failure of either leaves both undone, is shown by the
//   error handler and keeps the editor open with the values typed. The
//   lists of these catalogues (TListaRenombraAlGuardar) therefore do not
//   rename again after the editor closes.
#pragma once

#include <memory>
#include <string>

#include "app/calc/calc_context.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "engine/sql/datasets/dataset.h"

namespace vehicles {

// The letters a text field of `tabla` holds; 0 when it has no such limit
// (a memo, a number, no such field).
int LargoCampo(const engine::TDataSet& tabla, const std::string& campo);

class TEditorCatalogoVehi : public catalogos::TEditorCatalogo {
 public:
  TEditorCatalogoVehi(const calc::CalcContext& ctx, const catalogos::TDefinicionCatalogo& def,
                      engine::TEngineTable& tabla, catalogos::TRenombrar renombrar);

  bool FijarTexto(const std::string& campo, const QString& texto) override;
  bool Aceptar() override;

 protected:
  // Mode 2: the rename, when the name changed (inside the save's
  // transaction).
  void PrepararPost() override;

 private:
  catalogos::TRenombrar renombrar_;
};

// A list of these catalogues: its editors get the list's rename (as it is
// when the editor is made) and run it in the save; after the edit only the
// catalogue's table is refreshed.
class TListaRenombraAlGuardar : public catalogos::TListaCatalogo {
 public:
  using TFabricaVehi = std::function<std::unique_ptr<TEditorCatalogoVehi>(catalogos::TRenombrar)>;
  TListaRenombraAlGuardar(const calc::CalcContext& ctx, const catalogos::TDefinicionCatalogo& def,
                          engine::TEngineTable& tabla, TFabricaVehi crear);

 protected:
  void TrasEditar(bool aceptado, const QString& anterior) override;
};

}  // namespace vehicles
