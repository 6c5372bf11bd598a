// "Pasar Datos a Excel" of a vehicle document list (maintenance records,
// breakdowns, tyre jobs, accidents): the rows of the selected vehicle or of
// every vehicle of the vehicle filter, from the live table, the live table
// and its history, or the history only. A module declares its two tables,
// its criteria, how it reads a row and the order of the sheet; the kit reads
// and orders the rows and hands them to the export flow (exportar_excel.h).
//
// Reading: a constant number of queries whatever the fleet's size. Per part
// (live, then history) the chosen vehicles in one query (Matriculas under the
// vehicle filter; HistoMatriculas by plate for the history), then the part's
// table in one query with the module's criteria and no vehicle condition,
// each row kept only when its vehicle (MATRICULA) is chosen. "Vehículo
// Seleccionado" reads that vehicle alone (none without its code).
//
// Order: a part's rows by vehicle in the order the vehicles were listed
// (each vehicle once), each vehicle's rows by date; then, when the module
// names an order, all rows stably in that order (a live row before a history
// row that ties with it).
#pragma once

#include <QDate>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/exportar_excel.h"
#include "app/shell/estado_programa.h"

namespace kit {

// What the export dialog chose.
struct TAlcanceExportacion {
  int VehiSele = -1;          // 0 "Vehículo Seleccionado", 1 "Todos los Vehículos"; -1 none
  bool ConHistorico = false;  // the live export with the history rows too
  bool historico = false;     // the history page's export: history rows only
  int vehiculo = 0;           // Matriculas.CODIGO (HistoMatriculas.COD_MATRI for the history)
  app::shell::TFiltroVehiculos filtro;
};

// A chosen vehicle as its rows see it: a live vehicle's counters (0 for the
// history's).
struct TVehiculoExportado {
  int codigo = 0;
  int km = 0;
  double horas = 0;
};

// A module's two tables and its criteria.
struct TTablasExportacion {
  std::string vivo, historico;  // "Mantenimiento", "HistoMantto"
  // The rows' condition in one table (" Where ..." or empty); vehiculo 0:
  // any vehicle.
  std::function<std::string(bool historia, int vehiculo)> condicion;
};

// Walks one part's rows of the chosen vehicles: `fila` hears each with its
// vehicle and the vehicle's place in the part's list.
using TFilaVehiculo = std::function<void(calc::TConsulta& q, const TVehiculoExportado& v, std::size_t lugar)>;
void RecorrerExportacion(const calc::CalcContext& ctx, const TTablasExportacion& tablas,
                         const TAlcanceExportacion& alcance, bool historia, const TFilaVehiculo& fila);

template <class TFila>
struct TExportacionVehiculos {
  TTablasExportacion tablas;
  std::function<TFila(calc::TConsulta& q, bool historia, const TVehiculoExportado& v)> leer;
  std::function<QDate(const TFila&)> fecha;
  std::function<bool(const TFila&, const TFila&)> orden;  // the sheet's order; none: as read
  std::vector<TColumnaExcel> columnas;
  std::function<TFilaExcel(const TFila&)> celdas;
};

// The rows to export; `paso` hears each one read.
template <class TFila>
std::vector<TFila> ReunirExportacion(const calc::CalcContext& ctx, const TExportacionVehiculos<TFila>& d,
                                     const TAlcanceExportacion& a, const std::function<void()>& paso = {}) {
  std::vector<TFila> filas;
  if (a.VehiSele < 0) return filas;
  const auto parte = [&](bool historia) {
    std::vector<std::vector<TFila>> por_vehiculo;
    RecorrerExportacion(ctx, d.tablas, a, historia,
                        [&](calc::TConsulta& q, const TVehiculoExportado& v, std::size_t lugar) {
                          if (lugar >= por_vehiculo.size()) por_vehiculo.resize(lugar + 1);
                          por_vehiculo[lugar].push_back(d.leer(q, historia, v));
                          if (paso) paso();
                        });
    for (std::vector<TFila>& suyas : por_vehiculo) {
      std::stable_sort(suyas.begin(), suyas.end(), [&](const TFila& x, const TFila& y) {
        return d.fecha(x) < d.fecha(y);
      });  // no date first
      for (TFila& f : suyas) filas.push_back(std::move(f));
    }
  };
  if (!a.historico) parte(false);
  if (a.historico || a.ConHistorico) parte(true);
  if (d.orden) std::stable_sort(filas.begin(), filas.end(), d.orden);
  return filas;
}

// The worksheet's rows of the rows read.
template <class TFila>
std::vector<TFilaExcel> CeldasExportacion(const std::function<TFilaExcel(const TFila&)>& celdas,
                                          const std::vector<TFila>& filas) {
  std::vector<TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFila& f : filas) r.push_back(celdas(f));
  return r;
}

// The dialog's Accept: the export flow over the rows read.
template <class TFila>
TResultadoExcel ExportarVehiculos(const calc::CalcContext& ctx, const TExportacionVehiculos<TFila>& d,
                                  const TAlcanceExportacion& a, const std::function<QString()>& elegir,
                                  platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                  IProgreso* progreso) {
  return ExportarFilasExcel(
      d.columnas,
      [&](const std::function<void()>& paso) { return CeldasExportacion(d.celdas, ReunirExportacion(ctx, d, a, paso)); },
      elegir, abrir, ruta, progreso);
}

// A date cell's value: none for an unset date.
TValorExcel FechaExcel(const QDate& fecha);

}  // namespace kit
