// The fuels a machine uses (CombusUsaEqui), staged in the machine editor:
// each change is written at once with its ACCION letter and journalled in
// AuxCombusUsaEqui through one calc::TEdicionDocumento of kind "Equipos";
// Accept commits, Cancel puts back exactly the rows this editor journalled
// (another editor's or workstation's staged rows are left alone).
//
//   - A machine uses at most three fuels, orders 1, 2 and 3; a new fuel
//     takes the lowest free order; a fourth is refused with "Los valores
//     permitidos son 1, 2 y 3".
//   - Accept (one transaction) also clears, in the machine's refuellings
//     (CombusEqui), the lines of each fuel order removed meanwhile; a
//     refuelling left without lines goes. Fuel issues (SaleCombus) stay.
//   - The local journal is emptied when the editor opens.
//   - A new machine's fuels are staged under the code reserved when its
//     editor opened; Accept moves this editor's rows to the code the
//     machine got when another workstation took the reserved one
//     (Reclavar). Accept also copies the machine's type, registration and
//     number into its fuel rows.
#pragma once

#include <functional>
#include <set>

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"

namespace equipos {

// The machine editor's document kind: key COD_EQUI, lines CombusUsaEqui.
const calc::TTipoDocumento& TipoDocumentoEquipos();

class TCombustiblesEquipo {
 public:
  // `nuevo`: `equipo` is the code reserved for a machine being added.
  TCombustiblesEquipo(const calc::CalcContext& ctx, int equipo, bool nuevo = false);

  int Equipo() const { return equipo_; }
  // The machine got code `dado` (inside Accept's transaction): this
  // editor's staged rows follow it when it is not the reserved one.
  void Reclavar(int dado);
  // Back on `equipo` after Accept's transaction rolled back a Reclavar.
  void VolverA(int equipo) {
    equipo_ = equipo;
    edicion_.FijarDocumento(equipo);
  }

  // The lowest free order (1..3), 0 when the three are taken.
  int OrdenPropuesto() const;
  // Adds a fuel (Combustibles.CODIGO); its line code, 0 when refused (the
  // message shown).
  int Anadir(int combustible, bool propio);
  // "Editar Combustible" on a fuel line: its fuel type and whether it is
  // the company's own; the order stays. False when the line is gone.
  bool Modificar(int linea, int combustible, bool propio);
  // Removes a fuel line of the machine.
  void Eliminar(int linea);
  // "Eliminar" of the fuels' tab on the line `linea` (0: none chosen): with
  // the machine using no fuel, "La base de datos está vacía" (caption
  // "Atención"); otherwise asks "Al eliminar este combustible se eliminarán
  // los registros de la tabla de Combustible. ¿Desea continuar?" (default
  // No) and removes it on Sí. True when removed.
  bool EliminarPreguntando(int linea);
  bool HayCambios() const { return edicion_.HayCambios(); }

  void Aceptar();
  void Cancelar();

  // Runs inside Accept's transaction after the refuellings' clean-up.
  std::function<void()> TrasLimpiar;

 private:
  void LimpiarRepostajes();
  void CopiarDatosEquipo();
  const calc::CalcContext& ctx_;
  int equipo_;
  calc::TEdicionDocumento edicion_;
  std::set<int> ordenes_quitados_;
};

}  // namespace equipos
