/*
 * Gathers maintenance records, live and historical, and turns them into spreadsheet rows. For
 * vehicles it only declares the tables, the filter, the reading of a record, the order and the
 * cells, and the kit does the walking. For machines it does its own gathering: labour hours are
 * added up first, the records are then grouped by machine, and the export finally sorts them by
 * plate and date. Columns and cells are matched by position alone, so each heading list and its
 * cell function must change together.
 */
#include "app/maintenance/exportar_mantto.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/kit/exportar_equipos.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/historico_mantto.h"
#include "common/util_sistema.h"

namespace mantto {

namespace ss = platform::spreadsheet;

namespace {

void Anadir(std::string& clausula, const std::string& condicion) {
  // The first condition opens the clause and the later ones join it: workshop 3 on an empty clause
  // gives " Where Taller = 3".
  clausula += clausula.empty() ? " Where " : " and ";
  clausula += condicion;
}

kit::TFilaExcel CeldasMantto(const TFilaExcelMantto& f) {
  // Same order as ColumnasExcelMantto. The vehicle's code is left out, as it serves only for
  // sorting.
  return {f.NumPedido, f.Matricula, f.Fecha, f.Kilometros, f.Horas, f.Total, f.Factura, f.Taller};
}

// The export's rows: Mantenimiento and HistoMantto, each record as it is.
kit::TExportacionVehiculos<TFilaExcelMantto> Declaracion(const TCriteriosExcelMantto& c, bool historico) {
  // The filter callback captures the criteria by copy, because the declaration is returned and may
  // outlive the caller's object.
  kit::TExportacionVehiculos<TFilaExcelMantto> d;
  d.tablas = {"Mantenimiento", "HistoMantto",
              [c](bool, int vehiculo) { return ClausulaManttoExcel(vehiculo > 0 ? vehiculo : -1, c); }};
  d.leer = [](calc::TConsulta& q, bool, const kit::TVehiculoExportado&) {
    TFilaExcelMantto f;
    // Cut to 10 characters, the width given to the PEDIDO column.
    f.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO")).left(10);
    f.Vehiculo = calc::Entero(q.Campo("MATRICULA"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    f.Total = calc::Numero(q.Campo("TOTAL_MANTTO"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    return f;
  };
  d.fecha = [](const TFilaExcelMantto& f) { return f.Fecha; };
  // The history export as read (vehicles by plate); the live one, with its
  // history records, by vehicle and date.
  if (!historico) {
    d.orden = [](const TFilaExcelMantto& a, const TFilaExcelMantto& b) {
      // The vehicle's code decides first, so one vehicle's records stay together, and the date
      // orders them within it.
      if (a.Vehiculo != b.Vehiculo) return a.Vehiculo < b.Vehiculo;
      return a.Fecha < b.Fecha;
    };
  }
  d.columnas = ColumnasExcelMantto();
  d.celdas = CeldasMantto;
  return d;
}

kit::TAlcanceExportacion Alcance(const TCriteriosExcelMantto& c, int vehiculo, bool historico,
                                 const app::shell::TFiltroVehiculos& filtro) {
  return {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro};
}

}  // namespace

std::vector<kit::TColumnaExcel> ColumnasExcelManttoEqui(const char* horas) {
  using TClase = kit::TColumnaExcel::TClase;
  // The hours heading is the caller's, as the figure may be the record's own hours or its labour
  // hours. CeldasManttoEquiExcel fills these eight columns in this order.
  return {{"MATRICULA", TClase::Texto},  {"FECHA", TClase::Fecha},       {horas, TClase::Numero},
          {"FACTURA", TClase::Texto, 12}, {"TOTAL MOB", TClase::Numero}, {"TOTAL MAT", TClase::Numero},
          {"TOTAL", TClase::Numero},      {"TALLER", TClase::Texto}};
}

void ReunirManttoEquipos(const calc::CalcContext& ctx, const TParteManttoEquiExcel& parte,
                         const std::vector<int>& equipos, std::vector<TFilaManttoEquiExcel>& filas,
                         const std::function<void()>& paso) {
  const bool historia = parte.historia;
  // Holds the machines to export and gives each one its place, which fixes the order of the groups
  // in the result.
  const kit::TEquiposExportados maquinas(ctx, historia, equipos);
  if (maquinas.Vacio()) return;
  // Only one machine: its own rows; else every machine's.
  const int uno = maquinas.Uno();
  // The labour hours of each record: (record code, machine) -> hours.
  std::map<std::pair<int, int>, double> horas;
  if (parte.horas_trabajo) {
    // The labour lines are read in one pass before the records, which saves a query for each
    // record.
    calc::TConsulta h(
        ctx, calc::TBase::Principal,
        {std::string("Select Cod_Mantto, Cod_Equipo, Horas_Trabajo Into Memory DbHorasExcel from ") +
         (historia ? "HistoHorRepMttoEqui" : "HorRepManttoEqui")});
    // `uno` is positive only for a single machine; otherwise the hours of every machine are read
    // and those not exported are simply never looked up.
    if (uno > 0) {
      h.Linea("Where Cod_Equipo = :e");
      h.Param("e").SetAsInteger(uno);
    }
    for (h.Abrir(); !h.q().Eof(); h.q().Next())
      horas[{calc::Entero(h.q().Fields(0)), calc::Entero(h.q().Fields(1))}] += calc::Numero(h.q().Fields(2));
  }
  // One list for each machine, so the result is grouped by machine whatever order the query
  // returns.
  std::vector<std::vector<TFilaManttoEquiExcel>> por_equipo(maquinas.Cuantos());
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMantto",
                     std::string("from ") + (historia ? "HistoManttoEqui " : "ManttoEquipos ") +
                         CondicionManttoEquipos(uno, parte.taller, parte.desde, parte.hasta).toStdString()});
  // Since rows are appended to their machine's list as they arrive, this orders them by date
  // within each machine, not across machines.
  if (parte.por_fecha) q.Linea("ORDER BY Fecha");
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int equipo = calc::Entero(q.Campo("COD_EQUIPO"));
    const std::optional<std::size_t> lugar = maquinas.Lugar(equipo);
    // With several machines the query is not limited to one, so records of machines outside the
    // selection are dropped here.
    if (!lugar) continue;
    TFilaManttoEquiExcel f;
    f.Matricula = maquinas.Matricula(*lugar);
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Factura = calc::Texto(q.Campo("FACTURA")).left(12);
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    if (parte.horas_trabajo) {
      // The live record's code, or the history record's original one.
      const int registro = calc::Entero(q.Campo(historia ? "COD_MANTTO" : "CODIGO"));
      // A record without labour lines has no entry, and its row keeps the initial value of Horas.
      if (const auto h = horas.find({registro, equipo}); h != horas.end()) f.Horas = h->second;
    } else {
      f.Horas = calc::Numero(q.Campo("HORAS"));
    }
    por_equipo[*lugar].push_back(std::move(f));
    // Called once for each record kept, so skipped ones do not advance the progress.
    if (paso) paso();
  }
  for (std::vector<TFilaManttoEquiExcel>& suyas : por_equipo)
    for (TFilaManttoEquiExcel& f : suyas) filas.push_back(std::move(f));
}

std::vector<kit::TFilaExcel> CeldasManttoEquiExcel(const std::vector<TFilaManttoEquiExcel>& filas) {
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaManttoEquiExcel& f : filas)
    r.push_back({f.Matricula, f.Fecha, f.Horas, f.Factura, f.TotalMob, f.TotalMat, f.Total, f.Taller});
  return r;
}

std::vector<kit::TFilaExcel> ReunirManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                   int equipo, const std::function<void()>& paso) {
  std::vector<TFilaManttoEquiExcel> filas;
  // VehiSele 0 means the selected machine only; other values take the machines of the filter.
  const bool uno = c.VehiSele == 0;
  // "Equipo Seleccionado" without a machine exports none.
  if (!(uno && equipo <= 0)) {
    for (const bool historia : {false, true}) {
      // The live pass always runs, and the history pass only when the criteria ask for it.
      if (historia && !c.ConHistorico) continue;
      const TParteManttoEquiExcel parte{historia, true, false, c.Taller, c.Desde, c.Hasta};
      // The filter's list is asked for once in each pass, since it depends on whether live or
      // history machines are wanted.
      ReunirManttoEquipos(ctx, parte, uno ? std::vector<int>{equipo} : EquiposDelFiltro(ctx, historia), filas,
                          paso);
    }
  }
  // By plate and date, live and history records together.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaManttoEquiExcel& a, const TFilaManttoEquiExcel& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Fecha < b.Fecha;
  });
  return CeldasManttoEquiExcel(filas);
}

TResultadoExcel ExportarManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int equipo,
                                        const std::function<QString()>& elegir, ss::IDocumentOpener* abrir,
                                        QString* ruta, IProgresoMantto* progreso) {
  return kit::ExportarFilasExcel(
      ColumnasExcelManttoEqui(),
      [&](const std::function<void()>& paso) { return ReunirManttoEquiExcel(ctx, c, equipo, paso); }, elegir, abrir,
      ruta, progreso);
}

std::string ClausulaManttoExcel(int vehiculo, const TCriteriosExcelMantto& c) {
  std::string clausula;
  // Any code from 0 up filters by vehicle, and a negative one means all of them. Declaracion
  // therefore turns 0 into -1, or the export would look for vehicle 0.
  if (vehiculo >= 0) Anadir(clausula, "Matricula = " + std::to_string(vehiculo));
  if (c.Taller > 0) Anadir(clausula, "Taller = " + std::to_string(c.Taller));
  // Either date may be missing, leaving that side open; both limits are inclusive.
  if (c.Desde.isValid()) Anadir(clausula, "Fecha >= '" + common::FechaSql(c.Desde).toStdString() + "'");
  if (c.Hasta.isValid()) Anadir(clausula, "Fecha <= '" + common::FechaSql(c.Hasta).toStdString() + "'");
  return clausula;
}

std::vector<TFilaExcelMantto> ReunirManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso) {
  // Uses the same declaration and scope as ExportarManttoExcel, so the rows gathered here follow
  // the same rules as the exported ones.
  return kit::ReunirExportacion(ctx, Declaracion(c, historico), Alcance(c, vehiculo, historico, filtro),
                                paso);
}

std::vector<kit::TColumnaExcel> ColumnasExcelMantto() {
  using TClase = kit::TColumnaExcel::TClase;
  // PEDIDO has width 10 to match the cut made when the record is read.
  return {{"PEDIDO", TClase::Texto, 10}, {"MATRICULA", TClase::Texto}, {"FECHA", TClase::Fecha},
          {"KILOMETROS", TClase::Numero},  {"HORAS", TClase::Numero},     {"TOTAL", TClase::Numero},
          {"FACTURA", TClase::Texto},      {"TALLER", TClase::Texto}};
}

std::vector<kit::TFilaExcel> FilasExcelMantto(const std::vector<TFilaExcelMantto>& filas) {
  // Reuses the cell function of the export, so both give the same cells for a row.
  return kit::CeldasExportacion<TFilaExcelMantto>(CeldasMantto, filas);
}

TResultadoExcel ExportarManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int vehiculo,
                                    bool historico, const app::shell::TFiltroVehiculos& filtro,
                                    const std::function<QString()>& elegir, ss::IDocumentOpener* abrir,
                                    QString* ruta, IProgresoMantto* progreso) {
  return kit::ExportarVehiculos(ctx, Declaracion(c, historico), Alcance(c, vehiculo, historico, filtro),
                                elegir, abrir, ruta, progreso);
}

}  // namespace mantto
