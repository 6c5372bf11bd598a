// "Pasar Datos a Excel" of the controls page and of the controls history:
// the controls of the selected vehicle or of every vehicle of the vehicle
// filter (optionally followed by their history rows), or the history rows
// only, within a control type and a renewal date range, written through the
// kit's export flow (one .xlsx worksheet; numbers "#,##0.00", dates as
// dates, an empty date as an empty cell).
//
// Live controls get their days-left text against today; history rows keep
// the text they were stored with.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace controles {

struct TCriteriosExcelControles {
  int VehiSele = -1;          // 0 "Vehículo Seleccionado", 1 "Todos los Vehículos"; -1 none yet
  bool ConHistorico = false;  // "Con Histórico" (live export only)
  int Tipo = 0;               // 0: every type
  QDate Desde, Hasta;         // renewal bounds; invalid: open
  bool AceptarHabilitado() const { return VehiSele >= 0; }
};

// The sheet's columns: the live export's fourteen or the history's seven.
std::vector<kit::TColumnaExcel> ColumnasExcelControles(bool historico);

// The rows to write. historico: the history dialog (history rows only);
// vehiculo: the selected vehicle (Matriculas.CODIGO, or the history list's
// COD_MATRI); filtro: the vehicle filter (the history list's for the
// history dialog).
std::vector<kit::TFilaExcel> ReunirControlesExcel(const calc::CalcContext& ctx, const TCriteriosExcelControles& c,
                                                  int vehiculo, bool historico,
                                                  const app::shell::TFiltroVehiculos& filtro,
                                                  const std::function<void()>& paso = {});

kit::TResultadoExcel ExportarControlesExcel(const calc::CalcContext& ctx, const TCriteriosExcelControles& c,
                                            int vehiculo, bool historico, const app::shell::TFiltroVehiculos& filtro,
                                            const std::function<QString()>& elegir,
                                            platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                            kit::IProgreso* progreso = nullptr);

}  // namespace controles
