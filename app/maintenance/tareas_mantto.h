// The catalogue of vehicle maintenance tasks (TareasMantto, "Tareas de
// mantenimiento"): adding, renaming and deleting tasks. Deleting a task
// deletes, in one transaction, everything that refers to it: its intervals,
// tasks done, pending rows and next-due rows. The other tasks done
// (OtrasTarManttoReali) refer to the other-task catalogue and are never
// touched here.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/maintenance/progreso_mantto.h"

namespace mantto {

// One task and its dependent rows; none when the code is not a task.
calc::TTablasEscritas BorrarTareaMantto(const calc::CalcContext& ctx, int tarea);
// Every task, with every interval, task done, next-due and notice row.
calc::TTablasEscritas BorrarTodasTareasMantto(const calc::CalcContext& ctx);

// One other task (OtrasTareasMantto) and its done rows of every record
// (OtrasTarManttoReali); the history keeps its copies.
calc::TTablasEscritas BorrarOtraTareaMantto(const calc::CalcContext& ctx, int tarea);

// A catalogue of task names as its list works it: the table, the kind its
// renaming carries into the copies, its "vacía" texts and its deletes.
struct TCatalogoTareas {
  const char* tabla;
  const char* renombrar;
  QString errorEditar, vaciaEditar, errorEliminar, vaciaEliminar;
  calc::TTablasEscritas (*borrar)(const calc::CalcContext&, int);
  calc::TTablasEscritas (*borrarTodas)(const calc::CalcContext&);  // null: not offered
};
// "Tareas de mantenimiento" and "Otras Tareas de Mantenimiento".
const TCatalogoTareas& CatalogoTareasMantto();
const TCatalogoTareas& CatalogoOtrasTareasMantto();

// The task list window's actions, with the rights and questions of the
// window; each returns whether something was deleted.
class TListaTareasMantto {
 public:
  // soloAnadir: opened from the interval dialog (edit and delete off).
  TListaTareasMantto(const calc::CalcContext& ctx, bool soloAnadir = false,
                     const TCatalogoTareas& catalogo = CatalogoTareasMantto())
      : ctx_(ctx), catalogo_(catalogo), solo_anadir_(soloAnadir) {}

  bool EditarHabilitado() const { return !solo_anadir_; }
  bool EliminarHabilitado() const { return !solo_anadir_; }
  int NumRegistros() const;

  // The rename dialog: Aceptar enabled when the name changed (mode 2) or
  // is not empty (mode 1). The name is kept upper case.
  static bool AceptarNombreHabilitado(int modo, const QString& nombre, const QString& anterior);
  // Whether the dialog holds a typed change (a name in mode 1, another name
  // in mode 2): Cancelar and Esc then ask before closing.
  static bool NombreCambiado(int modo, const QString& nombre, const QString& anterior);
  // Adds a task; its code (0 without the right or an empty name).
  int Anadir(const QString& nombre);
  // Renames a task and carries the new name into the tables that copy it.
  bool Renombrar(int tarea, const QString& nombre);
  bool EliminarUno(int tarea);
  bool EliminarMarcados(const std::vector<int>& tareas);
  bool EliminarTodos();

  const calc::TTablasEscritas& Escritas() const { return escritas_; }

  // Shown while every task is deleted (null: nothing).
  IProgresoMantto* Progreso = nullptr;

 private:
  bool ConDerecho(bool derecho) const;
  bool Vacia(const QString& titulo, const QString& texto) const;

  calc::CalcContext ctx_;
  const TCatalogoTareas& catalogo_;
  bool solo_anadir_;
  calc::TTablasEscritas escritas_;
};

// The name as the catalogue keeps it: upper case, accents included.
QString NombreTarea(const QString& texto);

}  // namespace mantto
