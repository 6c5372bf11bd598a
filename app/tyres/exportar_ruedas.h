// "Pasar Datos a Excel" of the tyres page and of the tyre history page: the
// tyre jobs of the selected vehicle or of every vehicle of the vehicle
// filter, within a workshop and a date range (live jobs, optionally with
// the history ones; or history jobs only), written as one worksheet of an
// .xlsx workbook through the kit's export flow.
//
// Sheet: row 1 "MATRICULA", "FECHA", "CANTIDAD", "KILOMETROS", "KM USO",
// "HORAS", "HORAS USO", "TOTAL MOB", "TOTAL MAT", "TOTAL", "FACTURA",
// "TALLER"; then one row per job: the date as a date cell (empty when the
// job has none), the figures as number cells "#,##0.00". KM USO and HORAS
// USO of a live job are what the page shows (the vehicle's counter minus
// the job's, when the vehicle counts it); a history job's are its stored
// values. The live export lists by vehicle and date; the history export in
// the order gathered (vehicles by registration, each one's jobs by date).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/kit/exportar_vehiculos.h"
#include "app/maintenance/exportar_mantto.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ruedas {

// VehiSele (0 selected, 1 all), ConHistorico, Taller, Desde, Hasta.
using TCriteriosExcelRuedas = mantto::TCriteriosExcelMantto;

struct TFilaExcelRueda {
  int Vehiculo = 0;
  QString Matricula, Factura, Taller;
  QDate Fecha;
  double Cantidad = 0, Kilometros = 0, KmUso = 0, Horas = 0, HorasUso = 0, TotalMob = 0, TotalMat = 0, Total = 0;
};

// historico: the history page's twin (HistoRuedas only, its vehicles from
// HistoMatriculas); vehiculo: Matriculas.CODIGO (HistoMatriculas.COD_MATRI
// for the history); filtro: the vehicle list's filter (the vehicle history
// list's for the history export).
std::vector<TFilaExcelRueda> ReunirRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c,
                                               int vehiculo, bool historico,
                                               const app::shell::TFiltroVehiculos& filtro,
                                               const std::function<void()>& paso = {});

std::vector<kit::TColumnaExcel> ColumnasExcelRuedas();
std::vector<kit::TFilaExcel> FilasExcelRuedas(const std::vector<TFilaExcelRueda>& filas);

kit::TResultadoExcel ExportarRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro,
                                         const std::function<QString()>& elegir,
                                         platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                         kit::IProgreso* progreso = nullptr);

}  // namespace ruedas
