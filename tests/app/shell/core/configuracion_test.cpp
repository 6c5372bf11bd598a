// The program parameters: loaded from Config, the report logo size rule,
// written back in one edit.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/cargar_configuracion.h"
#include "app/shell/opciones_config.h"
#include "app/shell/tabla_abierta.h"
#include "schema/filas_iniciales.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// Loads the program parameters from the configuration table into the program state and writes them
// back. The tests prepare the stored row, call CargarConfiguracion and compare the values in
// memory with those left in the table, which may differ for the logo size. GuardarConfiguracion is
// checked by loading again after it. The last test matches the configured tax code with the
// choices offered to the user.
class ConfiguracionTest : public testing::ShellTest {
 protected:
  // Edits the existing first row and adds none. It writes the size as given, valid or not, so a
  // test can store what the loader has to correct.
  void PonerLogo(int ancho, int alto) {
    TTablaAbierta config(programa_->Bases.Tabla("TblConfig"));
    config->First();
    config->Edit();
    config->FieldByName("W_FOTO_INFOR").SetAsInteger(ancho);
    config->FieldByName("H_FOTO_INFOR").SetAsInteger(alto);
    config->Post();
  }
  // Reads the table and not the program state, to tell a size corrected in memory from one also
  // stored.
  std::pair<int, int> LogoGuardado() {
    TTablaAbierta config(programa_->Bases.Tabla("TblConfig"));
    config->First();
    return {config->FieldByName("W_FOTO_INFOR").AsInteger(), config->FieldByName("H_FOTO_INFOR").AsInteger()};
  }
};

TEST_F(ConfiguracionTest, FirstRunParametersAreLoaded) {
  CargarConfiguracion(programa_->Bases, programa_->Estado);
  const TConfig& c = programa_->Estado.Config;
  EXPECT_EQ(c.DiasAntelacion, schema::kDiasAntelacion);
  EXPECT_EQ(c.KmAntelacion, schema::kKmAntelacion);
  EXPECT_EQ(c.Horas_Antelacion, schema::kHorasAntelacion);
  // The same initial constant as DiasAntelacion: both parameters start equal.
  EXPECT_EQ(c.Dias_Seg, schema::kDiasAntelacion);
  EXPECT_DOUBLE_EQ(c.Dep_Combus, schema::kDepositoMinimo);
  EXPECT_TRUE(c.Almacen_Repu);
  EXPECT_TRUE(c.F_Cantidad);
  EXPECT_TRUE(c.Empre_Activa);
  EXPECT_FALSE(c.Logo_Activado);
  EXPECT_FALSE(c.Clave_Activa);
  EXPECT_EQ(c.Actu_Tablas, schema::kActuTablas);
  EXPECT_FALSE(programa_->Bases.Tabla("TblConfig").Active());  // closed again
}

TEST_F(ConfiguracionTest, ReportLogoSizeIsMendedAndStoredOnlyWithTheModifyRight) {
  struct TCaso {
    int ancho, alto;
    bool modificar;
    std::pair<int, int> guardado;
  };
  // One bad side replaces both: 300 x 50 becomes 125 x 86 although 50 fits the height. Without the
  // modify right, 126 x 86 is loaded as 125 x 86 but the table keeps 126.
  const TCaso casos[] = {
      {0, 0, true, {125, 86}},    {300, 50, true, {125, 86}}, {100, 80, true, {100, 80}},
      {0, 0, false, {0, 0}},      {126, 86, false, {126, 86}},
  };
  for (const TCaso& caso : casos) {
    PonerLogo(caso.ancho, caso.alto);
    programa_->Estado.Derechos.fModificar = caso.modificar;
    CargarConfiguracion(programa_->Bases, programa_->Estado);
    // Valid sizes run from 1 to 125 wide and from 1 to 86 high, limits included; anything else
    // loads as 125 x 86, whatever the user's rights.
    const bool valido = caso.ancho > 0 && caso.alto > 0 && caso.ancho <= 125 && caso.alto <= 86;
    EXPECT_EQ(programa_->Estado.Config.W_Foto_Infor, valido ? caso.ancho : 125) << caso.ancho;
    EXPECT_EQ(programa_->Estado.Config.H_Foto_Infor, valido ? caso.alto : 86) << caso.alto;
    EXPECT_EQ(LogoGuardado(), caso.guardado) << caso.ancho << "x" << caso.alto;
  }
}

TEST_F(ConfiguracionTest, SavedParametersReadBack) {
  CargarConfiguracion(programa_->Bases, programa_->Estado);
  // A copy: the changes below can reach the program state only through the table and the second
  // load.
  TConfig c = programa_->Estado.Config;
  c.Dias_Seg = 45;
  c.Titular = "Transportes Núñez";
  c.Pnl_Matri_W = 230;
  c.Vales_Combus = true;
  GuardarConfiguracion(programa_->Bases, c);
  CargarConfiguracion(programa_->Bases, programa_->Estado);
  EXPECT_EQ(programa_->Estado.Config.Dias_Seg, 45);
  EXPECT_EQ(programa_->Estado.Config.Titular, "Transportes Núñez");
  EXPECT_EQ(programa_->Estado.Config.Pnl_Matri_W, 230);
  EXPECT_TRUE(programa_->Estado.Config.Vales_Combus);
  EXPECT_EQ(programa_->Estado.Config.Actu_Tablas, schema::kActuTablas);  // the ladder's level is not the dialog's
}

// The default tax is chosen by its rate: the configured code names the 21 %
// row, and the choices come by rate, each naming its own row.
TEST_F(ConfiguracionTest, TaxChoicesNameTheirRowsByRate) {
  CargarConfiguracion(programa_->Bases, programa_->Estado);
  const std::vector<TOpcionConfig> impuestos = OpcionesImpuestos(programa_->Bases);
  std::vector<QString> textos;
  for (const TOpcionConfig& o : impuestos) textos.push_back(o.texto);
  // Ordered by the number and not by its text, which would put 10,00 before 4,00.
  EXPECT_EQ(textos, (std::vector<QString>{"0,00 %", "4,00 %", "10,00 %", "21,00 %"}));
  const auto configurado = std::find_if(impuestos.begin(), impuestos.end(), [&](const TOpcionConfig& o) {
    // Matched by the row's code, which is what the configuration stores, not by position in the
    // list.
    return o.codigo == programa_->Estado.Config.Impuestos;
  });
  // Must stop the test here, since the lines below dereference the iterator.
  ASSERT_NE(configurado, impuestos.end());
  EXPECT_EQ(configurado->texto, "21,00 %");
  EXPECT_DOUBLE_EQ(configurado->tasa, 21.0);
  EXPECT_EQ(TextoTipoMantto(programa_->Estado.Config.Tipo_Mantto), "Marca y Modelo");
}

}  // namespace
}  // namespace app::shell
