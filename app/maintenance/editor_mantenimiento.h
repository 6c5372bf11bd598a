// The maintenance record editor ("Editar Mantenimiento"): adds (mode 1),
// edits (2) or deletes (3) one maintenance record of one vehicle, with its
// tasks done, other tasks and the labour, parts and external-work lines the
// line forms stage while it is open.
//
// The record's fields are the editor's working values (the window binds its
// edits to Datos) and reach Mantenimiento only at Accept. Child rows are
// written to the shared tables at once, flagged and journalled in this
// workstation's journals through one staged-edit session (the line tables,
// the tasks done, the other tasks and the averages rows), which Accept
// commits and Cancel undoes, touching only this record's rows.
//
// A new record's code is reserved when the editor opens (the table's last
// auto-increment value + 1) and stamped on every child row; when the engine
// hands out another code at Accept (another workstation added a record
// meanwhile) the record's staged rows are re-keyed from the reserved code
// to the given one in the same transaction.
//
// Accept (add, edit) and delete are each one transaction of the main
// database: the record, the stock and issues, the vehicle's counters, the
// next due of its tasks, its notices and the commit of the staged rows. A
// failure rolls all of it back, keeps the journals and leaves the editor
// open; a later Cancel restores exactly the state at opening.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/kit/editor_documento.h"
#include "app/kit/vehiculo_documento.h"
#include "app/maintenance/editor_registro_mantto.h"

namespace mantto {

// The vehicle a record belongs to, as Matriculas holds it.
using TVehiculoMantto = kit::TVehiculoDocumento;
inline TVehiculoMantto LeerVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  return kit::LeerVehiculoDocumento(ctx, vehiculo);
}

// The staged-edit kind of a maintenance record: the line tables of the
// shared "Mantto" kind (parts first), then tasks done, other tasks and the
// averages rows, all keyed by Cod_Mantto.
const calc::TTipoDocumento& TipoEdicionMantto();

// Deletes a stored record as the editor's delete does, in one transaction:
// its next-due rows (those it produced), the vehicle's notices, its issue
// rows, the stock of its warehouse lines, its lines, tasks, other tasks and
// averages rows, the record; then each task it did is re-based on the
// latest remaining record of the vehicle that did it, or, when none did, as
// a new interval (today, the current counters); the vehicle's notices are
// rebuilt. The vehicle's declaration of mantto::BorrarRegistroDe; `paso`
// (tests) runs after each named step.
calc::TTablasEscritas BorrarRegistroMantto(const calc::CalcContext& ctx, int registro,
                                           const std::function<void(const std::string&)>& paso = {});

class TEditorMantenimiento : public TEditorRegistroMantto {
 public:
  struct TDatos : TCabeceraMantto {
    int Kilometros = 0;
    QString Observaciones;
    bool operator==(const TDatos&) const = default;
  };

  // registro: the record's CODIGO in modes 2 and 3. desdePendiente (mode
  // 1): the vehicle's pending tasks (QManttoPdte) start as tasks done.
  TEditorMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro = 0,
                       bool desdePendiente = false);

  // The window's show step. An error is recorded (not shown) with "Error
  // al intentar ... registro." and the editor stays in the state reached.
  void Mostrar();

  int Registro() const { return codigo_; }
  const TVehiculoMantto& Vehiculo() const { return vehiculo_; }
  bool KmHabilitado() const { return vehiculo_.KmHabilitado(); }
  bool HorasHabilitado() const { return vehiculo_.HorasHabilitadas(); }

  // The working values the window's edits show and change.
  TDatos Datos;

  // Leaving the date of a new record: a past date proposes the vehicle's
  // readings of that day from its refuelling records (else its current
  // counters).
  void SalirFecha();

  // Accept's steps, inside the transaction: "registro", "stock",
  // "contadores", "proximo", "avisos" (delete: see BorrarRegistroMantto).
  // A task done taken off takes its averages row with it.

 private:
  const TCabeceraMantto& Cabecera() const override { return Datos; }
  TCabeceraMantto& Cabecera() override { return Datos; }
  void TareaQuitada(int tarea) override;
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override { return BorrarRegistroMantto(ctx_, codigo_, TrasPaso); }
  bool HayCambios() const override;
  QString TextoPropietario() const override { return vehiculo_.Matricula; }

  bool desde_pendiente_;
  TVehiculoMantto vehiculo_;
  TDatos foto_;
};

}  // namespace mantto
