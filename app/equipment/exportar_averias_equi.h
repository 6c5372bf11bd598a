// "Pasar Datos a Excel" of the equipment breakdowns page: the breakdowns
// of the dialog's criteria (the selected machine or every machine of the
// register's filter; workshop, group, state, entry dates), with "Con
// Histórico" also the archived ones of the archived machines (no state
// criterion), gathered in memory by plate then entry date and written
// through the kit's export sequence as fourteen columns "ESTADO" ...
// "TOTAL REP". An archived row's external total is its labour and
// materials parts together and its total that plus its labour and parts;
// a live row keeps its stored total and has no external total.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/equipment/historico_averias_equi.h"
#include "app/kit/exportar_excel.h"

namespace equipos {

const std::vector<kit::TColumnaExcel>& ColumnasExcelAverEqui();

// The rows, calling `paso` once per row gathered.
std::vector<kit::TFilaExcel> ReunirAveriasEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                    bool con_historico, const std::function<void()>& paso = {});

kit::TResultadoExcel ExportarAveriasEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                              bool con_historico, const std::function<QString()>& elegir,
                                              platform::spreadsheet::IDocumentOpener* abrir = nullptr,
                                              QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

// The history window's export: the archived breakdowns only (the current
// archived machine, its COD_EQUI in c.Equipo, or every archived machine of
// the archive filter in c.FiltroEquipos; workshop, group, entry dates),
// eleven columns "MATRICULA" ... "TALLER", by plate and entry date.
const std::vector<kit::TColumnaExcel>& ColumnasExcelHistoAverEqui();
std::vector<kit::TFilaExcel> ReunirHistoAverEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                      const std::function<void()>& paso = {});
kit::TResultadoExcel ExportarHistoAverEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                const std::function<QString()>& elegir,
                                                platform::spreadsheet::IDocumentOpener* abrir = nullptr,
                                                QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

}  // namespace equipos
