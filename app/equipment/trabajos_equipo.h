// The works of a machine (TrabajosEqui): periods read off its hour meter,
// each with the reading before (HORAS_ANTERIOR), after (HORAS_ACTUAL) and
// the hours worked (their difference).
//
// A machine's works form one chain over all its works ordered by FECHA_INI
// then CODIGO, whatever a grid shows: each work's reading before is the
// previous work's reading after. Saving or deleting a work re-chains:
//   - an added work is rebased on the previous work (its hours worked kept);
//   - an edited work keeps what was typed, the later works are rebased
//     (from its former place when its date moved it);
//   - after a deletion the works after the gap are rebased.
// Then the machine's hours (Equipos1.HORAS_TRABAJO) are raised to the last
// reading of the chain (never lowered) and, for an add or an edit, its next
// maintenance is recomputed. Each Accept is one transaction.
//
// Moving works to the history (HistoTrabajosEqui) goes through
// calc::THistoryMover, one work per transaction, the selection taken once.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"

namespace equipos {

// The reading after the machine's latest work dated on or before `fecha`;
// 0 when it has none.
double HorasAnterioresEquipo(const calc::CalcContext& ctx, int equipo, const QDate& fecha);

struct TDatosTrabajo {
  QDate Fecha;
  double Anterior = 0;
  double Actual = 0;
  QString Trabajo, Notas;
  double Trabajadas() const { return Actual - Anterior; }
};

class TEditorTrabajo {
 public:
  // Add: today, the reading before proposed from the previous work or the
  // machine's hours.
  TEditorTrabajo(const calc::CalcContext& ctx, int equipo);
  // Edit (or delete) the work `trabajo` of the machine.
  TEditorTrabajo(const calc::CalcContext& ctx, int equipo, int trabajo);

  TDatosTrabajo& Datos() { return d_; }
  // The editor's caption: "Añadir Horas de Trabajo"; "Editar Trabajo,  " or
  // (eliminar) "Eliminar Trabajo,  " + the machine's plate + " / " + code.
  QString Titulo(bool eliminar = false) const;
  // Accept needs both readings typed (any value: a reading after below the
  // one before gives negative hours worked).
  static bool PuedeAceptar(const QString& anterior, const QString& actual);
  // The start date; adding, the reading before is proposed again for it.
  void CambiarFecha(const QDate& fecha);
  int Trabajo() const { return trabajo_; }

  // Saves and re-chains; the work's code.
  int Aceptar();
  // Deletes the work and re-chains the rest.
  void Eliminar();

  // Runs inside the transaction after the chain is rewritten.
  std::function<void()> TrasEncadenar;

 private:
  void Encadenar(int pivote, bool rebasar_pivote, int anterior_previo);
  const calc::CalcContext& ctx_;
  int equipo_ = 0;
  int trabajo_ = 0;
  TDatosTrabajo d_;
};

// The works move: "Equipo Seleccionado" (uno, the machine `equipo`) or
// "Todos los Equipos" (the machines the saved filter selects, the current
// machine's company first), works within the dates (invalid: no limit).
// Every selected machine is archived in HistoEquipos; its works in range
// are selected once (`tras_seleccionar` runs right after, for tests) and
// each moves in a transaction of its own. The works moved.
struct TMoverTrabajos {
  bool Uno = true;
  int Equipo = 0;
  int Empresa = 0;  // the current machine's company ("Todos")
  app::shell::TFiltroEquipos Filtro;
  QDate Desde, Hasta;
};
int MoverTrabajosAHistorico(const calc::CalcContext& ctx, const TMoverTrabajos& m,
                            const std::function<void(int equipo)>& tras_seleccionar = {});

}  // namespace equipos
