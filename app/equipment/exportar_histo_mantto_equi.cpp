#include "app/equipment/exportar_histo_mantto_equi.h"

#include <algorithm>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/kit/exportar_equipos.h"
#include "app/maintenance/filtro_informe_mantto.h"

namespace equipos {

namespace {

struct TFilaHistoManttoEquiExcel {
  QString Matricula, Factura, Taller;
  QDate Fecha;
  double Horas = 0, TotalMob = 0, TotalMat = 0, Total = 0;
};

}  // namespace

std::vector<kit::TColumnaExcel> ColumnasExcelHistoManttoEqui() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto},  {"FECHA", TClase::Fecha},       {"HORAS", TClase::Numero},
          {"FACTURA", TClase::Texto, 12}, {"TOTAL MOB", TClase::Numero}, {"TOTAL MAT", TClase::Numero},
          {"TOTAL", TClase::Numero},      {"TALLER", TClase::Texto}};
}

std::vector<kit::TFilaExcel> ReunirHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                        int codEqui, const std::vector<int>& equipos,
                                                        const std::function<void()>& paso) {
  std::vector<int> codigos;
  if (c.Seleccion == 0) {
    if (codEqui > 0) codigos.push_back(codEqui);
  } else if (c.Seleccion == 1) {
    codigos = equipos;
  }
  // The plates and the records each in one query, whatever the number of
  // machines: each machine's records by date, the machines in the list's
  // order.
  const kit::TEquiposExportados maquinas(ctx, true, codigos);
  std::vector<std::vector<TFilaHistoManttoEquiExcel>> por_equipo(maquinas.Cuantos());
  if (!maquinas.Vacio()) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select * Into Memory DbMantto", "from HistoManttoEqui" +
                                                            calc::Ansi(mantto::CondicionManttoEquipos(
                                                                maquinas.Uno(), c.Taller, c.Desde, c.Hasta)),
                       "ORDER BY Fecha"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const std::optional<std::size_t> lugar = maquinas.Lugar(calc::Entero(q.Campo("COD_EQUIPO")));
      if (!lugar) continue;
      TFilaHistoManttoEquiExcel f;
      f.Matricula = maquinas.Matricula(*lugar);
      f.Fecha = calc::Fecha(q.Campo("FECHA"));
      f.Horas = calc::Numero(q.Campo("HORAS"));
      f.Factura = calc::Texto(q.Campo("FACTURA")).left(12);
      f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
      f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
      f.Total = calc::Numero(q.Campo("TOTAL"));
      f.Taller = calc::Texto(q.Campo("S_TALLER"));
      por_equipo[*lugar].push_back(std::move(f));
      if (paso) paso();
    }
  }
  std::vector<TFilaHistoManttoEquiExcel> filas;
  for (std::vector<TFilaHistoManttoEquiExcel>& suyas : por_equipo)
    for (TFilaHistoManttoEquiExcel& f : suyas) filas.push_back(std::move(f));
  // By plate, each machine's records by date.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const TFilaHistoManttoEquiExcel& a, const TFilaHistoManttoEquiExcel& b) {
                     return a.Matricula < b.Matricula;
                   });
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaHistoManttoEquiExcel& f : filas)
    r.push_back({f.Matricula, f.Fecha, f.Horas, f.Factura, f.TotalMob, f.TotalMat, f.Total, f.Taller});
  return r;
}

kit::TResultadoExcel ExportarHistoManttoEquiExcel(const calc::CalcContext& ctx, const kit::TCriteriosHisto& c,
                                                  int codEqui, const std::vector<int>& equipos,
                                                  const std::function<QString()>& elegir,
                                                  platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                                  kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelHistoManttoEqui();
  e.reunir = [&](const std::function<void()>& paso) {
    return ReunirHistoManttoEquiExcel(ctx, c, codEqui, equipos, paso);
  };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace equipos
