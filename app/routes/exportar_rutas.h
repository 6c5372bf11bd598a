// "Pasar Datos a Excel" of the routes page and the route history: the route
// sheets under the criteria (one vehicle or all, dates), the live sheets
// first and, "Con Histórico", the history sheets after them; written
// through the kit's spreadsheet export (number cells, dates as dates,
// times "hh:mm").
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"

namespace routes {

struct TCriteriosExcelRutas {
  int vehiculo = 0;  // 0: every vehicle
  QDate desde, hasta;
  bool con_historico = false;
  bool solo_historico = false;  // from the history screen
};

std::vector<kit::TColumnaExcel> ColumnasExcelRutas();
// The rows, live sheets by plate and departure, then the history ones.
std::vector<kit::TFilaExcel> ReunirRutasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRutas& c,
                                             const std::function<void()>& paso = {});

kit::TResultadoExcel ExportarRutasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRutas& c,
                                        const std::function<QString()>& elegir,
                                        platform::spreadsheet::IDocumentOpener* abrir = nullptr,
                                        QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

}  // namespace routes
