// The cost sources: each source's live and history sums apart, the period
// (both ends inclusive), empty sums apart from 0, each fuel line by its own
// date and fuel, and the first and last readings over live and history.
#include <gtest/gtest.h>

#include <functional>

#include "app/vehreports/fuentes_gasto.h"
#include "tests/app/vehreports/gastos_fixture.h"

namespace vehreports::testing {
namespace {

using TLectorFuenteGasto = std::function<TGastoFuente(const calc::CalcContext&, int, const TPeriodoGasto&)>;

// A source of plain lines: its live and history table, the column its
// lines add to, and its date and base fields.
struct TCasoFuenteGasto {
  const char* vivo;
  const char* historico;
  // Chooses which half of the source's sums this table feeds: Material when true, ManoObra when
  // false.
  bool material;
  // True for sources of machines: the lines then belong to e1_ through COD_EQUIPO instead of to
  // v1_ through MATRICULA.
  bool equipo;
  TLectorFuenteGasto leer;
  // The defaults suit nearly every table. Dotacion alone names another date field, FECHA_ALTA.
  const char* campo_fecha = "FECHA";
  const char* campo_base = "BASE_IMPONIBLE";
};

// Returns a reference into s. A temporary may be passed only when the result is used within the
// same expression, as the open-period check below does.
const TImportes& ParteFuenteGasto(const TSumasGasto& s, bool material) { return material ? s.Material : s.ManoObra; }

}  // namespace

// Each table gets the same five lines, so one set of expected figures serves all the sources: live
// 100 + 10, history 40, one line before the year and one of another owner.
TEST_F(GastosVehiTest, EachLineSourceSumsLiveAndHistoryApartWithinThePeriod) {
  // Labour and material tables of a source share one reader, and the labour row must come first:
  // the loop checks that Material is still empty at that point. A new source has to keep this
  // order.
  const TCasoFuenteGasto casos[] = {
      {"HorasRepMantto", "HistoHorRepMantto", false, false, GastoMantenimiento},
      {"RepuMantto", "HistoRepuMantto", true, false, GastoMantenimiento},
      {"HorasRepAver", "HistoHorRepAver", false, false, GastoAverias},
      {"RepuAverias", "HistoRepuAver", true, false, GastoAverias},
      {"HorasRepRuedas", "HistoHorRepRuedas", false, false, GastoNeumaticos},
      {"RepuRuedas", "HistoRepuRuedas", true, false, GastoNeumaticos},
      {"HorasRepAccidentes", "HistoHorRepAcci", false, false, GastoAccidentes},
      {"RepuAccidentes", "HistoRepuAcci", true, false, GastoAccidentes},
      {"Dotacion", "HistoDotacion", false, false, GastoDotacion, "FECHA_ALTA"},
      {"HorRepAverEqui", "HistoHorAverEqui", false, true, GastoAveriasEquipo},
      {"RepuAveriasEqui", "HistoRepuAverEqui", true, true, GastoAveriasEquipo},
      {"HorRepManttoEqui", "HistoHorRepMttoEqui", false, true, GastoManttoEquipo},
      {"RepuManttoEqui", "HistoRepuMttoEqui", true, true, GastoManttoEquipo},
  };
  const TPeriodoGasto anio{QDate(2024, 1, 1), QDate(2024, 12, 31)};
  for (const TCasoFuenteGasto& c : casos) {
    // Adds the live table's name to any failure, since the checks are the same for every row.
    SCOPED_TRACE(c.vivo);
    const int dueno = c.equipo ? e1_ : v1_;
    const char* campo = c.equipo ? "COD_EQUIPO" : "MATRICULA";
    // Nothing yet: empty sums, not 0.
    TGastoFuente g = c.leer(ctx(), dueno, anio);
    EXPECT_FALSE(ParteFuenteGasto(g.Vivo, c.material).Base.has_value());
    EXPECT_FALSE(ParteFuenteGasto(g.Historico, c.material).Base.has_value());

    // This line and the next fall on the first and last day of the period, so a bound that left
    // out its own day would lose 100 or 10.
    LineaGasto(c.vivo, dueno, QDate(2024, 1, 1), 100, 21, campo, c.campo_fecha, c.campo_base);
    LineaGasto(c.vivo, dueno, QDate(2024, 12, 31), 10, 2.1, campo, c.campo_fecha, c.campo_base);
    // One day before the period. The amount is large so that counting it by mistake shows at once,
    // and it returns in the open-period sum.
    LineaGasto(c.vivo, dueno, QDate(2023, 12, 31), 999, 1, campo, c.campo_fecha, c.campo_base);
    LineaGasto(c.historico, dueno, QDate(2024, 6, 1), 40, 8.4, campo, c.campo_fecha, c.campo_base);
    // Another owner's code, dated inside the period: 555 must not appear in any sum, not even the
    // open one.
    LineaGasto(c.vivo, dueno + 100, QDate(2024, 6, 1), 555, 1, campo, c.campo_fecha, c.campo_base);
    g = c.leer(ctx(), dueno, anio);
    const TImportes& vivo = ParteFuenteGasto(g.Vivo, c.material);
    const TImportes& histo = ParteFuenteGasto(g.Historico, c.material);
    EXPECT_DOUBLE_EQ(ValorSuma(vivo.Base), 110);
    // 21 + 2.1 = 23.1. Amounts like 2.1 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(ValorSuma(vivo.Impuestos), 23.1, 1e-9);
    EXPECT_NEAR(ValorSuma(vivo.Total), 133.1, 1e-9);
    EXPECT_DOUBLE_EQ(ValorSuma(histo.Base), 40);
    EXPECT_NEAR(ValorSuma(histo.Total), 48.4, 1e-9);
    // Labour comes first for each source: its parts are still empty. The
    // open period takes every line.
    if (!c.material) {
      EXPECT_FALSE(g.Vivo.Material.Base.has_value());
    }
    // An empty period has no bounds, so the 2023 line joins in: 100 + 10 + 999 = 1109.
    EXPECT_DOUBLE_EQ(ValorSuma(ParteFuenteGasto(c.leer(ctx(), dueno, {}).Vivo, c.material).Base), 1109);
    // Juntos() adds live and history: 110 + 40 = 150.
    EXPECT_NEAR(ValorSuma(ParteFuenteGasto(g.Juntos(), c.material).Base), 150, 1e-9);
  }
}

// One external job carries both halves, so a single record feeds ManoObra and Material at once.
TEST_F(GastosVehiTest, ExternalWorkAddsToLabourAndMaterialOnItsStartDate) {
  struct TCasoExterno {
    const char* vivo;
    const char* historico;
    bool equipo;
    TLectorFuenteGasto leer;
  };
  const TCasoExterno casos[] = {{"RepExterna", "HistoRepExterna", false, GastoAverias},
                                {"RepExternaAcci", "HistoRepExtAcci", false, GastoAccidentes},
                                {"RepExternaEqui", "HistoRepExtEqui", true, GastoAveriasEquipo}};
  for (const TCasoExterno& c : casos) {
    SCOPED_TRACE(c.vivo);
    const int dueno = c.equipo ? e1_ : v1_;
    const char* campo = c.equipo ? "COD_EQUIPO" : "MATRICULA";
    // Labour 300 with 63 of tax and material 200 with 42, which gives the material total of 242
    // checked below. The 2025 job that follows must stay out of the period.
    TrabajoExterno(c.vivo, dueno, QDate(2024, 5, 1), 300, 63, 200, 42, campo);
    TrabajoExterno(c.vivo, dueno, QDate(2025, 5, 1), 1, 1, 1, 1, campo);
    TrabajoExterno(c.historico, dueno, QDate(2024, 2, 1), 30, 6.3, 0, 0, campo);
    const TGastoFuente g = c.leer(ctx(), dueno, {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.ManoObra.Base), 300);
    EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.ManoObra.Impuestos), 63);
    EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.Material.Base), 200);
    EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.Material.Total), 242);
    EXPECT_DOUBLE_EQ(ValorSuma(g.Historico.ManoObra.Base), 30);
    // A history line of 0 materials: a sum of 0, not an empty one.
    ASSERT_TRUE(g.Historico.Material.Base.has_value());
    EXPECT_DOUBLE_EQ(*g.Historico.Material.Base, 0);
  }
}

// One refuelling record holds several numbered lines, each with its own date, amount and fuel. The
// period and the fuel filter therefore have to be applied line by line, not to the record.
TEST_F(GastosVehiTest, FuelLinesCountByTheirOwnDateAndFuel) {
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOIL"}});
  const int adblue = Insertar("Combustibles", {{"COMBUSTIBLE", "ADBLUE"}});
  // One refuelling: line 1 in 2023, line 2 in 2024 (another fuel).
  const int r = Repostaje("Combustible", v1_, 1, QDate(2023, 12, 20), 70, -1, gasoil);
  Cambiar("Combustible", r, {{"FECHA2", calc::DiaMotor(QDate(2024, 1, 2))}, {"TOTAL_2", 30.0},
                             {"COMBUSTIBLE2", adblue}});
  Repostaje("HistoCombustible", v1_, 3, QDate(2024, 3, 1), 15, -1, gasoil);
  const TPeriodoGasto anio{QDate(2024, 1, 1), QDate(2024, 12, 31)};
  TGastoFuente g = GastoCombustible(ctx(), v1_, anio);
  EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.Material.Base), 30);
  // The total equals the base: these lines bring no separate tax into the sum.
  EXPECT_DOUBLE_EQ(ValorSuma(g.Vivo.Material.Total), 30);
  EXPECT_DOUBLE_EQ(ValorSuma(g.Historico.Material.Base), 15);
  EXPECT_FALSE(g.Vivo.ManoObra.Base.has_value());
  // The live line of 2024 is ADBLUE and the GASOIL one is of 2023, so date and fuel together leave
  // the live sum empty. The history line passes both.
  g = GastoCombustible(ctx(), v1_, anio, gasoil);
  EXPECT_FALSE(g.Vivo.Material.Base.has_value());
  EXPECT_DOUBLE_EQ(ValorSuma(g.Historico.Material.Base), 15);
  // Without period or fuel every line counts: 70 + 30 + 15 = 115.
  EXPECT_DOUBLE_EQ(ValorSuma(GastoCombustible(ctx(), v1_, {}).Juntos().Material.Base), 115);

  // The route fuel: its amounts, each line by its own date.
  const int cr = Repostaje("CombusRuta", v1_, 1, QDate(2023, 12, 20), 0, 70, 0, "MATRICULA", "TOTAL_");
  Cambiar("CombusRuta", cr, {{"FECHA2", calc::DiaMotor(QDate(2024, 1, 2))}, {"IMPORTE2", 30.0}});
  Repostaje("HistoCombusRuta", v1_, 1, QDate(2024, 8, 1), 0, 12, 0, "MATRICULA", "TOTAL_");
  // Other route expenses come back apart from the route fuel, in Otros, with their tax kept: base
  // 25 and tax 5.25.
  LineaGasto("GastosRuta", v1_, QDate(2024, 2, 1), 25, 5.25, "MATRICULA", "FECHA", "IMPORTE");
  const TGastoRutas rutas = GastoRutas(ctx(), v1_, anio);
  EXPECT_DOUBLE_EQ(ValorSuma(rutas.Combustible.Vivo.Material.Base), 30);
  EXPECT_DOUBLE_EQ(ValorSuma(rutas.Combustible.Historico.Material.Base), 12);
  EXPECT_DOUBLE_EQ(ValorSuma(rutas.Otros.Vivo.Material.Base), 25);
  EXPECT_DOUBLE_EQ(ValorSuma(rutas.Otros.Vivo.Material.Impuestos), 5.25);
  EXPECT_FALSE(rutas.Otros.Historico.Material.Base.has_value());

  // A machine's refuelling: the amount after its discount, as labour.
  const int ce = Repostaje("CombusEqui", e1_, 1, QDate(2024, 2, 2), 56.25, 62.5, gasoil, "COD_EQUIPO");
  // 62.5 less a discount of 6.25 gives the 56.25 expected below.
  Cambiar("CombusEqui", ce, {{"DESCUENTO_1", 6.25}});
  Repostaje("HistoCombusEqui", e1_, 2, QDate(2024, 9, 9), 10, 10, adblue, "COD_EQUIPO");
  const TGastoFuente ge = GastoCombustibleEquipo(ctx(), e1_, anio);
  EXPECT_DOUBLE_EQ(ValorSuma(ge.Vivo.ManoObra.Base), 56.25);
  EXPECT_DOUBLE_EQ(ValorSuma(ge.Historico.ManoObra.Base), 10);
  // The archived refuelling is ADBLUE, so asking for GASOIL leaves an empty history sum, not 0.
  EXPECT_FALSE(GastoCombustibleEquipo(ctx(), e1_, anio, gasoil).Historico.ManoObra.Base.has_value());
}

TEST_F(GastosVehiTest, ControlsFinesAndAVehicleWithoutCode) {
  // The three cost parts add up to the base, 300 + 20 + 5 = 325, and the last figure, 63, is the
  // tax.
  Control("DatosControles", v1_, QDate(2024, 4, 1), 300, 20, 5, 63);
  Control("HistoControles", v1_, QDate(2024, 1, 1), 100, 0, 0, 21);
  Control("DatosControlesEqui", e1_, QDate(2024, 4, 1), 50, 0, 0, 10.5, "COD_EQUIPO");
  Multa("Multas", v1_, QDate(2024, 7, 1), 90);
  Multa("HistoMultas", v1_, QDate(2024, 2, 1), 60);
  // A fine outside the year, large enough to be noticed in the 90 expected for the live table.
  Multa("Multas", v1_, QDate(2025, 2, 1), 1000);
  const TPeriodoGasto anio{QDate(2024, 1, 1), QDate(2024, 12, 31)};
  const TGastoFuente controles = GastoControles(ctx(), v1_, anio);
  EXPECT_DOUBLE_EQ(ValorSuma(controles.Vivo.ManoObra.Base), 325);
  EXPECT_DOUBLE_EQ(ValorSuma(controles.Vivo.ManoObra.Impuestos), 63);
  EXPECT_DOUBLE_EQ(ValorSuma(controles.Historico.ManoObra.Base), 100);
  EXPECT_DOUBLE_EQ(ValorSuma(GastoControlesEquipo(ctx(), e1_, anio).Vivo.ManoObra.Base), 50);
  const TGastoFuente multas = GastoMultas(ctx(), v1_, anio);
  EXPECT_DOUBLE_EQ(ValorSuma(multas.Vivo.ManoObra.Base), 90);
  EXPECT_DOUBLE_EQ(ValorSuma(multas.Historico.ManoObra.Total), 60);
  // Fines have no tax part, so that sum stays empty even though a base exists.
  EXPECT_FALSE(multas.Vivo.ManoObra.Impuestos.has_value());
  // A code of 0 is no vehicle: nothing, never every vehicle's lines.
  EXPECT_FALSE(GastoMultas(ctx(), 0, {}).Vivo.ManoObra.Base.has_value());
  EXPECT_FALSE(GastoControles(ctx(), 0, {}).Vivo.ManoObra.Base.has_value());
}

// First and last go by date across both tables, not by table or by order of insertion.
TEST_F(GastosVehiTest, ReadingsTakeTheEarliestAndTheLatestOfLiveAndHistory) {
  const auto mantto = [this](const char* tabla, const QDate& fecha, int km, double horas) {
    Insertar(tabla, {{"MATRICULA", v1_}, {"FECHA", calc::DiaMotor(fecha)}, {"KILOMETROS", km}, {"HORAS", horas}});
  };
  // With no record there is no reading, which is kept apart from a reading of 0.
  EXPECT_FALSE(LecturasFuente(ctx(), TFuenteLecturas::Mantenimiento, v1_, {}).PrimerKm.has_value());
  mantto("HistoMantto", QDate(2023, 5, 1), 50000, 0);
  mantto("Mantenimiento", QDate(2024, 5, 1), 62000, 0);
  // Inserted after the May record but dated before it, so taking the last inserted row would give
  // 58000 instead of 62000.
  mantto("Mantenimiento", QDate(2024, 2, 1), 58000, 0);
  TLecturas l = LecturasFuente(ctx(), TFuenteLecturas::Mantenimiento, v1_, {});
  EXPECT_EQ(l.PrimerKm, 50000);
  EXPECT_EQ(l.UltimoKm, 62000);
  // The date is an upper limit. Up to the end of 2023 a single record is left, and it is both the
  // first and the last reading.
  l = LecturasFuente(ctx(), TFuenteLecturas::Mantenimiento, v1_, QDate(2023, 12, 31));
  EXPECT_EQ(l.PrimerKm, 50000);
  EXPECT_EQ(l.UltimoKm, 50000);
  // Every record archived: the last reading is still the latest one.
  mantto("HistoMantto", QDate(2024, 12, 1), 70000, 0);
  EXPECT_EQ(LecturasFuente(ctx(), TFuenteLecturas::Mantenimiento, v1_, {}).UltimoKm, 70000);

  // Hours of a breakdown; route sheets read their starting odometer.
  Insertar("HistoAverias", {{"MATRICULA", v2_}, {"FECHAINICIO", calc::DiaMotor(QDate(2024, 1, 5))},
                            {"HORAS", 1000.0}});
  // Breakdowns are placed in time by their start date, and the archived one comes first: 1000 to
  // 1030 hours.
  Insertar("Averias", {{"MATRICULA", v2_}, {"FECHAINICIO", calc::DiaMotor(QDate(2024, 3, 5))}, {"HORAS", 1030.0}});
  l = LecturasFuente(ctx(), TFuenteLecturas::Averias, v2_, {});
  EXPECT_EQ(l.PrimeraHora, 1000);
  EXPECT_EQ(l.UltimaHora, 1030);
  Insertar("HojasRuta", {{"MATRICULA", v1_}, {"FECHA_SALE", calc::DiaMotor(QDate(2024, 3, 5))},
                         {"KM_INICIO", 61000}});
  // v1_ also has maintenance readings from 50000 to 70000. Getting 61000 shows that each source
  // reads its own records.
  l = LecturasFuente(ctx(), TFuenteLecturas::Rutas, v1_, {});
  EXPECT_EQ(l.PrimerKm, 61000);
  // The route sheet brings an odometer but no hours, so the hours stay empty.
  EXPECT_FALSE(l.PrimeraHora.has_value());
}

TEST_F(GastosVehiTest, RefuellingsGiveTheirAmountsWithTheDistanceAndHoursTheyCover) {
  const auto repostaje = [this](const char* tabla, int vehiculo, int linea, const QDate& fecha, double importe,
                                const char* contador, double antes, double despues) {
    const std::string n = std::to_string(linea);
    const std::string c = contador;
    Insertar(tabla, {{"MATRICULA", vehiculo}, {"FECHA" + n, calc::DiaMotor(fecha)}, {"IMPORTE" + n, importe},
                     {c == "KM" ? "KM_ANTERIOR" + n : "H_ANTERIOR" + n, antes},
                     {c == "KM" ? "KM_ACTUAL" + n : "H_ACTUAL" + n, despues}});
  };
  repostaje("HistoCombustible", v1_, 1, QDate(2023, 6, 1), 100, "KM", 60000, 60500);
  repostaje("Combustible", v1_, 2, QDate(2024, 6, 1), 150, "KM", 60500, 61200);
  TRecorridoCombustible r = RecorridoCombustible(ctx(), v1_, {});
  // 100 + 150 from history and live. The distance is what each line covers, 500 + 700 = 1200 km.
  EXPECT_DOUBLE_EQ(r.Importe, 250);
  EXPECT_DOUBLE_EQ(r.Km, 1200);
  // The limit date drops the 2024 refuelling from the amount and from the distance alike, so the
  // two still describe the same lines.
  r = RecorridoCombustible(ctx(), v1_, QDate(2023, 12, 31));
  EXPECT_DOUBLE_EQ(r.Importe, 100);
  EXPECT_DOUBLE_EQ(r.Km, 500);
  repostaje("Combustible", v2_, 1, QDate(2024, 1, 1), 50, "H", 1000, 1010);
  repostaje("HistoCombustible", v2_, 3, QDate(2024, 2, 1), 70, "H", 1010, 1030);
  r = RecorridoCombustible(ctx(), v2_, {});
  EXPECT_DOUBLE_EQ(r.Importe, 120);
  EXPECT_DOUBLE_EQ(r.Horas, 30);
  // No kilometres were recorded for this vehicle. Here that is a plain 0, not an empty value as in
  // the readings.
  EXPECT_DOUBLE_EQ(r.Km, 0);
}

}  // namespace vehreports::testing
