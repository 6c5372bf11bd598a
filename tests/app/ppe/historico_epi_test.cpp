// The history screen: the person's history lines, the equipment filter
// kept across openings (one set of keys), deleting a person's last history
// line keeps the person, and the history report staging.
#include <gmock/gmock.h>

#include "app/ppe/historico_epi.h"
#include "app/ppe/informe_epi.h"
#include "app/ppe/pasa_histo_epi.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

class HistoricoEpiTest : public EpiTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  void Archivar() {
    TPasaHistoEpi pasa(ctx());
    pasa.Criterios.todos_conductores = true;
    pasa.Mover();
  }
};

TEST_F(HistoricoEpiTest, FilterSurvivesReopeningAndDeletingKeepsThePerson) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 1, 15));  // expires 14/01/2025
  AnadirLinea(ctx(), juan_, false, botas_, 1, QDate(2024, 1, 15));    // expires 15/07/2024
  Archivar();
  ASSERT_EQ(Contar("HistoDatosEpi"), 2);
  THistoEpi histo(ctx(), Ini());
  histo.Mostrar();
  ASSERT_EQ(histo.Personas().size(), 2u);
  histo.ElegirPersona(juan_);
  ASSERT_EQ(histo.Filas().size(), 2u);
  TCriteriosEpi c;
  // The limit falls between the two expiry dates: 15/07/2024 passes and 14/01/2025 does not, which
  // leaves the boots.
  c.caduca_hasta = QDate(2024, 12, 31);
  histo.AplicarFiltro(c);
  ASSERT_EQ(histo.Filas().size(), 1u);
  EXPECT_EQ(histo.Filas()[0].equipo, "BOTAS DE SEGURIDAD");

  // A new controller on the same Config.ini: it must show the stored limit without a call to
  // AplicarFiltro.
  THistoEpi otra(ctx(), Ini());
  otra.Mostrar();
  EXPECT_EQ(otra.Criterios().caduca_hasta, QDate(2024, 12, 31));
  EXPECT_THAT(otra.Pista().toStdString(), ::testing::HasSubstr("Caducado Al:   31/12/2024"));
  otra.ElegirPersona(juan_);
  ASSERT_EQ(otra.Filas().size(), 1u);

  common::TRespuestasSimuladas respuestas;
  // With the filter on, one line is in reach; it is removed so that both can be deleted.
  otra.EliminarFiltro();
  // One answer for each confirmed deletion. Index 0 serves both times because the remaining line
  // moves up; the third call finds no line and refuses.
  respuestas.EnCola({0, 0});
  ASSERT_TRUE(otra.Eliminar(0));
  ASSERT_TRUE(otra.Eliminar(0));
  EXPECT_FALSE(otra.Eliminar(0));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico está vacía.");
  EXPECT_EQ(Contar("HistoDatosEpi"), 0);
  EXPECT_EQ(Contar("HistoConductores", "Where Cod_Conductor = " + std::to_string(juan_)), 1);
}

TEST_F(HistoricoEpiTest, ReportStagingFromTheHistoryAndTheLiveLines) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 1, 15));
  AnadirLinea(ctx(), ana_, false, botas_, 1, QDate(2024, 2, 15));
  Archivar();
  // Added after Archivar(), so it stays live: the history holds one line per person and the live
  // table one of Juan's.
  AnadirLinea(ctx(), juan_, false, botas_, 2, QDate(2025, 1, 15));
  TCriteriosListaEpi c;
  EXPECT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Seleccionado, juan_, c, true), 1);
  EXPECT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Todos, 0, c, true), 2);
  EXPECT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Todos, 0, c, false), 1);
  // Juan's delivery of 15/01/2024 falls before this date and Ana's of 15/02/2024 after it.
  c.entrega_desde = QDate(2024, 2, 1);
  EXPECT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Todos, 0, c, true), 1);
  // Exactly one name also proves that each fill replaces the staged rows; otherwise Juan's from
  // the calls above would still be there.
  EXPECT_EQ(Textos("ListaDatosEpi", "S_PERSONAL", {}, calc::TBase::Local), std::vector<std::string>{"ANA RUIZ"});
}

}  // namespace
}  // namespace ppe::testing
