// Issues and entries moved to their histories: the rows the selection
// found, each in its own unit of work, whole; the history deletions take
// exactly the rows listed.
#include <gtest/gtest.h>

#include "app/warehouse/historico_movimientos.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Moves issues and entries into their history tables and deletes history rows, checking after each
// call what the live and history tables hold. A test inserts rows through the fixture, then
// creates a TRespuestasSimuladas, which has to exist before the tested call because it answers the
// dialogs that call opens and records their texts. Outcomes are read from the returned filas or
// resultado, and then from the database itself by counts, codes and sums. The last test also
// writes through a second context, to act as another workstation.
class HistoricoMovimientosTest : public AlmacenTest {
 protected:
  // The query has no Order By, so callers use the result only as a set of codes or when a single
  // row is left.
  std::vector<int> Codigos(const std::string& tabla) {
    std::vector<int> codigos;
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbC from " + tabla});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) codigos.push_back(calc::Entero(r.FieldByName("CODIGO")));
    return codigos;
  }
  // Adds in TCurrency, not double, so the sum can be compared exactly with an M("...") amount.
  TCurrency Suma(const std::string& tabla) {
    TCurrency total = 0;
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Total Into Memory DbT from " + tabla});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) total += LeerMonedaCero(r.FieldByName("TOTAL"));
    return total;
  }
  // Handed to the history deletions; when there is nothing to delete, the dialog shown must carry
  // this title.
  TVacioHistorico vacio_{"Error al eliminar Histórico Salida de Repuestos.", "vacía"};
};

TEST_F(HistoricoMovimientosTest, IssuesUpToADateMoveWholeAndTheRestStays) {
  const std::string referencia = "REF-0123456789-ABCDEFGHI";  // 24
  // The 25th character shows whether the reference is copied whole: a history copy cut at 24 would
  // lose the J and fail the comparison below.
  const std::string larga = referencia + "J";                  // 25 characters
  // With the limit at 31 January, the first and third issues move, 21.78 + 5.00 = 26.78 in the
  // history, and the February one stays with its 10.00.
  Salida({{"MATRI_VEHI", 1}, {"FECHA", Dia(2025, 1, 10)}, {"TOTAL", 21.78}, {"REFERENCIA", larga}});
  const int i2 = Salida({{"MATRI_VEHI", 1}, {"FECHA", Dia(2025, 2, 10)}, {"TOTAL", 10.0}});
  Salida({{"MATRI_VEHI", 2}, {"FECHA", Dia(2025, 1, 20)}, {"TOTAL", 5.0}});
  TFiltroSalidas f;
  f.al = QDate(2025, 1, 31);
  EXPECT_EQ(CondicionPasoHistoSalidas(f), " Where Fecha <= '2025-01-31'");
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_EQ(PasarSalidasHistorico(ctx(), f).filas, 2);
  EXPECT_EQ(si.Mostrados().at(0).texto, common::MensajePasaHistoSalidaRep());
  EXPECT_EQ(Codigos("SalidaRep"), std::vector<int>{i2});
  EXPECT_EQ(TotalSalidas(ctx(), {}), M("10"));
  EXPECT_EQ(Suma("HistoSaleRep"), M("26.78"));
  EXPECT_EQ(Textos("HistoSaleRep", "REFERENCIA", " Where Matri_Vehi = 1"), std::vector<std::string>{larga});

  // Nothing left to select: the message, nothing moves.
  EXPECT_EQ(PasarSalidasHistorico(ctx(), f).resultado, TResultadoHistorico::Vacio);
  EXPECT_EQ(si.Mostrados().back().texto, "No hay datos para pasar al Histórico");
  // By equipment: the EQUIPO field.
  TFiltroSalidas equipo;
  equipo.equipo = 4;
  equipo.familia = 2;
  // Only the text is checked here, nothing is moved; the family is matched against the issues'
  // Grupo_Repu field.
  EXPECT_EQ(CondicionPasoHistoSalidas(equipo), " Where Equipo = 4 and Grupo_Repu = 2");
}

TEST_F(HistoricoMovimientosTest, EntriesMoveWithoutTheirDeliveryNoteAndKeepTheStock) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  Entrada("ALB-1", {{"COD_ARTICULO", a}, {"CANTIDAD", 2.5}, {"PRECIO", 4.0}, {"FAMILIA", 3}});
  Entrada("ALB-2", {{"COD_ARTICULO", a}, {"CANTIDAD", 3.0}, {"PRECIO", 6.0}, {"FAMILIA", 4}});
  // Taken once both entries are in, so only the move could make the later comparison differ.
  const TExistencias antes = Stock(a);
  TCriteriosEntradas c;
  c.familia = 3;
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});  // No, then Sí
  // The refused call must leave the entry in place, since the next call uses the same criteria and
  // has to find it.
  EXPECT_EQ(PasarEntradasHistorico(ctx(), c).resultado, TResultadoHistorico::Cancelado);
  EXPECT_EQ(Contar("HistoEntraRep"), 0);
  EXPECT_EQ(PasarEntradasHistorico(ctx(), c).filas, 1);
  EXPECT_EQ(Contar("EntraRep"), 1);
  EXPECT_EQ(Contar("HistoEntraRep", " Where Familia = 3 and Cantidad = 2.5 and Precio = 4"), 1);
  EXPECT_EQ(Stock(a), antes);
}

TEST_F(HistoricoMovimientosTest, AFailureMidMoveLeavesEachRowInOneTable) {
  Salida({{"FECHA", Dia(2025, 1, 10)}});
  const int i2 = Salida({{"FECHA", Dia(2025, 1, 11)}});
  Salida({{"FECHA", Dia(2025, 1, 12)}});
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  // The empty filter selects all three issues; the callback receives each row's code and throws at
  // the second.
  EXPECT_THROW(PasarSalidasHistorico(ctx(), {},
                                     [&](int codigo) {
                                       if (codigo == i2) throw std::runtime_error("disk full");
                                     }),
               std::runtime_error);
  // The first row stays moved, the failing one is still an issue and the third is not reached: 2 +
  // 1 = 3, none lost or doubled.
  EXPECT_EQ(Contar("SalidaRep"), 2);
  EXPECT_EQ(Contar("HistoSaleRep"), 1);
}

TEST_F(HistoricoMovimientosTest, DeletingTheListedRowsLeavesOnesAddedSince) {
  for (int d : {1, 2}) Insertar("HistoEntraRep", {{"FAMILIA", 3}, {"FECHA", Dia(2025, 1, d)}});
  const std::vector<int> listados = Codigos("HistoEntraRep");
  // Another workstation's row of the same family arrives after the list was read.
  {
    calc::TTabla h(ctx2(), calc::TBase::Principal, "HistoEntraRep");
    h->Append();
    // Same family as the listed rows, so a deletion by family instead of by code would take three
    // rows, not two.
    h.Campo("FAMILIA").SetAsInteger(3);
    h->Post();
  }
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  // The live table's name is passed, but the rows go from HistoEntraRep.
  EXPECT_EQ(BorrarHistoListados(ctx(), "EntraRep", listados, vacio_).filas, 2);
  EXPECT_EQ(si.Mostrados().at(0).texto, "¿Desea ELIMINAR todos los registros?");
  EXPECT_EQ(Contar("HistoEntraRep"), 1);
  const int queda = Codigos("HistoEntraRep").at(0);
  // An empty list means nothing to delete, not everything: the remaining row survives and the
  // result is Vacio.
  EXPECT_EQ(BorrarHistoListados(ctx(), "EntraRep", {}, vacio_).resultado, TResultadoHistorico::Vacio);
  EXPECT_EQ(si.Mostrados().back().titulo, vacio_.titulo);
  estado().Derechos.fEliminar = false;
  // The refusal must leave the row there, because the same call deletes it once the right is back.
  EXPECT_EQ(BorrarHistoActual(ctx(), "EntraRep", queda, vacio_).resultado, TResultadoHistorico::SinDerechos);
  estado().Derechos.fEliminar = true;
  EXPECT_EQ(BorrarHistoActual(ctx(), "EntraRep", queda, vacio_).filas, 1);
  EXPECT_EQ(Contar("HistoEntraRep"), 0);
}

}  // namespace
}  // namespace warehouse::testing
