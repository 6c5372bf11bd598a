// The breakdown reports over the staged ListaAverias (lista_averias.h):
// "Listado de Averías" in its five forms, the history report and the two
// work orders ("Parte de trabajo").
//
// A4 landscape, grouped by company, the form's second key (workshop, group,
// order number, unit code; the plain and history forms have none), vehicle
// and breakdown. Per breakdown: its band, its description and notes, its
// labour, parts and external-work lines (each section only when it has
// lines, with its sums), its breakdown groups (plain and history forms),
// then its footer ("Total Avería:"). A vehicle's footer ("Total
// Vehículo:") and a company's ("Total Empresa:") print only when their four
// amounts add to non-zero; their days and hours are their own. The second
// group's footer shows the labour and parts of its breakdowns. The summary
// "Importe Total:" adds every vehicle. Vehicle rows read the vehicle line
// tables, equipment rows the equipment ones, each limited to the row's unit.
// A breakdown's labour and parts lines print by date, its external works by
// their date in, lines of one date in the order they were entered; a live
// vehicle breakdown's parts lines all in that order.
// Amounts and rates "%.2n".
#pragma once

#include <QString>
#include <vector>

#include "app/breakdowns/lista_averias.h"
#include "app/calc/calc_context.h"
#include "app/kit/informe_lineas.h"
#include "platform/report/prepared_report.h"

namespace averias {

struct TPieAverias {
  enum class TNivel { Averia, Vehiculo, Segundo, Empresa, Informe };
  TNivel Nivel;
  QString Clave;  // the group's value; "" for the report
  kit::TTotalesInforme Totales;
  int Dias = 0;
  double Horas = 0;
  // The footer's overall figure: the four amounts, or labour and parts for
  // the second group.
  double Importe = 0;
};

struct TInformeAverias {
  platform::report::PreparedReport Paginas;
  std::vector<TPieAverias> Pies;  // the footers printed, in printing order
};

// The list report of `forma` in ListaAverias' index of that form;
// textoOrden follows "Listado de Averías " in the heading.
TInformeAverias InformeAverias(const calc::CalcContext& ctx, TFormaInformeAverias forma, const QString& textoOrden);
// The equipment breakdowns' list over a staged equipment list
// (ListaAveriasEqui, or ListaHistoAverEqui with `Historico`: company
// S_EMPRESA, machine MATRI_EQUI or S_MATRI_EQUI, its code in EQUIPO): the
// machine's heading, the breakdown's
// lines from the equipment line tables (or their history twins) limited to
// the machine, its groups (only `Grupo`'s when above 0), a breakdown footer
// only when its hours or amounts are above 0, "Total Equipo:".
// The archive's list (`Historico`) has no breakdown footer: each line
// section closes with its own ("Total Mano de Obra", "Total Repuestos",
// "Total Trabajos Externos", each only above 0); a breakdown's days in the
// workshop come from its dates ("%.2n"; an open one's up to today, whole),
// and a machine's footer prints for its days or hours alone too.
struct TOpcionesInformeAveriasEqui {
  std::string Lista = "ListaAveriasEqui";
  const char* Indice = "Orden_Fecha";
  QString Titulo;
  bool Historico = false;
  int Grupo = 0;
  // The company groups and footers (off: the machines follow one another).
  bool Empresas = true;
};
TInformeAverias InformeAveriasEqui(const calc::CalcContext& ctx, const TOpcionesInformeAveriasEqui& opciones);
// The history report (history line tables, by date).
TInformeAverias InformeHistoAverias(const calc::CalcContext& ctx);
// Work order 1 (blank hours and materials tables) or 2 (dates, repair,
// materials used and signatures) of the staged breakdown.
platform::report::PreparedReport ParteAveria(const calc::CalcContext& ctx, int modelo);

}  // namespace averias
