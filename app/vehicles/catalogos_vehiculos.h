// The vehicle catalogues: brands (Marcas), models per brand (Modelos),
// vehicle locations (LocaVehi) and vehicle types (TipoVehi), and the same
// machinery over the machine catalogues: brands (MarcasEqui), models per
// brand (ModelosEqui), types (TiposEqui), locations (LocaEqui) and
// maintenance tasks (TareasManttoEqui); run by the catalogue framework's
// list and editor (app/catalogues) from the entries below. Fuel types are
// the framework's own entry.
//
// Brands, models and machine tasks have editors of their own:
// - a model takes the current brand (CODMARCA, and its text S_MARCA where
//   the table has it) when it is posted;
// - deleting a model deletes every row of its family's interval table
//   (Intervalos, IntervalosEqui) for it first; deleting a brand deletes its
//   models and their interval rows; deleting a machine task deletes its
//   intervals, next-due, done and pending rows. Each deletion is one
//   transaction: a row another workstation holds makes it fail and
//   nothing is deleted.
// Vehicles and machines keep the code and text of a deleted value; a
// renamed value is rewritten in every text copy of its kind (MarcaVehi,
// ModeloVehi, LocaVehi, TipoVehi, MarcaEqui, ModeloEqui, LocaEqui,
// TareaEqui; a machine type's copies: the machines, their intervals and
// their pending list).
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

enum class TCatalogoVehi { Marcas, Modelos, LocaVehi, TipoVehi, MarcasEqui, ModelosEqui, TiposEqui, LocaEqui, TareasEqui };

const catalogos::TDefinicionCatalogo& CatalogoVehi(TCatalogoVehi catalogo);
// The four vehicle catalogues, in that order.
const std::vector<TCatalogoVehi>& CatalogosVehi();
// The five machine catalogues, in that order.
const std::vector<TCatalogoVehi>& CatalogosEqui();

// A brands-and-models pair: the models of a brand catalogue, the brands of
// a models catalogue (the catalogue itself when it is neither), and the
// table whose MODELO rows go with a model (Intervalos, IntervalosEqui).
TCatalogoVehi ModelosDe(TCatalogoVehi marcas);
TCatalogoVehi MarcasDe(TCatalogoVehi modelos);
const char* IntervalosDe(TCatalogoVehi modelos);

// The interval rows of model `modelo` (every one), deleted (inside the
// caller's transaction when one runs).
void BorrarIntervalosModelo(const calc::CalcContext& ctx, int modelo, TCatalogoVehi modelos = TCatalogoVehi::Modelos);
// Deletes model `modelo` with its interval rows, and the row `tabla`
// stands on when it is that model, in one transaction.
void BorrarModelo(const calc::CalcContext& ctx, int modelo, engine::TEngineTable& tabla,
                  TCatalogoVehi modelos = TCatalogoVehi::Modelos);
// Deletes brand `marca` with its models and their interval rows, and the
// row `tabla` stands on when it is that brand, in one transaction.
void BorrarMarca(const calc::CalcContext& ctx, int marca, engine::TEngineTable& tabla,
                 TCatalogoVehi marcas = TCatalogoVehi::Marcas);
// Deletes machine task `tarea` with its intervals, next-due, done and
// pending rows, and the row `tabla` stands on when it is that task, in one
// transaction.
void BorrarTareaEqui(const calc::CalcContext& ctx, int tarea, engine::TEngineTable& tabla);

class TEditorMarcaVehi : public TEditorCatalogoVehi {
 public:
  TEditorMarcaVehi(const calc::CalcContext& ctx, engine::TEngineTable& marcas, catalogos::TRenombrar renombrar = {},
                   TCatalogoVehi catalogo = TCatalogoVehi::Marcas);

 protected:
  void BorrarRegistro() override;

 private:
  TCatalogoVehi catalogo_;
};

class TEditorModelos : public TEditorCatalogoVehi {
 public:
  // `marcas`: the brands table; its current row is the model's brand.
  TEditorModelos(const calc::CalcContext& ctx, engine::TEngineTable& modelos, engine::TEngineTable& marcas,
                 catalogos::TRenombrar renombrar = {}, TCatalogoVehi catalogo = TCatalogoVehi::Modelos);

 protected:
  void PrepararPost() override;
  void BorrarRegistro() override;

 private:
  engine::TEngineTable& marcas_;
  TCatalogoVehi catalogo_;
};

class TEditorTareaEqui : public TEditorCatalogoVehi {
 public:
  TEditorTareaEqui(const calc::CalcContext& ctx, engine::TEngineTable& tareas, catalogos::TRenombrar renombrar = {});

 protected:
  void BorrarRegistro() override;
};

// The rename of the machine catalogues' lists: a type's copies (kind
// "TipoEqui": Equipos1.S_TIPO_EQUI, IntervalosEqui.S_TIPO_EQUI,
// QManttoEqui.S_EQUIPO) here, every other kind by the shared calculations.
catalogos::TRenombrar RenombrarCatalogoEqui(const calc::CalcContext& ctx);

// The list of one vehicle or machine catalogue with its own editor.
// `marcas` is needed for the models (their brand), null for the others.
class TListaCatalogoVehi : public TListaRenombraAlGuardar {
 public:
  TListaCatalogoVehi(const calc::CalcContext& ctx, TCatalogoVehi catalogo, engine::TEngineTable& tabla,
                     engine::TEngineTable* marcas = nullptr);
  TCatalogoVehi Catalogo() const { return catalogo_; }

 private:
  TCatalogoVehi catalogo_;
};

}  // namespace vehicles
