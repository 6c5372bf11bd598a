// The readings page's ranges (kept per page in Config.ini) and its move to
// history: rights, nothing shown, the kilometre range dialog that a cancel
// stops, the question, and the hours moved only for vehicles with hours.
#include <gtest/gtest.h>

#include <optional>

#include "app/controls/pagina_lecturas.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class PaginaLecturasTest : public ControlesTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  int LecturaKm(int vehiculo, const QDate& fecha, int anterior, int actual) {
    return Insertar("Kilometros", {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)}, {"KM_ANTERIOR", anterior},
                                   {"KM_ACTUAL", actual}, {"RECORRIDO", actual - anterior}});
  }
  int LecturaHoras(int vehiculo, const QDate& fecha, double anterior, double actual) {
    return Insertar("HorasTrab", {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)}, {"HORAS_ANT", anterior},
                                  {"HORAS_ACT", actual}, {"HORAS_TRABAJO", actual - anterior}});
  }
};

// A title click sorts each page by the date or a reading and the order is
// kept for the next showing; a title that does not sort changes nothing.
TEST_F(PaginaLecturasTest, TitleClicksSortEachPageAndTheOrderIsKept) {
  const int enero = LecturaKm(a_, QDate(2025, 1, 1), 300, 900);
  const int febrero = LecturaKm(a_, QDate(2025, 2, 1), 100, 500);
  const int h1 = LecturaHoras(a_, QDate(2025, 1, 1), 10, 40);
  const int h2 = LecturaHoras(a_, QDate(2025, 2, 1), 5, 30);
  const auto codigos = [](const auto& filas) {
    std::vector<int> r;
    for (const auto& f : filas) r.push_back(f.Codigo);
    return r;
  };
  TPaginaLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  EXPECT_EQ(codigos(pagina.Km()), (std::vector<int>{enero, febrero}));
  pagina.ClicTitulo(false, "KM_ACTUAL");
  EXPECT_EQ(codigos(pagina.Km()), (std::vector<int>{febrero, enero}));
  pagina.ClicTitulo(false, "RECORRIDO");
  EXPECT_EQ(pagina.Indice(false), "Orden_KmActu");
  EXPECT_EQ(codigos(pagina.Km()), (std::vector<int>{febrero, enero}));
  pagina.ClicTitulo(true, "HORAS_ACT");
  EXPECT_EQ(codigos(pagina.Horas()), (std::vector<int>{h2, h1}));
  TPaginaLecturas otra(ctx(), Ini());
  otra.Mostrar(a_);
  EXPECT_EQ(otra.Indice(false), "Orden_KmActu");
  EXPECT_EQ(otra.Indice(true), "Orden_HorasActu");
  EXPECT_EQ(codigos(otra.Km()), (std::vector<int>{febrero, enero}));
  EXPECT_EQ(codigos(otra.Horas()), (std::vector<int>{h2, h1}));
  EXPECT_EQ(otra.TituloNormal(false, {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO"}), 2);
  EXPECT_EQ(platform::TIniFile(Ini()).ReadString("KilometrosVehi", "OrdenIndiceKm", ""), "Orden_KmActu");
  EXPECT_EQ(platform::TIniFile(Ini()).ReadString("HorasVehi", "OrdenIndiceHoras", ""), "Orden_HorasActu");
}

// The vehicle's counting chooses the pages: kilometres alone, hours alone,
// both; a vehicle with no counting on record, or none at all, shows both.
TEST_F(PaginaLecturasTest, TheVehiclesCountingChoosesItsPages) {
  struct Caso {
    std::optional<int> control;
    THojasLecturas hojas;
  };
  for (const Caso& caso : {Caso{std::nullopt, {true, true}}, Caso{0, {true, false}}, Caso{1, {false, true}},
                           Caso{2, {true, true}}, Caso{7, {true, true}}}) {
    SCOPED_TRACE(caso.control.value_or(-1));
    EXPECT_EQ(HojasLecturas(caso.control), caso.hojas);
    if (caso.control) Cambiar("Matriculas", a_, {{"CONTROL_MANTTO", *caso.control}});
    TPaginaLecturas pagina(ctx(), Ini());
    pagina.Mostrar(caso.control ? a_ : b_);
    EXPECT_EQ(pagina.Hojas(), caso.hojas);
  }
  TPaginaLecturas sin_vehiculo(ctx(), Ini());
  sin_vehiculo.Mostrar(0);
  EXPECT_EQ(sin_vehiculo.Hojas(), (THojasLecturas{true, true}));
}

TEST_F(PaginaLecturasTest, RangesFilterEachPageAndAreKept) {
  LecturaKm(a_, QDate(2025, 1, 1), 1000, 1100);
  LecturaKm(a_, QDate(2025, 3, 1), 1100, 1300);
  LecturaHoras(a_, QDate(2025, 1, 1), 10, 20);
  TPaginaLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  ASSERT_EQ(pagina.Km().size(), 2u);
  pagina.Filtrar(false, {QDate(2025, 2, 1), {}});
  ASSERT_EQ(pagina.Km().size(), 1u);
  EXPECT_EQ(pagina.Km().front().Actual, 1300);
  EXPECT_EQ(pagina.Horas().size(), 1u);  // the hour page keeps its own (empty) range
  TPaginaLecturas otra(ctx(), Ini());
  otra.Mostrar(a_);
  EXPECT_EQ(otra.Km().size(), 1u);
  EXPECT_EQ(platform::TIniFile(Ini()).ReadString("KilometrosVehi", "FechaDel", ""), "01/02/2025");
  otra.QuitarFiltro(false);
  EXPECT_EQ(otra.Km().size(), 2u);
  EXPECT_EQ(platform::TIniFile(Ini()).ReadString("KilometrosVehi", "FechaDel", "x"), "");
}

TEST_F(PaginaLecturasTest, MoveToHistoryAsksForTheRangeAndTheAnswer) {
  common::TRespuestasSimuladas respuestas;
  LecturaKm(a_, QDate(2025, 1, 1), 1000, 1100);
  LecturaKm(a_, QDate(2025, 3, 1), 1100, 1300);
  LecturaKm(b_, QDate(2025, 1, 1), 5000, 5100);
  TPaginaLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  // A cancelled range dialog stops the kilometre move before the question.
  EXPECT_EQ(pagina.PasarHistorico(false, false, [](TRangoLecturas&) { return false; }), 0);
  EXPECT_EQ(Contar("HistoKilometros"), 0);
  // No: nothing moves, the range is cleared again.
  const auto hasta_enero = [](TRangoLecturas& r) {
    r.Hasta = QDate(2025, 1, 31);
    return true;
  };
  respuestas.EnCola({1});
  EXPECT_EQ(pagina.PasarHistorico(false, false, hasta_enero), 0);
  EXPECT_FALSE(pagina.Rango(false).Activo());
  // Sí: the January reading of the selected vehicle only.
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.PasarHistorico(false, false, hasta_enero), 1);
  EXPECT_EQ(Contar("HistoKilometros"), 1);
  EXPECT_EQ(Contar("Kilometros", "Where Matricula = " + std::to_string(b_)), 1);
  EXPECT_EQ(pagina.Km().size(), 1u);
  EXPECT_EQ(Contar("HistoMatriculas"), 1);

  // Hours: nothing shown is said; a vehicle without hours moves none.
  EXPECT_EQ(pagina.PasarHistorico(true, true, [](TRangoLecturas&) { return false; }), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para pasar al Histórico");
  LecturaHoras(a_, QDate(2025, 1, 1), 10, 20);
  pagina.Mostrar(a_);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.PasarHistorico(true, true, [](TRangoLecturas&) { return false; }), 0);  // a_ has no TOTAL_HORAS
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 20.0}});
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.PasarHistorico(true, true, [](TRangoLecturas&) { return false; }), 1);
  EXPECT_EQ(Contar("HistoHorasTrab"), 1);

  estado().Derechos = {false, false, true};
  EXPECT_EQ(pagina.PasarHistorico(false, true, hasta_enero), 0);
  EXPECT_EQ(Contar("HistoKilometros"), 1);
}

}  // namespace
}  // namespace controles::testing
