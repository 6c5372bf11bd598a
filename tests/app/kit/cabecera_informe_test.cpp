// The report page header: holder and user always; logo (sized by the
// settings, else by the picture) and version line where the report shows them.
#include <gtest/gtest.h>

#include "app/kit/cabecera_informe.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::cabecera_informe_test {
namespace {

using CabeceraInformeTest = calc::testing::CalcTest;

TEST_F(CabeceraInformeTest, LogoAndVersionOnlyWhereTheReportShowsThem) {
  estado().Config.Titular = "TRANSPORTES SUR";
  estado().Config.Usuario = "ANA";
  const platform::report::StandardPageData sencilla = CabeceraInforme(ctx());
  EXPECT_EQ(sencilla.holder, "TRANSPORTES SUR");
  EXPECT_EQ(sencilla.user, "ANA");
  EXPECT_FALSE(sencilla.show_logo);
  EXPECT_TRUE(sencilla.program_version.isEmpty());

  const QImage logo(40, 20, QImage::Format_RGB32);
  const platform::report::StandardPageData completa = CabeceraInforme(ctx(), logo, true);
  EXPECT_TRUE(completa.show_logo);
  EXPECT_EQ(completa.logo_width_px, 40);
  EXPECT_EQ(completa.logo_height_px, 20);
  EXPECT_FALSE(completa.program_version.isEmpty());
  estado().Config.W_Foto_Infor = 120;
  estado().Config.H_Foto_Infor = 60;
  const platform::report::StandardPageData ajustada = CabeceraInforme(ctx(), logo, true);
  EXPECT_EQ(ajustada.logo_width_px, 120);
  EXPECT_EQ(ajustada.logo_height_px, 60);
}

}  // namespace
}  // namespace kit::cabecera_informe_test
