// The breakdown editor ("Añadir Avería", "Editar Avería", "Eliminar
// Avería"): adds (mode 1), edits (2) or deletes (3) one breakdown of one
// vehicle, with the breakdown groups done and the labour, parts and
// external-work lines the line dialogs stage while it is open.
//
// The record's fields are the editor's working values (the window binds its
// edits to Datos) and reach Averias only at Accept. Groups and lines are
// written to the shared tables at once, flagged and journalled in this
// workstation's journals through one staged-edit session of kind "Averias",
// which Accept commits and Cancel undoes, touching only this breakdown's
// rows of this vehicle (equipment breakdowns share GrupoAveriaRealizada
// and their codes).
//
// A new breakdown's code is reserved when the editor opens and stamped on
// every staged row; when the engine hands out another code at Accept the
// staged rows are re-keyed in the same transaction.
//
// Accept (add, edit) and delete are each one transaction of the main
// database: the record with its totals over all its lines and its state,
// the vehicle's state, the stock and issues, the counters, the next due and
// notices, the commit of the staged rows. A failure rolls all of it back,
// keeps the journals and leaves the editor open.
//
// State: no exit date: ESTADO "T", ESTADO_AVER 0, no days in the workshop;
// an exit date: "R", 1, DIAS_TALLER the days from entry to exit (1 on the
// same day). The vehicle goes to the workshop ("2") with an open breakdown
// and back in service ("0") only when it was in the workshop and has no
// other open breakdown; a withdrawn vehicle ("4") keeps its state.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/breakdowns/editor_averia_dueno.h"
#include "app/breakdowns/grupos_averia.h"
#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/kit/editor_documento.h"
#include "app/kit/vehiculo_documento.h"

namespace averias {

// The vehicle a breakdown belongs to, as Matriculas holds it.
using TVehiculoAveria = kit::TVehiculoDocumento;

// The staged-edit kind of a breakdown (parts, labour, external work,
// groups), all keyed by COD_AVERIA.
const calc::TTipoDocumento& TipoEdicionAverias();

// Puts the vehicle's state after its breakdowns changed: "2" while it has
// an open breakdown, "0" when it was "2" and has none left; "4" (withdrawn)
// and any other state untouched otherwise.
void AjustarEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo);

// Deletes a stored breakdown in one transaction: the stock of its warehouse
// lines given back, its issue rows, its lines and group rows (this
// vehicle's only), the record, then the vehicle's state. `paso` (tests)
// runs after each named step ("stock", "lineas", "registro", "estado").
calc::TTablasEscritas BorrarAveria(const calc::CalcContext& ctx, int averia,
                                   const std::function<void(const std::string&)>& paso = {});

// The vehicle's part of the breakdown editor: the vehicle's reading, its
// order number, kilometres and driver, Accept's rule (an entry date and a
// workshop) and the vehicle's state, counters and next due.
class TEditorAverias : public TEditorAveriaDe<kit::TEditorDocumentoVehiculo> {
 public:
  // averia: the breakdown's CODIGO in modes 2 and 3.
  TEditorAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia = 0);

  // The window's show step. An error is recorded (not shown) with "Error
  // al intentar ... registro." and the editor stays in the state reached.
  void Mostrar();

  bool AceptarHabilitado() const;

 private:
  QString MatriculaGrupos() const override { return vehiculo_.Matricula; }
  void Guardar() override;
  void TrasStock() override { Contadores(); }
  calc::TTablasEscritas Borrar() override { return BorrarAveria(ctx_, codigo_, TrasPaso); }
  bool HayCambios() const override;
};

}  // namespace averias
