// The equipment maintenance editor ("Editar Mantenimiento"): adds (mode 1),
// edits (2) or deletes (3) one maintenance record of one machine
// (ManttoEquipos), with its tasks done, other tasks and the labour, parts
// and external-work lines the line lists stage while it is open.
//
// The record's fields are the editor's working values (the window binds its
// edits to Datos) and reach ManttoEquipos only at Accept. Child rows are
// written to the shared tables at once, flagged and journalled in this
// workstation's journals through one staged-edit session (the three line
// tables, the tasks done and the other tasks), which Accept commits and
// Cancel undoes, touching only this record's rows of this machine.
//
// A new record's code is reserved when the editor opens and stamped on
// every child row; when the engine hands out another code at Accept
// (another workstation added a record meanwhile) this machine's staged rows
// follow it in the same transaction.
//
// Accept (add, edit) and delete are each one transaction of the main
// database: the record with its totals, the stock and issues, the machine's
// hours, the next due of its tasks, its notices and the commit of the
// staged rows. A failure rolls all of it back, keeps the journals and
// leaves the editor open; a later Cancel restores the state at opening.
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
#include "app/maintenance/editor_registro_mantto.h"

namespace equipos {

// The machine a record belongs to, as Equipos1 holds it.
struct TEquipoMantto {
  int Codigo = 0;
  QString Matricula, CodEquipo, STipoEqui;
  int Marca = 0, Modelo = 0;
  double Horas = 0;
};
// Reads the machine (std::runtime_error when there is none).
TEquipoMantto LeerEquipoMantto(const calc::CalcContext& ctx, int equipo);

// The staged-edit kind of an equipment maintenance: the line tables of the
// shared "ManttoEqui" kind (parts, labour, external work), then the tasks
// done and the other tasks, all keyed by Cod_Mantto.
const calc::TTipoDocumento& TipoEdicionManttoEqui();
// The kind's tables by role.
enum class TLineasManttoEqui { Repuestos = 0, ManoObra = 1, TrabajoExterno = 2, Tareas = 3, OtrasTareas = 4 };
const calc::TTablaLineas& LineasManttoEqui(TLineasManttoEqui tabla);

// A task row of the record (tasks done or other tasks).
using TTareaManttoEqui = mantto::TTareaRegistro;

// The next due row of each task re-based on the machine's latest record
// that did it (date, then code), or, when none did, planned from today and
// the machine's current hours as the interval editor plans it. Tasks
// without an interval of the machine get no row.
void RebasarTareasEqui(const calc::CalcContext& ctx, int equipo, const std::vector<int>& tareas);

// Deletes a stored record as the editor's delete does, in one transaction:
// the next-due rows it produced, its issue rows, the stock of its warehouse
// lines, its lines, tasks and other tasks, the record; then each task whose
// next due it gave is re-based (RebasarTareasEqui) and the machine's
// notices are rebuilt. The machine's hours stay. The machine's declaration
// of mantto::BorrarRegistroDe; `paso` (tests) runs after each named step.
calc::TTablasEscritas BorrarRegistroManttoEqui(const calc::CalcContext& ctx, int registro,
                                               const std::function<void(const std::string&)>& paso = {});

class TEditorManttoEqui : public mantto::TEditorRegistroMantto {
 public:
  struct TDatos : mantto::TCabeceraMantto {
    QString Notas;
    bool operator==(const TDatos&) const = default;
  };

  // registro: the record's CODIGO in modes 2 and 3. desdePendiente (mode
  // 1): the machine's pending tasks (QMttoPdteEqui) start as tasks done.
  TEditorManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro = 0,
                    bool desdePendiente = false);

  // The window's show step. An error is recorded (not shown) with "Error
  // al intentar ... registro." and the editor stays in the state reached.
  void Mostrar();

  int Registro() const { return codigo_; }
  const TEquipoMantto& Equipo() const { return equipo_; }

  // The working values the window's edits show and change.
  TDatos Datos;

  // Accept's steps, inside the transaction: "registro", "stock", "horas",
  // "proximo", "avisos" (delete: see BorrarRegistroManttoEqui). A task done
  // taken off gets its next due from the machine's other records.

 private:
  const mantto::TCabeceraMantto& Cabecera() const override { return Datos; }
  mantto::TCabeceraMantto& Cabecera() override { return Datos; }
  void TareaQuitada(int tarea) override { quitadas_.push_back(tarea); }
  std::vector<int> TareasQuitadas() const;
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override { return BorrarRegistroManttoEqui(ctx_, codigo_, TrasPaso); }
  bool HayCambios() const override;
  QString TextoPropietario() const override { return equipo_.STipoEqui; }

  bool desde_pendiente_;
  TEquipoMantto equipo_;
  TDatos foto_;
  std::vector<int> quitadas_;  // tasks whose rows the session deleted
};

}  // namespace equipos
