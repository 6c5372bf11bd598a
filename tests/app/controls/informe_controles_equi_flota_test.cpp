// The machines' controls print of "Todos los Equipos" staged set-wide: the
// staged rows are, row for row, each machine's own print one after another
// (the machines as the register holds them), whatever order the controls
// were written in, under a control type and renewal dates.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "app/controls/informe_controles_equi.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace controles::testing {
namespace {

class InformeControlesEquiFlotaTest : public calc::testing::CalcTest {
 protected:
  // The staged rows in the order written.
  std::vector<QStringList> Filas() {
    std::vector<QStringList> filas;
    calc::TConsulta q(ctx(), calc::TBase::Local,
                      {"Select Cod_Equipo, Matri_Equi, S_Control, Renovacion, Importe, Empresa, S_Empresa, Codigo",
                       "Into Memory DbAuxConEqui from AuxDatConEqui Order By Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      QStringList fila;
      for (int i = 0; i < 7; ++i) fila << QString::fromStdString(q.q().Fields(i).AsString());
      filas.push_back(fila);
    }
    return filas;
  }
};

TEST_F(InformeControlesEquiFlotaTest, EveryMachinesControlsAreEachMachinesOwnPrint) {
  common::TRespuestasSimuladas respuestas;
  std::vector<int> equipos;
  for (int i = 0; i < 6; ++i)
    equipos.push_back(Insertar("Equipos1", {{"COD_EQUIPO", "U" + std::to_string(i)},
                                            {"MATRI_EQUI", "E-" + std::to_string(i)},
                                            {"EMPRESA", 1 + i % 2},
                                            {"ESTADO_EQUI", "0"}}));
  // Controls written across the machines (the fifth has none), two types.
  for (int n = 0; n < 20; ++n) {
    const int e = equipos[static_cast<std::size_t>(std::vector<int>{2, 0, 5, 1, 3}[static_cast<std::size_t>(n % 5)])];
    Insertar("DatosControlesEqui", {{"COD_EQUIPO", e},
                                    {"MATRI_EQUI", "E-" + std::to_string(e - equipos[0])},
                                    {"COD_CONTROL", 1 + n % 2},
                                    {"S_CONTROL", n % 2 ? "SEGURO" : "ITV"},
                                    {"RENOVACION", calc::DiaMotor(hoy_.addDays(-11 * ((n * 7) % 10)))},
                                    {"IMPORTE", 10.0 * n},
                                    {"EMPRE_EQUI", 1 + n % 3},
                                    {"S_EMPRE_EQUI", "EMPRESA " + std::to_string(n % 3)}});
  }
  struct TCaso {
    const char* nombre;
    int tipo, desde;
  };
  for (const TCaso& caso : {TCaso{"todo", 0, 0}, TCaso{"tipo y fechas", 2, 60}}) {
    SCOPED_TRACE(caso.nombre);
    const QDate desde = caso.desde > 0 ? hoy_.addDays(-caso.desde) : QDate();
    std::vector<QStringList> propias;
    for (int e : equipos) {
      const int n = LlenarControlesEquiImprimir(ctx(), true, e, std::string(), caso.tipo, desde, {});
      const std::vector<QStringList> suyas = Filas();
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, std::string(), caso.tipo, desde, {}),
              static_cast<int>(propias.size()));
    const std::vector<QStringList> todas = Filas();
    EXPECT_GT(todas.size(), 5u);
    EXPECT_EQ(todas, propias);
  }
  // A register condition keeps to its machines.
  EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, " Where Empresa = 2", 0, {}, {}), 12);
}

}  // namespace
}  // namespace controles::testing
