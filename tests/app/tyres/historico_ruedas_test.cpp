// Tyre jobs to history and back: lines and the vehicle go along, what the
// tyres ran is kept, tagged readings go through the readings hook inside
// the job's transaction, a returned job's lines and issue rows follow its
// new code; rights, questions and the empty history.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "app/calc/historico.h"
#include "app/tyres/historico_ruedas.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

class HistoricoRuedasTest : public RuedasTest {
 protected:
  void TearDown() override {
    calc::InstalarGanchoLecturas({});
    RuedasTest::TearDown();
  }
  // Job J (52.000 km) with a labour line, a warehouse line and a reading.
  int TrabajoJ() {
    TEditorRuedas ed(ctx(), 1, v_);
    EXPECT_TRUE(ed.Mostrar());
    ed.Datos.Fecha = QDate(2025, 1, 15);
    ed.Datos.Kilometros = 52000;
    ed.Marcar(1, true);
    ManoObra(ed, 2, 30, dto10_, iva21_);
    Pieza(ctx(), ed, n_, 2);
    EXPECT_TRUE(ed.Aceptar());
    Insertar("Kilometros", {{"MATRICULA", v_}, {"KM_ACTUAL", 52000}, {"COD_RUEDAS", ed.Rueda()}});
    return ed.Rueda();
  }
  static TCriteriosHisto Seleccionado() {
    TCriteriosHisto c;
    c.Seleccion = 0;
    return c;
  }
  struct TLlamada {
    int codigo, nuevo;
    bool historico;
    int vivos;  // the job's live rows when the hook ran
  };
  std::vector<TLlamada> llamadas_;
  void Grabar(bool lanzar = false) {
    calc::InstalarGanchoLecturas([this, lanzar](const calc::CalcContext& c, const calc::TConjuntoHistorico& conjunto,
                                                int codigo, int nuevo, bool historico) {
      EXPECT_EQ(conjunto.campo_lecturas, "COD_RUEDAS");
      calc::TConsulta q(c, calc::TBase::Principal, {"Select Codigo Into Memory DbVivos from HistoRuedas"});
      q.Abrir();
      llamadas_.push_back({codigo, nuevo, historico, static_cast<int>(q.q().RecordCount())});
      if (lanzar) throw std::runtime_error("readings locked");
    });
  }
};

TEST_F(HistoricoRuedasTest, MoveAndReturnCarryLinesReadingsAndIssues) {
  common::TRespuestasSimuladas respuestas;
  const int j = TrabajoJ();
  Grabar();
  respuestas.EnCola({0});
  const TResultadoHisto r = PasarRuedasHistorico(ctx(), v_, Seleccionado());
  EXPECT_EQ(r.Registros, 1);
  EXPECT_EQ(Contar("Ruedas") + Contar("HorasRepRuedas") + Contar("RepuRuedas"), 0);
  ASSERT_EQ(Contar("HistoRuedas"), 1);
  EXPECT_EQ(Contar("HistoRuedas", "Where Cod_Rueda = " + std::to_string(j) + " and Km_Rueda = 52000"), 1);
  EXPECT_EQ(Contar("HistoHorRepRuedas", Donde("Cod_Neu", j)), 1);
  EXPECT_EQ(Contar("HistoRepuRuedas", Donde("Cod_Neu", j)), 1);
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
  // The hook ran once, inside the job's transaction (its history row there).
  ASSERT_EQ(llamadas_.size(), 1u);
  EXPECT_EQ(llamadas_[0].codigo, j);
  EXPECT_TRUE(llamadas_[0].historico);
  EXPECT_EQ(llamadas_[0].vivos, 1);
  // The issue row and the stock stay through the move.
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Neu", j)), 1);
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 6);

  respuestas.EnCola({0});
  const TResultadoHisto d = RetornarRuedasHistorico(ctx(), v_, Seleccionado());
  EXPECT_EQ(d.Registros, 1);
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(Contar("HistoRuedas") + Contar("HistoHorRepRuedas") + Contar("HistoRepuRuedas"), 0);
  const std::vector<int> vivos = mantto::CodigosDe(ctx(), "Ruedas", "");
  ASSERT_EQ(vivos.size(), 1u);
  const int n = vivos[0];
  EXPECT_NE(n, j);
  EXPECT_EQ(Contar("HorasRepRuedas", Donde("Cod_Neu", n)), 1);
  EXPECT_EQ(Contar("RepuRuedas", Donde("Cod_Neu", n)), 1);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Neu", n)), 1);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Neu", j)), 0);
  ASSERT_EQ(llamadas_.size(), 2u);
  EXPECT_FALSE(llamadas_[1].historico);
  EXPECT_EQ(llamadas_[1].nuevo, n);
}

// What the tyres ran by a counter the vehicle does not keep stays empty in
// the history row (the job keeps that counter empty), as on the live side.
TEST_F(HistoricoRuedasTest, TheMoveLeavesTheCounterTheVehicleDoesNotKeepEmpty) {
  common::TRespuestasSimuladas respuestas;
  const int km = TrabajoJ();
  const int grua =
      Insertar("Matriculas", {{"MATRICULA", "GRUA-1"}, {"CONTROL_MANTTO", 1}, {"TOTAL_HORAS", 1200.0}});
  TEditorRuedas ed(ctx(), 1, grua);
  ASSERT_TRUE(ed.Mostrar());
  ed.Datos.Fecha = QDate(2025, 1, 15);
  ed.Datos.Horas = 1000;
  ed.Marcar(2, true);
  ASSERT_TRUE(ed.Aceptar());
  const int horas = ed.Rueda();
  ASSERT_TRUE(EsNulo("Ruedas", km, "HORAS"));
  ASSERT_TRUE(EsNulo("Ruedas", horas, "KILOMETROS"));

  for (const int vehiculo : {v_, grua}) {
    respuestas.EnCola({0});
    ASSERT_EQ(PasarRuedasHistorico(ctx(), vehiculo, Seleccionado()).Registros, 1);
  }
  const std::vector<int> de_km = mantto::CodigosDe(ctx(), "HistoRuedas", Donde("Cod_Rueda", km));
  const std::vector<int> de_horas = mantto::CodigosDe(ctx(), "HistoRuedas", Donde("Cod_Rueda", horas));
  ASSERT_EQ(de_km.size(), 1u);
  ASSERT_EQ(de_horas.size(), 1u);
  EXPECT_EQ(Num("HistoRuedas", de_km[0], "KM_RUEDA"), 52000);
  EXPECT_TRUE(EsNulo("HistoRuedas", de_km[0], "HORAS_RUEDA"));
  EXPECT_EQ(Num("HistoRuedas", de_horas[0], "HORAS_RUEDA"), 1000.0);
  EXPECT_TRUE(EsNulo("HistoRuedas", de_horas[0], "KM_RUEDA"));
}

TEST_F(HistoricoRuedasTest, FailingReadingsHookLeavesTheJobWholeAndLive) {
  common::TRespuestasSimuladas respuestas;
  const int j = TrabajoJ();
  Grabar(true);
  respuestas.EnCola({0});
  EXPECT_THROW(PasarRuedasHistorico(ctx(), v_, Seleccionado()), std::runtime_error);
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", j)), 1);
  EXPECT_EQ(Contar("HorasRepRuedas", Donde("Cod_Neu", j)), 1);
  EXPECT_EQ(Contar("RepuRuedas", Donde("Cod_Neu", j)), 1);
  EXPECT_EQ(Contar("HistoRuedas") + Contar("HistoHorRepRuedas") + Contar("HistoRepuRuedas"), 0);
  // Without a hook the readings stay live and the job moves.
  calc::InstalarGanchoLecturas({});
  respuestas.EnCola({0});
  EXPECT_EQ(PasarRuedasHistorico(ctx(), v_, Seleccionado()).Registros, 1);
  EXPECT_EQ(Contar("Kilometros", Donde("Cod_Ruedas", j)), 1);
}

TEST_F(HistoricoRuedasTest, RightsQuestionsAndCriteria) {
  common::TRespuestasSimuladas respuestas;
  const int j = TrabajoJ();
  const int w = Vehiculo("5678-XYZ", 1000);
  const int otro = Trabajo(w, QDate(2024, 6, 1), 900, {1}, "");
  // No right: the message, nothing moved.
  estado().Derechos.fCrear = estado().Derechos.fModificar = false;
  EXPECT_EQ(PasarRuedasHistorico(ctx(), v_, Seleccionado()).Registros, 0);
  EXPECT_NE(respuestas.Mostrados().back().texto.indexOf("No tiene suficientes derechos"), -1);
  estado().Derechos.fModificar = true;
  // No to the question: nothing.
  respuestas.EnCola({1});
  EXPECT_EQ(PasarRuedasHistorico(ctx(), v_, Seleccionado()).Registros, 0);
  EXPECT_EQ(Contar("HistoRuedas"), 0);
  // Dates: both ends inclusive; a job outside stays.
  TCriteriosHisto c;
  c.Seleccion = 1;
  c.Desde = QDate(2025, 1, 15);
  c.Hasta = QDate(2025, 1, 15);
  respuestas.EnCola({0});
  EXPECT_EQ(PasarRuedasHistorico(ctx(), v_, c).Registros, 1);
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", otro)), 1);
  EXPECT_EQ(Contar("HistoRuedas", Donde("Cod_Rueda", j)), 1);
  // Every vehicle is archived, also one without a job in range.
  EXPECT_EQ(Contar("HistoMatriculas"), 2);
  // Returning for a vehicle with nothing in history.
  const int mensajes = static_cast<int>(respuestas.Mostrados().size());
  EXPECT_EQ(RetornarRuedasHistorico(ctx(), w, Seleccionado()).Registros, 0);
  ASSERT_EQ(static_cast<int>(respuestas.Mostrados().size()), mensajes + 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos en el Histórico para Restaurar");
  // Deleting from history takes the lines along.
  EXPECT_EQ(BorrarHistoRuedas(ctx(), "Where Cod_Rueda = " + std::to_string(j)), 1);
  EXPECT_EQ(Contar("HistoRuedas") + Contar("HistoHorRepRuedas") + Contar("HistoRepuRuedas"), 0);
}

}  // namespace
}  // namespace ruedas::testing
