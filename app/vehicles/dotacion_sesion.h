// What the vehicle editor's tabs (fuels, drivers, tool allotment, parts)
// work with while a vehicle is open:
//
// - the editing session of the vehicle's staged lines: a
//   calc::TEdicionDocumento of the kind `TipoDocumentoVehiculo()`, keyed by
//   the vehicle code (MATRICULA of the lines); its lines are the tool
//   allotment (warehouse part lines, first), the fuels and the drivers.
//   The tabs write each change at once with its ACCION letter and journal
//   the line through the session; the editor's Accept and Cancel commit or
//   undo them. Parts rows removed from the vehicle are journalled apart
//   (AuxRepuMatri, see repu_matri.h): RepuMatri keeps no staging fields.
// - the open vehicle's working values the tabs read and change: its code
//   (CodMatriActual; in add mode the code the new row will get), plate,
//   unit, type and trailer flag, its main driver and the preferred tank of
//   each fuel order. The editor copies them into the record it writes.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/warehouse/modo_edicion.h"

namespace vehicles {

// The vehicle's lines as one document kind (key MATRICULA).
const calc::TTipoDocumento& TipoDocumentoVehiculo();
const calc::TTablaLineas& LineasDotacion();
const calc::TTablaLineas& LineasCombusVehi();
const calc::TTablaLineas& LineasConductorVehi();

struct TDepositoPreferente {
  int codigo = 0;
  QString nombre;
  bool operator==(const TDepositoPreferente&) const = default;
};

struct TVehiculoAbierto {
  int codigo = 0;  // CodMatriActual
  QString matricula, cod_unidad;
  int tipo_vehi = 0;
  QString s_tipovehi;
  bool remolque = false;
  // The main driver (CONDUCTOR, S_CONDUCTOR; 0 and empty: none).
  int conductor = 0;
  QString s_conductor;
  // DEPO_PREF1..3 / S_DEPO_PREF1..3, by fuel order - 1.
  std::array<TDepositoPreferente, 3> depo_pref;
};

// Writes a line of `tabla` (added, or the line `linea` changed) with its
// ACCION letter and the sample-data flag, `campos` filling the rest, and
// journals it through the session: a change right before it is written
// (the line as it was), an addition after. `linea` gets the new line's
// code. Failures raise calc::EErrorAceptar with the mode's text.
void EscribirLineaVehiculo(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                           const calc::TTablaLineas& tabla, warehouse::TModoEdicion modo, int& linea,
                           const std::function<void(engine::TDataSet&)>& campos);

// The stored vehicle's values (all empty but the code when there is no
// such row yet).
TVehiculoAbierto LeerVehiculoAbierto(const calc::CalcContext& ctx, int codigo);

}  // namespace vehicles
