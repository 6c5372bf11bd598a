// Maintenance plans: the interval rows (IntervalosMantto, one per vehicle
// and task) and the next-due rows that follow from them (ProxMantto), with
// the interval dialog ("Editar Intervalos de Mantenimiento") that adds,
// edits and deletes one task's interval for a scope of vehicles.
//
// A vehicle has at most one interval row and one next-due row per task:
// every existence test and every write finds the rows by (vehicle, task)
// alone, whatever make, model or type the row was written with (rows
// inherited by type carry another make or none).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/maintenance/progreso_mantto.h"

namespace mantto {

// The four periods of an interval (0: not used).
struct TPeriodos {
  int Km = 0, Horas = 0, Meses = 0, Dias = 0;
};

// The next due of a row: kilometres and hours by the vehicle's counting
// kind (0 km, 1 hours, 2 both; cleared without a period, untouched for
// the kind not counted or another kind), the date from months (30.4375
// days, the date part kept) replaced by days when days are given, cleared
// when neither. A missing base counts as 0.
struct TProxCalculado {
  std::optional<int> Km;        // nullopt: cleared
  std::optional<double> Horas;  // nullopt: cleared
  bool TocaKm = false, TocaHoras = false;
  std::optional<QDate> Fecha;   // nullopt: cleared
};
TProxCalculado CalcularProxMantto(const TPeriodos& p, int control, int km_base, double horas_base,
                                  const QDate& fecha_base);

// Writes the vehicle's next-due row of the task: when it has one (and
// `anadir` is false), its due values from its own base; otherwise a new
// row based on `hoy` and the vehicle's current counters (by its counting
// kind). Returns the row's CODIGO.
int GrabarProxMantto(const calc::CalcContext& ctx, int vehiculo, int tarea, const QString& s_tarea,
                     const TPeriodos& p, bool anadir);

// The interval dialog.
class TIntervaloMantto {
 public:
  // modo: 1 add, 2 edit, 3 delete; vehiculo: the selected vehicle; fila:
  // the interval row selected on the page (modes 2 and 3).
  TIntervaloMantto(const calc::CalcContext& ctx, int modo, int vehiculo, int fila = 0);

  void Mostrar();
  QString Titulo() const { return titulo_; }
  int Modo() const { return modo_; }
  bool DatosHabilitados() const { return modo_ != 3; }

  // The dialog's values.
  int Tarea = 0;
  QString STarea;
  TPeriodos Periodos;
  QString Notas;
  int Alcance = 0;  // 0 selected vehicle, 1 same make and model, 2 same type, 3 all

  void ElegirTarea(int tarea);  // a TareasMantto code
  bool AceptarHabilitado() const;
  bool ContinuarHabilitado() const { return modo_ == 1 && AceptarHabilitado(); }

  // True when the dialog closes; Guardado() tells whether it saved.
  bool Aceptar();
  // Saves and resets for the next interval (add mode), the scope kept.
  bool Continuar();
  bool Cancelar() { return true; }
  bool Escape();
  bool Guardado() const { return guardado_; }
  // The interval row to select on the page afterwards (0: none).
  int FilaElegida() const { return fila_elegida_; }
  const calc::TTablasEscritas& Escritas() const { return escritas_; }

  // Shows a pass over the vehicles, one step per vehicle (null: nothing).
  IProgresoMantto* Progreso = nullptr;

 private:
  struct TVehiculoAlcance {
    int codigo, marca, modelo, tipo, control;
    QString matricula, s_marca, s_modelo, s_tipo;
  };
  std::vector<TVehiculoAlcance> VehiculosAlcance() const;
  int GrabarIntervalo(const TVehiculoAlcance& v, int fila);
  void Avisos(int vehiculo);
  void AnadirOEditar();
  void BorrarIntervalos();

  calc::CalcContext ctx_;
  int modo_;
  int vehiculo_;
  int fila_;
  QString titulo_;
  // Edit mode: what was loaded.
  int tarea_cargada_ = 0;
  TPeriodos periodos_cargados_;
  QString notas_cargadas_;
  int alcance_cargado_ = 0;
  bool guardado_ = false;
  int fila_elegida_ = 0;
  calc::TTablasEscritas escritas_;
};

}  // namespace mantto
