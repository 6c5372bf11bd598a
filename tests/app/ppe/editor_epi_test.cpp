// The issue editor: the expiry date, the stored life text, warehouse
// adds, edits and deletes with their stock and issue rows, two
// workstations adding at once, the renewal and its history step, and a
// failure injected inside Accept.
#include <gmock/gmock.h>

#include "app/calc/caducidad_controles.h"
#include "app/ppe/caducidad_epi.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

using ::testing::ElementsAre;

// Drives the issue editor through adding, editing, deleting and renewing, and checks after each
// step that the equipment line, the article's stock and the issue rows tied to the line by Cod_Epi
// still agree. Simulated answers stand in for the dialogs and keep the texts shown, which tells
// one refusal from another. The editor's Paso hook is called at named steps inside Aceptar, so a
// test can change the stock or throw halfway through a save. The first test covers only the date
// and text functions that the editor's stored values rest on.
TEST(CaducidadEpiTest, DeliveryPlusLifeRoundedToTheEvenDay) {
  const QDate entrega(2024, 1, 15);
  struct TCaso {
    int vida;
    const char* tiempo;
    QDate esperada;
  };
  // The dates fit a year of 365.25 days and a month of a twelfth of that. The delivery is day
  // 45306: two years add 730.5, giving 46036.5, which goes down to the even 46036, 14 January
  // 2026. Six years add 2191.5, giving 47497.5, which goes up to 47498, 15 January 2030. Plain
  // rounding up would fail the first case, and cutting off the fraction the second.
  for (const TCaso& c : {TCaso{2, "A", QDate(2026, 1, 14)}, TCaso{6, "A", QDate(2030, 1, 15)},
                         TCaso{8, "M", QDate(2024, 9, 15)}, TCaso{3, "M", QDate(2024, 4, 15)},
                         TCaso{10, "D", QDate(2024, 1, 25)}, TCaso{1, "A", QDate(2025, 1, 14)}}) {
    EXPECT_EQ(FechaCaducaEpi(entrega, c.vida, c.tiempo), c.esperada) << c.vida << c.tiempo;
  }
  // A missing delivery date and a unit other than D, M or A both give day zero of the engine's
  // dates, not an invalid QDate.
  EXPECT_EQ(FechaCaducaEpi({}, 2, "A"), QDate(1899, 12, 30));
  EXPECT_EQ(FechaCaducaEpi(entrega, 2, "S"), QDate(1899, 12, 30));
  // The stored text has no accent while the catalogue's text has one; the two functions must not
  // be swapped.
  EXPECT_EQ(TextoVidaGuardado(3, "M"), "3 MESES");
  EXPECT_EQ(TextoVidaGuardado(10, "D"), "10 DIAS");
  EXPECT_EQ(catalogos::TextoVida(10, "D"), QStringLiteral("10 DÍAS"));
}

TEST_F(EpiTest, WarehouseAddChecksTheStockAndWritesOneIssueAndOneReceiptRow) {
  const int a = Articulo("MASCARILLA FFP2", 3);
  common::TRespuestasSimuladas respuestas;
  // Three units are in stock: 5 is too many, and 0 and -1 share the other message.
  EXPECT_EQ(AnadirLinea(ctx(), juan_, true, a, 5), 0);
  EXPECT_EQ(AnadirLinea(ctx(), juan_, true, a, 0), 0);
  EXPECT_EQ(AnadirLinea(ctx(), juan_, true, a, -1), 0);
  // An ASSERT, because the lines below index the three messages.
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La Cantidad es mayor que las existencias");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La Cantidad debe mayor de 0");
  EXPECT_EQ(respuestas.Mostrados()[2].texto, "La Cantidad debe mayor de 0");
  EXPECT_EQ(Contar("DatosEpi"), 0);

  const int linea = AnadirLinea(ctx(), juan_, true, a, 2);
  ASSERT_GT(linea, 0);
  EXPECT_DOUBLE_EQ(Stock(a), 1);
  // Two units at 12.50 make 25, 21 % of that is 5.25, and the total is 30.25; the stock goes from
  // 3 to 1.
  EXPECT_DOUBLE_EQ(Num("DatosEpi", linea, "IMPORTE"), 25);
  EXPECT_DOUBLE_EQ(Num("DatosEpi", linea, "IMPUESTOS"), 5.25);
  EXPECT_DOUBLE_EQ(Num("DatosEpi", linea, "TOTAL"), 30.25);
  EXPECT_THAT(Textos("DatosEpi", "ACCION", "Where Codigo = " + std::to_string(linea)), ElementsAre(""));  // the blank flag
  EXPECT_THAT(Salidas("S_MATRI_VEHI", linea), ElementsAre("E.P.I."));
  EXPECT_THAT(Cantidades(linea), ElementsAre(2));
  // The receipt row is found by the article's code. The other local table must be empty again
  // after the save.
  EXPECT_EQ(Contar("AuxEpi", "Where Acta_Entrega = True and Cod_Equipo = " + std::to_string(a), calc::TBase::Local), 1);
  EXPECT_EQ(Contar("AuxDatosEpi", {}, calc::TBase::Local), 0);
}

TEST_F(EpiTest, TwoWorkstationsAddingAtOnceKeepTheirOwnIssueAndReceiptRows) {
  const int a = Articulo("MASCARILLA FFP2", 10);
  TEditorEpi uno(ctx(), TModoEpi::Anadir, juan_);
  TEditorEpi dos(ctx2(), TModoEpi::Anadir, ana_);
  // Both editors are filled in before either one accepts, so each holds unsaved data while the
  // other saves.
  for (auto [ed, cantidad] : {std::pair{&uno, 2.0}, std::pair{&dos, 3.0}}) {
    ed->Mostrar();
    ed->ElegirOrigen(true);
    ASSERT_TRUE(ed->ElegirArticulo(a));
    ed->Datos.cantidad = cantidad;
  }
  // Accepted in the opposite order to the opening, so a line code reserved or guessed at opening
  // time would show up as a mix-up below.
  ASSERT_TRUE(dos.Aceptar());
  ASSERT_TRUE(uno.Aceptar());
  ASSERT_NE(uno.Linea(), dos.Linea());
  EXPECT_THAT(Cantidades(uno.Linea()), ElementsAre(2));
  EXPECT_THAT(Cantidades(dos.Linea()), ElementsAre(3));
  EXPECT_THAT(Salidas("S_PERSONAL", dos.Linea()), ElementsAre("ANA RUIZ"));
  EXPECT_EQ(Num("DatosEpi", uno.Linea(), "PERSONAL"), juan_);
  EXPECT_EQ(Num("DatosEpi", dos.Linea(), "PERSONAL"), ana_);
  // 10 - 2 - 3 = 5: neither save may overwrite the other's stock figure.
  EXPECT_DOUBLE_EQ(Stock(a), 5);
  EXPECT_EQ(Contar("AuxEpi", "Where Codigo > 0 and Personal = " + std::to_string(juan_), calc::TBase::Local), 1);
}

TEST_F(EpiTest, EditsIssueOnlyWhatTheLineTakesFromEachArticle) {
  const int a = Articulo("GAFAS", 7);
  const int b = Articulo("CASCO", 2);
  common::TRespuestasSimuladas respuestas;
  const int linea = AnadirLinea(ctx(), juan_, true, a, 5);
  ASSERT_GT(linea, 0);
  ASSERT_DOUBLE_EQ(Stock(a), 2);
  // The line already holds 5 and 2 are left, so 7 is the most it can take. 8 is refused with
  // nothing changed, and 7 brings the stock to 0.
  EXPECT_FALSE(EditarLinea(juan_, linea, a, 8));
  EXPECT_DOUBLE_EQ(Stock(a), 2);
  EXPECT_DOUBLE_EQ(Num("DatosEpi", linea, "CANTIDAD"), 5);
  EXPECT_TRUE(EditarLinea(juan_, linea, a, 7));
  EXPECT_DOUBLE_EQ(Stock(a), 0);
  // Going down from 7 to 1 gives 6 units back.
  EXPECT_TRUE(EditarLinea(juan_, linea, a, 1));
  EXPECT_DOUBLE_EQ(Stock(a), 6);
  // To article B with 6 units: B has 2, then 6.
  EXPECT_FALSE(EditarLinea(juan_, linea, b, 6));
  EXPECT_DOUBLE_EQ(Stock(a), 6);
  EXPECT_DOUBLE_EQ(Stock(b), 2);
  Cambiar("StockRep", b, {{"CANTIDAD", 6.0}});
  EXPECT_TRUE(EditarLinea(juan_, linea, b, 6));
  // The line's single unit of A returns, 6 + 1 = 7, and B gives its 6.
  EXPECT_DOUBLE_EQ(Stock(a), 7);
  EXPECT_DOUBLE_EQ(Stock(b), 0);
  // One issue row, now for the new article: the old one must not stay beside it.
  EXPECT_THAT(Salidas("ARTICULO", linea), ElementsAre("CASCO"));
  EXPECT_THAT(Textos("DatosEpi", "ACCION", "Where Codigo = " + std::to_string(linea)), ElementsAre(""));  // the blank flag
  // Counted by text so that other messages do not matter; the two are the 8 of A and the first 6
  // of B.
  int refusals = 0;
  for (const auto& d : respuestas.Mostrados()) refusals += d.texto == "La Cantidad es mayor que las existencias";
  EXPECT_EQ(refusals, 2);
}

TEST_F(EpiTest, AcceptRefusesWhenAnotherWorkstationTookTheUnits) {
  const int a = Articulo("GAFAS", 3);
  common::TRespuestasSimuladas respuestas;
  TEditorEpi ed(ctx(), TModoEpi::Anadir, juan_);
  ed.Mostrar();
  ed.ElegirOrigen(true);
  ed.ElegirArticulo(a);
  ed.Datos.cantidad = 3;
  // Between the check and the stock step the other workstation issues 2.
  ed.Paso = [&](const std::string& paso) {
    // Three units were there when the editor checked, so the refusal has to come from the stock
    // step itself, after the line step has begun.
    if (paso == "linea") Cambiar("StockRep", a, {{"CANTIDAD", 1.0}});
  };
  EXPECT_FALSE(ed.Aceptar());
  // The line and its issue row must both be gone again once the stock step refuses.
  EXPECT_EQ(Contar("DatosEpi"), 0);
  EXPECT_EQ(Contar("SalidaRep"), 0);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La Cantidad es mayor que las existencias");
}

TEST_F(EpiTest, DeleteReturnsWarehouseStockAndAFailureLeavesEverythingAsBefore) {
  const int a = Articulo("GAFAS", 10);
  const int linea = AnadirLinea(ctx(), juan_, true, a, 4, QDate(2026, 3, 20));
  ASSERT_GT(linea, 0);
  // The expiry is written straight into the row, so CaducidadEpi has to be called afterwards to
  // build the notice that the deletion must remove.
  Cambiar("DatosEpi", linea, {{"FECHACADUCA", Dia(2026, 3, 20)}});
  calc::CaducidadEpi(ctx(), linea, true);
  ASSERT_EQ(Contar("CaducaEpi", "Where Epi_Caducado = " + std::to_string(linea)), 1);
  ASSERT_DOUBLE_EQ(Stock(a), 6);

  common::TRespuestasSimuladas respuestas;
  {
    TEditorEpi ed(ctx(), TModoEpi::Eliminar, juan_, linea);
    ed.Mostrar();
    // Throws at the stock step, in the middle of the deletion.
    ed.Paso = [](const std::string& paso) {
      if (paso == "stock") throw std::runtime_error("fallo inyectado");
    };
    // Answer 0 lets a deletion go ahead, as the second attempt shows, so this one fails through
    // the thrown error and not through the user's reply.
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
  }
  // Stock, line, issue row and notice are checked together: a deletion undone only in part would
  // fail one of them.
  EXPECT_DOUBLE_EQ(Stock(a), 6);
  EXPECT_EQ(Contar("DatosEpi"), 1);
  EXPECT_EQ(Cantidades(linea).size(), 1u);
  EXPECT_EQ(Contar("CaducaEpi"), 1);

  TEditorEpi ed(ctx(), TModoEpi::Eliminar, juan_, linea);
  ed.Mostrar();
  respuestas.EnCola({0});
  EXPECT_TRUE(ed.Aceptar());
  // The 4 units issued come back: 6 + 4 = 10.
  EXPECT_DOUBLE_EQ(Stock(a), 10);
  EXPECT_EQ(Contar("DatosEpi"), 0);
  EXPECT_TRUE(Cantidades(linea).empty());
  EXPECT_EQ(Contar("CaducaEpi"), 0);

  // A catalogue line moves no stock.
  const int cat = AnadirLinea(ctx(), juan_, false, guantes_, 1);
  ASSERT_GT(cat, 0);
  TEditorEpi borrar(ctx(), TModoEpi::Eliminar, juan_, cat);
  borrar.Mostrar();
  respuestas.EnCola({0});
  EXPECT_TRUE(borrar.Aceptar());
  EXPECT_DOUBLE_EQ(Stock(a), 10);
  EXPECT_EQ(Contar("SalidaRep"), 0);
}

TEST_F(EpiTest, RenewalMovesTheOldLineAndThePersonOnceToHistory) {
  // A fixed today, so the days left and the renewed dates can be written out below.
  hoy_ = QDate(2025, 1, 10);
  const int vieja = AnadirLinea(ctx(), juan_, false, guantes_, 1, QDate(2024, 1, 15));
  ASSERT_GT(vieja, 0);
  // One year adds 365.25 days to 15 January 2024, a leap year, hence the 14th; from 10 January
  // that leaves 4 days.
  EXPECT_EQ(calc::DiaDeMotor(Num("DatosEpi", vieja, "FECHACADUCA")), QDate(2025, 1, 14));
  EXPECT_THAT(Textos("DatosEpi", "S_VIDA", "Where Codigo = " + std::to_string(vieja)), ElementsAre("1 AÑOS"));
  EXPECT_THAT(Textos("CaducaEpi", "DIASFALTAN", "Where Epi_Caducado = " + std::to_string(vieja)),
              ElementsAre("Faltan 4 días"));

  int renovada = 0;
  // The second pass renews the line the first one made. The history of lines grows to 2 while the
  // person's history stays at one row.
  for (int vez = 0; vez < 2; ++vez) {
    const int expirada = vez == 0 ? vieja : renovada;
    if (vez == 1) Cambiar("DatosEpi", expirada, {{"FECHACADUCA", Dia(2025, 1, 20)}});
    TEditorEpi ed(ctx(), TModoEpi::Renovar, juan_, expirada);
    ed.Mostrar();
    EXPECT_EQ(ed.Titulo(), QStringLiteral("Renovar Equipo EPI: JUAN PÉREZ GÓMEZ"));
    EXPECT_EQ(ed.Datos.equipo, guantes_);
    ASSERT_TRUE(ed.Aceptar());
    renovada = ed.Linea();
    EXPECT_EQ(calc::DiaDeMotor(Num("DatosEpi", renovada, "FECHAENTREGA")), QDate(2025, 1, 10));
    // Counted from the renewal day, not from the old expiry. It lies beyond the 30 days of notice,
    // so no notice row remains.
    EXPECT_EQ(calc::DiaDeMotor(Num("DatosEpi", renovada, "FECHACADUCA")), QDate(2026, 1, 10));
    EXPECT_THAT(Textos("DatosEpi", "ACCION", "Where Codigo = " + std::to_string(renovada)), ElementsAre(""));  // the blank flag
    EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(expirada)), 0);
    EXPECT_EQ(Contar("CaducaEpi"), 0);
    EXPECT_EQ(Contar("HistoDatosEpi"), vez + 1);
    EXPECT_EQ(Contar("HistoConductores", "Where Cod_Conductor = " + std::to_string(juan_)), 1);
  }

  // A warehouse renewal of 2 units with 1 in stock is refused.
  const int a = Articulo("GAFAS", 3);
  // Taking 2 of the 3 units leaves 1, too few to renew the same 2.
  const int almacen = AnadirLinea(ctx(), juan_, true, a, 2, QDate(2024, 1, 15));
  ASSERT_GT(almacen, 0);
  Cambiar("StockRep", a, {{"CANTIDAD", 1.0}});
  common::TRespuestasSimuladas respuestas;
  TEditorEpi ed(ctx(), TModoEpi::Renovar, juan_, almacen);
  ed.Mostrar();
  EXPECT_TRUE(ed.Datos.almacen);
  ed.Datos.cantidad = 2;
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La Cantidad es mayor que las existencias");
  // The refused renewal leaves the old line in place, and the history keeps the two rows from the
  // loop.
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(almacen)), 1);
  EXPECT_EQ(Contar("HistoDatosEpi"), 2);
}

TEST_F(EpiTest, ContinueKeepsAddingForTheSamePersonIntoOneReceipt) {
  TEditorEpi ed(ctx(), TModoEpi::Anadir, ana_);
  ed.Mostrar();
  ASSERT_TRUE(ed.ElegirEquipo(guantes_));
  ed.Datos.cantidad = 1;
  ASSERT_TRUE(ed.Continuar());
  EXPECT_EQ(ed.Modo(), TModoEpi::Anadir);
  // Continuar saves and then clears the item, so the next one must be chosen anew while the person
  // stays.
  EXPECT_EQ(ed.Datos.equipo, 0);
  ASSERT_TRUE(ed.ElegirEquipo(botas_));
  ed.Datos.cantidad = 2;
  ASSERT_TRUE(ed.Continuar());
  // With the item cleared there is nothing to accept; Guardado still tells that lines were stored.
  EXPECT_FALSE(ed.PuedeAceptar());
  EXPECT_TRUE(ed.Guardado());
  EXPECT_EQ(Contar("DatosEpi", "Where Personal = " + std::to_string(ana_)), 2);
  EXPECT_EQ(Contar("AuxEpi", "Where Acta_Entrega = True", calc::TBase::Local), 2);
  // The person already holds the gloves.
  ed.ElegirEquipo(guantes_);
  EXPECT_EQ(ed.AvisoDuplicado(),
            QStringLiteral("El E.P.I. \"GUANTES DE TRABAJO\" ya está asignado a ANA RUIZ. Si está caducado debe renovarlo."));
}

}  // namespace
}  // namespace ppe::testing
