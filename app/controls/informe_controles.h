// The controls reports ("Listado de Controles"): the current controls of
// the selected vehicle or of every vehicle of the vehicle filter by listing
// kind, type and renewal dates ("CONTROLES"), or the history rows of a
// history vehicle or of all ("CONTROLES (Histórico)"), staged in the local
// table ListaHistoControles and printed by company (when companies are in
// use), vehicle and control, with the seven amounts totalled per vehicle,
// per company and for the report.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <vector>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace engine {
class TDataSet;
}

namespace controles {

struct TCriteriosListaControles {
  int VehiSele = -1;  // 0 "Vehículo Selccionado", 1 "Todos los Vehículos"
  int Listado = 2;    // 0 "Controles Realizados", 1 "Controles Caducados", 2 "Todos"
  int Tipo = 0;
  QDate Desde, Hasta;
};

// Stages the current controls; the rows staged (0: "No hay datos para
// listar" shown).
int LlenarListaControles(const calc::CalcContext& ctx, const TCriteriosListaControles& c, int vehiculo,
                         const app::shell::TFiltroVehiculos& filtro);
// Stages the history rows of a history vehicle (0: all; of the archived
// vehicles of company `empresa` when above 0); 0 rows: "No hay datos para
// imprimir" shown.
int LlenarListaHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde,
                              const QDate& hasta, int empresa = 0);

// The seven amounts of a total.
struct TSumasControles {
  double Importe = 0, Emisiones = 0, Base = 0, Impuestos = 0, Trafico = 0, Consorcio = 0, Total = 0;
};
// Adds a staged row's seven amounts (vehicles' and machines' lists alike).
void SumarControl(TSumasControles& s, const engine::TDataSet& f);
// The staged rows' totals by company, by vehicle and for the report.
struct TTotalesControles {
  std::map<QString, TSumasControles> Empresas, Vehiculos;
  TSumasControles Informe;
};
TTotalesControles TotalesListaControles(const calc::CalcContext& ctx);

// The report over the staged rows. Company groups: the current controls'
// when companies are in use, the history's when its filter has a company.
platform::report::PreparedReport InformeControles(const calc::CalcContext& ctx, bool historico,
                                                  int empresaHistorico = 0);

}  // namespace controles
