#include "app/kit/exportar_vehiculos.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/filtros_calc.h"
#include "app/kit/filas_por_vehiculo.h"

namespace kit {

namespace {

// The chosen vehicles of a part, each once, in their list's order, chosen
// in `elegidos` in that order.
std::vector<TVehiculoExportado> Vehiculos(const calc::CalcContext& ctx, const TAlcanceExportacion& a,
                                          bool historia, TFilasPorVehiculo& elegidos) {
  std::vector<TVehiculoExportado> vehiculos;
  const bool uno = a.VehiSele == 0;
  // A vehicle without its code would take every vehicle's rows.
  if (uno && a.vehiculo <= 0) return vehiculos;
  if (uno && historia) {
    elegidos.Elegir(a.vehiculo);
    return {{a.vehiculo, 0, 0}};
  }
  // Only the fields the rows need: the vehicle record's pictures and notes
  // are not read.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {historia ? "Select Cod_Matri, Matricula Into Memory DbVehiExportacion"
                              : "Select Codigo, Kilometros, Total_Horas Into Memory DbVehiExportacion"});
  if (uno) {
    q.Linea("from Matriculas Where Codigo = :c");
    q.Param("c").SetAsInteger(a.vehiculo);
  } else {
    q.Linea(std::string("from ") + (historia ? "HistoMatriculas" : "Matriculas") +
            calc::CondicionVehiculos(a.filtro));
    if (historia) q.Linea("ORDER BY Matricula");
  }
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TVehiculoExportado v;
    v.codigo = calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO"));
    if (!elegidos.Elegir(v.codigo)) continue;
    if (!historia) {
      v.km = calc::Entero(q.Campo("KILOMETROS"));
      v.horas = calc::Numero(q.Campo("TOTAL_HORAS"));
    }
    vehiculos.push_back(v);
  }
  // The selected vehicle is exported even when the vehicle list lacks it.
  if (uno && vehiculos.empty() && elegidos.Elegir(a.vehiculo)) vehiculos.push_back({a.vehiculo, 0, 0});
  return vehiculos;
}

}  // namespace

void RecorrerExportacion(const calc::CalcContext& ctx, const TTablasExportacion& tablas,
                         const TAlcanceExportacion& a, bool historia, const TFilaVehiculo& fila) {
  TFilasPorVehiculo elegidos;
  const std::vector<TVehiculoExportado> vehiculos = Vehiculos(ctx, a, historia, elegidos);
  if (vehiculos.empty()) return;
  const int uno = a.VehiSele == 0 ? a.vehiculo : 0;
  calc::TConsulta q(
      ctx, calc::TBase::Principal,
      {"Select * Into Memory DbFilasExportacion",
       "from " + (historia ? tablas.historico : tablas.vivo) + tablas.condicion(historia, uno)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const std::optional<std::size_t> lugar = elegidos.Lugar(calc::Entero(q.Campo("MATRICULA")));
    if (lugar) fila(q, vehiculos[*lugar], *lugar);
  }
}

TValorExcel FechaExcel(const QDate& fecha) {
  if (fecha.isValid()) return fecha;
  return std::monostate{};
}

}  // namespace kit
