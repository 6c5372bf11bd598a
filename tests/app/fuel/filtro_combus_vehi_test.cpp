// The vehicle fuel page's filter: the dialog's copy, its dates, the saved
// keys and "Eliminar Filtro".
#include "app/fuel/filtro_combus_vehi.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using FiltroCombusVehiTest = CombusTest;

TEST_F(FiltroCombusVehiTest, DialogoSobreUnaCopia) {
  const QString ini = estado().RutaConfigIni();
  TFiltroCombusVehi pagina = LeerFiltroCombusVehi(ini);
  EXPECT_FALSE(HayFiltroCombus(pagina));

  {  // Cancel after changes: the page's filter and the file unchanged.
    TDialogoFiltroCombus d(pagina);
    d.Copia().Surtidor = 7;
    d.FechaDesde("01/03/2024");
  }
  EXPECT_EQ(pagina.Surtidor, 0);
  EXPECT_FALSE(pagina.Desde.isValid());

  TDialogoFiltroCombus d(pagina);
  struct Caso {
    const char* texto;
    QDate fecha;
  };
  const Caso casos[] = {
      {"01/03/20", {}}, {"01/03/20__", {}}, {"31/02/2024", {}}, {"01/03/2024", QDate(2024, 3, 1)}};
  for (const Caso& c : casos) {
    d.FechaDesde(c.texto);
    EXPECT_EQ(d.Copia().Desde, c.fecha) << c.texto;
  }
  d.Copia().Deposito = 3;
  d.Aceptar(ini, pagina);
  EXPECT_EQ(pagina.Deposito, 3);
  EXPECT_EQ(pagina.Desde, QDate(2024, 3, 1));
  const platform::TIniFile leido(ini);
  EXPECT_EQ(leido.ReadString("CombusVehi", "Deposito", {}), "3");
  EXPECT_EQ(leido.ReadString("CombusVehi", "FechaDel", {}), "01/03/2024");
  EXPECT_TRUE(HayFiltroCombus(pagina));

  EliminarFiltroCombusVehi(ini, pagina);
  EXPECT_FALSE(HayFiltroCombus(pagina));
  const platform::TIniFile vacio(ini);
  for (const char* clave : {"Combustible", "Deposito", "Surtidor", "FormaPago", "ReposPor"}) {
    EXPECT_EQ(vacio.ReadString("CombusVehi", clave, "x"), "0") << clave;
  }
  EXPECT_EQ(vacio.ReadString("CombusVehi", "FechaDel", "x"), "");
  EXPECT_EQ(vacio.ReadString("CombusVehi", "FechaAl", "x"), "");
}

// Which criteria make a filter: on the page any code or date; in the
// history the driver alone does not (its "Eliminar Filtro" stays off).
TEST_F(FiltroCombusVehiTest, ElConductorSoloNoEsFiltroEnElHistorico) {
  struct Caso {
    const char* nombre;
    TFiltroCombusVehi filtro;
    bool pagina, historico;
  };
  TFiltroCombusVehi conductor, surtidor, fecha, ambos;
  conductor.RepostadoPor = 4;
  surtidor.Surtidor = 2;
  fecha.Hasta = QDate(2024, 5, 1);
  ambos.RepostadoPor = 4;
  ambos.FormaPago = 1;
  for (const Caso& c : {Caso{"nada", {}, false, false}, Caso{"conductor", conductor, true, false},
                        Caso{"surtidor", surtidor, true, true}, Caso{"fecha", fecha, true, true},
                        Caso{"conductor y pago", ambos, true, true}}) {
    EXPECT_EQ(HayFiltroCombus(c.filtro), c.pagina) << c.nombre;
    EXPECT_EQ(HayFiltroHistoCombus(c.filtro), c.historico) << c.nombre;
  }
}

}  // namespace
}  // namespace fuel::testing
