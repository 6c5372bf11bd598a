// The cost per kilometre and hour: the divisors' rules as a pure function,
// the nine rows of a vehicle counted in kilometres and of one counted in
// hours, the limit date and its setting, the moves through the vehicle
// list and "Todos los Vehículos" by the vehicle filter's state.
#include <gtest/gtest.h>

#include "app/calc/calc_datos.h"
#include "app/vehicles/filtro_vehiculos.h"
#include "app/vehreports/gasto_km.h"
#include "app/vehreports/informe_gasto_km.h"
#include "app/vehreports/pantalla_gasto_km.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"
#include "tests/app/vehreports/gastos_fixture.h"

namespace vehreports::testing {

using calc::TBase;

namespace {

// A row of GastoKm as the screen shows it: concept and both figures as
// printed ("-" when not written).
struct TFilaVistaGastoKm {
  std::string vehiculo;
  std::string concepto;
  std::string km;
  std::string hora;
  bool operator==(const TFilaVistaGastoKm&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TFilaVistaGastoKm& f) {
  return os << f.vehiculo << " " << f.concepto << " " << f.km << " " << f.hora;
}

std::string CifraVistaGastoKm(const engine::TField& f) {
  return f.IsNull() ? "-" : common::FormatearNumero(f.AsFloat(), 3).toStdString();
}

std::vector<TFilaVistaGastoKm> FilasVistaGastoKm(engine::TEngineTable& t) {
  std::vector<TFilaVistaGastoKm> filas;
  for (t.First(); !t.Eof(); t.Next()) {
    filas.push_back({calc::Texto(t.FieldByName("S_MATRICULA")).toStdString(),
                     calc::Texto(t.FieldByName("CONCEPTO")).toStdString(), CifraVistaGastoKm(t.FieldByName("GASTO_KM")),
                     CifraVistaGastoKm(t.FieldByName("GASTO_HORA"))});
  }
  return filas;
}

// The nine rows of one vehicle with the figures given in category order.
std::vector<TFilaVistaGastoKm> NueveFilasGastoKm(const std::string& vehiculo, std::vector<std::string> km,
                                                 std::vector<std::string> hora) {
  std::vector<TFilaVistaGastoKm> filas;
  for (std::size_t i = 0; i < kCategoriasGastoKm.size(); ++i)
    filas.push_back({vehiculo, ConceptoGastoKm(kCategoriasGastoKm[i]), km[i], hora[i]});
  return filas;
}

// The plates the report's group headers print, in order.
QStringList PlacasInformeGastoKm(const platform::report::PreparedReport& r) {
  QStringList placas;
  for (const platform::report::PreparedPage& pagina : r.pages) {
    bool siguiente = false;
    for (const platform::report::DrawItem& i : pagina.items) {
      if (i.type != platform::report::DrawItem::Type::Text) continue;
      const QString texto = r.ItemText(i);
      if (siguiente && !placas.contains(texto)) placas << texto;
      siguiente = texto == QStringLiteral("Matrícula:");
    }
  }
  return placas;
}

// Each opening of the progress window: its caption and the steps shown.
class TProgresoGastoKm final : public kit::IProgreso {
 public:
  struct TFase {
    kit::TTituloProgreso titulo;
    int pasos = 0;
    bool cerrada = false;
    bool operator==(const TFase&) const = default;
  };
  void Abrir(kit::TTituloProgreso titulo) override { fases.push_back({titulo}); }
  void Avanzar() override { ++fases.back().pasos; }
  void Cerrar() override { fases.back().cerrada = true; }
  std::vector<TFase> fases;
};

}  // namespace

class GastoKmTest : public GastosVehiTest {
 protected:
  // V1's records of the cost per kilometre: maintenance at 50.000 km in
  // history (2023, 300,00) and at 62.000 live (2024, 900,00); refuellings
  // of 100,00 over 500 km and 150,00 over 700; controls 650,00; a fine
  // of 90,00.
  void SembrarGastoKmV1() {
    Insertar("HistoMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2023, 6, 1)}, {"KILOMETROS", 50000}});
    LineaGasto("HistoHorRepMantto", v1_, QDate(2023, 6, 1), 250, 50);
    Insertar("Mantenimiento", {{"MATRICULA", v1_}, {"FECHA", Dia(2024, 3, 10)}, {"KILOMETROS", 62000}});
    LineaGasto("HorasRepMantto", v1_, QDate(2024, 3, 10), 500, 100);
    LineaGasto("RepuMantto", v1_, QDate(2024, 3, 10), 250, 50);
    Insertar("HistoCombustible", {{"MATRICULA", v1_}, {"FECHA1", Dia(2023, 11, 2)}, {"IMPORTE1", 100.0},
                                  {"KM_ANTERIOR1", 60000}, {"KM_ACTUAL1", 60500}});
    Insertar("Combustible", {{"MATRICULA", v1_}, {"FECHA2", Dia(2024, 2, 2)}, {"IMPORTE2", 150.0},
                             {"KM_ANTERIOR2", 60500}, {"KM_ACTUAL2", 61200}});
    Control("DatosControles", v1_, QDate(2024, 4, 1), 500, 20, 5, 125);
    Multa("Multas", v1_, QDate(2024, 7, 1), 90);
  }

  vehicles::TPaginaVehiculosInforme Pagina(int vehiculo) const { return {vehiculo, ""}; }
};

TEST_F(GastoKmTest, DivisorsTakeTheReadingsWithTheirFallbacksAndNeverDivideByZeroOrLess) {
  TVehiculoGastoKm km;
  km.Kilometros = 80000;
  km.KmInicio = 10000;
  TVehiculoGastoKm horas;
  horas.TotalHoras = 1500;
  horas.HorasInicio = 500;
  const auto lecturas = [](std::optional<double> primera, std::optional<double> ultima, bool en_horas) {
    TMedidaGastoKm m;
    m.Tipo = TMedidaGastoKm::TTipo::Lecturas;
    (en_horas ? m.Lecturas.PrimeraHora : m.Lecturas.PrimerKm) = primera;
    (en_horas ? m.Lecturas.UltimaHora : m.Lecturas.UltimoKm) = ultima;
    return m;
  };
  struct TCaso {
    const char* nombre;
    TCategoriaGastoKm categoria;
    double coste;
    TMedidaGastoKm medida;
    TVehiculoGastoKm vehiculo;
    std::optional<double> km;
    std::optional<double> hora;
  };
  TMedidaGastoKm contadores;
  TMedidaGastoKm recorrido;
  recorrido.Tipo = TMedidaGastoKm::TTipo::Recorrido;
  recorrido.Km = 1200;
  recorrido.Horas = 30;
  TVehiculoGastoKm ninguno;
  TVehiculoGastoKm parado = km;
  parado.Kilometros = 50000;
  parado.KmInicio = 50000;
  const TCaso casos[] = {
      {"two readings", TCategoriaGastoKm::Mantenimiento, 1200, lecturas(50000, 62000, false), km, 0.1, {}},
      // No record: from the joining odometer to the current one.
      {"no record", TCategoriaGastoKm::Averias, 700, lecturas({}, {}, false), km, 0.01, {}},
      // One reading: up to the current odometer (not the distance since joining).
      {"one reading", TCategoriaGastoKm::Mantenimiento, 300, lecturas(50000, 50000, false), km, 0.01, {}},
      // Readings beyond the counter (the counter not kept up): negative, 0.
      {"last before first", TCategoriaGastoKm::Ruedas, 300, lecturas(90000, 85000, false), km, 0.0, {}},
      {"hours", TCategoriaGastoKm::Accidentes, 300, lecturas(1000, 1030, true), horas, {}, 10.0},
      {"hours, no record", TCategoriaGastoKm::Accidentes, 300, lecturas({}, {}, true), horas, {}, 0.3},
      {"fuel per km", TCategoriaGastoKm::Combustible, 250, recorrido, km, 250.0 / 1200, {}},
      {"fuel per hour", TCategoriaGastoKm::Combustible, 120, recorrido, horas, {}, 4.0},
      {"counters", TCategoriaGastoKm::Controles, 650, contadores, km, 650.0 / 70000, {}},
      {"counters in hours", TCategoriaGastoKm::Multas, 100, contadores, horas, {}, 0.1},
      {"no distance since joining", TCategoriaGastoKm::Multas, 100, contadores, parado, 0.0, {}},
      // Routes give the cost per kilometre whatever the vehicle is counted in.
      {"routes of an hours vehicle", TCategoriaGastoKm::Rutas, 100, lecturas({}, {}, false), horas, 0.0, {}},
      {"neither counter", TCategoriaGastoKm::Dotacion, 100, contadores, ninguno, {}, {}},
  };
  for (const TCaso& c : casos) {
    const TCifraGastoKm cifra = CifraGastoKm(c.categoria, c.coste, c.medida, c.vehiculo);
    EXPECT_EQ(cifra.Km.has_value(), c.km.has_value()) << c.nombre;
    EXPECT_EQ(cifra.Hora.has_value(), c.hora.has_value()) << c.nombre;
    if (cifra.Km && c.km) {
      EXPECT_NEAR(*cifra.Km, *c.km, 1e-9) << c.nombre;
    }
    if (cifra.Hora && c.hora) {
      EXPECT_NEAR(*cifra.Hora, *c.hora, 1e-9) << c.nombre;
    }
  }
  EXPECT_EQ(CocienteGastoKm(100, 0), 0.0);
  EXPECT_EQ(CocienteGastoKm(100, -5), 0.0);
}

TEST_F(GastoKmTest, AVehicleInKilometresGetsItsNineRowsInWrittenOrderWithTheTotal) {
  SembrarGastoKmV1();
  TPantallaGastoKm p(ctx(), Pagina(v1_));
  p.Mostrar();
  EXPECT_EQ(p.Titulo(), QStringLiteral("Gasto Kilómetros/Hora: 1234-BCD"));
  EXPECT_EQ(p.Registros(), 9);
  EXPECT_EQ(FilasVistaGastoKm(p.Tabla()),
            NueveFilasGastoKm("1234-BCD", {"0,100", "0,000", "0,000", "0,208", "0,000", "0,009", "0,000", "0,001", "0,000"},
                              std::vector<std::string>(9, "-")));
  EXPECT_EQ(p.TextoGastoKm(), QStringLiteral("0,319"));
  EXPECT_EQ(p.TextoGastoHora(), QStringLiteral("0,000"));
  // No limit: no FECHA_AL.
  EXPECT_EQ(Contar("GastoKm", " Where Fecha_Al is not null", TBase::Local), 0);

  // "Hasta" 31/12/2023: the history record alone, up to the odometer.
  EXPECT_EQ(p.CambiarFecha(QStringLiteral("31/12/2023")), TPantallaGastoKm::TCambioFecha::Calculada);
  const std::vector<TFilaVistaGastoKm> hasta = FilasVistaGastoKm(p.Tabla());
  ASSERT_EQ(hasta.size(), 9u);
  EXPECT_EQ(hasta[0].km, "0,010");
  EXPECT_EQ(hasta[3].km, "0,200");  // the 2023 refuelling: 100,00 over 500 km
  EXPECT_EQ(hasta[5].km, "0,000");  // the control is of 2024
  EXPECT_EQ(Contar("GastoKm", " Where Fecha_Al = '" + common::FechaSql(QDate(2023, 12, 31)).toStdString() + "'",
                   TBase::Local),
            9);
  // A record on the limit date counts, never one a day later.
  EXPECT_EQ(p.CambiarFecha(QStringLiteral("09/03/2024")), TPantallaGastoKm::TCambioFecha::Calculada);
  EXPECT_EQ(FilasVistaGastoKm(p.Tabla())[0].km, "0,010");
  EXPECT_EQ(p.CambiarFecha(QStringLiteral("10/03/2024")), TPantallaGastoKm::TCambioFecha::Calculada);
  EXPECT_EQ(FilasVistaGastoKm(p.Tabla())[0].km, "0,100");
}

TEST_F(GastoKmTest, ArchivedRecordsKeepTheirReadingsAndCreditsCount) {
  // Every maintenance record in history: the last reading is still the
  // latest one, not a live table's empty one.
  Insertar("HistoMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2023, 6, 1)}, {"KILOMETROS", 50000}});
  Insertar("HistoMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2024, 3, 10)}, {"KILOMETROS", 62000}});
  LineaGasto("HistoHorRepMantto", v1_, QDate(2023, 6, 1), 1300, 0);
  LineaGasto("HorasRepMantto", v1_, QDate(2024, 3, 10), -100, 0);
  TPantallaGastoKm p(ctx(), Pagina(v1_));
  p.Mostrar();
  EXPECT_EQ(FilasVistaGastoKm(p.Tabla())[0].km, "0,100");
}

TEST_F(GastoKmTest, AVehicleInHoursGetsItsCostPerHourAndRoutesPerKilometre) {
  Multa("Multas", v2_, QDate(2024, 7, 1), 100);
  Insertar("Combustible", {{"MATRICULA", v2_}, {"FECHA1", Dia(2024, 1, 1)}, {"IMPORTE1", 50.0},
                           {"H_ANTERIOR1", 1000.0}, {"H_ACTUAL1", 1010.0}});
  Insertar("HistoCombustible", {{"MATRICULA", v2_}, {"FECHA3", Dia(2023, 12, 1)}, {"IMPORTE3", 70.0},
                                {"H_ANTERIOR3", 1010.0}, {"H_ACTUAL3", 1030.0}});
  TPantallaGastoKm p(ctx(), Pagina(v2_));
  p.Mostrar();
  std::vector<std::string> km(9, "-");
  km[6] = "0,000";
  EXPECT_EQ(FilasVistaGastoKm(p.Tabla()),
            NueveFilasGastoKm("5678-FGH", km,
                              {"0,000", "0,000", "0,000", "4,000", "0,000", "0,000", "-", "0,100", "0,000"}));
  EXPECT_EQ(p.TextoGastoHora(), QStringLiteral("4,100"));

  // A vehicle standing at its joining odometer with no record: all 0,000.
  const int v3 = VehiculoGastos("9999-ZZZ", 50000, 50000, 0, 0);
  TPantallaGastoKm nuevo(ctx(), Pagina(v3));
  nuevo.Mostrar();
  EXPECT_EQ(FilasVistaGastoKm(nuevo.Tabla()),
            NueveFilasGastoKm("9999-ZZZ", std::vector<std::string>(9, "0,000"), std::vector<std::string>(9, "-")));
}

TEST_F(GastoKmTest, TheLimitDateIsKeptInTheSettingsAndRefusedWhenItIsNoDate) {
  SembrarGastoKmV1();
  {
    TPantallaGastoKm p(ctx(), Pagina(v1_));
    p.Mostrar();
    EXPECT_FALSE(p.EliminarAlHabilitado());
    // A partial date only clears the limit.
    EXPECT_EQ(p.CambiarFecha(QStringLiteral("31/12/20__")), TPantallaGastoKm::TCambioFecha::Incompleta);
    EXPECT_FALSE(p.FechaAl().isValid());
    EXPECT_EQ(p.CambiarFecha(QStringLiteral("31/12/2023")), TPantallaGastoKm::TCambioFecha::Calculada);
    EXPECT_TRUE(p.EliminarAlHabilitado());
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(p.CambiarFecha(QStringLiteral("31/02/2024")), TPantallaGastoKm::TCambioFecha::Incorrecta);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(p.FechaAl(), QDate(2023, 12, 31));
  }
  const platform::TIniFile ini(estado().RutaConfigIni());
  EXPECT_EQ(ini.ReadString("GastoKm", "FechaAl", {}), QStringLiteral("31/12/2023"));
  {
    // The next opening starts with the saved date.
    TPantallaGastoKm p(ctx(), Pagina(v1_));
    p.Mostrar();
    EXPECT_EQ(p.FechaAl(), QDate(2023, 12, 31));
    EXPECT_EQ(FilasVistaGastoKm(p.Tabla())[0].km, "0,010");
    p.EliminarFecha();
    EXPECT_EQ(FilasVistaGastoKm(p.Tabla())[0].km, "0,100");
  }
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("GastoKm", "FechaAl", "x"), QString());
  // A saved text that is no date reads as none.
  platform::TIniFile(estado().RutaConfigIni()).WriteString("GastoKm", "FechaAl", "99/99/9999");
  TPantallaGastoKm p(ctx(), Pagina(v1_));
  p.Mostrar();
  EXPECT_FALSE(p.FechaAl().isValid());
  EXPECT_EQ(p.Registros(), 9);
}

TEST_F(GastoKmTest, TheNavigatorFollowsTheVehicleListAndAllVehiclesFollowTheFilterState) {
  SembrarGastoKmV1();
  VehiculoGastos("0001-AAA", 1000, 0, 0, 0, "4");  // out of service for good
  const int taller = VehiculoGastos("7777-XYZ", 30000, 20000, 0, 0, "3");
  // The list as the page shows it: in service and workshop ("0" to "3").
  vehicles::CriteriosFiltroVehi filtro;
  filtro.EstadoVehi = 5;
  vehicles::EstablecerCriterios(estado(), filtro);
  TPantallaGastoKm p(ctx(), {v1_, "Orden_Matri"});
  p.Mostrar();
  EXPECT_FALSE(p.PuedeMover(TPantallaGastoKm::TMovimiento::Anterior));
  p.Mover(TPantallaGastoKm::TMovimiento::Siguiente);
  EXPECT_EQ(p.Vehiculo(), v2_);
  EXPECT_EQ(p.Titulo(), QStringLiteral("Gasto Kilómetros/Hora: 5678-FGH"));
  p.Mover(TPantallaGastoKm::TMovimiento::Ultimo);
  EXPECT_EQ(p.Vehiculo(), taller);
  EXPECT_FALSE(p.PuedeMover(TPantallaGastoKm::TMovimiento::Siguiente));
  p.Mover(TPantallaGastoKm::TMovimiento::Primero);
  EXPECT_EQ(p.Vehiculo(), v1_);

  // State 5: the vehicles in "0" to "3", grouped by plate, each with its
  // footer.
  const auto informe = p.ImprimirTodos();
  ASSERT_TRUE(informe.has_value());
  EXPECT_EQ(PlacasInformeGastoKm(*informe), (QStringList{"1234-BCD", "5678-FGH", "7777-XYZ"}));
  // The screen shows its vehicle again afterwards.
  EXPECT_EQ(Textos("GastoKm", "S_MATRICULA", {}, TBase::Local), std::vector<std::string>(9, "1234-BCD"));
  EXPECT_EQ(p.TextoGastoKm(), QStringLiteral("0,319"));

  // No state chosen: every vehicle.
  vehicles::EstablecerCriterios(estado(), vehicles::CriteriosFiltroVehi{});
  const auto todos = p.ImprimirTodos();
  ASSERT_TRUE(todos.has_value());
  EXPECT_EQ(PlacasInformeGastoKm(*todos), (QStringList{"0001-AAA", "1234-BCD", "5678-FGH", "7777-XYZ"}));
  EXPECT_EQ(p.Vehiculo(), v1_);
}

TEST_F(GastoKmTest, TheProgressStepsPerCategoryOnScreenAndPerVehicleForAll) {
  using T = kit::TTituloProgreso;
  TProgresoGastoKm progreso;
  TPantallaGastoKm p(ctx(), Pagina(v1_), &progreso);
  p.Mostrar();
  p.CambiarFecha(QStringLiteral("31/12/2024"));
  ASSERT_TRUE(p.ImprimirTodos().has_value());  // V1 and V2, no state chosen
  using F = TProgresoGastoKm::TFase;
  EXPECT_EQ(progreso.fases, (std::vector<F>{{T::Informe, 9, true}, {T::Actualizando, 9, true}, {T::Informe, 2, true},
                                            {T::Actualizando, 9, true}}));
}

TEST_F(GastoKmTest, AllVehiclesOfAStateWithoutVehiclesSayThereIsNothingToPrint) {
  vehicles::CriteriosFiltroVehi filtro;
  filtro.EstadoVehi = 1;  // none in the workshop
  vehicles::EstablecerCriterios(estado(), filtro);
  TPantallaGastoKm p(ctx(), Pagina(v1_));
  p.Mostrar();
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p.ImprimirTodos().has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  EXPECT_EQ(p.Registros(), 9);

  // No current vehicle (an empty list): no rows, nothing to print.
  TPantallaGastoKm vacia(ctx(), Pagina(0));
  vacia.Mostrar();
  EXPECT_EQ(vacia.Registros(), 0);
  EXPECT_FALSE(vacia.ImprimirVehiculo().has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "No hay datos para listar");
}

TEST_F(GastoKmTest, EachWorkstationComputesIntoItsOwnRows) {
  SembrarGastoKmV1();
  TPantallaGastoKm uno(ctx(), Pagina(v1_));
  uno.Mostrar();
  TPantallaGastoKm dos(ctx2(), Pagina(v2_));
  dos.Mostrar();
  EXPECT_EQ(Textos("GastoKm", "S_MATRICULA", {}, TBase::Local), std::vector<std::string>(9, "1234-BCD"));
  EXPECT_EQ(uno.TextoGastoKm(), QStringLiteral("0,319"));
  EXPECT_EQ(dos.Titulo(), QStringLiteral("Gasto Kilómetros/Hora: 5678-FGH"));
  EXPECT_EQ(dos.Registros(), 9);
}

}  // namespace vehreports::testing
