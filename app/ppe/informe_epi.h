// The protective-equipment prints: the delivery receipt ("Acta de
// entrega") of the lines staged in AuxEpi, and the four lists of the lines
// staged in ListaDatosEpi (by person, by item, by delivery date, by expiry
// date) with their group and report money totals.
//
// Staging: the report dialog's "Seleccionado" takes the person current in
// the equipment window, "Todos" every person of the personnel filter
// (company and position; the chosen person narrows them); the history
// screen stages the history lines the same way. An item criterion selects
// catalogue lines and an article criterion warehouse lines (their codes
// overlap); both together the lines of either.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace ppe {

// The receipt's rows: the staged lines with ACTA_ENTREGA on.
int FilasActaEntregaEpi(const calc::CalcContext& ctx);
// The receipt; its header shows the first row's person and date, and
// "D.N.I.:" the NIF, else the passport, else the residence permit.
platform::report::PreparedReport InformeActaEntregaEpi(const calc::CalcContext& ctx);
void VaciarActaEntregaEpi(const calc::CalcContext& ctx);
// The identity number the receipt prints.
QString IdentidadEpi(const QString& nif, const QString& pasaporte, const QString& residencia);

enum class TTipoListadoEpi { Seleccionado = 0, Todos = 1, Acta = 2 };
enum class TOrdenListaEpi { Ninguno = -1, Personal = 0, Equipo = 1, Entrega = 2, Caduca = 3 };

struct TCriteriosListaEpi {
  int persona = 0, equipo = 0, articulo = 0;
  QDate entrega_desde, entrega_hasta, caduca_desde, caduca_hasta;
};

// Stages ListaDatosEpi from DatosEpi (or HistoDatosEpi: historico) for the
// listing type: "Seleccionado" the person `actual`; "Todos" every person of
// the saved personnel filter (company and position; a chosen person only
// that one). The rows staged.
int LlenarListaDatosEpi(const calc::CalcContext& ctx, const QString& ini, TTipoListadoEpi tipo, int actual,
                        const TCriteriosListaEpi& c, bool historico = false);
// Stages the receipt of the chosen person's lines (AuxEpi emptied first,
// sorted by item); the rows staged.
int LlenarActaEpi(const calc::CalcContext& ctx, const TCriteriosListaEpi& c);

// The report of the staged rows in the order's layout.
platform::report::PreparedReport InformeListaDatosEpi(const calc::CalcContext& ctx, TOrdenListaEpi orden);

// The expired-equipment list: the notice rows of every person of the saved
// personnel filter, by person (the screen's criteria do not apply); the
// rows printed (0: nothing to print).
int FilasCaducaEpi(const calc::CalcContext& ctx, const QString& ini);
platform::report::PreparedReport InformeCaducaEpi(const calc::CalcContext& ctx, const QString& ini);

// The report a "Todos" print uses when no order is chosen: by person when a
// person was chosen, by item when an item or article was, else none.
TOrdenListaEpi OrdenPorDefectoEpi(const TCriteriosListaEpi& c);

}  // namespace ppe
