// What the routes page and the sheet editor's line tabs show: the sheets of
// a vehicle and the lines of a sheet as display rows (Spanish numbers and
// dates), with the page's total line.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/routes/filtro_rutas.h"

namespace routes {

struct TFilaRuta {
  int codigo = 0;
  QStringList textos;
};

// The sheets' list columns: the page's and the history's sets differ
// (the history also shows the kilometres and the trailer after them).
// CamposHojas gives each column's field, in the titles' order.
QStringList TitulosHojas(bool historico = false);
QStringList CamposHojas(bool historico = false);
QStringList TitulosItinerarios();
// The editor's expense tab titles the amount "Base Imponible".
QStringList TitulosGastos(bool editor = false);
QStringList TitulosCombus();

// The vehicle's sheets that pass the route filter, by departure or by the
// "Order By" fields given. historico: the archived sheets (HistoRutas) of
// an archived vehicle (HistoMatriculas.COD_MATRI).
std::vector<TFilaRuta> FilasHojas(const calc::CalcContext& ctx, int vehiculo, const TFiltroRutas& filtro = {},
                                  const std::string& orden = "Fecha_Sale, Codigo", bool historico = false);
// The same sheets opened on `q` (a query of the main database made by the
// caller), in the list's order: the text search runs over them.
engine::TEngineQuery& AbrirHojasRuta(calc::TConsulta& q, int vehiculo, const TFiltroRutas& filtro,
                                     const std::string& orden = "Fecha_Sale, Codigo");
// The sheet's lines; historico: an archived sheet's (`ruta` its COD_RUTA).
std::vector<TFilaRuta> FilasItinerarios(const calc::CalcContext& ctx, int ruta, bool historico = false);
std::vector<TFilaRuta> FilasGastos(const calc::CalcContext& ctx, int ruta, bool historico = false);
std::vector<TFilaRuta> FilasCombus(const calc::CalcContext& ctx, int ruta, bool historico = false);
// "Total Ruta: " + the sum of TOTAL over the vehicle's sheets that pass the
// route filter + two blanks.
QString TotalRutasVehiculo(const calc::CalcContext& ctx, int vehiculo, const TFiltroRutas& filtro = {},
                           bool historico = false);
// A line's notes (NOTAS of ItinerariosRuta or GastosRuta, or their
// history twins); empty when none.
QString NotasLineaRuta(const calc::CalcContext& ctx, const std::string& tabla, int codigo);
// What the lower tabs show of a sheet besides its lines: drivers and
// operators, notes, and its amounts ("Importes"); historico: an archived
// sheet's (`ruta` its HistoRutas CODIGO).
struct TPieHojaRuta {
  QString operarios, observaciones;
  QString ingresos, gastos, total;
};
TPieHojaRuta PieHojaRuta(const calc::CalcContext& ctx, int ruta, bool historico = false);
// A trailer (Matriculas.REMOLQUE) takes no sheet of its own: the warning
// "No se puede añadir rutas a un remolque de forma individual," / "debe ir
// unido a una cabeza tractora" ("Atención") and false.
bool PuedeAnadirHoja(const calc::CalcContext& ctx, int vehiculo);
// The sheet's scanned documents (ANVERSO, REVERSO; empty when none);
// historico: an archived sheet's (`ruta` its HistoRutas CODIGO).
std::pair<QString, QString> DocumentosHoja(const calc::CalcContext& ctx, int ruta, bool historico = false);
// The lists a sheet is kept through: the routes page's sheets and the sheet
// editor's itinerary and expense lines.
enum class TListaRuta { Hojas, Itinerarios, Gastos };
// Before add (modo 1), edit (2) or delete (3) on one of them: the user's
// right for the mode (else the rights message, "Atención"), and for edit and
// delete a row to work on (codigo > 0; else "La base de datos de ... está
// vacía." under the list's caption for the mode, as an error). False when
// refused.
bool PuedeAbrirRegistroRuta(const calc::CalcContext& ctx, TListaRuta lista, int modo, int codigo);

// The list's hint: "DOBLE CLICK para Editar Registro", with "Filtro
// aplicado:" and the criteria's names when the filter is set.
QString HintFiltroRutas(const calc::CalcContext& ctx, const TFiltroRutas& filtro);

}  // namespace routes
