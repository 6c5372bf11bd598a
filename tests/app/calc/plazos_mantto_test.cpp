// Due dates, whole hours and the status texts of pending maintenance.
#include <gtest/gtest.h>

#include "app/calc/plazos_mantto.h"

namespace calc {
namespace {

TEST(PlazosMantto, DueDatesOfVehiclesAndEquipment) {
  const QDate f(2026, 1, 10);
  struct Caso {
    int meses, dias;
    std::optional<int> vehiculo, equipo;  // days after the maintenance
  };
  // For a vehicle the days, when given, replace the months: 2 months and 45 days is 45. For
  // equipment the longer one wins: 60. Months fit 30.4375 days each with the fraction dropped, so
  // 3 months is 91 days. With neither interval there is no due date.
  const std::vector<Caso> casos = {
      {2, 45, 45, 60}, {2, 0, 60, 60}, {1, 20, 20, 30}, {1, 40, 40, 40}, {3, 0, 91, 91},
      {12, 0, 365, 365}, {0, 10, 10, 10}, {0, 0, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.meses) + " months " + std::to_string(c.dias) + " days");
    const auto v = FechaProxVehiculo(f, c.meses, c.dias);
    const auto e = FechaProxEquipo(f, c.meses, c.dias);
    EXPECT_EQ(v.has_value(), c.vehiculo.has_value());
    EXPECT_EQ(e.has_value(), c.equipo.has_value());
    // The EXPECTs above don't stop the test, so both optionals are checked before they are read.
    if (v && c.vehiculo) {
      EXPECT_EQ(f.daysTo(*v), *c.vehiculo);
    }
    if (e && c.equipo) {
      EXPECT_EQ(f.daysTo(*e), *c.equipo);
    }
  }
}

TEST(PlazosMantto, YearsAndMonthsKeepTheDatePart) {
  EXPECT_EQ(SumarAnios(QDate(2019, 3, 1), 5), QDate(2024, 2, 29));
  EXPECT_EQ(SumarAnios(QDate(2020, 3, 1), 5), QDate(2025, 3, 1));
  EXPECT_EQ(SumarMeses(QDate(2024, 1, 1), 6), QDate(2024, 7, 1));
}

TEST(PlazosMantto, WholeHoursRoundHalvesToEven) {
  // An exact half goes to the even neighbour, so 12.5 and 13.5 become 12 and 14, and 0.5 becomes
  // 0.
  for (const auto& [horas, enteras] : std::vector<std::pair<double, int>>{
           {12.5, 12}, {13.5, 14}, {12.4, 12}, {12.6, 13}, {0.5, 0}, {250, 250}}) {
    EXPECT_EQ(HorasEnteras(horas), enteras) << horas;
  }
}

TEST(PlazosMantto, StatusTexts) {
  // The arguments are the counter, the due value and the margin. The margin is inclusive: 1000 km
  // left shows at 1000 but not at 999. Exactly on the due value still counts as 0 left, and a due
  // value of 0 means there is none.
  EXPECT_EQ(EstadoKm(9000, 10000, 1000), "Faltan 1.000 Km");
  EXPECT_EQ(EstadoKm(9000, 10000, 999), "");
  EXPECT_EQ(EstadoKm(10000, 10000, 0), "Faltan 0 Km");
  EXPECT_EQ(EstadoKm(10001, 10000, 0), "Está pasado 1 Km");
  EXPECT_EQ(EstadoKm(5000, 0, 1000000), "");
  EXPECT_EQ(EstadoHoras(995.5, 1000, 10), "Faltan 4,50 Horas");
  EXPECT_EQ(EstadoHoras(1012.25, 1000, 10), "Está pasado 12,25 Horas");
  EXPECT_EQ(EstadoHoras(980, 1000, 10), "");
  const QDate hoy(2026, 3, 16);
  EXPECT_EQ(EstadoFecha(hoy, hoy, 0), "Caduca Hoy");
  EXPECT_EQ(EstadoFecha(hoy, hoy.addDays(-3), 0), "Está pasado 3 días");
  EXPECT_EQ(EstadoFecha(hoy, hoy.addDays(3), 5), "Faltan 3 días");
  EXPECT_EQ(EstadoFecha(hoy, hoy.addDays(3), 2), "");
  // An invalid date means no due date, whatever the margin.
  EXPECT_EQ(EstadoFecha(hoy, QDate(), 30), "");
}

}  // namespace
}  // namespace calc
