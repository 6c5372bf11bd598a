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

namespace mantto {

// The vehicle a record belongs to, as Matriculas holds it.
struct TVehiculoMantto {
  int Codigo = 0;
  QString Matricula, CodUnidad, SEmpresa, SMarca, SModelo, STipoVehi;
  int Marca = 0, Modelo = 0, TipoVehi = 0;
  int ControlMantto = 0;  // 0 kilometres, 1 hours, 2 both
  int Kilometros = 0;
  double TotalHoras = 0;
};
// Reads the vehicle (std::runtime_error when there is none).
TVehiculoMantto LeerVehiculo(const calc::CalcContext& ctx, int vehiculo);

// The staged-edit kind of a maintenance record: the line tables of the
// shared "Mantto" kind (parts first), then tasks done, other tasks and the
// averages rows, all keyed by Cod_Mantto.
const calc::TTipoDocumento& TipoEdicionMantto();

// A task row of the record (tasks done or other tasks).
struct TTareaRegistro {
  int Codigo = 0;  // the row's CODIGO
  int Tarea = 0;
  QString STarea;
};

// Deletes a stored record as the editor's delete does, in one transaction:
// its next-due rows (those it produced), the vehicle's notices, its issue
// rows, the stock of its warehouse lines, its lines, tasks, other tasks and
// averages rows, the record; then each task it did is re-based on the
// latest remaining record of the vehicle that did it, or, when none did, as
// a new interval (today, the current counters); the vehicle's notices are
// rebuilt. `paso` (tests) runs after each named step.
calc::TTablasEscritas BorrarRegistroMantto(const calc::CalcContext& ctx, int registro,
                                           const std::function<void(const std::string&)>& paso = {});

class TEditorMantenimiento : public kit::TEditorDocumento {
 public:
  struct TDatos {
    QString NumPedido;
    QDate Fecha;
    int Kilometros = 0;
    double Horas = 0;
    int Taller = 0;
    QString STaller;  // the workshop shown (cut to 40)
    QString Factura;
    QString Anverso;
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
  bool KmHabilitado() const { return vehiculo_.ControlMantto != 1; }
  bool HorasHabilitado() const { return vehiculo_.ControlMantto != 0; }

  // The working values the window's edits show and change.
  TDatos Datos;

  // ---- Inputs
  // The user picked a workshop (Talleres.CODIGO) / cleared it.
  void ElegirTaller(int taller);
  void QuitarTaller();
  // Leaving the date of a new record: a past date proposes the vehicle's
  // readings of that day from its refuelling records (else its current
  // counters).
  void SalirFecha();
  // The vehicle's planned tasks (its intervals) the task list offers, and
  // the other-task catalogue.
  std::vector<TTareaRegistro> TareasOfrecidas() const;
  std::vector<TTareaRegistro> OtrasTareasOfrecidas() const;
  // Adds a task done (a task code of the vehicle's intervals): false with
  // "El Intervalo de Mantenimiento ya existe" when the record has it.
  bool AnadirTarea(int tarea);
  // Deletes a task done (its row CODIGO) after the question; its averages
  // row goes with it.
  bool EliminarTarea(int fila);
  bool AnadirOtraTarea(int tarea);  // "La Tarea de Mantenimiento ya existe"
  bool EliminarOtraTarea(int fila);
  std::vector<TTareaRegistro> Tareas() const;
  std::vector<TTareaRegistro> OtrasTareas() const;

  // The record as its lines see it: the vehicle (MATRICULA, S_MATRICULA),
  // the record's code, its date and workshop as typed.
  QDate FechaDocumento() const override { return Datos.Fecha; }
  std::pair<int, QString> TallerDocumento() const override { return {Datos.Taller, Datos.STaller}; }

  bool AceptarHabilitado() const;

  // Accept's steps, inside the transaction: "registro", "stock",
  // "contadores", "proximo", "avisos" (delete: see BorrarRegistroMantto).

 private:
  void AnadirPendientes();
  bool AnadirFilaTarea(const std::string& tabla, int tarea, const QString& s_tarea, const QString& repetida);
  bool EliminarFilaTarea(const std::string& tabla, int fila);
  std::vector<TTareaRegistro> FilasTarea(const std::string& tabla) const;
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override { return BorrarRegistroMantto(ctx_, codigo_, TrasPaso); }
  bool HayCambios() const override;
  QString TextoPropietario() const override { return vehiculo_.Matricula; }

  bool desde_pendiente_;
  TVehiculoMantto vehiculo_;
  TDatos foto_;
  std::size_t tareas_foto_ = 0, otras_foto_ = 0;
};

}  // namespace mantto
