// "Pasar Datos a Excel" of the vehicle fuel page and of the fuel history:
// the fuel lines of the selected vehicle's refuellings, or of every vehicle
// of the vehicle filter, under the page's criteria (a record matches when
// any of its three lines meets each criterion; every filled line of a
// matching record is then written), live only, live with history, or
// history only; written as one worksheet of an .xlsx workbook through the
// kit's export flow.
//
// Sheet: row 1 the 21 titles ("MATRICULA" ... "REPOSTADO POR"); then one
// row per filled fuel line: the date as a date cell, the figures as number
// cells "#,##0.00" holding their exact values (a quantity of 40,5 stays
// 40,5); the distance only when the reading after is above the one before,
// the hours likewise; the consumption per 100 km and per hour computed from
// the exact quantity. Rows by plate and date.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "app/kit/exportar_excel.h"
#include "app/shell/estado_programa.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace fuel {

struct TCriteriosExcelCombus {
  TFiltroCombusVehi filtro;
  int VehiSele = -1;  // 0 the selected vehicle, 1 every vehicle of the filter; -1 none chosen
  bool ConHistorico = false;
};

// The fuel condition of one vehicle: " Where Matricula = v and ((Fecha1 >=
// '...') or (Fecha2 >= ...) or ...)"; built from codes and dates only.
std::string ClausulaCombusExcel(int vehiculo, const TFiltroCombusVehi& f);

struct TFilaExcelCombus {
  QString Matricula, Combustible, Propio, Deposito, Surtidor, FormaPago, ReposPor;
  QDate Fecha;
  std::optional<double> KmAnterior, KmActual, Recorrido, ConsumoKm, HAnterior, HActual, HorasTrabajo, ConsumoHora,
      Cantidad, Precio, Importe, Descuento, Total;
};

// historico: the history screen's twin (HistoCombustible only, its
// vehicles from HistoMatriculas); vehiculo: Matriculas.CODIGO
// (HistoMatriculas.COD_MATRI for the history).
std::vector<TFilaExcelCombus> ReunirCombusExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombus& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso = {});

std::vector<kit::TColumnaExcel> ColumnasExcelCombus();
std::vector<kit::TFilaExcel> FilasExcelCombus(const std::vector<TFilaExcelCombus>& filas);

kit::TResultadoExcel ExportarCombusExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombus& c, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro,
                                         const std::function<QString()>& elegir,
                                         platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                         kit::IProgreso* progreso = nullptr);

}  // namespace fuel
