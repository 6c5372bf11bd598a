// The vehicle catalogues: brands (Marcas), models per brand (Modelos),
// vehicle locations (LocaVehi) and vehicle types (TipoVehi), run by the
// catalogue framework's list and editor (app/catalogues) from the entries
// below. Fuel types are the framework's own entry.
//
// Brands and models have editors of their own:
// - a model takes the current brand (CODMARCA and its text S_MARCA) when it
//   is posted;
// - deleting a model deletes its rows in the older interval table
//   Intervalos first; deleting a brand deletes its models and their
//   Intervalos rows. Each deletion is one transaction: a row another
//   workstation holds makes it fail and nothing is deleted.
// Vehicles keep the code and text of a deleted value; a renamed value is
// rewritten in every text copy of its kind (MarcaVehi, ModeloVehi,
// LocaVehi, TipoVehi).
//
// The editors set RegistroAnadido, RegistroEditado and RegistroEliminado
// (the location editor sets nothing on a deletion). An edit is posted and
// renamed in one transaction (catalogos_vehi_editor.h).
#pragma once

#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/vehicles/catalogos_vehi_editor.h"
#include "engine/sql/datasets/engine_table.h"

namespace vehicles {

enum class TCatalogoVehi { Marcas, Modelos, LocaVehi, TipoVehi };

const catalogos::TDefinicionCatalogo& CatalogoVehi(TCatalogoVehi catalogo);
// The four catalogues, in that order.
const std::vector<TCatalogoVehi>& CatalogosVehi();

// The rows of Intervalos of model `modelo`, deleted (inside the caller's
// transaction when one runs).
void BorrarIntervalosModelo(const calc::CalcContext& ctx, int modelo);
// Deletes model `modelo` with its Intervalos rows, and the row `modelos`
// stands on when it is that model, in one transaction.
void BorrarModelo(const calc::CalcContext& ctx, int modelo, engine::TEngineTable& modelos);
// Deletes brand `marca` with its models and their Intervalos rows, and the
// row `marcas` stands on when it is that brand, in one transaction.
void BorrarMarca(const calc::CalcContext& ctx, int marca, engine::TEngineTable& marcas);

class TEditorMarcaVehi : public TEditorCatalogoVehi {
 public:
  TEditorMarcaVehi(const calc::CalcContext& ctx, engine::TEngineTable& marcas, catalogos::TRenombrar renombrar = {});

 protected:
  void BorrarRegistro() override;
};

class TEditorModelos : public TEditorCatalogoVehi {
 public:
  // `marcas`: the brands table; its current row is the model's brand.
  TEditorModelos(const calc::CalcContext& ctx, engine::TEngineTable& modelos, engine::TEngineTable& marcas,
                 catalogos::TRenombrar renombrar = {});

 protected:
  void PrepararPost() override;
  void BorrarRegistro() override;

 private:
  engine::TEngineTable& marcas_;
};

// The list of one vehicle catalogue with its own editor. `marcas` is
// needed for the models (their brand), null for the others.
class TListaCatalogoVehi : public TListaRenombraAlGuardar {
 public:
  TListaCatalogoVehi(const calc::CalcContext& ctx, TCatalogoVehi catalogo, engine::TEngineTable& tabla,
                     engine::TEngineTable* marcas = nullptr);
  TCatalogoVehi Catalogo() const { return catalogo_; }

 private:
  TCatalogoVehi catalogo_;
};

}  // namespace vehicles
