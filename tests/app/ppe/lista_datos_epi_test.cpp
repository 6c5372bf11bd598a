// The report dialog's Aceptar: the receipt's and the lists' checks, the
// order a list takes, and what is left staged.
#include "app/ppe/lista_datos_epi.h"

#include <gtest/gtest.h>

#include "common/mensajes.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

class ListaDatosEpiTest : public EpiTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Number of receipt rows staged in the local database.
  int Acta() { return Contar("AuxEpi", "", calc::TBase::Local); }
};

TEST_F(ListaDatosEpiTest, TheReceiptNeedsAPersonWithLines) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 1, 15));
  // Makes the count start at zero, whatever the addition above has staged.
  VaciarActaEntregaEpi(ctx());
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    int persona;
    TImpresionEpi::TQue que;
    const char* mensaje;  // none when empty
    int acta;             // rows left staged for the print
  };
  // Juan comes last because his case leaves a row staged, while the two before him expect none.
  for (const TCaso& c : {TCaso{0, TImpresionEpi::TQue::Nada, "Debe seleccionar un Personal", 0},
                         TCaso{ana_, TImpresionEpi::TQue::Nada, "No hay datos para confeccionar el acta de entrega", 0},
                         TCaso{juan_, TImpresionEpi::TQue::Acta, "", 1}}) {
    SCOPED_TRACE(c.persona);
    // The messages pile up over the whole loop, so each case compares with the count taken just
    // before its own call.
    const std::size_t antes = respuestas.Mostrados().size();
    TCriteriosListaEpi criterios;
    criterios.persona = c.persona;
    // The receipt takes its person from criterios.persona; the current person is passed as 0 in
    // all three cases, also in the one that succeeds.
    const TImpresionEpi r =
        PrepararImpresionEpi(ctx(), Ini(), TTipoListadoEpi::Acta, TOrdenListaEpi::Ninguno, 0, criterios, false);
    EXPECT_EQ(r.Que, c.que);
    EXPECT_EQ(Acta(), c.acta);
    // Tests the first character: an empty text means that no message may appear.
    if (*c.mensaje) {
      ASSERT_EQ(respuestas.Mostrados().size(), antes + 1);
      EXPECT_EQ(respuestas.Mostrados().back().texto, c.mensaje);
    } else {
      EXPECT_EQ(respuestas.Mostrados().size(), antes);
    }
  }
}

TEST_F(ListaDatosEpiTest, AListTakesItsOrderAndNeedsRows) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 1, 15));
  common::TRespuestasSimuladas respuestas;
  TCriteriosListaEpi nada, equipo;
  equipo.equipo = guantes_;
  struct TCaso {
    const char* nombre;
    TTipoListadoEpi tipo;
    TOrdenListaEpi orden;
    int actual;
    TCriteriosListaEpi criterios;
    bool historico;
    TImpresionEpi::TQue que;
    TOrdenListaEpi orden_impresa;
    std::size_t mensajes;
  };
  using Q = TImpresionEpi::TQue;
  using O = TOrdenListaEpi;
  // For one person the order asked for is ignored: Caduca goes in and Personal comes out. For
  // everyone the chosen order holds; without one, an item criterion gives the order Equipo. With
  // neither, or in the history without an order, the result is Nada and no message is shown. The
  // message is for a list that was allowed but found no rows, as with Ana.
  const TCaso casos[] = {
      {"seleccionado, siempre por personal", TTipoListadoEpi::Seleccionado, O::Caduca, juan_, nada, false, Q::Lista,
       O::Personal, 0},
      {"todos con orden elegido", TTipoListadoEpi::Todos, O::Entrega, 0, nada, false, Q::Lista, O::Entrega, 0},
      {"todos sin orden, por equipo", TTipoListadoEpi::Todos, O::Ninguno, 0, equipo, false, Q::Lista, O::Equipo, 0},
      {"todos sin orden ni criterio", TTipoListadoEpi::Todos, O::Ninguno, 0, nada, false, Q::Nada, O::Ninguno, 0},
      {"histórico sin orden", TTipoListadoEpi::Todos, O::Ninguno, 0, nada, true, Q::Nada, O::Ninguno, 0},
      {"persona sin líneas", TTipoListadoEpi::Seleccionado, O::Ninguno, ana_, nada, false, Q::Nada, O::Ninguno, 1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::size_t antes = respuestas.Mostrados().size();
    const TImpresionEpi r = PrepararImpresionEpi(ctx(), Ini(), c.tipo, c.orden, c.actual, c.criterios, c.historico);
    EXPECT_EQ(r.Que, c.que);
    // The order is compared just for a list that will be printed; in the other cases orden_impresa
    // is a filler.
    if (c.que == Q::Lista) {
      EXPECT_EQ(r.Orden, c.orden_impresa);
    }
    // An ASSERT, since back() on an empty list would be undefined if the expected message never
    // came.
    ASSERT_EQ(respuestas.Mostrados().size(), antes + c.mensajes);
    if (c.mensajes > 0) {
      EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
    }
  }
}

}  // namespace
}  // namespace ppe::testing
