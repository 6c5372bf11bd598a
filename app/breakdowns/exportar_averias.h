// "Pasar Datos a Excel" of the breakdowns page and of the breakdown history
// page: the breakdowns of the selected vehicle or of every vehicle of the
// vehicle filter, within state, workshop, group and entry dates (live
// breakdowns, optionally with the history ones; or history breakdowns
// only), written as one worksheet of an .xlsx workbook.
//
// Sheet: row 1 the fourteen titles "ESTADO" ... "TOTAL REP"; then one row
// per breakdown, by plate then entry date (no date first), the order number
// cut to 10 characters, the dates as date cells (empty when unset), the
// kilometres, hours, days and amounts as number cells "#,##0.00".
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/kit/exportar_vehiculos.h"
#include "app/kit/progreso.h"
#include "app/shell/estado_programa.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace averias {

struct TCriteriosExcelAverias {
  int VehiSele = -1;          // 0 "Vehículo Seleccionado", 1 "Todos los Vehículos"; -1 none yet
  bool ConHistorico = false;  // live export: "Con Histórico"
  int Estado = -1;            // live rows: -1 any, 0 "En Taller", 1 "Reparadas", 2 "Todas"
  int Taller = 0, Grupo = 0;  // 0: any
  QDate Desde, Hasta;         // invalid: no bound
  bool AceptarHabilitado() const { return VehiSele >= 0; }
};

struct TFilaExcelAveria {
  QString Estado, Matricula, NumPedido, Taller, Factura;
  QDate FechaInicio, FechaFin;
  double Kilometros = 0, Horas = 0, DiasTaller = 0;
  double TotalMob = 0, TotalMat = 0, TotalRepExt = 0, TotalRep = 0;
};

// The breakdowns to export. historico: the history page's export
// (HistoAverias only, its vehicles from HistoMatriculas); vehiculo: the
// selected vehicle (Matriculas.CODIGO, or HistoMatriculas.COD_MATRI);
// filtro: the vehicle list's filter (the vehicle history list's for the
// history export). `paso` hears each breakdown gathered.
std::vector<TFilaExcelAveria> ReunirAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c,
                                                 int vehiculo, bool historico,
                                                 const app::shell::TFiltroVehiculos& filtro,
                                                 const std::function<void()>& paso = {});

std::vector<kit::TColumnaExcel> ColumnasExcelAverias();
std::vector<kit::TFilaExcel> FilasExcelAverias(const std::vector<TFilaExcelAveria>& filas);

// The dialog's Accept: the kit's export flow over the breakdowns gathered.
kit::TResultadoExcel ExportarAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c, int vehiculo,
                                          bool historico, const app::shell::TFiltroVehiculos& filtro,
                                          const std::function<QString()>& elegir,
                                          platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                          kit::IProgreso* progreso = nullptr);

}  // namespace averias
