// Route sheets to the history and an expense type deleted with its lines.
#include <gtest/gtest.h>

#include "app/calc/historico.h"
#include "app/routes/catalogos_ruta.h"
#include "app/routes/historico_rutas.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

class HistoricoRutasTest : public RutasTest {
 protected:
  int HojaAceptada(int v, int km0, int km1, const QDate& fecha, calc::CalcContext* c = nullptr) {
    auto hoja = NuevaHoja(v, km0, km1, fecha, c);
    hoja->AnadirItinerario(Itinerario(10));
    hoja->AnadirGasto(Gasto(TipoGasto("PEAJE"), 1, 5));
    EXPECT_TRUE(hoja->AnadirCombus(Combus(0, 10, 1.25)).isEmpty());
    EXPECT_TRUE(hoja->Aceptar().hecho);
    return hoja->Codigo();
  }
  std::string DondeHisto(int ruta) { return " Where Cod_Ruta = " + std::to_string(ruta); }
};

TEST_F(HistoricoRutasTest, PasarAlHistoricoPorHojaYBorrarDelHistorico) {
  const int v = Vehiculo("1234-BCD", 245000, {{1, false}});
  const int s1 = HojaAceptada(v, 245000, 245100, QDate(2025, 1, 10));
  const int s2 = HojaAceptada(v, 245100, 245200, QDate(2025, 2, 10));
  int s3 = 0;
  // A sheet of 2025-01-20 is added while S1 is being moved: the mover
  // selected its sheets once, so the new one stays live.
  {
    calc::THistoryMover mover(ctx(), calc::ConjuntoHistorico("HojasRuta"));
    bool una = false;
    mover.TrasCopiar = [&](int) {
      if (una) return;
      una = true;
      s3 = Insertar("HojasRuta", {{"MATRICULA", v}, {"FECHA_SALE", Dia(2025, 1, 20)}});
      for (const char* tabla : {"ItinerariosRuta", "GastosRuta", "CombusRuta"}) {
        Insertar(tabla, {{"COD_RUTA", s3}, {"MATRICULA", v}});
      }
    };
    EXPECT_EQ(mover.MoverAHistorico(" Where Matricula = " + std::to_string(v) + " and Fecha_Sale <= '2025-01-31'"), 1);
  }
  EXPECT_EQ(Contar("HistoRutas"), 1);
  EXPECT_EQ(Textos("HistoRutas", "COD_RUTA"), std::vector<std::string>{std::to_string(s1)});
  for (const char* twin : {"HistoItinerariosRuta", "HistoGastosRuta", "HistoCombusRuta"}) {
    EXPECT_EQ(Contar(twin, DondeHisto(s1)), 1) << twin;
  }
  for (const char* tabla : {"ItinerariosRuta", "GastosRuta", "CombusRuta"}) {
    EXPECT_EQ(Contar(tabla, DondeHisto(s1)), 0) << tabla;
    EXPECT_EQ(Contar(tabla, DondeHisto(s2)), 1) << tabla;
  }
  EXPECT_EQ(Contar("HojasRuta", " Where Codigo = " + std::to_string(s3)), 1);
  EXPECT_EQ(Contar("HistoMatriculas", " Where Cod_Matri = " + std::to_string(v)), 1);
  EXPECT_EQ(Contar("HistoCombusUsaVehi", " Where Matricula = " + std::to_string(v)), 1);

  // The controller's move: S3 (2025-01-20) now; the vehicle's fuels stay once.
  EXPECT_EQ(PasarRutasAHistorico(ctx(), {v, QDate(2025, 1, 31)}), 1);
  EXPECT_EQ(Contar("HistoRutas"), 2);
  EXPECT_EQ(Contar("HojasRuta"), 1);
  EXPECT_EQ(Contar("HistoCombusUsaVehi", " Where Matricula = " + std::to_string(v)), 1);

  const auto histo = Textos("HistoRutas", "CODIGO", DondeHisto(s1));
  ASSERT_EQ(histo.size(), 1u);
  EXPECT_EQ(BorrarHistoRuta(ctx(), std::stoi(histo.front())), 1);
  EXPECT_EQ(Contar("HistoRutas", DondeHisto(s1)), 0);
  for (const char* twin : {"HistoItinerariosRuta", "HistoGastosRuta", "HistoCombusRuta"}) {
    EXPECT_EQ(Contar(twin, DondeHisto(s1)), 0) << twin;
    EXPECT_EQ(Contar(twin, DondeHisto(s3)), 1) << twin;
  }
}

TEST_F(HistoricoRutasTest, BorrarUnTipoDeGastoRecalculaLasHojas) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int peaje = TipoGasto("PEAJE");
  const int dieta = TipoGasto("DIETA");
  std::vector<int> hojas;
  for (int i = 0; i < 2; ++i) {
    auto hoja = NuevaHoja(v, 245000 + i * 100, 245100 + i * 100, QDate(2026, 3, 10 + i));
    hoja->AnadirItinerario(Itinerario(100));
    hoja->AnadirGasto(Gasto(peaje, 1, 20));
    hoja->AnadirGasto(Gasto(dieta, 1, 5));
    ASSERT_TRUE(hoja->Aceptar().hecho);
    hojas.push_back(hoja->Codigo());
    ASSERT_DOUBLE_EQ(Num("HojasRuta", hoja->Codigo(), "TOTAL"), 75);
  }
  BorrarTipoGastoRuta(ctx(), peaje);
  EXPECT_EQ(Contar("GastosRuta", " Where Gasto = " + std::to_string(peaje)), 0);
  EXPECT_EQ(Contar("TipoGastoRuta"), 1);
  for (int hoja : hojas) {
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "GASTOS"), 5);
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "TOTAL"), 95);
  }
}

}  // namespace
}  // namespace routes::testing
