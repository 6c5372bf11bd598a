// Route sheets to the history and an expense type deleted with its lines.
#include <gtest/gtest.h>

#include "app/calc/historico.h"
#include "app/routes/catalogos_ruta.h"
#include "app/routes/historico_rutas.h"
#include "app/routes/pagina_histo_rutas.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

// Builds live route sheets through the editor, moves them to the history tables and compares row
// counts on both sides. The tests enter the move at different levels: the mover itself, the
// criteria function behind it and the dialog's Aceptar with its questions. They then read or
// delete what was archived, directly or through the history screen. History rows keep the live
// sheet's code in COD_RUTA and also have a CODIGO of their own, so the two must not be mixed.
// Simulated answers are queued before the call that asks. The last test stays on the live tables
// and checks totals after an expense type is deleted.
class HistoricoRutasTest : public RutasTest {
 protected:
  // Gives the sheet exactly one itinerary, one expense and one fuel line, so a count of 1 or 0 per
  // table tells whether its lines moved. The code is read after Aceptar because a new sheet's code
  // is only a prediction until then.
  int HojaAceptada(int v, int km0, int km1, const QDate& fecha, calc::CalcContext* c = nullptr) {
    auto hoja = NuevaHoja(v, km0, km1, fecha, c);
    hoja->AnadirItinerario(Itinerario(10));
    hoja->AnadirGasto(Gasto(TipoGasto("PEAJE"), 1, 5));
    // Tank 0 is an outside pump, so no stock has to be set up. EXPECT is used because ASSERT
    // macros cannot appear in a function that returns a value.
    EXPECT_TRUE(hoja->AnadirCombus(Combus(0, 10, 1.25)).isEmpty());
    EXPECT_TRUE(hoja->Aceptar().hecho);
    return hoja->Codigo();
  }
  // Works on the live line tables and on their history twins alike, since both carry the live
  // sheet's code in Cod_Ruta.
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
    // The hook runs in the middle of the move, after a copy. The flag limits it to one insertion,
    // otherwise each further call would add another sheet and spoil the counts.
    mover.TrasCopiar = [&](int) {
      if (una) return;
      una = true;
      // The date falls inside the mover's own limit of 2025-01-31, so a mover that ran its
      // selection again would take this sheet too and return 2.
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
  // S1's lines must leave the live tables while S2's stay: S2 departs on 2025-02-10, after the
  // limit, although it belongs to the same vehicle.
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

  // Deletion takes the history row's own CODIGO, so it is looked up from the live code first.
  const auto histo = Textos("HistoRutas", "CODIGO", DondeHisto(s1));
  ASSERT_EQ(histo.size(), 1u);
  EXPECT_EQ(BorrarHistoRuta(ctx(), std::stoi(histo.front())), 1);
  EXPECT_EQ(Contar("HistoRutas", DondeHisto(s1)), 0);
  for (const char* twin : {"HistoItinerariosRuta", "HistoGastosRuta", "HistoCombusRuta"}) {
    EXPECT_EQ(Contar(twin, DondeHisto(s1)), 0) << twin;
    // S3 was archived for the same vehicle, so its lines show that the deletion goes by sheet and
    // not by vehicle.
    EXPECT_EQ(Contar(twin, DondeHisto(s3)), 1) << twin;
  }
}

// The move dialog's Aceptar: a choice, the right, the page's vehicle with
// sheets, the question; then the sheets within the dates.
TEST_F(HistoricoRutasTest, AceptarPasoPideEleccionDerechoHojasYPregunta) {
  common::TRespuestasSimuladas respuestas;
  const int v = Vehiculo("1234-BCD", 245000, {{1, false}});
  const int w = Vehiculo("5678-FGH", 10000, {{1, false}});
  const int s1 = HojaAceptada(v, 245000, 245100, QDate(2025, 1, 10));
  HojaAceptada(v, 245100, 245200, QDate(2025, 2, 10));
  TCriteriosPasoRutas c;
  c.vehiculo = v;
  c.hasta = QDate(2025, 1, 31);
  // Choice -1 means nothing was picked. The call ends without a message, and its result of -1
  // means no move took place, unlike 0, which is a move that found no sheets.
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), -1, c), -1);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // No sheet on the page's vehicle: nothing, whatever the choice.
  TCriteriosPasoRutas sin = c;
  sin.vehiculo = w;
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), 1, sin), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para pasar al Histórico");
  // Declined, then accepted: S1 only.
  respuestas.EnCola({1});
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), 0, c), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajePasaHistoRutas());
  EXPECT_EQ(Contar("HistoRutas"), 0);
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), 0, c), 1);
  EXPECT_EQ(Textos("HistoRutas", "COD_RUTA"), std::vector<std::string>{std::to_string(s1)});
  // Without the create and modify rights: the message only.
  estado().Derechos.fCrear = false;
  estado().Derechos.fModificar = false;
  const std::size_t antes = respuestas.Mostrados().size();
  TCriteriosPasoRutas desde;
  desde.vehiculo = v;
  // S2, of 2025-02-10, meets this criterion, so the refusal that follows can only come from the
  // missing rights.
  desde.desde = QDate(2025, 2, 1);
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), 1, desde), -1);
  EXPECT_EQ(respuestas.Mostrados().size(), antes + 1);
  // Only the modify right comes back while create stays off, and the move goes through: one of the
  // two rights is enough.
  estado().Derechos.fModificar = true;
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarPasoHistoRutas(ctx(), 1, desde), 1) << "every vehicle from the date";
  EXPECT_EQ(Contar("HojasRuta"), 0);
}

TEST_F(HistoricoRutasTest, TodosLosVehiculosSeArchivanConSusCombustiblesAunqueNoTenganHojas) {
  const int v = Vehiculo("1234-BCD", 245000, {{1, false}});
  const int w = Vehiculo("5678-FGH", 10000, {{1, false}, {2, false}});
  HojaAceptada(v, 245000, 245100, QDate(2025, 1, 10));
  // Pairs the archived vehicle rows with the archived fuel rows, so one comparison catches both a
  // missing and a duplicated copy.
  const auto archivado = [&](int vehiculo) {
    return std::pair{Contar("HistoMatriculas", " Where Cod_Matri = " + std::to_string(vehiculo)),
                     Contar("HistoCombusUsaVehi", " Where Matricula = " + std::to_string(vehiculo))};
  };
  // One vehicle: only that one, even with no sheet meeting the criteria.
  TCriteriosPasoRutas uno;
  uno.vehiculo = w;
  // The result counts sheets, not vehicles: it is 0 here although the vehicle and its two fuels
  // are archived.
  EXPECT_EQ(PasarRutasAHistorico(ctx(), uno), 0);
  EXPECT_EQ(archivado(w), std::pair(1, 2));
  EXPECT_EQ(archivado(v), std::pair(0, 0));
  // Every vehicle: each archived once with its fuels, sheets or not.
  TCriteriosPasoRutas todos;
  // With no vehicle set the move covers them all. The second vehicle was archived a moment ago, so
  // its unchanged pair (1, 2) shows that a repeat adds no rows.
  EXPECT_EQ(PasarRutasAHistorico(ctx(), todos), 1);
  EXPECT_EQ(archivado(v), std::pair(1, 1));
  EXPECT_EQ(archivado(w), std::pair(1, 2));
  EXPECT_EQ(Contar("HistoMatriculas"), Contar("Matriculas"));
}

// The history screen: archived vehicles and sheets, the criteria kept in
// their own section, the current sheet's lines, its order, the deletion.
TEST_F(HistoricoRutasTest, PantallaHistoricoFiltraOrdenaYBorra) {
  common::TRespuestasSimuladas respuestas;
  const int v = Vehiculo("1234-BCD", 245000, {{1, false}});
  HojaAceptada(v, 245000, 245100, QDate(2025, 1, 10));
  HojaAceptada(v, 245100, 245200, QDate(2025, 2, 10));
  ASSERT_EQ(PasarRutasAHistorico(ctx(), {v, QDate(2025, 12, 31)}), 2);
  // An arbitrary earlier screen number, which Cerrar must put back at the end of the test.
  estado().PantallaActual = 23;
  TPaginaHistoRutas pagina(ctx(), estado().RutaConfigIni());
  pagina.Mostrar();
  EXPECT_EQ(estado().PantallaActual, kPaginaHistoRutas);
  ASSERT_EQ(pagina.Vehiculos().size(), 1u);
  EXPECT_EQ(pagina.Vehiculo(), v);
  ASSERT_EQ(pagina.Hojas().size(), 2u);
  EXPECT_EQ(pagina.Hojas().back().textos[3], "10/02/2025");  // "Salida"
  EXPECT_EQ(pagina.Hoja(), pagina.Hojas().back().codigo) << "the last sheet is current";
  EXPECT_EQ(pagina.Itinerarios().size(), 1u);
  EXPECT_EQ(pagina.Gastos().size(), 1u);
  EXPECT_TRUE(pagina.Info().contains("1234-BCD"));
  const QString total = pagina.Total();
  EXPECT_TRUE(total.startsWith("Total Ruta: ")) << total.toStdString();
  // The filter: kept in "HistoRutas", not the page's section.
  TFiltroRutas f;
  f.Desde = QDate(2025, 2, 1);
  pagina.AplicarFiltro(f);
  ASSERT_EQ(pagina.Hojas().size(), 1u);
  // A new reader on the same path shows that the filter reached the file and not just the page's
  // memory.
  const platform::TIniFile ini(estado().RutaConfigIni());
  EXPECT_EQ(ini.ReadString("HistoRutas", "FechaDel", {}), "01/02/2025");
  EXPECT_TRUE(ini.ReadString("RutasVehi", "FechaDel", {}).isEmpty());
  pagina.QuitarFiltro();
  EXPECT_EQ(pagina.Hojas().size(), 2u);
  // The order: "Expediente" chosen and kept; "Km. Fin" sorts nothing.
  pagina.ClicTitulo("S_EXPEDIENTE");
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoRutas", "OrdenIndice", {}),
            "Orden_Expediente");
  pagina.ClicTitulo("KM_FIN");
  EXPECT_EQ(pagina.Ajustes().Orden(), "Orden_Expediente");
  // Deleting: No keeps it; Sí takes the sheet with its lines.
  pagina.ClicTitulo("FECHA_SALE");
  const int codigo = pagina.Hoja();
  // The lines hang from COD_RUTA, not from the history code, so the route code must be read while
  // the sheet's row still exists.
  const std::string ruta = Textos("HistoRutas", "COD_RUTA", " Where Codigo = " + std::to_string(codigo)).front();
  respuestas.EnCola({1});
  EXPECT_FALSE(pagina.EliminarHoja());
  respuestas.EnCola({0});
  EXPECT_TRUE(pagina.EliminarHoja());
  EXPECT_EQ(Contar("HistoRutas", " Where Codigo = " + std::to_string(codigo)), 0);
  for (const char* twin : {"HistoItinerariosRuta", "HistoGastosRuta", "HistoCombusRuta"}) {
    EXPECT_EQ(Contar(twin, " Where Cod_Ruta = " + ruta), 0) << twin;
  }
  ASSERT_EQ(pagina.Hojas().size(), 1u);
  respuestas.EnCola({0});
  EXPECT_TRUE(pagina.EliminarHoja());
  const std::size_t antes = respuestas.Mostrados().size();
  // With no sheet left there is no question to answer, so nothing is queued; the call gives one
  // message and returns false.
  EXPECT_FALSE(pagina.EliminarHoja());
  ASSERT_EQ(respuestas.Mostrados().size(), antes + 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Rutas está vacía.");
  pagina.Cerrar();
  EXPECT_EQ(estado().PantallaActual, 23);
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
    // The starting point is 100 of income less 20 + 5 of expenses, which is 75. Without the 20 of
    // the deleted type the total must rise to 95.
    ASSERT_DOUBLE_EQ(Num("HojasRuta", hoja->Codigo(), "TOTAL"), 75);
  }
  BorrarTipoGastoRuta(ctx(), peaje);
  EXPECT_EQ(Contar("GastosRuta", " Where Gasto = " + std::to_string(peaje)), 0);
  // Only the chosen type goes; the other one keeps its row and its expense of 5 on each sheet.
  EXPECT_EQ(Contar("TipoGastoRuta"), 1);
  for (int hoja : hojas) {
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "GASTOS"), 5);
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "TOTAL"), 95);
  }
}

}  // namespace
}  // namespace routes::testing
