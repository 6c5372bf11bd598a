// The maintenance report's criteria dialog ("Criterios de filtrado"), its
// condition texts and the staging of the report tables.
//
// The dialog chooses the vehicles (the one selected on the maintenance page,
// or every vehicle of the program's vehicle filter), optionally the
// equipment mounted on them, a workshop, a date range, the cost sections
// printed (labour, materials or both), a task kind (maintenance tasks or
// other tasks, each optionally one task) and a sort order. Aceptar copies
// the matching records into the local tables ListaMantto (one row per
// record), ListaTarMttoReali and ListaOTMttoReali (their tasks), then the
// window previews the report of all tasks (no task kind) or the task report.
// The dialog stays open for further reports; only Cancelar closes it.
//
// Condition texts start with " Where " and join with " and "; dates are
// written 'yyyy-mm-dd'; codes and dates take part only when set (above 0,
// a valid date).
//
// Staged rows (vehicle record / equipment record):
//   EMPRESA     S_EMPRESA of the vehicle / of the equipment
//   COD_UNIDAD  COD_UNIDAD / COD_EQUIPO
//   MARCA, MODELO S_MARCA, S_MODELO / S_MARCA_EQUI, S_MODELO_EQUI
//   MATRICULA   the vehicle's CODIGO / not set
//   S_MATRICULA MATRICULA / MATRI_EQUI
//   TIPO_VEHI   S_TIPOVEHI / S_TIPO_EQUI
//   FECHA (only when set), KILOMETROS (vehicles), HORAS, TALLER (S_TALLER),
//   FACTURA, COD_MANTTO (the record's CODIGO) of the record
//   OBSERVACIONES the record's OBSERVACIONES / NOTAS
//   ORDEN       1 / 2
// A record is listed once; in the task report only when it holds a task of
// the kind (and of the task, when one is chosen), with every such task.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/progreso_mantto.h"

namespace mantto {

// What the report prints and over which records.
struct TCriteriosListaMantto {
  int Taller = 0;  // Talleres.CODIGO, 0 none
  QDate Desde, Hasta;
  int Tarea = 0;      // TareasMantto.CODIGO, 0 none
  int OtraTarea = 0;  // OtrasTareasMantto.CODIGO, 0 none
  bool ManoObra = true, Materiales = true;
  bool SoloUno = false;     // only the vehicle selected on the page
  bool ConEquipos = false;  // also the equipment mounted on each vehicle
  QString Indice;           // index of ListaMantto, empty: as staged
  QString TituloOrden;      // suffix of the report title
};

enum class TTipoTareaInforme { Ninguna = -1, Mantenimiento = 0, OtrasTareas = 1 };

// The sort choices, in the order the dialog lists them.
struct TOrdenInformeMantto {
  const char* opcion;  // UTF-8
  const char* indice;
  const char* titulo;  // UTF-8
};
const std::array<TOrdenInformeMantto, 5>& OrdenesInformeMantto();

// ---- Condition texts
// Vehicles (Matriculas): the kit's.
using kit::CondicionMatriculas;
// Records of a vehicle: Matricula, Taller, Fecha >=, Fecha <=; with
// tallerAlFinal Matricula, Fecha >=, Fecha <=, Taller.
QString CondicionMantenimientos(int vehiculo, int taller, const QDate& desde, const QDate& hasta,
                                bool tallerAlFinal = false);
// Records of an equipment: Cod_Equipo, Fecha >=, Fecha <=, Taller.
QString CondicionManttoEquipos(int equipo, int taller, const QDate& desde, const QDate& hasta);
// Task rows: `campoUnidad` (Matricula or Cod_Equipo), Tarea, Cod_Mantto,
// then the task rows' dates.
QString CondicionTareas(int unidad, int tarea, int mantto, const QDate& desde, const QDate& hasta,
                        const QString& campoUnidad = "Matricula");

// ---- Staging (the three local tables emptied first); rows of ListaMantto.
// One progress step per record and per equipment.
int PrepararInformeMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c,
                          const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso);
int PrepararListaTareas(const calc::CalcContext& ctx, const TCriteriosListaMantto& c, TTipoTareaInforme tipo,
                        const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso);
// Empties ListaMantto, ListaTarMttoReali and ListaOTMttoReali.
void VaciarTablasInforme(const calc::CalcContext& ctx);

// The date rule of the dialogs' masked date edits: the kit's.
using kit::TextoFechaCriterio;

// The dialog's controls and rules.
class TFiltroListaMantto {
 public:
  enum class TResultado { Vacia, SinDatos, Informe };

  explicit TFiltroListaMantto(const calc::CalcContext& ctx);

  // Show: flags, order and choices as a new dialog has them.
  void Mostrar();

  // ---- Radio groups (-1: nothing chosen)
  void ElegirVehiculos(int opcion);  // 0 "Vehículo Selccionado", 1 "Todos los Vehículos"
  void ElegirEquipos(int opcion);    // 0 "Con Equipos", 1 "Sin Equipos"
  void ElegirOrden(int opcion);      // OrdenesInformeMantto(); -1 a click beside the items
  void ElegirSecciones(int opcion);  // 0 labour, 1 materials, 2 both
  void ElegirTipoTarea(int opcion);  // 0 "Mantenimiento", 1 "Otras Tareas"
  int OpcionVehiculos() const { return vehiculos_; }
  int OpcionEquipos() const { return equipos_; }
  int OpcionOrden() const { return orden_; }
  int OpcionSecciones() const { return secciones_; }
  TTipoTareaInforme TipoTarea() const { return tipo_; }

  // ---- Combos (catalogue CODIGO) and dates; Quitar*: the clear button or
  // the Delete key.
  void ElegirTarea(int codigo);
  void ElegirOtraTarea(int codigo);
  void ElegirTaller(int codigo);
  void QuitarTarea();      // back to no task kind
  void QuitarOtraTarea();  // the same
  void QuitarTaller();
  void CambiarDesde(const QString& texto);
  void CambiarHasta(const QString& texto);
  void QuitarDesde();
  void QuitarHasta();

  bool AceptarHabilitado() const { return vehiculos_ >= 0; }
  bool TareaHabilitada() const { return tipo_ == TTipoTareaInforme::Mantenimiento; }
  bool OtraTareaHabilitada() const { return tipo_ == TTipoTareaInforme::OtrasTareas; }
  bool QuitarTareaHabilitado() const { return criterios_.Tarea > 0; }
  bool QuitarOtraTareaHabilitado() const { return criterios_.OtraTarea > 0; }
  bool QuitarTallerHabilitado() const { return criterios_.Taller > 0; }
  bool QuitarDesdeHabilitado() const { return desdeHabilitado_; }
  bool QuitarHastaHabilitado() const { return hastaHabilitado_; }

  void Limpiar();
  // Workshop, dates and tasks back to none (the window closes).
  void Cancelar();

  // Stages the report for the selected vehicle `vehiculo`: "La base de
  // datos de Mantenimientos está vacía" when the vehicle list is empty, "No
  // hay datos de mantenimiento" when nothing matched; else Informe, and
  // ListaMantto holds the rows to print in the order of Criterios().Indice.
  TResultado Aceptar(int vehiculo);
  // The report to preview after Informe: the task report when a kind is chosen.
  bool ListaTareas() const { return tipo_ != TTipoTareaInforme::Ninguna; }

  const TCriteriosListaMantto& Criterios() const { return criterios_; }
  // Shows the staging under "Generando Informe" (null: nothing).
  IProgresoMantto* Progreso = nullptr;

 private:
  calc::CalcContext ctx_;
  TCriteriosListaMantto criterios_;
  int vehiculos_ = -1, equipos_ = 1, orden_ = -1, secciones_ = 2;
  TTipoTareaInforme tipo_ = TTipoTareaInforme::Ninguna;
  bool desdeHabilitado_ = false, hastaHabilitado_ = false;
};

}  // namespace mantto
