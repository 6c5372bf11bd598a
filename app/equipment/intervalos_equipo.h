// Maintenance intervals of machines (IntervalosEqui): how often a task
// (TareasManttoEqui) is due on a machine, in months, days and/or hours
// (each NULL when not given; hours whole). One edit reaches the machines of
// its scope, taken from the machine it is made on:
//   0 "Equipo selccionado" the machine, 1 "Todos los Equipos",
//   2 "Equipos de la misma Marca y Modelo", 3 "Equipos del mismo Tipo".
//
// A machine holds at most one interval per task, found by (machine, task):
//   - adding gives a row to every machine of the scope without one for the
//     task (the others keep theirs untouched);
//   - editing rewrites the task's row of every machine of the scope that
//     has one;
//   - deleting removes the task's row of every machine of the scope whose
//     months, days and hours match the deleted ones (NULL matches), with
//     its next-due and pending rows; a machine whose interval stays keeps
//     them, and the tasks done (TareasMttoEquiRealizadas) are never touched.
// Every machine given or rewritten an interval gets one next-due row for
// the task (ProxManttoEqui, located by machine and task): counted from
// today and its current hours, the due date by calc::FechaProxEquipo (with
// months and days the longer wins). The pending rows of every machine
// written are then rebuilt (calc::CalcularProxManttoEquipo with the saved
// filter). Each pass is one transaction.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/equipment/pagina_equipos.h"
#include "engine/sql/datasets/db_values.h"

namespace equipos {

// The scope items, by index (0..3).
const QStringList& AlcancesIntervalo();

struct TIntervaloEqui {
  int Tarea = 0;
  QString STarea;
  int Meses = 0, Dias = 0, Horas = 0;  // 0: not given
  QString Notas;
  int Alcance = -1;  // -1: none chosen
  // The staging letter the rows get ("" committed; the machine editor
  // stages "A" / "M").
  std::string Accion;
};

// Accept's condition: a task, one of the three values and a scope.
bool IntervaloCompleto(const TIntervaloEqui& i);

// Runs after each machine of a pass is written (tests make it fail).
using TPasoIntervalo = std::function<void(int equipo)>;

// The machines whose rows the pass wrote (or deleted).
std::vector<int> AnadirIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                 const TPasoIntervalo& paso = {});
std::vector<int> ModificarIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                    const TPasoIntervalo& paso = {});
std::vector<int> BorrarIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                 const TPasoIntervalo& paso = {});

// The machine editor's interval edits (its "Intervalos" tab). Each pass is
// written at once as above, its rows staged with ACCION "A" (added) or "M"
// (rewritten); before a pass first touches a machine's interval and
// next-due rows of a task, they are kept as they were (in memory: one or
// two rows per machine of the scope). Accept clears the staging letters of
// the rows touched (inside the caller's transaction); Cancel puts every
// kept row back as it was (rows the session added go, deleted ones come
// back) and rebuilds the pending rows of the machines touched, in one
// transaction. Another session's rows of other tasks are never touched.
class TIntervalosEnEdicion {
 public:
  TIntervalosEnEdicion(const calc::CalcContext& ctx, int equipo);
  TIntervalosEnEdicion(const TIntervalosEnEdicion&) = delete;
  TIntervalosEnEdicion& operator=(const TIntervalosEnEdicion&) = delete;

  int Equipo() const { return equipo_; }
  std::vector<int> Anadir(TIntervaloEqui i);
  std::vector<int> Modificar(TIntervaloEqui i);
  std::vector<int> Borrar(const TIntervaloEqui& i);
  // Some pass wrote a row.
  bool HayCambios() const { return cambios_; }
  // Clears the staging letters (inside the caller's transaction); once
  // that commits, Olvidar drops the kept rows.
  void Aceptar();
  void Olvidar() {
    guardados_.clear();
    cambios_ = false;
  }
  void Cancelar();

 private:
  struct TFilaGuardada {
    int codigo = 0;
    std::vector<std::pair<std::string, engine::TValue>> campos;
  };
  struct TGuardado {
    std::vector<TFilaGuardada> intervalos, prox;
  };
  // Keeps the task's rows of every machine of the scope not kept yet.
  void Guardar(int alcance, int tarea);

  const calc::CalcContext& ctx_;
  int equipo_;
  bool cambios_ = false;
  std::map<std::pair<int, int>, TGuardado> guardados_;  // (machine, task)
};

// The intervals window's order: by the index a title click chose
// ("Orden_Tarea", "Orden_Meses", "Orden_Dias", "Orden_Horas"; ties by
// code), or by code (none, or a name no column has). An interval not given
// in months, days or hours sorts first there.
void OrdenarIntervalos(std::vector<TIntervaloFila>& filas, const QString& indice);

// MarcasEqui, ModelosEqui and TareasManttoEqui each hold a row (an
// interval's edit needs them).
bool CatalogosIntervaloLlenos(const calc::CalcContext& ctx);

}  // namespace equipos
