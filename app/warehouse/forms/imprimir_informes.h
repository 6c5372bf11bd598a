// The report dialogs' Aceptar for the stock, entry and issue reports: the local
// report table is emptied and filled from the selection; nothing selected
// gives "No hay datos para listar" and no report; otherwise the chosen
// layout is built over the table in its index's order and handed to
// `mostrar` (the preview). The table is emptied again afterwards, also
// after an error.
#pragma once

#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/cabecera_informe.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/informe_stock.h"
#include "app/warehouse/salidas.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

using TMostrarInforme = std::function<void(platform::report::Report&)>;

// The warehouse reports' page header: the holder and the user (the kit's).
using kit::CabeceraInforme;

// True when a report was shown.
bool ImprimirInformeStock(const calc::CalcContext& ctx, const TCriteriosStock& criterios, TTodosStock todos,
                          const TMostrarInforme& mostrar);
bool ImprimirInformeEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& criterios, TTodosEntradas todos,
                             const TMostrarInforme& mostrar);
bool ImprimirInformeSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& seleccion, TOrdenSalidas orden,
                            const TMostrarInforme& mostrar);

// The returns report (tabla "DevolucionesRep") or the history's
// ("HistoDevoRep") over the rows `condicion` selects.
bool ImprimirInformeDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                                 const TMostrarInforme& mostrar);

// The other returns report over OtrasDevoRep or HistoOtrasDevoRep (tabla),
// the rows `condicion` selects by delivery note.
bool ImprimirInformeOtrasDevo(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                              const TMostrarInforme& mostrar);

}  // namespace warehouse
