// The equipment window's controller: the person's lines and money total,
// the criteria kept in Config.ini (one set of keys), the item criterion
// testing the source, the hint, the order and the refusals.
#include <gmock/gmock.h>

#include "app/ppe/pagina_epi.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

class PaginaEpiTest : public EpiTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
};

TEST_F(PaginaEpiTest, ShowsThePersonsLinesAndTheirMoneyTotal) {
  const int g = AnadirLinea(ctx(), juan_, false, guantes_, 1);
  const int b = AnadirLinea(ctx(), juan_, false, botas_, 1);
  AnadirLinea(ctx(), ana_, false, botas_, 3);
  ASSERT_GT(g, 0);
  ASSERT_GT(b, 0);
  // 12,50 and 7,50 (the gloves' tax left out).
  Cambiar("DatosEpi", g, {{"TOTAL", 12.5}});
  TPaginaEpi pagina(ctx(), Ini());
  pagina.Mostrar();
  ASSERT_EQ(pagina.Personas().size(), 2u);
  // The people come sorted by name, so Ana is first although the lines of Juan were added before
  // hers.
  EXPECT_EQ(pagina.Personas()[0].nombre, "ANA RUIZ");
  pagina.ElegirPersona(juan_);
  ASSERT_EQ(pagina.Filas().size(), 2u);
  // 12,50 for the gloves plus 7,50 for the boots.
  EXPECT_EQ(pagina.TextoTotal(), "Total Equipos: 20,00 ");
  EXPECT_EQ(pagina.Pista(), "DOBLE CLICK para Editar Registro");
  pagina.ElegirPersona(ana_);
  ASSERT_EQ(pagina.Filas().size(), 1u);
  EXPECT_DOUBLE_EQ(pagina.Filas()[0].cantidad, 3);
  // The total follows the person chosen: 3 pairs of boots at 7,50 make 22,50, with nothing left
  // over from Juan's 20,00.
  EXPECT_EQ(pagina.TextoTotal(), "Total Equipos: 22,50 ");
}

TEST_F(PaginaEpiTest, CriteriaAreKeptAndTheItemTestsTheSource) {
  const int a = Articulo("GAFAS", 5);
  // Items and articles are numbered separately, so the codes can coincide. The test depends on it:
  // with different codes the filter would part the two lines without looking at their source.
  ASSERT_EQ(a, guantes_);  // the same code as the gloves
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 6, 1));
  AnadirLinea(ctx(), juan_, true, a, 1, QDate(2024, 6, 1));
  TPaginaEpi pagina(ctx(), Ini());
  pagina.Mostrar();
  pagina.ElegirPersona(juan_);
  ASSERT_EQ(pagina.Filas().size(), 2u);
  TCriteriosEpi c;
  // Source 1 stands for catalogue lines and 0, used further down, for warehouse lines. The date
  // limit lets both lines through, so the source alone separates them.
  c.origen = 1;
  c.equipo = guantes_;
  c.s_equipo = "GUANTES DE TRABAJO";
  c.caduca_hasta = QDate(2030, 12, 31);
  pagina.AplicarFiltro(c);
  ASSERT_EQ(pagina.Filas().size(), 1u);
  EXPECT_FALSE(pagina.Filas()[0].almacen);
  EXPECT_THAT(pagina.Pista().toStdString(), ::testing::HasSubstr("Caducado Al:   31/12/2030"));

  // Closed and reopened: the same criteria.
  TPaginaEpi otra(ctx(), Ini());
  otra.Mostrar();
  // Compares the whole set, so the item's text and the date must come back from Config.ini
  // unchanged along with the codes.
  EXPECT_EQ(otra.Criterios(), c);
  c.origen = 0;
  otra.AplicarFiltro(c);
  otra.ElegirPersona(juan_);
  ASSERT_EQ(otra.Filas().size(), 1u);
  EXPECT_TRUE(otra.Filas()[0].almacen);
  // Removing the filter must clear the stored keys too, hence the reading straight from the file;
  // both lines then show again.
  otra.EliminarFiltro();
  EXPECT_FALSE(LeerCriteriosEpi(Ini()).Activo());
  EXPECT_EQ(otra.Filas().size(), 2u);
}

TEST_F(PaginaEpiTest, OrderAndRefusals) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 6, 1));
  // Name and delivery date give opposite orders: the boots come first by name, the gloves by date
  // (2024 before 2025).
  AnadirLinea(ctx(), juan_, false, botas_, 1, QDate(2025, 6, 1));
  TPaginaEpi pagina(ctx(), Ini());
  pagina.Mostrar();
  pagina.ElegirPersona(juan_);
  pagina.ClicTitulo("S_EQUIPO");
  EXPECT_EQ(pagina.Indice(), "Orden_Equipo");
  ASSERT_EQ(pagina.Filas().size(), 2u);
  EXPECT_EQ(pagina.Filas()[0].equipo, "BOTAS DE SEGURIDAD");
  pagina.ClicTitulo("DiasFaltan");  // no order of its own: the index stays
  EXPECT_EQ(pagina.Indice(), "Orden_Equipo");
  pagina.ClicTitulo("FECHAENTREGA");
  EXPECT_EQ(pagina.Filas()[0].equipo, "GUANTES DE TRABAJO");

  common::TRespuestasSimuladas respuestas;
  // Ana has no lines, so editing and deleting are both refused, each with a text of its own; they
  // differ in the dot after "E.P.I".
  pagina.ElegirPersona(ana_);
  EXPECT_FALSE(pagina.PuedeEditar());
  EXPECT_FALSE(pagina.PuedeEliminar());
  // Taking away the first right is enough to refuse an addition, and this refusal adds the third
  // message.
  estado().Derechos = {false, true, true};
  EXPECT_FALSE(pagina.PuedeAnadir());
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de E.P.I está vacía.");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La base de datos de E.P.I. está vacía.");
  Borrar("Conductores", juan_);
  Borrar("Conductores", ana_);
  // The rights are given back first, so that the refusal below can come just from the lack of
  // people. Mostrar() has to run again to reload the emptied list.
  estado().Derechos = {true, true, true};
  pagina.Mostrar();
  EXPECT_FALSE(pagina.PuedeAnadir());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay personal dado de alta");
}

}  // namespace
}  // namespace ppe::testing
