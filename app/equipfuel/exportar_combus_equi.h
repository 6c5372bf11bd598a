// "Pasar Datos a Excel" of the machines' fuel page: every used fuel line of
// the refuellings the criteria select (a criterion matching on any line),
// of the chosen machine or of every machine of the machines' filter, live
// and, with the history, archived; written through the kit's export flow
// as one worksheet of an .xlsx workbook.
//
// Sheet: row 1 the seventeen titles "MATRICULA", "COMBUSTIBLE", "FECHA",
// "HORAS ANT", "HORAS ACTUAL", "HORAS TRABAJO", "CONSU MEDIO HORA",
// "CANTIDAD", "PRECIO", "IMPORTE", "DESCUENTO", "TOTAL", "COMBUS PROPIO",
// "DEPOSITO", "SURTIDOR", "FORMAPAGO", "REPOSTADO POR"; then one row per
// line, by plate and date: numbers as number cells "#,##0.00" (the
// quantity exactly as stored), the date as a date cell. The hours worked
// and the consumption come from the line's hours and quantity, each only
// when the hours went up.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/lists/filtros_combustible.h"

namespace equipfuel {

struct TCriteriosExcelCombusEqui {
  int equipo = 0;  // the machine chosen (CODIGO); 0: every machine of the machines' filter
  bool con_historico = false;
  app::lists::TCriteriosCombus criterios;
  // The history screen's export: the archived refuellings only, equipo
  // being the archived machine (HistoEquipos.COD_EQUI), its plate from
  // HistoEquipos.
  bool solo_historico = false;
};

std::vector<kit::TColumnaExcel> ColumnasExcelCombusEqui();
// Hands every row of the sheet to `fila` in the sheet's order, holding one
// plate's lines at a time; the export writes them as they come.
void RecorrerCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                             const std::function<void(const kit::TFilaExcel&)>& fila);
std::vector<kit::TFilaExcel> ReunirCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                                                   const std::function<void()>& paso = {});
kit::TResultadoExcel ExportarCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                                             const std::function<QString()>& elegir,
                                             platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                             kit::IProgreso* progreso = nullptr);

}  // namespace equipfuel
