// The catalogue of control types (Controles, the machines' ControlesEqui):
// add, rename (the copies of
// the name in every table that keeps one follow) and delete (the type's
// controls of every vehicle go with their notices, notes and history rows,
// live and history, in one transaction).
#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/controls/lado_controles.h"

namespace controles {

enum class TModoTipo { Anadir = 1, Editar = 2, Eliminar = 3 };

class TEditorTipoControl {
 public:
  // `tipo`: the Controles.CODIGO to rename or delete.
  TEditorTipoControl(const calc::CalcContext& ctx, TModoTipo modo, int tipo = 0);
  // The types of either side (the machines' ControlesEqui: a deleted type
  // keeps its controls; a rename follows kind "TipoControlEqui").
  TEditorTipoControl(const TLadoControles& lado, const calc::CalcContext& ctx, TModoTipo modo, int tipo = 0);

  bool Mostrar();
  QString Titulo() const;
  QString Nombre;  // stored in capitals
  bool PuedeAceptar() const;
  // Saves (delete: asks first); false when refused, cancelled or failed.
  bool Aceptar();
  // Cancel: "¿Desea cancelar las modificaciones realizadas?" when the name
  // was changed. Escape: "¿Desea cerrar el diálogo sin guardar los
  // cambios?" unless the edit still shows what it is compared with (the
  // name at opening when renaming, the empty text when adding or
  // deleting). True when the dialog may close.
  bool Cancelar() const;
  bool Escapar() const;
  int Tipo() const { return tipo_; }

  // For tests: runs inside the delete's transaction after each table.
  std::function<void(std::string_view tabla)> TrasPaso;

 private:
  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  TModoTipo modo_;
  int tipo_;
  QString abierto_;
};

}  // namespace controles
