// "Pasar Datos a Excel" of the maintenance page and of the maintenance
// history page: the maintenance records of the selected vehicle or of every
// vehicle of the vehicle filter, within a workshop and a date range (live
// records, optionally with the history ones; or history records only),
// written as one worksheet of an .xlsx workbook.
//
// Sheet: row 1 the titles "PEDIDO", "MATRICULA", "FECHA", "KILOMETROS",
// "HORAS", "TOTAL", "FACTURA", "TALLER"; then one row per record, the
// order number cut to 10 characters, the date as a date cell (empty when
// the record has none), kilometres, hours and total as number cells
// "#,##0.00" aligned right. The live export lists by vehicle and date; the
// history export in the order gathered (each vehicle's records by date).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/kit/exportar_vehiculos.h"
#include "app/maintenance/progreso_mantto.h"
#include "app/maintenance/tipo_mantto.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace mantto {

struct TCriteriosExcelMantto {
  int VehiSele = -1;          // 0 "Vehículo Seleccionado", 1 "Todos los Vehículos"; -1 none yet
  bool ConHistorico = false;  // live export: "Con Histórico"
  int Taller = 0;             // 0: any
  QDate Desde, Hasta;         // invalid: no bound
  bool AceptarHabilitado() const { return VehiSele >= 0; }
};

// " Where Matricula = v and Taller = t and Fecha >= '...' and Fecha <= '...'".
std::string ClausulaManttoExcel(int vehiculo, const TCriteriosExcelMantto& c);

struct TFilaExcelMantto {
  QString NumPedido, Matricula, Factura, Taller;
  int Vehiculo = 0;
  QDate Fecha;
  double Kilometros = 0, Horas = 0, Total = 0;
};

// The records to export. historico: the history page's twin (HistoMantto
// only, its vehicles from HistoMatriculas); vehiculo: the selected vehicle
// (Matriculas.CODIGO, or HistoMatriculas.COD_MATRI for the history);
// filtro: the vehicle list's filter (the vehicle history list's for the
// history export). `paso` hears each record gathered.
std::vector<TFilaExcelMantto> ReunirManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso = {});

// The worksheet's columns and rows.
std::vector<kit::TColumnaExcel> ColumnasExcelMantto();
std::vector<kit::TFilaExcel> FilasExcelMantto(const std::vector<TFilaExcelMantto>& filas);

using kit::TResultadoExcel;

// The dialog's Accept: the kit's export flow (kit::ExportarExcel) over the
// records gathered. `ruta`: the path written, when one was. `progreso` (may
// be null) shows the gathering and the writing.
TResultadoExcel ExportarManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int vehiculo,
                                    bool historico, const app::shell::TFiltroVehiculos& filtro,
                                    const std::function<QString()>& elegir,
                                    platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                    IProgresoMantto* progreso = nullptr);

// The equipment maintenance export: "Equipo Seleccionado" (`equipo`; none
// without one) or every machine of the equipment filter, live records and,
// with "Con Histórico", the history ones (HistoManttoEqui, the archived
// machines of the same filter), by plate and date. Sheet: "MATRICULA",
// "FECHA", "HORAS TRABAJO" (the record's labour hours), "FACTURA" (12
// characters), "TOTAL MOB", "TOTAL MAT", "TOTAL", "TALLER".
std::vector<kit::TColumnaExcel> ColumnasExcelManttoEqui(const char* horas = "HORAS TRABAJO");
std::vector<kit::TFilaExcel> ReunirManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                   int equipo, const std::function<void()>& paso = {});
// One part of a machine maintenance export: the records (ManttoEquipos, or
// HistoManttoEqui for the history) of the machines given, within a
// workshop and dates, each under its plate. A part's rows come by machine
// in the order given (each machine once), each machine's in the query's
// order; the plates, the labour lines and the records are each read in one
// query, whatever the number of machines.
struct TParteManttoEquiExcel {
  bool historia = false;
  bool horas_trabajo = true;  // the hours: the record's labour lines' (else its HORAS)
  bool por_fecha = false;     // the query by date (else the table's order)
  int taller = 0;
  QDate desde, hasta;
};
struct TFilaManttoEquiExcel {
  QString Matricula, Factura, Taller;
  QDate Fecha;
  double Horas = 0, TotalMob = 0, TotalMat = 0, Total = 0;
};
void ReunirManttoEquipos(const calc::CalcContext& ctx, const TParteManttoEquiExcel& parte,
                         const std::vector<int>& equipos, std::vector<TFilaManttoEquiExcel>& filas,
                         const std::function<void()>& paso = {});
// The rows in the columns of ColumnasExcelManttoEqui.
std::vector<kit::TFilaExcel> CeldasManttoEquiExcel(const std::vector<TFilaManttoEquiExcel>& filas);

TResultadoExcel ExportarManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int equipo,
                                        const std::function<QString()>& elegir,
                                        platform::spreadsheet::IDocumentOpener* abrir, QString* ruta = nullptr,
                                        IProgresoMantto* progreso = nullptr);

}  // namespace mantto
