// The list of one catalogue: the add, edit and delete actions with their
// rights, the auxiliary mode (the list opened as a picker by another
// editor), the empty-table messages, the editor's mode and the rename of
// the catalogue's value everywhere after an edit that changed the name.
//
// The window shows its editor through `Abrir`: it gets the editor
// controller already shown (its mode set and its row appended or in edit
// state) and returns when the modal window closes; the list then drops
// whatever the editor left pending. Tests drive the editor there.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/editor_catalogo.h"
#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

struct TAccionesLista {
  bool anadir = true;
  bool editar = true;
  bool eliminar = true;
  bool imprimir = true;
};

// The rename of a looked-up value (new name, old name, kind).
using TRenombrar = std::function<void(const QString&, const QString&, std::string_view)>;
// The rename of the shared calculations on a context.
TRenombrar RenombrarEnTablas(const calc::CalcContext& ctx);

// Refreshes a table of the data modules by name when it is open and
// browsing (the window's opener gives it; unset: nothing).
using TRefrescarTabla = std::function<void(const std::string&)>;

// A right the action needs: false, after the missing-right message
// ("Atención"), when the user lacks it.
bool ComprobarDerecho(const app::shell::TEstadoPrograma& estado, bool derecho);

class TListaCatalogo {
 public:
  using Abridor = std::function<void(TEditorCatalogo&)>;
  using Fabrica = std::function<std::unique_ptr<TEditorCatalogo>()>;

  TListaCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def, engine::TEngineTable& tabla);
  virtual ~TListaCatalogo() = default;

  const TDefinicionCatalogo& Definicion() const { return def_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  engine::TEngineTable& Tabla() { return tabla_; }

  // The actions as the show step leaves them.
  TAccionesLista Acciones() const;
  // The record counter's text.
  QString NumRegistros() const;

  void Anadir(const Abridor& abrir);
  // Also the grid's double click and the Enter key.
  void Editar(const Abridor& abrir);
  void Eliminar(const Abridor& abrir);

  // Replaceable for tests; by default the shared calculations' rename.
  TRenombrar Renombrar;
  // After an accepted edit: the catalogue's refreshed table.
  TRefrescarTabla RefrescarTabla;
  // Makes the catalogue's editor; by default the plain editor (items and
  // fuel types give their own).
  Fabrica CrearEditor;
  // A module's own print of its catalogue (the list window's "Imprimir"
  // runs it for the catalogues that print nothing of their own); unset:
  // nothing.
  std::function<void()> ImprimirLista;

 protected:
  // After an edit reported as accepted, with the name before it.
  virtual void TrasEditar(bool aceptado, const QString& anterior);
  bool EditadoAceptado() const;

  const calc::CalcContext& ctx_;
  app::shell::TEstadoPrograma& estado_;
  const TDefinicionCatalogo& def_;
  engine::TEngineTable& tabla_;
};

// The editor the catalogue's entry names (the plain one, the item editor
// or the fuel-type editor).
std::unique_ptr<TEditorCatalogo> CrearEditorCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def,
                                                     engine::TEngineTable& tabla);

}  // namespace catalogos
