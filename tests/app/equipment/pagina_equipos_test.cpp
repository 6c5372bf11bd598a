// The machines' register page: the saved filter with its defaults, the
// order by column title, the details of the current machine and the checks
// before the actions.
#include "app/equipment/pagina_averias_equi.h"
#include "app/equipment/pagina_equipos.h"
#include "app/equipment/pagina_mantto_equi.h"
#include "app/equipment/pagina_trabajos_equipo.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Gives each test three machines, A, B and C, and the path of one settings file. Every page object
// built on that path shares the saved settings, so a test checks persistence by building a second
// page and showing it, as after a restart.
class PaginaEquiposTest : public EquiposTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: the machine helper and carpeta_ used below are inherited from
    // it.
    EquiposTest::SetUp();
    // The values are chosen so each filter and order gives a different list. The states "0", "1"
    // and "2" differ, the hours rise with the plates (10, 20, 30), and the brands sort as ALFA,
    // MEDIA, ZETA, that is B, C, A.
    a_ = Maquina("A", "0", 10, 0, "ZETA");
    b_ = Maquina("B", "1", 20, 0, "ALFA");
    c_ = Maquina("C", "2", 30, 0, "MEDIA");
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
  }
  // Keeps the page's row order, so one comparison checks both which machines are listed and how
  // they are sorted.
  static std::vector<QString> Matriculas(const TPaginaEquipos& p) {
    std::vector<QString> v;
    for (const TFilaEquipo& f : p.Filas()) v.push_back(f.Matricula);
    return v;
  }
  int a_ = 0, b_ = 0, c_ = 0;
  QString ini_;
};

TEST_F(PaginaEquiposTest, SinSeccionListaLosEnServicioYEliminarFiltroLosMuestraTodos) {
  TPaginaEquipos p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(Matriculas(p), (std::vector<QString>{"A"}));
  EXPECT_TRUE(p.FiltroAplicado());
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaEquipos);
  EXPECT_EQ(p.Ajustes().AlturaDetalle, 200);
  // Only the start is compared because the hint also carries the filter's text while one is in
  // force; once it is removed, the hint must equal this phrase exactly.
  EXPECT_TRUE(p.Pista().startsWith("DOBLE CLICK para Editar Registro"));

  p.EliminarFiltro();
  EXPECT_EQ(Matriculas(p), (std::vector<QString>{"A", "B", "C"}));
  EXPECT_FALSE(p.FiltroAplicado());
  EXPECT_EQ(p.Pista(), QStringLiteral("DOBLE CLICK para Editar Registro"));
  // The removal has to be saved as -1: with no saved state the page falls back to the machines in
  // service, and the filter would return at the next show.
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("EquiposVehi", "EstadoEqui", ""), QStringLiteral("-1"));
  // The next show applies no state.
  TPaginaEquipos otra(ctx(), ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Filas().size(), 3u);
}

TEST_F(PaginaEquiposTest, EnServicioYTallerListaDosYSoloLasFechasNoCuentanComoFiltro) {
  TPaginaEquipos p(ctx(), ini_);
  p.Mostrar();
  app::shell::TFiltroEquipos f;
  // State 3 combines two stored states: A ("0") and B ("1") are listed, C ("2") is not.
  f.Estado = 3;
  f.SEstado = "En Servicio y Taller";
  p.TrasFiltrar(f);
  EXPECT_EQ(Matriculas(p), (std::vector<QString>{"A", "B"}));
  EXPECT_TRUE(p.Pista().contains("En Servicio y Taller"));
  app::shell::TFiltroEquipos fechas;
  // The other criteria keep their defaults, so the date is the only one set.
  fechas.FechaDel = QDate(2020, 1, 1);
  p.TrasFiltrar(fechas);
  EXPECT_FALSE(p.FiltroAplicado());
}

TEST_F(PaginaEquiposTest, ElTituloOrdenaGuardaLosIndicesYHorasNoOrdena) {
  TPaginaEquipos p(ctx(), ini_);
  p.Mostrar();
  p.EliminarFiltro();
  // One title click: whether it sorts, the two index names expected in the settings file
  // afterwards, and the resulting plates.
  struct Caso {
    const char* campo;
    bool ordena;
    const char* indice;
    const char* informe;
    std::vector<QString> orden;
  };
  // The cases run in sequence on one page. The hours row expects the brand's order and names
  // because the click before it left them, so moving a row changes what the next one must expect.
  for (const Caso& c : {Caso{"S_MARCA_EQUI", true, "Orden_Marca", "Matri_Marca", {"B", "C", "A"}},
                        Caso{"HORAS_TRABAJO", false, "Orden_Marca", "Matri_Marca", {"B", "C", "A"}},
                        Caso{"S_EMPRESA", true, "Orden_Empre", "", {"A", "B", "C"}}}) {
    EXPECT_EQ(p.ClickTitulo(c.campo), c.ordena) << c.campo;
    EXPECT_EQ(Matriculas(p), c.orden) << c.campo;
    const platform::TIniFile ini(ini_);
    // The "?" default tells a missing key from one saved empty, which the company title relies on
    // for its report index.
    EXPECT_EQ(ini.ReadString("EquiposVehi", "IndiceEquipo", "?"), QString(c.indice)) << c.campo;
    EXPECT_EQ(ini.ReadString("EquiposVehi", "OrdenIndiceEmpre", "?"), QString(c.informe)) << c.campo;
  }
  // With the company option the report index names the company.
  estado().Config.Empre_Equi_Activa = true;
  p.ClickTitulo("FECHA_ALTA");
  EXPECT_EQ(p.Ajustes().IndiceInforme, QStringLiteral("Empre_Fecha"));
  TPaginaEquipos otra(ctx(), ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Ajustes().Indice, QStringLiteral("Orden_Fecha"));
}

// On the maintenance, breakdowns and works pages the machines' hours title
// sorts by hours and saves its index.
TEST_F(PaginaEquiposTest, EnManttoYAveriasLasHorasOrdenanYGuardanSuIndice) {
  // The fixture's hours rise with the plates, so sorting by them would change nothing. With 30, 20
  // and 5 the hours order becomes C, B, A.
  Cambiar("Equipos1", a_, {{"HORAS_TRABAJO", engine::TValue(30.0)}});
  Cambiar("Equipos1", c_, {{"HORAS_TRABAJO", engine::TValue(5.0)}});
  app::lists::TPageState estado_pagina("FormAveriasEqui");
  TPaginaManttoEqui mantto(ctx(), ini_);
  TPaginaAveriasEqui averias(ctx(), estado_pagina, ini_);
  TPaginaTrabajosEqui trabajos(ctx(), ini_);
  for (TPaginaEquipos* p : {&mantto.Equipos(), &averias.Equipos(), &trabajos.Equipos()}) {
    // The three pages share this key. Without clearing it, the second page would find the hours
    // index saved by the first and fail the A, B, C check before its click.
    platform::TIniFile(ini_).WriteString("EquiposVehi", "IndiceEquipo", "");
    p->Mostrar();
    p->EliminarFiltro();
    ASSERT_EQ(Matriculas(*p), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_TRUE(p->ClickTitulo("HORAS_TRABAJO"));
    EXPECT_EQ(Matriculas(*p), (std::vector<QString>{"C", "B", "A"}));
    EXPECT_EQ(platform::TIniFile(ini_).ReadString("EquiposVehi", "IndiceEquipo", "?"), QStringLiteral("Orden_Horas"));
  }
}

// A title that does not sort keeps the order and writes both names again.
TEST_F(PaginaEquiposTest, HorasNoOrdenaPeroVuelveAEscribirAmbosIndices) {
  TPaginaEquipos p(ctx(), ini_);
  p.Mostrar();
  ASSERT_TRUE(p.ClickTitulo("S_MODELO_EQUI"));
  // Both keys are blanked behind the page's back, so the names read below can only have been
  // written by the refused click, from the order the page still holds.
  platform::TIniFile(ini_).WriteString("EquiposVehi", "IndiceEquipo", "");
  platform::TIniFile(ini_).WriteString("EquiposVehi", "OrdenIndiceEmpre", "");
  EXPECT_FALSE(p.ClickTitulo("HORAS_TRABAJO"));
  const platform::TIniFile ini(ini_);
  EXPECT_EQ(ini.ReadString("EquiposVehi", "IndiceEquipo", "?"), QStringLiteral("Orden_Modelo"));
  EXPECT_EQ(ini.ReadString("EquiposVehi", "OrdenIndiceEmpre", "?"), QStringLiteral("Matri_Modelo"));
  EXPECT_EQ(p.Ajustes().Indice, QStringLiteral("Orden_Modelo"));
}

TEST_F(PaginaEquiposTest, DetalleDelEquipoActualYComprobacionesDeLasAcciones) {
  // Only B gets a fuel, an interval and a note, so the details checked below must come from
  // choosing B and not from A, the current machine at first.
  Insertar("CombusUsaEqui", {{"COD_EQUI", engine::TValue(b_)}, {"ORDEN_COMBUS", engine::TValue(1)},
                             {"COMBUSTIBLE", engine::TValue(std::string("GASÓLEO"))}});
  Insertar("IntervalosEqui", {{"COD_EQUI", engine::TValue(b_)}, {"S_TAREA", engine::TValue(std::string("ENGRASE"))},
                              {"INTERVALOMESES", engine::TValue(3)}});
  Cambiar("Equipos1", b_, {{"NOTAS", engine::TValue(std::string("nota B"))}});
  TPaginaEquipos p(ctx(), ini_);
  p.Mostrar();
  p.EliminarFiltro();
  EXPECT_EQ(p.Equipo(), a_);
  EXPECT_TRUE(p.Combustibles().empty());
  p.ElegirEquipo(b_);
  ASSERT_EQ(p.Combustibles().size(), 1u);
  EXPECT_EQ(p.Combustibles()[0].Combustible, QStringLiteral("GASÓLEO"));
  ASSERT_EQ(p.Intervalos().size(), 1u);
  EXPECT_EQ(p.Intervalos()[0].Meses, 3);
  EXPECT_EQ(p.Notas(), QStringLiteral("nota B"));
  EXPECT_EQ(TextoColumna(p.Filas()[1], 8), QStringLiteral("20,00"));
  // A refresh keeps the current machine.
  p.Refrescar();
  EXPECT_EQ(p.Equipo(), b_);

  common::TRespuestasSimuladas respuestas;
  estado().Derechos.fModificar = false;
  EXPECT_FALSE(p.PuedeEditar());
  estado().Derechos.fModificar = true;
  // The right to delete is granted so that the later refusal comes from the empty list and not
  // from the rights.
  estado().Derechos.fEliminar = true;
  EXPECT_TRUE(p.PuedeEditar());
  app::shell::TFiltroEquipos ninguno;
  // No machine has this brand code, so the list empties and the current machine becomes 0.
  ninguno.Marca = 999;
  p.TrasFiltrar(ninguno);
  EXPECT_EQ(p.Equipo(), 0);
  EXPECT_FALSE(p.PuedeEliminar());
  // One message for the missing right and one for the empty list; the allowed edit between them
  // showed none.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Error al eliminar Equipo."));
  EXPECT_EQ(respuestas.Mostrados()[1].texto, QStringLiteral("La base de datos de Equipos está vacía."));
}

}  // namespace
}  // namespace equipos::testing
