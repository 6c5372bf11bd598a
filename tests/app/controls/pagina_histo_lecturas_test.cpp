// The readings history page: the archived vehicle's history readings and
// trailer rows within each page's range, deletions, and the returns with
// their rights, emptiness message, range dialog (hours) and question.
#include <gtest/gtest.h>

#include "app/controls/historico_lecturas.h"
#include "app/controls/pagina_histo_lecturas.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class PaginaHistoLecturasTest : public ControlesTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  int KmHisto(int vehiculo, const QDate& fecha, int anterior, int actual) {
    return Insertar("Kilometros", {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)}, {"KM_ANTERIOR", anterior},
                                   {"KM_ACTUAL", actual}, {"RECORRIDO", actual - anterior}});
  }
  // Moves every kilometre and hour reading of the vehicle to history.
  void Archivar(int vehiculo) {
    const std::string v = " Where Codigo = " + std::to_string(vehiculo);
    PasarKmHistorico(ctx(), v, {}, {});
    PasarHorasHistorico(ctx(), v, {}, {});
  }
};

TEST_F(PaginaHistoLecturasTest, ShowsTheArchiveWithinTheRangesAndReturnsReadings) {
  common::TRespuestasSimuladas respuestas;
  const int r1 = KmHisto(a_, QDate(2025, 1, 1), 1000, 1100);
  KmHisto(a_, QDate(2025, 3, 1), 1100, 1300);
  Insertar("KmRemolques", {{"MATRICULA", b_}, {"S_MATRICULA", "5678-DEF"}, {"COD_KM", r1},
                           {"FECHA", calc::DiaMotor(QDate(2025, 1, 1))}, {"KM_INICIO", 500}, {"KM_FIN", 600},
                           {"RECORRIDO", 100}});
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 30.0}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"FECHA", calc::DiaMotor(QDate(2025, 1, 1))}, {"HORAS_ANT", 10.0},
                         {"HORAS_ACT", 30.0}, {"HORAS_TRABAJO", 20.0}});
  Archivar(a_);
  ASSERT_EQ(Contar("HistoKilometros"), 2);
  estado().PantallaActual = 48;
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  EXPECT_EQ(estado().PantallaActual, kPaginaHistoLecturas);
  ASSERT_EQ(pagina.Km().size(), 2u);
  const auto remolques = pagina.Remolques(pagina.Km().front().Codigo);
  ASSERT_EQ(remolques.size(), 1u);
  EXPECT_EQ(remolques.front().Recorrido, 100);
  EXPECT_EQ(pagina.TotalHoras(), 20);

  pagina.Filtrar(false, {QDate(2025, 2, 1), {}});
  ASSERT_EQ(pagina.Km().size(), 1u);
  // Return of the shown March reading: No keeps it; Sí brings it back.
  respuestas.EnCola({1});
  EXPECT_EQ(pagina.Restaurar(false, false, {}), 0);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.Restaurar(false, false, {}), 1);
  EXPECT_EQ(Contar("Kilometros"), 1);
  EXPECT_EQ(Contar("HistoKilometros"), 1);
  EXPECT_TRUE(pagina.Km().empty());
  EXPECT_EQ(pagina.Restaurar(false, true, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos en el Histórico para Restaurar");

  // Hours: a cancelled range dialog stops the return before the question.
  EXPECT_EQ(pagina.Restaurar(true, false, [](TRangoLecturas&) { return false; }), 0);
  EXPECT_EQ(Contar("HistoHorasTrab"), 1);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.Restaurar(true, false, [](TRangoLecturas&) { return true; }), 1);
  EXPECT_EQ(Contar("HorasTrab"), 1);

  // Deleting the January reading takes its trailer row; the page code comes back.
  pagina.QuitarFiltro(false);
  ASSERT_EQ(pagina.Km().size(), 1u);
  respuestas.EnCola({0});
  EXPECT_TRUE(pagina.EliminarKm(pagina.Km().front().Codigo));
  EXPECT_EQ(Contar("HistoKilometros"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 0);
  pagina.Cerrar();
  EXPECT_EQ(estado().PantallaActual, 48);
}


// The archived vehicle's pages follow its archived copy's counting, or the
// vehicle's own when the copy holds none.
TEST_F(PaginaHistoLecturasTest, TheArchivedVehiclesCountingChoosesItsPages) {
  Cambiar("Matriculas", a_, {{"CONTROL_MANTTO", 0}, {"TOTAL_HORAS", 30.0}});
  Cambiar("Matriculas", b_, {{"CONTROL_MANTTO", 0}, {"TOTAL_HORAS", 30.0}});
  KmHisto(a_, QDate(2025, 1, 1), 1000, 1100);
  KmHisto(b_, QDate(2025, 1, 1), 500, 600);
  Archivar(a_);
  Archivar(b_);
  ASSERT_EQ(Contar("HistoMatriculas"), 2);
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  EXPECT_EQ(pagina.Hojas(), (THojasLecturas{true, false}));
  // The archived copy says hours: the hours alone, whatever the vehicle says now.
  Cambiar("HistoMatriculas",
          std::stoi(Textos("HistoMatriculas", "CODIGO", "Where Cod_Matri = " + std::to_string(a_)).front()),
          {{"CONTROL_MANTTO", 1}});
  pagina.ElegirVehiculo(a_);
  EXPECT_EQ(pagina.Hojas(), (THojasLecturas{false, true}));
  // A copy without a counting: the vehicle's own (both here).
  Cambiar("Matriculas", b_, {{"CONTROL_MANTTO", 2}});
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Update HistoMatriculas Set Control_Mantto = NULL", "Where Cod_Matri = " + std::to_string(b_)});
    q.Ejecutar();
  }
  pagina.ElegirVehiculo(b_);
  EXPECT_EQ(pagina.Hojas(), (THojasLecturas{true, true}));
  Cambiar("Matriculas", b_, {{"CONTROL_MANTTO", 1}});
  pagina.ElegirVehiculo(b_);
  EXPECT_EQ(pagina.Hojas(), (THojasLecturas{false, true}));
}

// The window's size is kept, never below 800 x 600.
TEST_F(PaginaHistoLecturasTest, TheWindowsSizeIsKeptAboveItsSmallest) {
  TPaginaHistoLecturas pagina(ctx(), Ini());
  EXPECT_EQ(pagina.Tamano(), QSize(800, 600));
  pagina.GuardarTamano({1024, 700});
  EXPECT_EQ(TPaginaHistoLecturas(ctx(), Ini()).Tamano(), QSize(1024, 700));
  EXPECT_EQ(platform::TIniFile(Ini()).ReadInteger("HistoKmVehi", "FormWidht", 0), 1024);
  platform::TIniFile(Ini()).WriteInteger("HistoKmVehi", "FormHeight", 300);
  EXPECT_EQ(pagina.Tamano(), QSize(1024, 600));
}

TEST_F(PaginaHistoLecturasTest, CompanyCriterionIsKeptAndTheSearchMovesToTheVehicleFound) {
  common::TRespuestasSimuladas respuestas;
  KmHisto(a_, QDate(2025, 1, 1), 1000, 1100);
  KmHisto(b_, QDate(2025, 1, 5), 500, 800);
  Archivar(a_);
  Archivar(b_);
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(0);
  ASSERT_EQ(pagina.Vehiculos().size(), 2u);
  EXPECT_EQ(pagina.Vehiculo(), a_);
  // The company narrows the archived vehicles and moves to one of them.
  pagina.Filtrar(false, {}, 2);
  ASSERT_EQ(pagina.Vehiculos().size(), 1u);
  EXPECT_EQ(pagina.Vehiculo(), b_);
  ASSERT_EQ(pagina.Km().size(), 1u);
  EXPECT_EQ(pagina.Km().front().Recorrido, 300);
  EXPECT_EQ(pagina.FiltroVehiculos().Empresa, 2);
  {
    TPaginaHistoLecturas otra(ctx(), Ini());
    otra.Mostrar(0);
    EXPECT_EQ(otra.Empresa(), 2);
    EXPECT_EQ(otra.Vehiculos().size(), 1u);
  }
  // Removing the hour page's filter clears the company too.
  pagina.QuitarFiltro(true);
  EXPECT_EQ(pagina.Empresa(), 0);
  EXPECT_EQ(pagina.Vehiculos().size(), 2u);
  EXPECT_EQ(pagina.Vehiculo(), b_);
  // The search starts on the current vehicle; the row it stops on becomes current.
  int inicio = 0;
  EXPECT_TRUE(pagina.Buscar([&inicio](engine::TDataSet& filas) {
    inicio = filas.FieldByName("COD_MATRI").AsInteger();
    return filas.Locate("MATRICULA", engine::TValue(std::string("1234-ABC")));
  }));
  EXPECT_EQ(inicio, b_);
  EXPECT_EQ(pagina.Vehiculo(), a_);
  EXPECT_FALSE(pagina.Buscar([](engine::TDataSet&) { return false; }));
  EXPECT_EQ(pagina.Vehiculo(), a_);
}


// A title click sorts the archived vehicles; the order is kept for the
// next opening; a title without an order changes nothing.
TEST_F(PaginaHistoLecturasTest, ArchivedVehiclesSortByTheirTitleAndKeepTheOrder) {
  common::TRespuestasSimuladas respuestas;
  KmHisto(a_, QDate(2025, 1, 1), 1000, 1100);
  KmHisto(b_, QDate(2025, 1, 5), 500, 800);
  Archivar(a_);
  Archivar(b_);
  const auto orden = [](const TPaginaHistoLecturas& p) {
    std::vector<int> r;
    for (const kit::TVehiculoHisto& v : p.Vehiculos()) r.push_back(v.CodMatri);
    return r;
  };
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(0);
  EXPECT_EQ(orden(pagina), (std::vector<int>{a_, b_}));
  pagina.ClicTituloMatri("S_EMPRESA");
  EXPECT_EQ(pagina.IndiceMatri(), "Orden_Empre_Matri");
  EXPECT_EQ(orden(pagina), (std::vector<int>{b_, a_}));
  pagina.ClicTituloMatri("NOTAS");
  EXPECT_EQ(pagina.IndiceMatri(), "Orden_Empre_Matri");
  TPaginaHistoLecturas otra(ctx(), Ini());
  otra.Mostrar(0);
  EXPECT_EQ(orden(otra), (std::vector<int>{b_, a_}));
  otra.ClicTituloMatri("S_TIPOVEHI");
  EXPECT_EQ(otra.IndiceMatri(), "Orden_TipoVehi");
}

TEST_F(PaginaHistoLecturasTest, AllVehiclesReturnTakesTheCurrentVehiclesCompany) {
  common::TRespuestasSimuladas respuestas;
  const int c = Vehiculo("9999-XYZ", 1, "TRANSPORTES SUR");
  for (const int v : {a_, b_, c}) {
    KmHisto(v, QDate(2025, 1, 1), 100, 200);
    Archivar(v);
  }
  ASSERT_EQ(Contar("HistoKilometros"), 3);
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.Restaurar(false, true, {}), 2);
  EXPECT_EQ(Contar("Kilometros", " Where Matricula = " + std::to_string(b_)), 0);
  EXPECT_EQ(Contar("HistoKilometros", " Where Matricula = " + std::to_string(b_)), 1);
  EXPECT_EQ(Contar("Kilometros", " Where Matricula = " + std::to_string(c)), 1);
}

// Deleting in history: an empty page says which list is empty; a shown
// reading is deleted only after its question, answered Sí.
TEST_F(PaginaHistoLecturasTest, DeletionsSayWhatIsEmptyAndAskFirst) {
  common::TRespuestasSimuladas respuestas;
  TPaginaHistoLecturas pagina(ctx(), Ini());
  pagina.Mostrar(a_);
  EXPECT_FALSE(pagina.EliminarKm(0));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al eliminar Histórico de Kilómetros.");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Kilómetros está vacía.");
  EXPECT_FALSE(pagina.EliminarHoras(0));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al eliminar Horas de Trabajo.");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Horas de Trabajo está vacía.");
  KmHisto(a_, QDate(2025, 1, 1), 1000, 1100);
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 30.0}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"FECHA", calc::DiaMotor(QDate(2025, 1, 1))}, {"HORAS_ANT", 10.0},
                         {"HORAS_ACT", 30.0}, {"HORAS_TRABAJO", 20.0}});
  Archivar(a_);
  pagina.Mostrar(a_);
  ASSERT_EQ(pagina.Km().size(), 1u);
  ASSERT_EQ(pagina.Horas().size(), 1u);
  respuestas.EnCola({1, 0, 1, 0});
  for (const bool horas : {false, true}) {
    const auto borrar = [&] {
      return horas ? pagina.EliminarHoras(pagina.Horas().front().Codigo) : pagina.EliminarKm(pagina.Km().front().Codigo);
    };
    EXPECT_FALSE(borrar());
    EXPECT_EQ(respuestas.Mostrados().back().texto, horas ? "¿Desea Eliminar el Registro Seleccionado?"
                                                         : "¿Desea eliminar el registro seleccionado?");
    EXPECT_EQ(respuestas.Mostrados().back().botonDefecto, 1);
    EXPECT_EQ(Contar(horas ? "HistoHorasTrab" : "HistoKilometros"), 1);
    EXPECT_TRUE(borrar());
    EXPECT_EQ(Contar(horas ? "HistoHorasTrab" : "HistoKilometros"), 0);
  }
}

}  // namespace
}  // namespace controles::testing
