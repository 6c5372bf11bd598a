// The staging of the breakdown reports into the local table ListaAverias:
// the list report of the page ("Criterios de filtrado"), the two work
// orders of one breakdown and the history report.
//
// A row per breakdown. Vehicle rows (ORDEN 1) copy the breakdown's fields
// of the same name, then the vehicle's company, unit code, make, model,
// plate, code and type; equipment rows (ORDEN 2) take the equipment's and
// the equipment breakdown's. The group text (S_GRUPO_AVERIAS) is the names
// of the breakdown's group rows joined by ", " (only the chosen group's when
// the criteria name one); older data without group rows keeps the
// breakdown's own text. Group rows are always the unit's own (a vehicle's
// rows, an equipment's rows): the two kinds share the table and their
// numbers.
//
// Condition texts are built from numbers and dates only.
#pragma once

#include <QDate>
#include <QString>
#include <array>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/preparar_listas.h"

namespace averias {

// The report forms of the list, by their second grouping.
enum class TFormaInformeAverias { Fecha, Taller, Grupo, Pedido, CodUnidad };

struct TCriteriosListaAverias {
  int Estado = -1;  // -1 none, 0 in the workshop, 1 repaired, 2 both
  int Taller = 0, Grupo = 0;
  QDate Desde, Hasta;  // on the entry date, both inclusive
  bool SoloUno = false, ConEquipos = false;
};

// The order choices, in the dialog's order.
struct TOrdenListaAverias {
  const char* opcion;  // UTF-8
  const char* indice;
  const char* titulo;  // UTF-8, TextoOrdenListado
  TFormaInformeAverias forma;
};
const std::array<TOrdenListaAverias, 5>& OrdenesListaAverias();
// The choice of an index (-1 or out of range: "Fecha").
const TOrdenListaAverias& OrdenListaAverias(int opcion);

// ---- Condition texts
// Breakdowns of a vehicle: Matricula, the state, the dates, the workshop.
QString CondicionListaAverias(int vehiculo, const TCriteriosListaAverias& c);
// Breakdowns of an equipment: Cod_Equipo, the dates, the workshop (no state).
QString CondicionListaAveriasEqui(int equipo, const TCriteriosListaAverias& c);

// The group text of a breakdown: its group rows' names (only those of
// `grupo` when > 0) joined by ", ". `campoUnidad` Matricula or Cod_Equipo.
QString TextoGruposAveria(const calc::CalcContext& ctx, const std::string& tabla, const char* campoUnidad,
                          int unidad, int averia, int grupo);

// ---- Staging (ListaAverias emptied first); the rows staged.
int PrepararListaAverias(const calc::CalcContext& ctx, const TCriteriosListaAverias& c,
                         const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso);
// One row for the work orders; false when the breakdown is gone.
bool PrepararParteAveria(const calc::CalcContext& ctx, int averia);

// The history report: the archived vehicles (one, or those of the company;
// every one with company 0) and their breakdowns matching the criteria.
struct TCriteriosListaHistoAverias {
  int Taller = 0, Empresa = 0, Vehiculo = 0, Grupo = 0;
  bool SoloUno = false;
  QDate Desde, Hasta;
};
int PrepararListaHistoAverias(const calc::CalcContext& ctx, const TCriteriosListaHistoAverias& c,
                              app::lists::TProgreso& progreso);
// The selected history breakdown (HistoAverias.COD_AVERIA of the archived
// vehicle `vehiculo`, its COD_MATRI) alone.
bool PrepararHistoAveriaSeleccionada(const calc::CalcContext& ctx, int vehiculo, int averia);

// The list report's criteria dialog (its controls' rules, no window).
class TFiltroListaAverias : public kit::TCriteriosDialogoHisto {
 public:
  enum class TResultado { SinDatos, Informe };
  using kit::TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  // Every criterion cleared, nothing chosen.
  void Mostrar() override;
  // "Vehículo Selccionado" 0, "Todos los Vehículos" 1; an empty state box
  // leaves no state criterion.
  void ElegirVehiculos(int opcion);
  void ElegirEquipos(int opcion) { equipos_ = opcion; }  // 0 "Con Equipos", 1 "Sin Equipos"
  void ElegirOrden(int opcion) { orden_ = opcion; }
  void ElegirEstado(int estado) { estado_ = estado; }  // the state box's item, -1 cleared
  void ElegirGrupo(int grupo) { ElegirOtro("Grupo", grupo); }
  void QuitarGrupo() { QuitarOtro("Grupo"); }
  int Estado() const { return estado_; }
  int Equipos() const { return equipos_; }
  int Orden() const { return orden_; }
  bool QuitarEstadoHabilitado() const { return estado_ >= 0; }

  TCriteriosListaAverias ListaCriterios() const;
  // Stages for the page's vehicle and the vehicle-list filter: SinDatos
  // ("No existen datos para confeccionar informe" shown) or Informe, with
  // ListaAverias staged for OrdenListaAverias(Orden()).
  TResultado Aceptar(int vehiculo, app::lists::TProgreso& progreso);

 private:
  int estado_ = -1, equipos_ = 1, orden_ = -1;
};

}  // namespace averias
