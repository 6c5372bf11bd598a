// "Imprimir" of the vehicle fuel page and of the fuel history: the fuel
// lines of the chosen vehicles' refuellings (with their equipment's, on
// request) staged into the workstation's ListaCombus, one row per filled
// line of every record the criteria select, and the report the listing
// kind (or, with none, the tank, pump, payment and driver criteria)
// chooses, with the order that keeps its groups together.
#pragma once

#include <string>

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "app/lists/preparar_listas.h"
#include "app/shell/estado_programa.h"

namespace fuel {

// The listing kinds in the order of their radio buttons; Ninguno: none
// chosen.
enum class TListadoCombus { Ninguno = -1, Combustible, Depositos, Surtidores, ReposPor, FormasPago };

struct TCriteriosListaCombus {
  TFiltroCombusVehi filtro;
  int VehiSele = -1;  // 0 the selected vehicle, 1 every vehicle of the vehicle filter; -1 none chosen
  bool ConEquipos = false;
  TListadoCombus listado = TListadoCombus::Ninguno;
};

enum class TInformeListaCombus { ListaCombus, ImpriCombus, Depositos, Surtidores, FormaPago, ReposPor };

// The report: the listing kind's; with none, by the criteria (a tank, with
// or without a pump: the tank report).
TInformeListaCombus ElegirInformeListaCombus(const TCriteriosListaCombus& c);
const char* FormularioListaCombus(TInformeListaCombus informe);
// "Order By ..." of the staged rows: the report's groups outermost first,
// then the date.
std::string OrdenListaCombus(TInformeListaCombus informe);

// The records' condition: the owner ("Matricula" or "Cod_Equipo" = code),
// the dates and codes on any of the three lines, and the listing kind's
// "a line carries a value" when its criterion is not set. Codes and dates
// only.
std::string ClausulaListaCombus(const char* campo_dueno, int dueno, const TCriteriosListaCombus& c);

// ListaCombus emptied and filled: the vehicle `vehiculo` (selected) or
// every vehicle of `vehiculos`, from Combustible (HistoCombustible and
// HistoMatriculas for the history); with ConEquipos (live only) the fuel of
// each vehicle's equipment. Each table is read once for all the vehicles
// (and all their equipment), the rows staged in one transaction. One
// progress step per vehicle and equipment. The rows staged.
int PrepararListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, int vehiculo,
                        const app::shell::TFiltroVehiculos& vehiculos, app::lists::TProgreso& progreso,
                        bool historico = false);

}  // namespace fuel
