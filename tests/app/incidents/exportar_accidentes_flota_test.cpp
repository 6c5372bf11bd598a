// "Pasar Datos a Excel" of accidents over a generated fleet: every
// vehicle's accidents are read at once, and the workbook equals, row for
// row, the one made of each vehicle's own export one vehicle after another
// (by plate).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/incidents/exportar_accidentes.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace incidencias::testing {
namespace {

class ExportarAccidentesFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 40), 40);
    // An accident beside each breakdown (two for every third vehicle, one
    // of them a day later), with the breakdown's driver.
    calc::TConsulta(
        ctx(), calc::TBase::Principal,
        {"Insert Into Accidentes (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Kilometros,",
         "Taller, S_Taller, Total, Dias_Taller) Select Matricula, S_Matricula, FechaInicio, Conductor,",
         "S_Conductor, Kilometros, Taller, S_Taller, Total_Rep, Dias_Taller from Averias"})
        .Ejecutar();
    calc::TConsulta q(
        ctx(), calc::TBase::Principal,
        {"Select Codigo, Matricula Into Memory DbFlotaAcci from Matriculas Order By Matricula"});
    int n = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next(), ++n) {
      const int codigo = calc::Entero(q.Campo("CODIGO"));
      vehiculos_.emplace_back(calc::Texto(q.Campo("MATRICULA")).toStdString(), codigo);
      if (n % 3 != 0) continue;
      calc::TConsulta(ctx(), calc::TBase::Principal,
                      {"Insert Into Accidentes (Matricula, S_Matricula, Fecha, Kilometros, Total)",
                       "Select Matricula, S_Matricula, FechaInicio + 1, Kilometros + 5, 10 from Averias",
                       "Where Matricula = " + std::to_string(codigo)})
          .Ejecutar();
    }
    std::sort(vehiculos_.begin(), vehiculos_.end());
  }
  std::vector<std::pair<std::string, int>> vehiculos_;  // plate and code, by plate
};

TEST_F(ExportarAccidentesFlotaTest, EveryVehiclesWorkbookIsEachVehiclesOwnExportRowForRow) {
  TCriteriosExcelAccidentes c;
  c.Desde = hoy_.addDays(-200);
  c.VehiSele = 0;
  std::vector<TFilaExcelAccidente> propias;
  for (const auto& [matricula, v] : vehiculos_)
    for (TFilaExcelAccidente& f : ReunirAccidentesExcel(ctx(), c, v, false, {})) propias.push_back(f);
  ASSERT_GT(propias.size(), vehiculos_.size() / 2);
  const testsupport::TFilasLibro esperado = testsupport::LibroDe(
      carpeta_ + "/propias.xlsx", ColumnasExcelAccidentes(), FilasExcelAccidentes(propias));

  c.VehiSele = 1;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  ASSERT_EQ(ExportarAccidentesExcel(
                ctx(), c, 0, false, {}, [&] { return QString::fromStdString(carpeta_ + "/flota.xlsx"); },
                nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  testsupport::ExpectMismoLibro(ruta, esperado);
}

}  // namespace
}  // namespace incidencias::testing
