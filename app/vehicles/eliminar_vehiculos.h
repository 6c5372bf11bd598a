// Deleting vehicles by criteria (TFormFiltroEliminaMatri, "Criterios de
// filtrado"): the vehicle current on the page or all vehicles, narrowed by
// criteria like the vehicle filter's (states 0 to 4 only), with or without
// the equipment mounted on them.
//
// A run puts the deletion filter on the vehicle table, so the page behind
// the dialog lists what would go, notes the codes it lists and asks once;
// after "Sí" exactly those codes are deleted (a vehicle another workstation
// adds meanwhile is not), each vehicle in one transaction of its own:
//   - its warehouse tool lines (Dotacion, DESCONT_ALMA) go back to StockRep
//     and their issue rows (SalidaRep) are deleted;
//   - its rows in every table of TablasVehiculoBorrar() by their key (a
//     table the schema lacks, or one without that key, is skipped);
//   - its route sheets with their itineraries, expenses and fuel lines;
//   - with equipment: every mounted equipment (Equipos1.MATRI_VEHI) with
//     its rows in TablasEquipoBorrar(); without: each mounted equipment is
//     detached (MATRI_VEHI 0, the vehicle's plate and unit code emptied);
//   - the vehicle's row.
// Its history (HistoMatriculas, HistoMantto and the other archived rows not
// listed) stays. A failure rolls that vehicle back whole, stops the run and
// reports its plate and how many vehicles were deleted before it. Whatever
// happens, the page's own filter goes back on the table and the criteria
// are cleared for the next run; the dialog stays open.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/vehicles/filtro_vehiculos_dialogo.h"

namespace engine {
class TEngineTable;
}

namespace vehicles {

// A table and the field that holds the vehicle's (or equipment's) code.
struct TTablaClave {
  std::string tabla;
  std::string clave;
};
// The vehicle's rows deleted with it, in order.
const std::vector<TTablaClave>& TablasVehiculoBorrar();
// The equipment's rows deleted with it, in order.
const std::vector<TTablaClave>& TablasEquipoBorrar();

// The deletion's criteria (RgVehiSele: -1 no item, 0 the selected vehicle,
// 1 all vehicles; RgConSinEqui: with equipment or not).
struct TCriteriosEliminarVehi {
  CriteriosFiltroVehi Filtro;
  int Seleccion = -1;
  int Vehiculo = 0;  // the selected vehicle's code (Seleccion 0)
  bool ConEquipos = false;
};
// The deletion filter of Matriculas ("" when no condition applies).
QString FiltroMatriBorrar(const TCriteriosEliminarVehi& c);

// Deletes one vehicle (and, with `conEquipos`, its mounted equipment) in
// one transaction; raises and leaves everything as it was on failure.
void EliminarVehiculo(const calc::CalcContext& ctx, int vehiculo, bool conEquipos);

// What a run did.
struct TResultadoEliminar {
  int Listados = 0;     // vehicles the filter matched
  int Eliminados = 0;   // vehicles deleted
  bool Confirmado = false;
  QString Fallo;        // the plate of the vehicle that failed ("" none)
};

class TEliminarVehiculosDialogo {
 public:
  // `matriculas`: the page's vehicle table; `vehiculoActual` gives the code
  // of the vehicle current on the page.
  TEliminarVehiculosDialogo(const calc::CalcContext& ctx, engine::TEngineTable& matriculas,
                            std::function<int()> vehiculoActual);

  // DialogoAceptado := False, every criterion unset, Accept disabled.
  void Mostrar();
  TControlesCriteriosVehi& Controles() { return controles_; }
  const TCriteriosEliminarVehi& Criterios();

  // RgVehiSele: 0 the selected vehicle, 1 all.
  void ElegirSeleccion(int item);
  // RgConSinEqui: 0 "Con Equipos", 1 "Sin Equipos".
  void ElegirEquipos(int item);
  int Seleccion() const { return criterios_.Seleccion; }
  bool ConEquipos() const { return criterios_.ConEquipos; }
  bool AceptarHabilitado() const { return criterios_.Seleccion >= 0; }

  // The run (after the delete right is checked).
  TResultadoEliminar Aceptar();

  // The page shows its count (step 3) and refreshes after the run; the main
  // window checks its notices. Each may be empty.
  std::function<void()> MuestraNumRegistros;
  std::function<void()> TrasEliminar;
  // Each step of the progress window (position 0..99).
  std::function<void(int posicion)> Progreso;

 private:
  void Restablecer();

  const calc::CalcContext& ctx_;
  engine::TEngineTable& matriculas_;
  std::function<int()> vehiculoActual_;
  TControlesCriteriosVehi controles_;
  TCriteriosEliminarVehi criterios_;
};

}  // namespace vehicles
