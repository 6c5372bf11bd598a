// Returns and other returns in and out of their histories: only credited
// ones move, each record in one unit of work, no stock moves, typed texts
// stay texts.
#include <gtest/gtest.h>

#include "app/warehouse/historico_devoluciones.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Runs the moves of returns and other returns between their live tables and their history tables,
// then checks the outcome through row counts, field texts, the result code and the dialogs shown.
// SetUp leaves three returns of one article that the tests on returns share; other returns are
// created inside the tests that need them. Questions are answered by a simulated responder, which
// has to exist before the move is called and which also records the texts shown. Several tests run
// in sequence on the same rows, so later counts depend on the earlier steps.
class HistoricoDevolucionesTest : public AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    articulo_ = Articulo("FILTRO", 10.0, 4.0);
    // The only return with amounts, a credit document and notes, so that the move can be checked
    // field by field. It shares delivery note and supplier with r3_, which differs in being
    // pending.
    r1_ = Devolucion("ALB-1", "Abonado",
                     {{"PROVEEDOR", 1}, {"COD_ARTICULO", articulo_}, {"CANTIDAD", 2.0}, {"PRECIO", 10.0},
                      {"TOTAL", 24.2}, {"DOC_ABONO", "AB-1"}, {"FECHA_ABONO", Dia(2025, 3, 1)}, {"NOTAS", "CAJA"}});
    r2_ = Devolucion("ALB-2", "Abonado", {{"PROVEEDOR", 2}, {"COD_ARTICULO", articulo_}});
    r3_ = Devolucion("ALB-1", "Pendiente", {{"PROVEEDOR", 1}, {"COD_ARTICULO", articulo_}});
  }
  std::string Donde(int codigo) { return "Where Codigo = " + std::to_string(codigo); }

  int articulo_ = 0, r1_ = 0, r2_ = 0, r3_ = 0;
};

TEST_F(HistoricoDevolucionesTest, Conditions) {
  TCriteriosDevoluciones c;
  EXPECT_EQ(CondicionDevoluciones(c), "");
  // Even with no criteria the move's condition keeps the credited state, while the listing's
  // condition above is empty. A code of 0 adds no Codigo term.
  EXPECT_EQ(CondicionPasoHistoDevoluciones(c, 0), " Where Estado = 'Abonado'");
  c.albaran = "O'NEIL";
  c.proveedor = 3;
  c.abono_hasta = QDate(2025, 3, 10);
  // State 0 lists pending returns, yet the move built from the same criteria below still asks for
  // 'Abonado': the chosen state is replaced, not added. The code 7 goes in front of the other
  // terms.
  c.estado = 0;
  EXPECT_EQ(CondicionDevoluciones(c),
            " Where Albaran = 'O''NEIL' and Estado = 'Pendiente' and Proveedor = 3 and Fecha_Abono <= '2025-03-10'");
  EXPECT_EQ(CondicionPasoHistoDevoluciones(c, 7),
            " Where Codigo = 7 and Albaran = 'O''NEIL' and Estado = 'Abonado' and Proveedor = 3 and "
            "Fecha_Abono <= '2025-03-10'");
  TCriteriosOtrasDevo o;
  o.proveedor = "X' or '1'='1";
  EXPECT_EQ(CondicionPasoHistoOtrasDevo(o, 0), " Where Estado = 'Abonado' and Proveedor = 'X'' or ''1''=''1'");
  // The quoted text selects nothing rather than everything.
  OtraDevolucion("A", "Abonado", {{"PROVEEDOR", "SUR"}});
  // The row just created is credited, so the state alone would select it; the count of 0 comes
  // from the supplier text being compared as one literal.
  EXPECT_EQ(Contar("OtrasDevoRep", CondicionPasoHistoOtrasDevo(o, 0)), 0);
}

TEST_F(HistoricoDevolucionesTest, CreditedReturnsMoveWholeAndComeBackUnderANewCode) {
  TCriteriosDevoluciones c;
  c.proveedor = 1;
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // Supplier 1 has r1_ and r3_, but r3_ is pending, so one row moves and two of the three stay
  // live.
  const TPasoHistorico paso = PasarDevolucionesHistorico(ctx(), c, r1_, false);
  EXPECT_EQ(paso.resultado, TResultadoHistorico::Hecho);
  EXPECT_EQ(paso.filas, 1);
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, common::MensajePasaHistoDevoluciones());
  EXPECT_EQ(Contar("HistoDevoRep"), 1);
  EXPECT_EQ(Contar("DevolucionesRep"), 2);
  EXPECT_EQ(Contar("DevolucionesRep", Donde(r1_)), 0);
  const std::string h = " Where Albaran = 'ALB-1'";
  EXPECT_EQ(Textos("HistoDevoRep", "DOC_ABONO", h), std::vector<std::string>{"AB-1"});
  EXPECT_EQ(Textos("HistoDevoRep", "NOTAS", h), std::vector<std::string>{"CAJA"});
  EXPECT_EQ(Textos("HistoDevoRep", "ESTADO", h), std::vector<std::string>{"Abonado"});
  // Numbers and the date are compared in SQL by value, to show that they reach the history
  // unchanged, as the texts above do.
  EXPECT_EQ(Contar("HistoDevoRep", " Where Total = 24.2 and Cantidad = 2 and Proveedor = 1 and Fecha_Abono = "
                                   "'2025-03-01'"),
            1);
  // Still the initial 10, although the return moved had a quantity of 2.
  EXPECT_EQ(Stock(articulo_).cantidad, M("10"));

  // Back from the history: a new code, still credited, the history empty.
  std::vector<int> historia;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbH from HistoDevoRep"});
    historia.push_back(calc::Entero(q.Abrir().FieldByName("CODIGO")));
  }
  // From here the newer responder receives the dialogs, so its first recorded text is the question
  // of the way back.
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_EQ(RetornarDevolucionesHistorico(ctx(), historia).filas, 1);
  EXPECT_EQ(si.Mostrados().at(0).texto, "¿Desea pasar al Origen el/los registro/s seleccionado/s?");
  EXPECT_EQ(Contar("HistoDevoRep"), 0);
  EXPECT_EQ(Contar("DevolucionesRep", " Where Albaran = 'ALB-1' and Estado = 'Abonado'"), 1);
  // r3_ was the last return created in SetUp, so a code above it shows that the row got a fresh
  // one and did not take back the code of r1_.
  EXPECT_EQ(Contar("DevolucionesRep", " Where Albaran = 'ALB-1' and Estado = 'Abonado' and Codigo > " +
                                          std::to_string(r3_)),
            1);
  EXPECT_EQ(Stock(articulo_).cantidad, M("10"));
}

TEST_F(HistoricoDevolucionesTest, APendingCurrentReturnOrMissingRightsRefuseTheMove) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // The criteria are empty and r1_ and r2_ could move, but a pending current return stops the
  // whole operation.
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, r3_, false).resultado, TResultadoHistorico::Pendiente);
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, "No se pasan al Histórico Devoluciónes Pendientes");
  // A current code of 0 means there is no current record, and the answer is Vacio although the
  // table holds three returns.
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, 0, false).resultado, TResultadoHistorico::Vacio);
  EXPECT_EQ(respuestas.Mostrados().at(1).texto, "La Base de Datos está vacía");
  // The move is refused with the first two rights off and the third on; the way back is refused
  // with only the third off.
  estado().Derechos = {false, false, true};
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, r1_, false).resultado, TResultadoHistorico::SinDerechos);
  estado().Derechos = {true, true, false};
  EXPECT_EQ(RetornarDevolucionesHistorico(ctx(), {1}).resultado, TResultadoHistorico::SinDerechos);
  estado().Derechos = {true, true, true};
  // All rights are granted again, so the empty selection is what gets refused.
  EXPECT_EQ(RetornarDevolucionesHistorico(ctx(), {}).resultado, TResultadoHistorico::SinSeleccion);
  EXPECT_EQ(respuestas.Mostrados().back().texto, " No hay registros seleccionados");
  EXPECT_EQ(Contar("HistoDevoRep"), 0);
  EXPECT_EQ(Contar("DevolucionesRep"), 3);

  // "Registro Seleccionado" moves the current one only, No moves nothing.
  common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, r2_, true).resultado, TResultadoHistorico::Cancelado);
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, r2_, true).filas, 1);
  EXPECT_EQ(Contar("DevolucionesRep", Donde(r2_)), 0);
  // r1_ is credited too and fits the empty criteria; it stays because the last argument limits the
  // move to the current return.
  EXPECT_EQ(Contar("DevolucionesRep", Donde(r1_)), 1);
}

TEST_F(HistoricoDevolucionesTest, AFailureAfterACopyLeavesThatReturnLive) {
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  // The callback receives the code of the return in progress, and throwing from it undoes that
  // return's copy. The history count of 0 also needs r1_ to be handled before r2_, since a return
  // already finished would stay moved.
  EXPECT_THROW(PasarDevolucionesHistorico(ctx(), {}, r1_, false,
                                          [&](int codigo) {
                                            if (codigo == r1_) throw std::runtime_error("disk full");
                                          }),
               std::runtime_error);
  EXPECT_EQ(Contar("DevolucionesRep", Donde(r1_)), 1);
  EXPECT_EQ(Contar("HistoDevoRep"), 0);
  // The history's deletion takes exactly the selected rows.
  EXPECT_EQ(PasarDevolucionesHistorico(ctx(), {}, r1_, false).filas, 2);
  std::vector<int> historia;
  calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbH from HistoDevoRep"});
  engine::TEngineQuery& h = q.Abrir();
  for (h.First(); !h.Eof(); h.Next()) historia.push_back(calc::Entero(h.FieldByName("CODIGO")));
  // An ASSERT, because the next step indexes the vector.
  ASSERT_EQ(historia.size(), 2u);
  EXPECT_EQ(BorrarHistoDevoluciones(ctx(), {historia[0]}).filas, 1);
  EXPECT_EQ(Contar("HistoDevoRep"), 1);
}

TEST_F(HistoricoDevolucionesTest, OtherReturnsMoveKeepTheirCodeAndComeBackOneByOne) {
  const int o1 = OtraDevolucion("X-1", "Abonado");
  const int o2 = OtraDevolucion("X-1", "Abonado");
  const int o3 = OtraDevolucion("X-1", "Abonado");
  const int pendiente = OtraDevolucion("X-1", "Pendiente");
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_EQ(PasarOtrasDevoHistorico(ctx(), {}, pendiente, false).resultado, TResultadoHistorico::Pendiente);
  TCriteriosOtrasDevo c;
  c.albaran = "X-1";
  // All four rows share the delivery note; the pending one is left out, which gives 3 moved and 1
  // live.
  EXPECT_EQ(PasarOtrasDevoHistorico(ctx(), c, o1, false).filas, 3);
  EXPECT_EQ(si.Mostrados().back().texto, common::MensajePasaHistoOtrasDevo());
  EXPECT_EQ(Contar("OtrasDevoRep"), 1);
  // The history row has a Codigo of its own and keeps the original code in Cod_Otra_Dev_Rep.
  for (int o : {o1, o2, o3}) EXPECT_EQ(Contar("HistoOtrasDevoRep", " Where Cod_Otra_Dev_Rep = " + std::to_string(o)), 1);

  // Brought back with a failure at the second: the first is live, the
  // other two still in the history.
  int vistos = 0;
  EXPECT_THROW(RetornarOtrasDevoHistorico(ctx(), c, 0, false,
                                          [&](int) {
                                            if (++vistos == 2) throw std::runtime_error("disk full");
                                          }),
               std::runtime_error);
  // The pending row plus the first one brought back; the second was undone and the third never
  // reached, so 3 - 1 = 2 remain in the history.
  EXPECT_EQ(Contar("OtrasDevoRep"), 2);
  EXPECT_EQ(Contar("HistoOtrasDevoRep"), 2);
  EXPECT_EQ(si.Mostrados().back().texto, common::MensajeRetornaHisto());

  // "Registro Seleccionado" brings back the history row by its own code.
  std::vector<int> historia;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbH from HistoOtrasDevoRep"});
    engine::TEngineQuery& h = q.Abrir();
    for (h.First(); !h.Eof(); h.Next()) historia.push_back(calc::Entero(h.FieldByName("CODIGO")));
  }
  ASSERT_EQ(historia.size(), 2u);
  EXPECT_EQ(RetornarOtrasDevoHistorico(ctx(), {}, historia[1], true).filas, 1);
  EXPECT_EQ(Contar("HistoOtrasDevoRep", Donde(historia[0])), 1);
  EXPECT_EQ(BorrarHistoOtrasDevo(ctx(), historia[0]).filas, 1);
  EXPECT_EQ(Contar("HistoOtrasDevoRep"), 0);
  EXPECT_EQ(RetornarOtrasDevoHistorico(ctx(), {}, 0, false).resultado, TResultadoHistorico::Vacio);
  EXPECT_EQ(si.Mostrados().back().texto, "No hay datos en el Histórico para Restaurar");
  // The pending row and the two brought back, one before the failure and one by selection; the row
  // deleted from the history does not return.
  EXPECT_EQ(Contar("OtrasDevoRep"), 3);
}

}  // namespace
}  // namespace warehouse::testing
