// "Pasar Datos a Excel" of the equipment maintenance history screen: the
// history records (HistoManttoEqui) of the archived machine the screen
// stands on ("Equipo Seleccionado"; none without one) or of every archived
// machine the screen lists ("Todos los Equipos"), within a workshop and a
// date range, by plate and date, through the kit's export flow.
//
// Sheet: "MATRICULA" (the archived machine's plate), "FECHA" (a date cell),
// "HORAS", "FACTURA" (12 characters), "TOTAL MOB", "TOTAL MAT", "TOTAL"
// (number cells "#,##0.00"), "TALLER". Lines are not exported.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/exportar_excel.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace equipos {

std::vector<kit::TColumnaExcel> ColumnasExcelHistoManttoEqui();

// c.Seleccion: 0 the archived machine `codEqui` (HistoEquipos.COD_EQUI), 1
// the machines `equipos`; `paso` hears each record gathered.
std::vector<kit::TFilaExcel> ReunirHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                        int codEqui, const std::vector<int>& equipos,
                                                        const std::function<void()>& paso = {});

kit::TResultadoExcel ExportarHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                  int codEqui, const std::vector<int>& equipos,
                                                  const std::function<QString()>& elegir,
                                                  platform::spreadsheet::IDocumentOpener* abrir,
                                                  QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

}  // namespace equipos
