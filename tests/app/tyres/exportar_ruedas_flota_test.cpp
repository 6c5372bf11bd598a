// "Pasar Datos a Excel" of tyre jobs over a generated fleet: every vehicle's
// jobs are read at once, each live job's use taken from its own vehicle's
// counters, and the workbook equals, row for row, the one made of each
// vehicle's own export one vehicle after another (by code).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tyres/exportar_ruedas.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace ruedas::testing {
namespace {

class ExportarRuedasFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 30), 30);
    // A tyre job beside each maintenance record, and the older ones of every
    // fourth vehicle in the history as well.
    calc::TConsulta(
        ctx(), calc::TBase::Principal,
        {"Insert Into Ruedas (Matricula, S_Matricula, Fecha, Cantidad, Kilometros, Horas, Total, Factura,",
         "Taller, S_Taller) Select Matricula, S_Matricula, Fecha, 2, Kilometros, Horas, Total_Mantto,",
         "Factura, Taller, S_Taller from Mantenimiento"})
        .Ejecutar();
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo, Matricula Into Memory DbFlotaRuedas from Matriculas"});
    int n = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next(), ++n) {
      const int codigo = calc::Entero(q.Campo("CODIGO"));
      vehiculos_.push_back(codigo);
      if (n % 4 != 0) continue;
      Insertar("HistoMatriculas",
               {{"COD_MATRI", codigo}, {"MATRICULA", calc::Texto(q.Campo("MATRICULA")).toStdString()}});
      calc::TConsulta(
          ctx(), calc::TBase::Principal,
          {"Insert Into HistoRuedas (Matricula, S_Matricula, Fecha, Cantidad, Kilometros, Km_Rueda, Total,",
           "Taller, S_Taller) Select Matricula, S_Matricula, Fecha, Cantidad, Kilometros, 1000, Total,",
           "Taller, S_Taller from Ruedas Where Matricula = " + std::to_string(codigo)})
          .Ejecutar();
    }
    std::sort(vehiculos_.begin(), vehiculos_.end());
  }
  std::vector<int> vehiculos_;  // by code
};

TEST_F(ExportarRuedasFlotaTest, EveryVehiclesWorkbookIsEachVehiclesOwnExportRowForRow) {
  TCriteriosExcelRuedas c;
  c.ConHistorico = true;
  c.Desde = hoy_.addDays(-120);
  c.VehiSele = 0;
  std::vector<TFilaExcelRueda> propias;
  for (int v : vehiculos_)
    for (TFilaExcelRueda& f : ReunirRuedasExcel(ctx(), c, v, false, {})) propias.push_back(f);
  ASSERT_GT(propias.size(), vehiculos_.size());
  // The live jobs' use comes from their vehicle's counters.
  EXPECT_GT(propias.front().KmUso, 0);
  const testsupport::TFilasLibro esperado =
      testsupport::LibroDe(carpeta_ + "/propias.xlsx", ColumnasExcelRuedas(), FilasExcelRuedas(propias));

  c.VehiSele = 1;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  ASSERT_EQ(ExportarRuedasExcel(
                ctx(), c, 0, false, {}, [&] { return QString::fromStdString(carpeta_ + "/flota.xlsx"); },
                nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  testsupport::ExpectMismoLibro(ruta, esperado);
}

}  // namespace
}  // namespace ruedas::testing
