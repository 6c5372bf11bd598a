// What a vehicle's and a machine's maintenance record editors share: the
// header fields both keep, the workshop, the tasks done and other tasks the
// record stages (chosen from the owner's intervals and the other-task
// catalogue, or taken from the owner's pending tasks), and Accept's enable
// rule. TDuenoMantto says where an owner kind keeps them; the vehicle's
// editor (TEditorMantenimiento) and the machine's (equipos::
// TEditorManttoEqui) add their own fields, totals, delete and steps.
#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/editor_documento.h"

namespace mantto {

// Where a maintenance record's owner keeps its tasks.
struct TDuenoMantto {
  const char* Campo;         // the owner in the task rows and pending rows ("MATRICULA")
  const char* CampoTexto;    // its text in the task rows (empty: none)
  const char* Tareas;        // tasks done
  const char* OtrasTareas;   // other tasks done
  const char* Intervalos;    // the owner's intervals
  const char* CampoIntervalos;  // the owner in them
  const char* CatalogoOtras;    // the other-task catalogue
  const char* Pendientes;       // the owner's pending tasks
  // The two task tables' places in the staged kind.
  std::size_t LineaTareas, LineaOtras;
};
const TDuenoMantto& DuenoManttoVehiculo();
// The owner (field `campo`) of record `registro` of the records table
// `tabla`; none when no record has that code (a delete's first read).
std::optional<int> DuenoDeRegistro(const calc::CalcContext& ctx, const char* tabla, int registro, const char* campo);
const TDuenoMantto& DuenoManttoEquipo();

// A task row of the record (tasks done or other tasks).
struct TTareaRegistro {
  int Codigo = 0;  // the row's CODIGO
  int Tarea = 0;
  QString STarea;
};

// The header fields both kinds keep.
struct TCabeceraMantto {
  QString NumPedido;
  QDate Fecha;
  double Horas = 0;
  int Taller = 0;
  QString STaller;  // the workshop shown (cut to 40)
  QString Factura;
  QString Anverso;
  bool operator==(const TCabeceraMantto&) const = default;
};

class TEditorRegistroMantto : public kit::TEditorDocumento {
 public:
  // ---- Inputs
  // The user picked a workshop (Talleres.CODIGO) / cleared it.
  void ElegirTaller(int taller);
  void QuitarTaller();
  // The owner's planned tasks (its intervals) the task list offers, and
  // the other-task catalogue.
  std::vector<TTareaRegistro> TareasOfrecidas() const;
  std::vector<TTareaRegistro> OtrasTareasOfrecidas() const;
  // Adds a task done (a task of the owner's intervals): false with "El
  // Intervalo de Mantenimiento ya existe" when the record has it.
  bool AnadirTarea(int tarea);
  // Deletes a task done (its row CODIGO) after the question.
  bool EliminarTarea(int fila);
  // An other task (the catalogue's CODIGO): "La Tarea de Mantenimiento ya
  // existe" when the record has it.
  bool AnadirOtraTarea(int tarea);
  bool EliminarOtraTarea(int fila);
  std::vector<TTareaRegistro> Tareas() const;
  std::vector<TTareaRegistro> OtrasTareas() const;

  QDate FechaDocumento() const override { return Cabecera().Fecha; }
  std::pair<int, QString> TallerDocumento() const override { return {Cabecera().Taller, Cabecera().STaller}; }

  // A new record needs its date and workshop; an edit, a change.
  bool AceptarHabilitado() const;

 protected:
  TEditorRegistroMantto(const calc::CalcContext& ctx, int modo, int dueno, int registro,
                        const kit::TDeclaracionEditor& declaracion, const TDuenoMantto& tipo);

  virtual const TCabeceraMantto& Cabecera() const = 0;
  virtual TCabeceraMantto& Cabecera() = 0;
  // A task done taken off the record (its row already deleted).
  virtual void TareaQuitada(int /*tarea*/) {}

  // The stored header fields both kinds keep, read from the record.
  void LeerCabecera(calc::TConsulta& q);
  // The same fields written to the record row, with the test-data mark;
  // `cortar`: the texts cut to the machine record's widths.
  void PonerCabecera(calc::TTabla& t, bool cortar) const;
  // The owner's pending tasks as tasks done (once each).
  void AnadirPendientes();
  // The number of tasks and other tasks when the record was read.
  void FotoTareas();
  bool TareasCambiadas() const;

  const TDuenoMantto& dueno_;

 private:
  bool AnadirFilaTarea(std::size_t linea, int tarea, const QString& s_tarea, const QString& repetida);
  bool EliminarFilaTarea(std::size_t linea, int fila);
  std::vector<TTareaRegistro> FilasTarea(const std::string& tabla) const;

  std::size_t tareas_foto_ = 0, otras_foto_ = 0;
};

}  // namespace mantto
