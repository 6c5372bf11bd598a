// The equipment maintenance history screen's controller: the archived
// machines and the current one's archived records with their total, the
// screen's workshop criterion kept in Config.ini and removed again, and
// "Eliminar registro" on the archived machine with and without the delete
// right.
#include <QFile>

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "app/maintenance/historico_mantto.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

// Fixture for the archive screen tests. Each test starts with the sample's three maintenance
// records already archived: R1 and R2 on machine e1_, R3 on e2_. The tests drive a
// TPaginaHistoManttoEqui directly and check it from three sides: its accessors, the rows left in
// the Histo tables and the keys written to the ini file at ini_.
class HistoManttoEquiPaginaTest : public ManttoEquiMuestraTest {
 protected:
  // The base SetUp has to run first, since the archiving below works on its context and sample
  // records. The ASSERT on 3 is fatal, so if archiving moves another number of records the test
  // body is skipped instead of failing on misleading counts.
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    mantto::TCriteriosHisto todos;
    todos.Seleccion = 1;
    ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), 0, todos).Registros, 3);
  }
  // Opens the ini file anew on each call, so it sees what the page has written and not what the
  // page holds in memory. The "?" default tells a missing key from one stored empty: a check
  // against QString() passes only if the key exists.
  QString LeerHistoManttoEquiIni(const char* clave) {
    return platform::TIniFile(ini_).ReadString(kSeccionHistoManttoEqui, QLatin1String(clave), QStringLiteral("?"));
  }
};

TEST_F(HistoManttoEquiPaginaTest, ListsTheArchivedRecordsAndKeepsItsWorkshopCriterion) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(p.NumEquipos(), QStringLiteral("2"));
  p.ElegirEquipo(e1_);
  ASSERT_EQ(p.Registros().size(), 2u);
  // CodMantto is the maintenance's own code, compared with the sample's r1_ and r2_. Codigo is a
  // separate key of the archived row, and it is the one Actual and ElegirRegistro work with.
  EXPECT_EQ(p.Registros()[0].CodMantto, r1_);
  EXPECT_EQ(p.Registros()[1].CodMantto, r2_);
  // Choosing a machine leaves its last listed record current, here R2.
  EXPECT_EQ(p.Actual(), p.Registros()[1].Codigo);
  // 344,85 of R1 plus 72,60 of R2 gives 417,45. The trailing space belongs to the expected text.
  EXPECT_EQ(p.TotalMantto(), QStringLiteral("Total Mantto: 417,45 "));
  EXPECT_FALSE(p.HayFiltro());
  EXPECT_EQ(p.TextoFiltroRegistros(), QString());

  mantto::TFiltroMantto norte;
  norte.Taller = norte_;
  p.AplicarFiltro(norte);
  // Only R1 was done at norte_, so the total falls from 417,45 to R1's own 344,85. The ASSERT
  // guards the indexing on the next line.
  ASSERT_EQ(p.Registros().size(), 1u);
  EXPECT_EQ(p.Registros()[0].STaller, QStringLiteral("TALLER NORTE"));
  EXPECT_EQ(p.TotalMantto(), QStringLiteral("Total Mantto: 344,85 "));
  EXPECT_EQ(p.NumRegistros(), QStringLiteral("1"));
  EXPECT_TRUE(p.HayFiltro());
  EXPECT_TRUE(p.TextoFiltroRegistros().startsWith(QStringLiteral("Filtro aplicado:")));
  EXPECT_TRUE(p.TextoFiltroRegistros().contains(QStringLiteral("Taller: TALLER NORTE")));
  EXPECT_EQ(LeerHistoManttoEquiIni("CodTaller"), QString::number(norte_));

  // The next opening reads the criterion back.
  TPaginaHistoManttoEqui otra(ctx(), ini_);
  otra.Mostrar();
  otra.ElegirEquipo(e1_);
  EXPECT_EQ(otra.Registros().size(), 1u);

  // This acts on the first page while otra is still open. Both share the ini file, but each keeps
  // its own filter in memory.
  p.QuitarFiltro();
  EXPECT_FALSE(p.HayFiltro());
  EXPECT_EQ(p.TextoFiltroRegistros(), QString());
  // Removing the filter keeps the keys and writes neutral values, "0" for the workshop and an
  // empty text for the date. A deleted key would read as "?" here.
  EXPECT_EQ(LeerHistoManttoEquiIni("CodTaller"), QStringLiteral("0"));
  EXPECT_EQ(LeerHistoManttoEquiIni("FechaDel"), QString());
  EXPECT_EQ(p.NumEquipos(), QStringLiteral("2"));
  p.ElegirEquipo(e1_);
  EXPECT_EQ(p.Registros().size(), 2u);

  // An unreadable workshop reads as none.
  platform::TIniFile(ini_).WriteString(kSeccionHistoManttoEqui, QStringLiteral("CodTaller"), QStringLiteral("x"));
  EXPECT_EQ(LeerFiltroHistoManttoEqui(ini_).Taller, 0);
}

TEST_F(HistoManttoEquiPaginaTest, TitleClicksSortAndTheOrdersSizesAndPageAreKept) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  ASSERT_EQ(p.Registros().size(), 2u);
  // Taken by value before sorting. R2 moves from index 1 to index 0, so only its key can show that
  // the same record stayed current.
  const int r2_actual = p.Actual();
  // By invoice: R2 (none) before R1 (FAC-2025-000123); R2 stays current.
  EXPECT_TRUE(p.ClickTitulo(false, QStringLiteral("FACTURA")));
  EXPECT_EQ(LeerHistoManttoEquiIni("IndiceMantto"), QStringLiteral("Orden_Factura"));
  EXPECT_EQ(p.Registros()[0].CodMantto, r2_);
  EXPECT_EQ(p.Actual(), r2_actual);
  // A column without an order keeps the one in force, written again.
  EXPECT_FALSE(p.ClickTitulo(false, QStringLiteral("TOTAL")));
  EXPECT_EQ(LeerHistoManttoEquiIni("IndiceMantto"), QStringLiteral("Orden_Factura"));
  // The machines by code, the other way from their plates after a change.
  Cambiar("HistoEquipos", p.Equipos()[0].Fila, {{"COD_EQUIPO", engine::TValue(std::string("Z-9"))}});
  EXPECT_TRUE(p.ClickTitulo(true, QStringLiteral("COD_EQUIPO")));
  EXPECT_FALSE(p.ClickTitulo(true, QStringLiteral("HORAS_TRABAJO")));
  EXPECT_EQ(LeerHistoManttoEquiIni("IndiceEquipo"), QStringLiteral("Orden_Codigo"));
  ASSERT_EQ(p.Equipos().size(), 2u);
  EXPECT_EQ(p.Equipos()[0].Matricula, QStringLiteral("E-0200"));

  // Disposicion gives access to the page's own layout, so these values are set in place.
  // GuardarTamano has to follow for the sizes to reach the ini file, where otra picks them up
  // below.
  p.Disposicion().FormAlto = 600;
  p.Disposicion().FormAncho = 1000;
  p.Disposicion().Ancho = 220;
  p.GuardarTamano();
  p.CambiarPagina(2);
  TPaginaHistoManttoEqui otra(ctx(), ini_);
  otra.Mostrar();
  // otra was never clicked, so E-0200 can come first only if the stored machine order is applied
  // on opening.
  EXPECT_EQ(otra.Equipos()[0].Matricula, QStringLiteral("E-0200"));
  EXPECT_EQ(otra.Disposicion().IndiceMantto, QStringLiteral("Orden_Factura"));
  EXPECT_EQ(otra.Disposicion().FormAlto, 600);
  EXPECT_EQ(otra.Disposicion().FormAncho, 1000);
  EXPECT_EQ(otra.Disposicion().Ancho, 220);
  EXPECT_EQ(otra.Disposicion().Pagina, 2);
  // A page that does not read takes the first.
  platform::TIniFile(ini_).WriteString(kSeccionHistoManttoEqui, QStringLiteral("Pagina"), QStringLiteral("x"));
  EXPECT_EQ(LeerDisposicionHistoManttoEqui(ini_).Pagina, 0);
}

TEST_F(HistoManttoEquiPaginaTest, TheSearchWalksOnlyTheMachinesTheArchiveFilterLists) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  ASSERT_EQ(p.Equipos().size(), 2u);
  // Runs the page's search query to its end and collects field 2, the plate, in the order the
  // query gives. The query object stays in q for the whole loop because r is a reference obtained
  // from it.
  const auto matriculas_buscadas = [&p] {
    QStringList m;
    const std::unique_ptr<calc::TConsulta> q = p.ConsultaEquipos();
    for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) m << calc::Texto(r.Fields(2));
    return m;
  };
  EXPECT_EQ(matriculas_buscadas(), (QStringList{"E-0100", "E-0200"}));
  // E-0200 archived as sold: the filter on state "0" lists and searches E-0100 only.
  Cambiar("HistoEquipos", p.Equipos()[1].Fila, {{"ESTADO_EQUI", engine::TValue(std::string("1"))}});
  app::shell::TFiltroEquipos en_uso;
  // 0 is a real state and not a mark for "no criterion": with it one of the two machines drops
  // out. SEstado carries the text that the hint shows later.
  en_uso.Estado = 0;
  en_uso.SEstado = QStringLiteral("En uso");
  // The filter reaches the page through the ini file, so it must be saved before the Mostrar call
  // that reloads the list.
  GuardarFiltroHistoEquipos(ini_, en_uso);
  p.Mostrar();
  ASSERT_EQ(p.Equipos().size(), 1u);
  EXPECT_EQ(matriculas_buscadas(), QStringList{"E-0100"});
  // The machines' hint tells that filter; after "Eliminar Filtro" every
  // machine is listed and the hint names no criterion.
  const QString cr(QChar(13));
  // Heading and criterion are separated by a lone carriage return, with no line feed.
  EXPECT_EQ(p.PistaEquipos(), "Filtro aplicado:" + cr + "Estado: En uso");
  p.QuitarFiltro();
  EXPECT_EQ(p.Equipos().size(), 2u);
  EXPECT_EQ(p.PistaEquipos(), QStringLiteral("Filtro aplicado:"));
}

// The archived machines' rows carry the five columns of their grid, the
// hours as the machine had them when archived.
TEST_F(HistoManttoEquiPaginaTest, TheArchivedMachinesCarryTheirHoursAndVehicle) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  ASSERT_EQ(p.Equipos().size(), 2u);
  // The row is changed in the table behind the page's back, so Mostrar is called again to reload
  // the list.
  Cambiar("HistoEquipos", p.Equipos()[1].Fila, {{"S_MATRI_VEHI", engine::TValue(std::string("1234-BCD"))}});
  p.Mostrar();
  struct CasoEquipoArchivado {
    const char* matricula;
    const char* codigo;
    const char* tipo;
    double horas;
    const char* vehiculo;
  };
  // The cases follow the list's plate order, since the loop pairs them by index. E-0100 has no
  // vehicle and must give an empty text.
  const CasoEquipoArchivado casos[] = {{"E-0100", "E-0100", "CARRETILLA", 1250, ""},
                                       {"E-0200", "E-0200", "GRUPO", 500, "1234-BCD"}};
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const TEquipoArchivado& e = p.Equipos()[i];
    EXPECT_EQ(e.Matricula, QString::fromUtf8(casos[i].matricula));
    EXPECT_EQ(e.CodEquipo, QString::fromUtf8(casos[i].codigo));
    EXPECT_EQ(e.Tipo, QString::fromUtf8(casos[i].tipo));
    EXPECT_DOUBLE_EQ(e.Horas, casos[i].horas);
    EXPECT_EQ(e.MatriVehi, QString::fromUtf8(casos[i].vehiculo));
  }
  // The current machine's info line, none without machines.
  p.ElegirEquipo(e2_);
  EXPECT_EQ(p.DatosEquipo(), QStringLiteral(" Matrícula: E-0200,  Código: E-0200,  Horas: 500,00"));
  // 0 stands for no current machine, which leaves the info line empty.
  p.ElegirEquipo(0);
  EXPECT_EQ(p.DatosEquipo(), QString());
}

TEST_F(HistoManttoEquiPaginaTest, DeletingTheArchivedMachineNeedsTheRightAndTakesItsWholeArchive) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  {
    estado().Derechos.fEliminar = false;
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(p.EliminarEquipo());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
    EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 2);
  }
  estado().Derechos.fEliminar = true;
  {
    common::TRespuestasSimuladas respuestas;
    // Queued answers are button positions, 0 for Sí and 1 for No.
    respuestas.EnCola({1});  // No
    EXPECT_FALSE(p.EliminarEquipo());
    EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 1);
  }
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  ASSERT_TRUE(p.EliminarEquipo());
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("HistoRepExtManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 0);
  ASSERT_EQ(p.Equipos().size(), 1u);
  // No ElegirEquipo call is made after the deletion: the page itself moves to the remaining
  // machine and loads its records, here R3.
  EXPECT_EQ(p.Equipo(), e2_);
  ASSERT_EQ(p.Registros().size(), 1u);
  EXPECT_EQ(p.Registros()[0].CodMantto, r3_);
}

TEST_F(HistoManttoEquiPaginaTest, TheCurrentRecordShowsItsLinesTasksAndAmounts) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  ASSERT_EQ(p.Registros().size(), 2u);
  // ElegirEquipo left R2 current, so R1 has to be chosen explicitly, by its Codigo.
  p.ElegirRegistro(p.Registros()[0].Codigo);  // R1
  const mantto::TLineasHistoMantto& l = p.Lineas();
  ASSERT_EQ(l.ManoObra.size(), 1u);
  EXPECT_EQ(l.ManoObra[0].at(2), QStringLiteral("4,00"));
  ASSERT_EQ(l.Materiales.size(), 1u);
  EXPECT_EQ(l.Materiales[0].at(1), QStringLiteral("A"));
  ASSERT_EQ(l.TrabajosExternos.size(), 1u);
  EXPECT_EQ(l.Tareas, QStringList{"T1"});
  // The reference is taken once and read again after the change to R2, so the page must refresh
  // the labels in this same state object.
  app::lists::TPageState& e = p.Estado();
  EXPECT_EQ(e.Texto("LblHorasMob"), QStringLiteral("4,00"));
  EXPECT_EQ(e.Texto("LblTotalMob"), QStringLiteral("108,90"));
  EXPECT_EQ(e.Texto("LblTotalMat"), QStringLiteral("30,25"));
  EXPECT_EQ(e.Texto("LblTotal"), QStringLiteral("344,85"));
  // R2: labour only, the other amounts empty.
  p.ElegirRegistro(p.Registros()[1].Codigo);
  EXPECT_EQ(e.Texto("LblTotalMob"), QStringLiteral("72,60"));
  // An amount without lines shows as empty, not as "0,00", and R1's 30,25 must not linger from the
  // previous selection.
  EXPECT_EQ(e.Texto("LblTotalMat"), QString());
  EXPECT_TRUE(p.Lineas().Tareas.isEmpty());
}

TEST_F(HistoManttoEquiPaginaTest, DeletingOneRecordNeedsTheRightAndTakesItsLines) {
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  p.ElegirRegistro(p.Registros()[0].Codigo);  // R1
  // The record and its line tables share Cod_Mantto, so one condition serves to count the rows in
  // each of them.
  const std::string deR1 = "Where Cod_Mantto = " + Cod(r1_);
  {
    estado().Derechos.fEliminar = false;
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(p.EliminarRegistro());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
  }
  estado().Derechos.fEliminar = true;
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No
    EXPECT_FALSE(p.EliminarRegistro());
    EXPECT_EQ(Contar("HistoManttoEqui", deR1), 1);
  }
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});  // Sí
    ASSERT_TRUE(p.EliminarRegistro());
  }
  // The record's own table and its four line tables must all be empty for R1. The table name is
  // added to the message so that a failure tells which one kept rows.
  for (const char* tabla : {"HistoManttoEqui", "HistoHorRepMttoEqui", "HistoRepuMttoEqui", "HistoRepExtManttoEqui",
                            "HistoTarMttoEquiReali"})
    EXPECT_EQ(Contar(tabla, deR1), 0) << tabla;
  ASSERT_EQ(p.Registros().size(), 1u);
  EXPECT_EQ(p.Registros()[0].CodMantto, r2_);
  // R2's labour row must survive, which shows that the deletion is limited to R1's code and does
  // not empty the table.
  EXPECT_EQ(Contar("HistoHorRepMttoEqui", "Where Cod_Mantto = " + Cod(r2_)), 1);
  // A machine with nothing listed says so.
  mantto::TFiltroMantto nada;
  // A start date later than R2's hides the one record left. The list is then empty although the
  // table still has rows, and the "vacía" notice goes by the list.
  nada.Desde = QDate(2026, 1, 1);
  p.AplicarFiltro(nada);
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p.EliminarRegistro());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Error al eliminar Histórico de Mantenimiento."));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos de Histórico de Mantenimiento está vacía."));
}

// "Registros del Equipo Seleccionado" and "Todos los Registros": nothing
// without the dialog's Aceptar; with it, the records within its criteria
// (which become the screen's) with their lines.
TEST_F(HistoManttoEquiPaginaTest, DeletingRecordsWithinTheDialogsCriteria) {
  estado().Derechos.fEliminar = true;
  TPaginaHistoManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    // The callback plays the criteria dialog: it may edit the filter it receives, and returning
    // false cancels. The result is then -1 and the three records stay, even with a Sí waiting in
    // the queue.
    EXPECT_EQ(p.EliminarRegistros(false, [](mantto::TFiltroMantto&) { return false; }), -1);
    EXPECT_EQ(Contar("HistoManttoEqui"), 3);
  }
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    int pasos = 0;
    // With false only the current machine is covered. Of e1_'s records only R2 is from sur_, so
    // one is deleted and R1 stays. The last argument is an optional progress callback, which must
    // run at least once.
    EXPECT_EQ(p.EliminarRegistros(
                  false,
                  [this](mantto::TFiltroMantto& f) {
                    f.Taller = sur_;
                    return true;
                  },
                  [&pasos] { ++pasos; }),
              1);
    EXPECT_GT(pasos, 0);
    EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Mantto = " + Cod(r2_)), 0);
    EXPECT_EQ(Contar("HistoHorRepMttoEqui", "Where Cod_Mantto = " + Cod(r2_)), 0);
    EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 1);
    EXPECT_EQ(p.Filtro().Taller, sur_);
  }
  {
    // Every machine's records of TALLER NORTE: R1 and R3.
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    // With true the current machine no longer limits the deletion. R2 is already gone, so R1 of
    // e1_ and R3 of e2_ make the 2 and leave the archive empty.
    EXPECT_EQ(p.EliminarRegistros(true,
                                  [this](mantto::TFiltroMantto& f) {
                                    f.Taller = norte_;
                                    return true;
                                  }),
              2);
    EXPECT_EQ(Contar("HistoManttoEqui"), 0);
    EXPECT_EQ(Contar("HistoRepExtManttoEqui"), 0);
  }
  common::TRespuestasSimuladas respuestas;
  // On an empty archive the result is -1, as on cancelling, and not 0, even though the callback
  // accepts. The notice shown is what tells the two cases apart.
  EXPECT_EQ(p.EliminarRegistros(true, [](mantto::TFiltroMantto&) { return true; }), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos de Histórico de Mantenimiento está vacía."));
}

}  // namespace
}  // namespace equipos::testing
