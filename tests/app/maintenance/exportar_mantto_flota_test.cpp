// "Pasar Datos a Excel" of maintenance records over a generated fleet: the
// records of every vehicle are read for the whole selection at once, and the
// workbook equals, row for row, the one made of each vehicle's own export
// one vehicle after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/maintenance/exportar_mantto.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace mantto::testing {
namespace {

using testsupport::TFilasLibro;

class ExportarManttoFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 40), 40);
    // Every fourth vehicle has its older records in the history too.
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo, Matricula, Empresa Into Memory DbFlotaMantto from Matriculas"});
    int n = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next(), ++n) {
      const int codigo = calc::Entero(q.Campo("CODIGO"));
      vehiculos_.push_back(codigo);
      if (n == 0) empresa_ = calc::Entero(q.Campo("EMPRESA"));
      if (calc::Entero(q.Campo("EMPRESA")) == empresa_) de_empresa_.push_back(codigo);
      if (n % 4 != 0) continue;
      Insertar("HistoMatriculas", {{"COD_MATRI", codigo},
                                   {"MATRICULA", calc::Texto(q.Campo("MATRICULA")).toStdString()},
                                   {"EMPRESA", calc::Entero(q.Campo("EMPRESA"))}});
      calc::TConsulta(
          ctx(), calc::TBase::Principal,
          {"Insert Into HistoMantto (Matricula, S_Matricula, Fecha, Kilometros, Horas, Total_Mantto,",
           "Factura, S_Taller, Taller, Num_Pedido, Cod_Mantto)",
           "Select Matricula, S_Matricula, Fecha, Kilometros, Horas, Total_Mantto, Factura, S_Taller,",
           "Taller, Num_Pedido, Codigo from Mantenimiento",
           "Where Matricula = " + std::to_string(codigo) + " and Fecha < '" +
               common::FechaSql(hoy_.addDays(-150)).toStdString() + "'"})
          .Ejecutar();
    }
    std::sort(vehiculos_.begin(), vehiculos_.end());
    std::sort(de_empresa_.begin(), de_empresa_.end());
  }

  // The workbook of the rows given, written through the export flow, read back.
  TFilasLibro Libro(const char* nombre, const std::vector<TFilaExcelMantto>& filas) {
    return testsupport::LibroDe(carpeta_ + "/" + nombre, ColumnasExcelMantto(), FilasExcelMantto(filas));
  }

  std::vector<int> vehiculos_, de_empresa_;  // by code
  int empresa_ = 0;
};

TEST_F(ExportarManttoFlotaTest, EveryVehiclesWorkbookIsEachVehiclesOwnExportRowForRow) {
  TCriteriosExcelMantto c;
  c.Desde = hoy_.addDays(-200);  // cuts through every vehicle's records
  c.VehiSele = 0;
  // Each vehicle's own export (with its history): the live export lists
  // them one after another by vehicle code, the history page's export the
  // archived vehicles by plate.
  std::map<int, std::vector<TFilaExcelMantto>> propias, archivadas;
  c.ConHistorico = true;
  for (int v : vehiculos_) propias[v] = ReunirManttoExcel(ctx(), c, v, false, {});
  std::vector<std::pair<std::string, int>> por_matricula;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Cod_Matri, Matricula Into Memory DbArchivados from HistoMatriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next())
      por_matricula.emplace_back(calc::Texto(q.Campo("MATRICULA")).toStdString(),
                                 calc::Entero(q.Campo("COD_MATRI")));
  }
  std::sort(por_matricula.begin(), por_matricula.end());
  std::vector<int> archivados;
  for (const auto& [matricula, v] : por_matricula) {
    archivados.push_back(v);
    archivadas[v] = ReunirManttoExcel(ctx(), c, v, true, {});
  }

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
    std::vector<TFilaExcelMantto> esperadas;
    for (int v : caso.historico ? archivados : caso.empresa > 0 ? de_empresa_ : vehiculos_) {
      const std::vector<TFilaExcelMantto>& suyas = caso.historico ? archivadas[v] : propias[v];
      esperadas.insert(esperadas.end(), suyas.begin(), suyas.end());
    }
    ASSERT_GT(esperadas.size(), archivados.size());
    const TFilasLibro esperado = Libro("propias.xlsx", esperadas);

    c.VehiSele = 1;
    c.ConHistorico = !caso.historico;
    int pasos = 0;
    QString ruta;
    common::TRespuestasSimuladas respuestas;
    ASSERT_EQ(ExportarManttoExcel(
                  ctx(), c, 0, caso.historico, filtro,
                  [&] { return QString::fromStdString(carpeta_ + "/flota.xlsx"); }, nullptr, &ruta),
              TResultadoExcel::Escrito);
    EXPECT_EQ(ReunirManttoExcel(ctx(), c, 0, caso.historico, filtro, [&] { ++pasos; }).size(),
              esperadas.size());
    EXPECT_EQ(pasos, static_cast<int>(esperadas.size()));
    testsupport::ExpectMismoLibro(ruta, esperado);
  }
}

// The machines' maintenance export of every machine: each machine's records
// under its plate with their labour hours, as its own export gives them.
TEST_F(ExportarManttoFlotaTest, EveryMachinesWorkbookIsEachMachinesOwnExportRowForRow) {
  std::vector<int> equipos;
  for (int i = 0; i < 6; ++i)
    equipos.push_back(Insertar("Equipos1", {{"COD_EQUIPO", "E" + std::to_string(i)},
                                            {"MATRI_EQUI", "M-" + std::to_string(5 - i)},
                                            {"ESTADO_EQUI", "0"}}));
  // Records written across the machines (the last has none), some with
  // labour lines.
  for (int n = 0; n < 15; ++n) {
    const int e = equipos[static_cast<std::size_t>((n * 2) % 5)];
    const int registro = Insertar("ManttoEquipos", {{"COD_EQUIPO", e},
                                                    {"FECHA", calc::DiaMotor(hoy_.addDays(-10 * n))},
                                                    {"FACTURA", "F-" + std::to_string(n)},
                                                    {"TOTAL", 10.0 * n}});
    for (int l = 0; l < n % 3; ++l)
      Insertar("HorRepManttoEqui", {{"COD_MANTTO", registro}, {"COD_EQUIPO", e}, {"HORAS_TRABAJO", 1.5 + l}});
  }
  TCriteriosExcelMantto c;
  c.Desde = hoy_.addDays(-120);
  c.VehiSele = 0;
  // The sheet lists by plate: the machines were given plates in the
  // opposite order to their codes.
  std::vector<kit::TFilaExcel> por_matricula;
  for (auto e = equipos.rbegin(); e != equipos.rend(); ++e)
    for (kit::TFilaExcel& f : ReunirManttoEquiExcel(ctx(), c, *e)) por_matricula.push_back(f);
  ASSERT_GT(por_matricula.size(), equipos.size());
  const TFilasLibro esperado =
      testsupport::LibroDe(carpeta_ + "/propias.xlsx", ColumnasExcelManttoEqui(), por_matricula);

  c.VehiSele = 1;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  ASSERT_EQ(
      ExportarManttoEquiExcel(
          ctx(), c, 0, [&] { return QString::fromStdString(carpeta_ + "/equipos.xlsx"); }, nullptr, &ruta),
      TResultadoExcel::Escrito);
  testsupport::ExpectMismoLibro(ruta, esperado);
}

}  // namespace
}  // namespace mantto::testing
