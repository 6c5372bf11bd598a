// The machines' controls report ("Controles de Equipos"): the controls of
// the selected machine or of every machine the register's condition
// selects, within the page's control type and renewal dates, staged in the
// local table AuxDatConEqui (its company from the machine's company) and
// printed by company (with the company option for equipment), machine and
// control type, with the seven amounts totalled per control type, machine,
// company and for the report.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <string>

#include "app/calc/calc_context.h"
#include "app/controls/filtro_histo_controles_equi.h"
#include "app/controls/informe_controles.h"
#include "platform/report/prepared_report.h"

namespace controles {

// The machines "Todos los Equipos" takes in the controls' print and
// export: those the register lists under its saved filter (section
// "EquiposVehi" of `config_ini`), its registration dates too; " Where ..."
// or empty.
std::string CondicionMaquinasRegistro(const QString& config_ini);
// Empties AuxDatConEqui and stages the controls; the rows staged (0: "No
// hay datos para imprimir" shown and the table left empty).
int LlenarControlesEquiImprimir(const calc::CalcContext& ctx, bool uno, int equipo,
                                const std::string& condicion_equipos, int tipo, const QDate& desde,
                                const QDate& hasta);
void VaciarControlesEquiImprimir(const calc::CalcContext& ctx);
// The archived periods of the archived machine `equipo` (0: of every
// machine) of type `tipo` (0: all), the company from the machine's as
// above; 0 rows: "No hay datos para listar" shown.
int LlenarHistoControlesEquiImprimir(const calc::CalcContext& ctx, int equipo, int tipo);
// The same under the history window's filter: its type and service company,
// its dates bounding CADUCIDAD.
int LlenarHistoControlesEquiImprimir(const calc::CalcContext& ctx, int equipo, const TFiltroHistoControlesEqui& filtro);

using TSumasControlesEqui = TSumasControles;
struct TTotalesControlesEqui {
  std::map<QString, TSumasControlesEqui> Empresas, Equipos;
  // By machine and control type ("E-0001|SEGURO").
  std::map<QString, TSumasControlesEqui> Controles;
  TSumasControlesEqui Informe;
};
TTotalesControlesEqui TotalesControlesEquiImprimir(const calc::CalcContext& ctx);

// Each control with its notes (`historico`: the archived ones).
platform::report::PreparedReport InformeControlesEqui(
    const calc::CalcContext& ctx, const QString& titulo = QStringLiteral("Controles de Equipos"),
    bool historico = false);
// The archived periods staged, "Controles de Equipos (Histórico)": each
// under "Control:", without the consortium, and a machine's totals only
// when they come to more than nothing.
platform::report::PreparedReport InformeHistoControlesEqui(const calc::CalcContext& ctx);

}  // namespace controles
