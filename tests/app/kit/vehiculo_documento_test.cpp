// A document's vehicle read from Matriculas: what the editors copy onto
// their records, and whether its documents take kilometres and hours.
#include "app/kit/vehiculo_documento.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/app/calc/calc_fixture.h"

namespace kit::vehiculo_documento_test {
namespace {

using calc::testing::CalcTest;

// Checks how a vehicle's row becomes the data a document carries. A full Matriculas row is
// inserted, read back by its key through LeerVehiculoDocumento and compared field by field. The
// meter rule is then tried on records built in memory, since it depends on ControlMantto alone.
// The class adds nothing to CalcTest and only gives the test a suite name.
class VehiculoDocumentoTest : public CalcTest {};

TEST_F(VehiculoDocumentoTest, ReadsTheVehicleAndItsMeterRule) {
  const int v = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"},
                                        {"COD_UNIDAD", "U-7"},
                                        {"EMPRESA", 3},
                                        {"S_EMPRESA", "TRANSPORTES"},
                                        {"MARCA", 5},
                                        {"S_MARCA", "VOLVO"},
                                        {"MODELO", 6},
                                        {"S_MODELO", "FH"},
                                        {"TIPO_VEHI", 2},
                                        {"S_TIPOVEHI", "CAMION"},
                                        {"ESTADO_VEHI", "2"},
                                        {"CONTROL_MANTTO", 2},
                                        {"KILOMETROS", 60000},
                                        {"TOTAL_HORAS", 812.5}});
  const TVehiculoDocumento d = LeerVehiculoDocumento(ctx(), v);
  EXPECT_EQ(d.Codigo, v);
  // The header joins the plate and the unit code with a slash between spaces.
  EXPECT_EQ(d.Cabecera(), "1234-BCD / U-7");
  EXPECT_EQ(d.Empresa, 3);
  EXPECT_EQ(d.SEmpresa, "TRANSPORTES");
  EXPECT_EQ(d.Marca, 5);
  EXPECT_EQ(d.SMarca, "VOLVO");
  EXPECT_EQ(d.Modelo, 6);
  EXPECT_EQ(d.SModelo, "FH");
  EXPECT_EQ(d.TipoVehi, 2);
  EXPECT_EQ(d.STipoVehi, "CAMION");
  EXPECT_EQ(d.Estado, "2");
  EXPECT_EQ(d.Contador().Kilometros, 60000);
  EXPECT_EQ(d.Contador().Horas, 812.5);
  // The test inserted a single vehicle, so v + 100 is a key without a row. The reader throws
  // instead of handing back an empty vehicle.
  EXPECT_THROW(LeerVehiculoDocumento(ctx(), v + 100), std::runtime_error);

  struct Caso {
    int control;
    bool km, horas;
  };
  // Control 0 takes kilometres only, 1 hours only and 2 both.
  for (const Caso& c : {Caso{0, true, false}, Caso{1, false, true}, Caso{2, true, true}}) {
    TVehiculoDocumento x;
    x.ControlMantto = c.control;
    EXPECT_EQ(x.KmHabilitado(), c.km) << c.control;
    EXPECT_EQ(x.HorasHabilitadas(), c.horas) << c.control;
  }
}

}  // namespace
}  // namespace kit::vehiculo_documento_test
