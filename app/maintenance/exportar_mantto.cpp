#include "app/maintenance/exportar_mantto.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace mantto {

namespace ss = platform::spreadsheet;

namespace {

void Anadir(std::string& clausula, const std::string& condicion) {
  clausula += clausula.empty() ? " Where " : " and ";
  clausula += condicion;
}

// The records of one vehicle in Mantenimiento or HistoMantto.
void ReunirVehiculo(const calc::CalcContext& ctx, const std::string& tabla, int vehiculo,
                    const TCriteriosExcelMantto& c, bool porFecha, std::vector<TFilaExcelMantto>& filas,
                    const std::function<void()>& paso) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMantto", "from " + tabla + ClausulaManttoExcel(vehiculo, c)});
  if (porFecha) q.Linea("ORDER BY Fecha");
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaExcelMantto f;
    f.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO")).left(10);
    f.Vehiculo = calc::Entero(q.Campo("MATRICULA"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    f.Total = calc::Numero(q.Campo("TOTAL_MANTTO"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

// The vehicles of the filter: Matriculas.CODIGO or HistoMatriculas.COD_MATRI.
std::vector<int> Vehiculos(const calc::CalcContext& ctx, bool historia, const app::shell::TFiltroVehiculos& filtro) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMatri", std::string("from ") +
                                                         (historia ? "HistoMatriculas" : "Matriculas") +
                                                         calc::CondicionVehiculos(filtro)});
  if (historia) q.Linea("ORDER BY Matricula");
  std::vector<int> codigos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    codigos.push_back(calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO")));
  }
  return codigos;
}

}  // namespace

std::string ClausulaManttoExcel(int vehiculo, const TCriteriosExcelMantto& c) {
  std::string clausula;
  if (vehiculo >= 0) Anadir(clausula, "Matricula = " + std::to_string(vehiculo));
  if (c.Taller > 0) Anadir(clausula, "Taller = " + std::to_string(c.Taller));
  if (c.Desde.isValid()) Anadir(clausula, "Fecha >= '" + common::FechaSql(c.Desde).toStdString() + "'");
  if (c.Hasta.isValid()) Anadir(clausula, "Fecha <= '" + common::FechaSql(c.Hasta).toStdString() + "'");
  return clausula;
}

std::vector<TFilaExcelMantto> ReunirManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso) {
  std::vector<TFilaExcelMantto> filas;
  const bool uno = c.VehiSele == 0;
  if (historico) {
    // Written in the order gathered: each vehicle's records by date.
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, "HistoMantto", v, c, true, filas, paso);
    }
    return filas;
  }
  for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, false, filtro)) {
    ReunirVehiculo(ctx, "Mantenimiento", v, c, false, filas, paso);
  }
  if (c.ConHistorico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, "HistoMantto", v, c, false, filas, paso);
    }
  }
  // Live and history records together, by vehicle and date.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelMantto& a, const TFilaExcelMantto& b) {
    if (a.Vehiculo != b.Vehiculo) return a.Vehiculo < b.Vehiculo;
    return a.Fecha < b.Fecha;  // no date first
  });
  return filas;
}

std::vector<ss::TExportColumn> ColumnasExcelMantto() {
  using ss::TAlign;
  using ss::TColumnKind;
  return {{"PEDIDO", TColumnKind::Text, TAlign::Left},
          {"MATRICULA", TColumnKind::Text, TAlign::Left},
          {"FECHA", TColumnKind::Date, TAlign::Left},
          {"KILOMETROS", TColumnKind::Float, TAlign::Right, "#,##0.00"},
          {"HORAS", TColumnKind::Float, TAlign::Right, "#,##0.00"},
          {"TOTAL", TColumnKind::Float, TAlign::Right, "#,##0.00"},
          {"FACTURA", TColumnKind::Text, TAlign::Left},
          {"TALLER", TColumnKind::Text, TAlign::Left}};
}

std::vector<std::vector<ss::TCell>> CeldasExcelMantto(const std::vector<TFilaExcelMantto>& filas) {
  std::vector<std::vector<ss::TCell>> celdas;
  celdas.reserve(filas.size());
  for (const TFilaExcelMantto& f : filas) {
    celdas.push_back({ss::TCell::Text(f.NumPedido), ss::TCell::Text(f.Matricula),
                      f.Fecha.isValid() ? ss::TCell::Date(f.Fecha) : ss::TCell(), ss::TCell::Number(f.Kilometros),
                      ss::TCell::Number(f.Horas), ss::TCell::Number(f.Total), ss::TCell::Text(f.Factura),
                      ss::TCell::Text(f.Taller)});
  }
  return celdas;
}

TResultadoExcel ExportarManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int vehiculo,
                                    bool historico, const app::shell::TFiltroVehiculos& filtro,
                                    const std::function<QString()>& elegir, ss::IDocumentOpener* abrir,
                                    QString* ruta, IProgresoMantto* progreso) {
  try {
    std::vector<TFilaExcelMantto> filas;
    {
      TFaseProgreso fase(progreso, TTituloProgreso::Actualizando);
      filas = ReunirManttoExcel(ctx, c, vehiculo, historico, filtro, [&fase] { fase.Avanzar(); });
    }
    if (filas.empty()) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para generar el archivo Excel"),
                             common::TipoMensaje::Atencion);
      return TResultadoExcel::SinDatos;
    }
    const QString elegido = elegir ? elegir() : QString();
    if (elegido.isEmpty()) return TResultadoExcel::SinArchivo;
    const QString archivo = ss::XlsxFileName(elegido);
    ss::TVectorRowSource fuente(ColumnasExcelMantto(), CeldasExcelMantto(filas));
    {
      TFaseProgreso fase(progreso, TTituloProgreso::PasaExcel);
      ss::TExportOptions opciones;
      opciones.onRowWritten = [&fase] { fase.Avanzar(); };
      ss::ExportRows(archivo, fuente, opciones);
    }
    if (ruta) *ruta = archivo;
    if (abrir) abrir->Open(archivo);
    return TResultadoExcel::Escrito;
  } catch (...) {
    common::MostrarMensaje(QString(), QStringLiteral("No se ha podido crear el Archivo Excel."),
                           common::TipoMensaje::Informacion);
    common::tExcepcion::Procesar(std::current_exception(), QString());
    return TResultadoExcel::Fallo;
  }
}

}  // namespace mantto
