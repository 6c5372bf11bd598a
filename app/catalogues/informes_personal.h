// The personnel reports: the sheet per person ("Listado de Conductores",
// staged in the local table ListaConductores) and the work hours per
// person ("Horas de trabajo Operarios", staged in ListaHorTraPer), with the
// sums their bands print.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

// The people a report takes: 0 (or -1 for the state) means any.
struct TSeleccionPersonal {
  int empresa = 0;
  int persona = 0;
  int cargo = 0;
  int estado = -1;
};
// " Where Codigo = .. and Empresa = .. and Estado_Persona = '..' and
// Cargo = .."; empty when nothing is chosen.
std::string TextoSeleccionPersonal(const TSeleccionPersonal& s);

// Empties ListaConductores and copies the chosen people into it (the
// person's code in COD_CONDUCTOR); the rows copied.
int PrepararListaConductores(const calc::CalcContext& ctx, const TSeleccionPersonal& s);

// The sheets of the staged people, ordered (and, with companies in use,
// grouped with a page per company) as the report prints them. Each sheet
// prints the person's protective equipment under "DOTACION E.P.I." when
// there is any. Empty (after "No hay datos para listar") when nothing is
// staged.
platform::report::PreparedReport InformeConductores(const calc::CalcContext& ctx);

// ---- Work hours -------------------------------------------------------------

struct TCriteriosHoras {
  TSeleccionPersonal personas;  // company, state and position of the report dialog
  int persona = 0;              // one person chosen here (0: none)
  bool accidentes = false, averias = false, mantenimiento = false, neumaticos = false;
  QDate desde, hasta;
};
// The labour tables read, in order (all six when no kind is ticked).
std::vector<std::string> TablasHoras(const TCriteriosHoras& c);
// Empties ListaHorTraPer and copies the chosen people's labour rows into it;
// the rows copied.
int PrepararListaHorTraPer(const calc::CalcContext& ctx, const TCriteriosHoras& c);

struct TSumasHoras {
  double horas = 0, descuento = 0, base = 0, impuestos = 0, total = 0;
};
// A line of the hours-only listing: the hours of one person on one day.
struct TLineaHoras {
  QString empresa;
  QString operario;
  QDate fecha;
  double horas = 0;
};
// Read from ListaHorTraPer in the report's order.
std::vector<TLineaHoras> HorasPorDia(const calc::CalcContext& ctx);
// The five sums of one person (by name) and of everything staged.
TSumasHoras SumasOperario(const calc::CalcContext& ctx, const QString& operario);
TSumasHoras SumasTotales(const calc::CalcContext& ctx);

}  // namespace catalogos
