// "Pasar Datos a Excel" of breakdowns over a generated fleet: the
// breakdowns of every vehicle are read for the whole selection at once, and
// the workbook equals, row for row, the one made of each vehicle's own
// export one vehicle after another (by plate).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/breakdowns/exportar_averias.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace averias::testing {
namespace {

using testsupport::TFilasLibro;

class ExportarAveriasFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 50), 50);
    // Every fourth vehicle has its breakdown in the history as well (a live
    // and a history row on one date: the live one first).
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo, Matricula, Empresa Into Memory DbFlotaAver from Matriculas"});
    int n = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next(), ++n) {
      const int codigo = calc::Entero(q.Campo("CODIGO"));
      const std::string matricula = calc::Texto(q.Campo("MATRICULA")).toStdString();
      const int empresa = calc::Entero(q.Campo("EMPRESA"));
      if (n == 0) empresa_ = empresa;
      vehiculos_.push_back({matricula, codigo, empresa});
      if (n % 4 != 0) continue;
      archivados_.push_back({matricula, codigo, empresa});
      Insertar("HistoMatriculas", {{"COD_MATRI", codigo}, {"MATRICULA", matricula}, {"EMPRESA", empresa}});
      calc::TConsulta(
          ctx(), calc::TBase::Principal,
          {"Insert Into HistoAverias (Matricula, S_Matricula, Estado, Num_Pedido, FechaInicio, FechaFin,",
           "Taller, S_Taller, Kilometros, Horas, Dias_Taller, Factura, Total_Mob, Total_Mat,",
           "Total_Rep_Ext, Total_Rep, Cod_Averia)",
           "Select Matricula, S_Matricula, Estado, Num_Pedido, FechaInicio, FechaFin, Taller, S_Taller,",
           "Kilometros, Horas, Dias_Taller, Factura, Total_Mob, Total_Mat, Total_Rep_Ext, Total_Rep,",
           "Codigo from Averias Where Matricula = " + std::to_string(codigo)})
          .Ejecutar();
    }
    std::sort(vehiculos_.begin(), vehiculos_.end());
    std::sort(archivados_.begin(), archivados_.end());
  }

  // The workbook of the rows given, written through the export flow, read back.
  TFilasLibro Libro(const char* nombre, const std::vector<TFilaExcelAveria>& filas) {
    return testsupport::LibroDe(carpeta_ + "/" + nombre, ColumnasExcelAverias(), FilasExcelAverias(filas));
  }

  struct TVehiculo {
    std::string matricula;
    int codigo, empresa;
    bool operator<(const TVehiculo& o) const { return matricula < o.matricula; }
  };
  std::vector<TVehiculo> vehiculos_, archivados_;  // by plate
  int empresa_ = 0;
};

TEST_F(ExportarAveriasFlotaTest, EveryVehiclesWorkbookIsEachVehiclesOwnExportRowForRow) {
  TCriteriosExcelAverias c;
  c.Desde = hoy_.addDays(-150);  // about half the fleet's breakdowns
  c.VehiSele = 0;
  // Each vehicle's own export (with its history, or the history page's).
  std::map<int, std::vector<TFilaExcelAveria>> propias, archivadas;
  c.ConHistorico = true;
  for (const TVehiculo& v : vehiculos_) propias[v.codigo] = ReunirAveriasExcel(ctx(), c, v.codigo, false, {});
  for (const TVehiculo& v : archivados_)
    archivadas[v.codigo] = ReunirAveriasExcel(ctx(), c, v.codigo, true, {});

  struct Caso {
    const char* nombre;
    bool historico;
    int empresa;  // 0: every company
  };
  const Caso casos[] = {
      {"live with history", false, 0},
      {"one company", false, empresa_},
      {"history page", true, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    app::shell::TFiltroVehiculos filtro;
    filtro.Empresa = caso.empresa;
    // One vehicle after another by plate.
    std::vector<TFilaExcelAveria> esperadas;
    for (const TVehiculo& v : caso.historico ? archivados_ : vehiculos_) {
      if (caso.empresa > 0 && v.empresa != caso.empresa) continue;
      const std::vector<TFilaExcelAveria>& suyas = caso.historico ? archivadas[v.codigo] : propias[v.codigo];
      esperadas.insert(esperadas.end(), suyas.begin(), suyas.end());
    }
    ASSERT_FALSE(esperadas.empty());
    const TFilasLibro esperado = Libro("propias.xlsx", esperadas);

    c.VehiSele = 1;
    c.ConHistorico = !caso.historico;
    QString ruta;
    common::TRespuestasSimuladas respuestas;
    ASSERT_EQ(ExportarAveriasExcel(
                  ctx(), c, 0, caso.historico, filtro,
                  [&] { return QString::fromStdString(carpeta_ + "/flota.xlsx"); }, nullptr, &ruta),
              kit::TResultadoExcel::Escrito);
    testsupport::ExpectMismoLibro(ruta, esperado);
  }
}

}  // namespace
}  // namespace averias::testing
