/*
 * Exports archived maintenance records of one machine or of a given list. It settles which machine
 * codes apply, lets the maintenance module gather the records and build the cells, and only sorts
 * by plate in between. The columns come from that same module, so headings and cells share one
 * source.
 */
#include "app/equipment/exportar_histo_mantto_equi.h"

#include <algorithm>

#include "app/maintenance/exportar_mantto.h"

namespace equipos {

std::vector<kit::TColumnaExcel> ColumnasExcelHistoManttoEqui() { return mantto::ColumnasExcelManttoEqui("HORAS"); }

std::vector<kit::TFilaExcel> ReunirHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                        int codEqui, const std::vector<int>& equipos,
                                                        const std::function<void()>& paso) {
  std::vector<int> codigos;
  // With choice 0 and no current machine, or with a choice other than 0 and 1, the list stays
  // empty, and it is passed on empty.
  if (c.Seleccion == 0) {
    if (codEqui > 0) codigos.push_back(codEqui);
  } else if (c.Seleccion == 1) {
    codigos = equipos;
  }
  // Each machine's records by date, the machines in the list's order; the
  // record's own hours.
  std::vector<mantto::TFilaManttoEquiExcel> filas;
  mantto::ReunirManttoEquipos(ctx, {true, false, true, c.Taller, c.Desde, c.Hasta}, codigos, filas, paso);
  // By plate, each machine's records by date.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const mantto::TFilaManttoEquiExcel& a, const mantto::TFilaManttoEquiExcel& b) {
                     // Only the plate is compared, so the date order rests on the gathering order
                     // and on the sort being stable; an unstable sort could mix the dates. Two
                     // machines sharing a plate follow one another, not merged by date.
                     return a.Matricula < b.Matricula;
                   });
  return mantto::CeldasManttoEquiExcel(filas);
}

kit::TResultadoExcel ExportarHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                  int codEqui, const std::vector<int>& equipos,
                                                  const std::function<QString()>& elegir,
                                                  platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                                  kit::IProgreso* progreso) {
  // The criteria and the machine list are captured by reference, so the gathering has to run
  // before this call returns.
  return kit::ExportarFilasExcel(
      ColumnasExcelHistoManttoEqui(),
      [&](const std::function<void()>& paso) { return ReunirHistoManttoEquiExcel(ctx, c, codEqui, equipos, paso); },
      elegir, abrir, ruta, progreso);
}

}  // namespace equipos
