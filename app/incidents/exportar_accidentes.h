// "Pasa Datos a Excel" of the accidents page and "Pasar Datos a Excel" of
// the accident history page: the accidents of the selected vehicle or of
// every vehicle of the vehicle filter, within driver, workshop and dates
// (live accidents, optionally with the history ones; or history accidents
// only), written as one worksheet of an .xlsx workbook.
//
// Sheet: row 1 the fifteen titles "MATRICULA" ... "TOTAL"; then one row per
// accident, by plate then date (no date first), dates as date cells (empty
// when unset), kilometres, hours, days and amounts as number cells
// "#,##0.00" (an unset day count stays empty).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/kit/exportar_vehiculos.h"
#include "app/kit/progreso.h"
#include "app/shell/estado_programa.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace incidencias {

struct TCriteriosExcelAccidentes {
  int VehiSele = -1;          // 0 "Vehículo Seleccionado", 1 "Todos los Vehículos"; -1 none yet
  bool ConHistorico = false;  // live export: "Con Histórico"
  int Conductor = 0, Taller = 0;
  QDate Desde, Hasta;
};

struct TFilaExcelAccidente {
  QString Matricula, Conductor, Factura, Taller;
  QDate Fecha, Comunicado, EntraTaller, SaleTaller;
  double Kilometros = 0, Horas = 0;
  std::optional<double> DiasTaller;
  double TotalMob = 0, TotalMat = 0, TotalRepExt = 0, Total = 0;
};

// historico: the history page's export (HistoAccidentes only, its vehicles
// from HistoMatriculas); vehiculo: the selected vehicle (Matriculas.CODIGO
// or HistoMatriculas.COD_MATRI); filtro: the vehicle list's filter.
std::vector<TFilaExcelAccidente> ReunirAccidentesExcel(const calc::CalcContext& ctx,
                                                       const TCriteriosExcelAccidentes& c, int vehiculo,
                                                       bool historico, const app::shell::TFiltroVehiculos& filtro,
                                                       const std::function<void()>& paso = {});

std::vector<kit::TColumnaExcel> ColumnasExcelAccidentes();
std::vector<kit::TFilaExcel> FilasExcelAccidentes(const std::vector<TFilaExcelAccidente>& filas);

kit::TResultadoExcel ExportarAccidentesExcel(const calc::CalcContext& ctx, const TCriteriosExcelAccidentes& c,
                                             int vehiculo, bool historico,
                                             const app::shell::TFiltroVehiculos& filtro,
                                             const std::function<QString()>& elegir,
                                             platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                             kit::IProgreso* progreso = nullptr);

}  // namespace incidencias
