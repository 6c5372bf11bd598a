// "Pasar Datos a Excel" of the machines' controls page: the controls of the
// selected machine or of every machine the equipment register's condition
// selects, optionally with their archived periods, within a control type
// and a renewal date range; seven columns, rows by the machine's plate and
// then the renewal date, written through the kit's export flow.
#pragma once

#include <QDate>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace controles {

struct TCriteriosExcelControlesEqui {
  int EquiSele = -1;          // 0 "Equipo Seleccionado", 1 "Todos los Equipos"; -1 none yet
  bool ConHistorico = false;  // "Con Histórico"
  int Tipo = 0;
  int EmpreServ = 0;  // the history export's service company (0: any)
  QDate Desde, Hasta;
  bool AceptarHabilitado() const { return EquiSele >= 0; }
};

std::vector<kit::TColumnaExcel> ColumnasExcelControlesEqui();

// `equipo`: the selected machine; `condicion_equipos`: the register's
// machine condition (" Where ..." or empty) for "Todos los Equipos", on
// Equipos1 and on HistoEquipos alike.
std::vector<kit::TFilaExcel> ReunirControlesEquiExcel(const calc::CalcContext& ctx,
                                                      const TCriteriosExcelControlesEqui& c, int equipo,
                                                      const std::string& condicion_equipos,
                                                      const std::function<void()>& paso = {});

// The history window's export: the archived periods of the archived
// machine `equipo` (its COD_EQUI; none when there is no machine) or of every
// archived machine the archived-equipment condition selects (by plate),
// each machine's periods by service company, within the type, the service
// company and the renewal dates; six columns (no days left). ConHistorico is
// not used.
std::vector<kit::TColumnaExcel> ColumnasExcelHistoControlesEqui();
std::vector<kit::TFilaExcel> ReunirHistoControlesEquiExcel(const calc::CalcContext& ctx,
                                                           const TCriteriosExcelControlesEqui& c, int equipo,
                                                           const std::string& condicion_histo,
                                                           const std::function<void()>& paso = {});
kit::TResultadoExcel ExportarHistoControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                     int equipo, const std::string& condicion_histo,
                                                     const std::function<QString()>& elegir,
                                                     platform::spreadsheet::IDocumentOpener* abrir,
                                                     QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

kit::TResultadoExcel ExportarControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                int equipo, const std::string& condicion_equipos,
                                                const std::function<QString()>& elegir,
                                                platform::spreadsheet::IDocumentOpener* abrir,
                                                QString* ruta = nullptr, kit::IProgreso* progreso = nullptr);

}  // namespace controles
