// Deletions in the machines' controls history: the shared notes of a machine
// and type go with the pair's last period only, and a period another
// workstation holds stays with its notes while the others go.
#include <gtest/gtest.h>

#include "app/controls/historico_controles_equi.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

// Drives the deletion, filter, question and ordering functions of the history against database
// tables, and judges them by the rows left and the messages shown. A period is a row of its own,
// while a note hangs on the machine and control type alone, so counts of periods are often paired
// with counts of notes. Locks come from a second connection, ctx2(), and failures from a callback
// that the deletion runs after a step. A TRespuestasSimuladas is created before the calls that
// show a message, since it collects the texts and hands out the queued answers. Filters and column
// orders pass through a Config.ini under carpeta_.
class HistoControlesEquiTest : public ControlesEquiTest {
 protected:
  // Returns the new row's code, which the tests use to delete or find that period. The expiry is
  // derived as one year after the renewal, so 5/7/2022 expires on 5/7/2023. S_CONTROL is the same
  // text whatever the type passed, so a test that depends on the control's name has to change it
  // afterwards.
  int Periodo(int equipo, int tipo, const QDate& renovacion) {
    return Insertar("HistoControlesEqui", {{"COD_EQUIPO", equipo},
                                           {"COD_CONTROL", tipo},
                                           {"S_CONTROL", "REVISIÓN OCA"},
                                           {"RENOVACION", calc::DiaMotor(renovacion)},
                                           {"CADUCIDAD", calc::DiaMotor(renovacion.addYears(1))},
                                           {"TOTAL", 200.0}});
  }
  // The row carries no period code: one note serves all the periods of its machine and type, which
  // is why deleting a single period must first see whether others remain.
  int NotaHisto(int equipo, int tipo) {
    return Insertar("HistoNotasConEqui", {{"COD_EQUIPO", equipo}, {"COD_CONTROL", tipo}, {"S_CONTROL", "REVISIÓN OCA"}});
  }
};

TEST_F(HistoControlesEquiTest, TheSharedNoteGoesWithTheLastPeriodOfItsOwnPair) {
  common::TRespuestasSimuladas respuestas;
  const int p1 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  const int p2 = Periodo(e1_, oca_, QDate(2023, 7, 5));
  Periodo(e2_, oca_, QDate(2023, 7, 5));
  Periodo(e1_, seguro_, QDate(2023, 8, 20));
  NotaHisto(e1_, oca_);
  NotaHisto(e2_, oca_);
  NotaHisto(e1_, seguro_);

  // The pair still has p2 after this deletion, so its note has to survive.
  ASSERT_TRUE(BorrarHistoControlEqui(ctx(), p1));
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  // A failure after the period's deletion leaves it and its note.
  EXPECT_FALSE(BorrarHistoControlEqui(ctx(), p2, [](std::string_view) { throw std::runtime_error("sin espacio"); }));
  // The exception thrown by the callback does not reach the caller: it turns into a false result,
  // and the deletion already made is undone.
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p2)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  ASSERT_TRUE(BorrarHistoControlEqui(ctx(), p2));
  // p2 was the pair's last period, so the note goes now. The two notes checked next share just the
  // type or just the machine with it, which shows that both parts of the key are matched.
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 0);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e2_, oca_)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, seguro_)), 1);
  // The code no longer exists, and deleting it again answers false instead of counting as done.
  EXPECT_FALSE(BorrarHistoControlEqui(ctx(), p2));
}

TEST_F(HistoControlesEquiTest, AMachinesPeriodsGoOneByOneAndALockedOneStays) {
  const int p1 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  Periodo(e1_, oca_, QDate(2023, 7, 5));
  Periodo(e1_, seguro_, QDate(2023, 8, 20));
  Periodo(e2_, oca_, QDate(2023, 7, 5));
  NotaHisto(e1_, oca_);
  NotaHisto(e1_, seguro_);
  common::TRespuestasSimuladas respuestas;
  TBorradoHistoEqui r;
  {
    // The second connection keeps p1 in edit during the whole deletion, which makes it a row held
    // by another workstation. Cancel then releases it without writing, and the block closes the
    // table before the counts.
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "HistoControlesEqui");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", p1));
    bloqueo->Edit();
    // Type 0 and two invalid dates set no bound, so all three periods of e1_ are selected: two go
    // and the held p1 fails.
    r = BorrarHistoControlesEqui(ctx(), e1_, 0, QDate(), QDate());
    bloqueo->Cancel();
  }
  EXPECT_EQ(r.borrados, 2);
  EXPECT_EQ(r.fallidos, 1);
  // A held row is counted in fallidos and is not an error; error is kept for failures that stop
  // the run.
  EXPECT_FALSE(r.error);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            QString::fromUtf8("1 registros no se han podido eliminar: están en uso en otro puesto."));
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p1)), 1);
  // p1 is still there, so the note of its pair stays, while the insurance pair lost its single
  // period and its note with it.
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, seguro_)), 0);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e2_)), 1);

  // The type and dates bound the selection.
  Periodo(e1_, seguro_, QDate(2024, 8, 20));
  // At this point e1_ has p1 (2022, oca_) and the new period of 2024. The type and the lower date
  // both leave p1 out, so one row goes and one stays.
  r = BorrarHistoControlesEqui(ctx(), e1_, seguro_, QDate(2024, 1, 1), QDate());
  EXPECT_EQ(r.borrados, 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 1);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);  // nothing held: no message

  // The held period last, after the others went in the same run.
  Periodo(e1_, seguro_, QDate(2025, 8, 20));
  // With p1 kept from before, the lower date of 2025 selects this period and the one of 20/8/2025.
  // Holding the later one checks that a lock met after a successful deletion does not undo it.
  const int ultimo = Periodo(e1_, seguro_, QDate(2026, 8, 20));
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "HistoControlesEqui");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", ultimo));
    bloqueo->Edit();
    r = BorrarHistoControlesEqui(ctx(), e1_, seguro_, QDate(2025, 1, 1), QDate());
    bloqueo->Cancel();
  }
  EXPECT_EQ(r.borrados, 1);
  EXPECT_EQ(r.fallidos, 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(ultimo)), 1);
  // The same respuestas serves the whole test, so the messages add up: one from the first run,
  // none from the second and one from this.
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
}

// A failure that is no lock (here after the second period's deletion)
// stops the run: the first period stays deleted, the failing one whole
// with its pair's notes, the rest untouched, and the general error is
// shown, never "en uso en otro puesto".
TEST_F(HistoControlesEquiTest, AFailureThatIsNoLockStopsTheRunKeepingWhatWasDone) {
  const int p1 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  const int p2 = Periodo(e1_, oca_, QDate(2023, 7, 5));
  const int p3 = Periodo(e1_, seguro_, QDate(2023, 8, 20));
  NotaHisto(e1_, oca_);
  NotaHisto(e1_, seguro_);
  common::TRespuestasSimuladas respuestas;
  // Counts the callback's calls, so it tells both when to throw and how far the run got.
  int pasos = 0;
  // The first call lets p1 go through. The second throws with p2 already deleted but not yet
  // settled, so p2 must come back. p3 is never reached, which is why pasos ends at 2.
  const TBorradoHistoEqui r = BorrarHistoControlesEqui(ctx(), e1_, 0, QDate(), QDate(), [&](std::string_view) {
    if (++pasos == 2) throw std::runtime_error("disco lleno");
  });
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.borrados, 1);
  // The period that failed is not counted here, since fallidos is for held rows; the failure shows
  // in error alone.
  EXPECT_EQ(r.fallidos, 0);
  EXPECT_EQ(pasos, 2);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p1)), 0);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p2)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p3)), 1);
  // Both notes remain for different reasons: p2 was restored and still needs the first, and the
  // second belongs to p3, which the run did not touch.
  EXPECT_EQ(Contar("HistoNotasConEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 2);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  // Just the beginning is compared, so the test does not depend on whatever detail follows it.
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith(QStringLiteral("Error al ELIMINAR registro.")));
  EXPECT_FALSE(respuestas.Mostrados()[0].texto.contains(QStringLiteral("otro puesto")));
}

// The window's deletions check, in order: the delete right (the current
// period's deletion too), something to delete, the scope's question.
TEST_F(HistoControlesEquiTest, EachDeletionNeedsTheRightSomethingToDeleteAndItsSi) {
  using A = TAlcanceBorradoHistoEqui;
  // The text names the user, so it is built at run time; the cases that expect it carry a null in
  // mostrado.
  const QString sin_derecho = common::MensajeSinDerechos(estado().sUsuario);
  const struct {
    A alcance;
    // hay is handed to the function as the caller's word that there are rows, while historia
    // decides whether the table really holds one.
    bool derecho, hay, historia;
    int respuesta;  // 0 Sí, 1 No
    bool sigue;
    const char* mostrado;
  } casos[] = {
      {A::Uno, false, true, true, 0, false, nullptr},
      {A::Uno, true, false, true, 0, false, "La base de datos de Históricos está vacía."},
      {A::Uno, true, true, true, 1, false, "¿Desea eliminar el registro seleccionado?"},
      {A::Uno, true, true, true, 0, true, "¿Desea eliminar el registro seleccionado?"},
      {A::Equipo, false, true, true, 0, false, nullptr},
      {A::Equipo, true, false, true, 0, false, "La base de datos de Históricos está vacía."},
      {A::Equipo, true, true, true, 0, true, "Desea eliminar todos los registros asociados al Equipo seleccionado?"},
      {A::Todos, true, true, false, 0, false, "La base de datos de Histórico de Controles está vacía."},
      {A::Todos, true, false, true, 1, false, "Desea eliminar Controles de todos los Equipos?"},
      {A::Todos, true, false, true, 0, true, "Desea eliminar Controles de todos los Equipos?"},
  };
  for (const auto& c : casos) {
    // Packs the case into one number for the failure output: scope in the hundreds, right in the
    // tens, answer in the units. With the right and a No, the last two digits are 11.
    SCOPED_TRACE(static_cast<int>(c.alcance) * 100 + c.derecho * 10 + c.respuesta);
    // Emptying the table first means that historia alone decides whether this case finds a period,
    // whatever the previous case inserted.
    calc::TConsulta(ctx(), calc::TBase::Principal, {"Delete from HistoControlesEqui"}).Ejecutar();
    if (c.historia) Periodo(e1_, oca_, QDate(2023, 7, 5));
    estado().Derechos.fEliminar = c.derecho;
    common::TRespuestasSimuladas respuestas;
    // The answer is queued in every case, including those refused before the question. As
    // respuestas is new on each turn, an unused answer belongs to that turn only.
    respuestas.EnCola({c.respuesta});
    EXPECT_EQ(PuedeBorrarHistoControlesEqui(ctx(), c.alcance, c.hay), c.sigue);
    // One text per case, be it the refusal or the question: a refused deletion must not go on to
    // ask.
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, c.mostrado ? QString::fromUtf8(c.mostrado) : sin_derecho);
  }
}

TEST_F(HistoControlesEquiTest, TheSavedFilterNarrowsByServiceCompanyAndDeletesOnlyWhatItSelects) {
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  EXPECT_FALSE(LeerFiltroHistoControlesEqui(ini).Activo()) << "no saved filter";
  const int otra_serv = Insertar("EmpreServ", {{"EMPRESA", "ITV SUR"}});
  // Periodo leaves the service company unset, so it is written afterwards with an update on the
  // row just inserted.
  const auto periodo_de = [&](int equipo, int servicio, int anio) {
    const int p = Periodo(equipo, oca_, QDate(anio, 7, 5));
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Update HistoControlesEqui Set Empresa_Serv = :s Where Codigo = :c"});
    q.Param("s").SetAsInteger(servicio);
    q.Param("c").SetAsInteger(p);
    q.Ejecutar();
    return p;
  };
  periodo_de(e1_, empresa_serv_, 2022);
  const int otro = periodo_de(e1_, otra_serv, 2023);
  periodo_de(e2_, empresa_serv_, 2023);
  NotaHisto(e1_, oca_);

  TFiltroHistoControlesEqui f;
  f.Tipo = oca_;
  f.EmpreServ = empresa_serv_;
  f.Desde = QDate(2022, 1, 1);
  // Hasta is left unset on purpose: it must come back from the ini as an invalid date, meaning no
  // upper bound, and not as some real day.
  GuardarFiltroHistoControlesEqui(ini, f);
  const TFiltroHistoControlesEqui leido = LeerFiltroHistoControlesEqui(ini);
  EXPECT_EQ(leido.Tipo, oca_);
  EXPECT_EQ(leido.EmpreServ, empresa_serv_);
  EXPECT_EQ(leido.Desde, QDate(2022, 1, 1));
  EXPECT_FALSE(leido.Hasta.isValid());
  // The codes are turned into names, and a bound that is not set adds no line, so there is none
  // for the end date.
  EXPECT_EQ(HintFiltroHistoControlesEqui(ctx(), leido),
            QString::fromUtf8("Filtro aplicado:\nControl: REVISIÓN OCA\nEmpresa: OCA GLOBAL\nDel: 01/01/2022"));
  EXPECT_EQ(HintFiltroHistoControlesEqui(ctx(), {}), "");

  // The machine's periods of the filter's service company go; the other
  // company's period keeps the pair's shared note.
  const TBorradoHistoEqui r = BorrarHistoControlesEqui(ctx(), e1_, leido);
  // e1_ has one period of each company, and the filter's company matches the one of 2022 only.
  EXPECT_EQ(r.borrados, 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(otro)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e2_)), 1);
  // Every machine's periods of that company.
  EXPECT_EQ(BorrarHistoControlesEqui(ctx(), 0, leido).borrados, 1);
  // Machine 0 stands for all machines. e1_ has no period of that company left, so the single
  // deletion counted is the one of e2_.
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e2_)), 0);

  // Saving an empty filter has to clear the stored values; if they were left behind, the next read
  // would still be active.
  GuardarFiltroHistoControlesEqui(ini, {});
  EXPECT_FALSE(LeerFiltroHistoControlesEqui(ini).Activo());
}

// The two grids' orders: a title's index orders the list (ties by the row's
// code); a title that does not sort keeps the order, saved either way; a
// saved name no column has reads as none (the default order).
TEST_F(HistoControlesEquiTest, TitleOrdersListTheMachinesAndPeriodsAndAreKept) {
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  // The values are crossed so that an order can be told from another: e1_ comes first by
  // MATRI_EQUI, while e2_ comes first by code (U1 before U2), by type (CARRETILLA before GRÚA) and
  // by vehicle plate. In this table COD_EQUI is the machine's key and COD_EQUIPO a text.
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"COD_EQUIPO", "U2"},
                            {"S_TIPO_EQUI", "GRÚA"}, {"S_MATRI_VEHI", "9999-ZZZ"}});
  Insertar("HistoEquipos", {{"COD_EQUI", e2_}, {"MATRI_EQUI", "E-0002"}, {"COD_EQUIPO", "U1"},
                            {"S_TIPO_EQUI", "CARRETILLA"}, {"S_MATRI_VEHI", "0001-AAA"}});
  // Runs the list with no condition under the given index and returns the plates in the order
  // read, so a whole order is compared at once.
  const auto matriculas = [&](const QString& indice) {
    std::vector<std::string> v;
    const auto q = ConsultaMaquinasHistoControlesEqui(ctx(), "", indice);
    for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) v.push_back(calc::Texto(r.FieldByName("MATRI_EQUI")).toStdString());
    return v;
  };
  const std::vector<std::string> e1_primero{"E-0001", "E-0002"}, e2_primero{"E-0002", "E-0001"};
  const struct {
    const char* indice;
    std::vector<std::string> esperado;
  } casos_maquinas[] = {{"", e1_primero}, {"Orden_Matri", e1_primero}, {"Orden_MatriVehi", e2_primero},
                        {"Orden_Equipo", e2_primero}, {"Orden_Codigo", e2_primero}};
  for (const auto& c : casos_maquinas) EXPECT_EQ(matriculas(c.indice), c.esperado) << c.indice;

  const int p1 = Periodo(e1_, seguro_, QDate(2021, 8, 20));
  const int p2 = Periodo(e1_, oca_, QDate(2023, 7, 5));
  const int p3 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  // Gives p1 another control name and a late expiry. Without this it would tie with the others by
  // name, and its 2021 renewal would make it first by expiry as well as by renewal.
  calc::TConsulta ajuste(ctx(), calc::TBase::Principal,
                         {"Update HistoControlesEqui Set S_Control = 'SEGURO', Caducidad = :c Where Codigo = :p"});
  ajuste.Param("c").SetAsDate(calc::DiaMotor(QDate(2030, 1, 1)));
  ajuste.Param("p").SetAsInteger(p1);
  ajuste.Ejecutar();
  const auto periodos = [&](const QString& indice) {
    std::vector<int> v;
    const auto q = ConsultaPeriodosHistoControlesEqui(ctx(), e1_, {}, indice);
    for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) v.push_back(calc::Entero(r.FieldByName("CODIGO")));
    return v;
  };
  // By control, p2 and p3 tie on the name and go by code, then comes SEGURO. By renewal the years
  // run 2021, 2022, 2023, which is p1, p3, p2. By expiry they run 2023, 2024, 2030, which is p3,
  // p2, p1.
  const struct {
    const char* indice;
    std::vector<int> esperado;
  } casos_periodos[] = {{"", {p3, p2, p1}}, {"Orden_Control", {p2, p3, p1}}, {"Orden_Fecha", {p1, p3, p2}},
                        {"Orden_Caduca", {p3, p2, p1}}};
  for (const auto& c : casos_periodos) EXPECT_EQ(periodos(c.indice), c.esperado) << c.indice;

  kit::TOrdenColumnas orden = OrdenPeriodosHistoControlesEqui();
  orden.Elegir("CADUCIDAD", ini);
  orden.Elegir("HAY_NOTAS", ini);  // does not sort: the order stays
  // A second object that starts with the default order, so the index it reports can come only from
  // the ini.
  kit::TOrdenColumnas leido = OrdenPeriodosHistoControlesEqui();
  leido.Leer(ini);
  EXPECT_EQ(leido.Indice(), "Orden_Caduca");
  kit::TOrdenColumnas maquinas = OrdenMaquinasHistoControlesEqui();
  maquinas.Elegir("S_MATRI_VEHI", ini);
  maquinas.Leer(ini);
  EXPECT_EQ(maquinas.Indice(), "Orden_MatriVehi");
  // Writes the unknown name past the order object. leido still holds Orden_Caduca from the earlier
  // read, so this also checks that reading replaces the old index instead of keeping it.
  platform::TIniFile(ini).WriteString(kSeccionOrdenHistoControlesEqui, "IndiceControl", "Orden_Perdido");
  leido.Leer(ini);
  EXPECT_EQ(leido.Indice(), "");
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// Records the calls as words in a single list, so that one comparison checks their number and
// their order together.
class TProgresoBorradoHistoControlesEqui final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    // Any title other than Borrando becomes a different word, which makes the comparison fail if
    // the wrong one is used.
    sucesos.push_back(titulo == kit::TTituloProgreso::Borrando ? "abrir Borrando" : "abrir otro");
  }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string> sucesos;
};

// "Todos los Registros" runs under "Borrando Datos", one step per period.
TEST_F(HistoControlesEquiTest, ElBorradoFiltradoMuestraSuProgreso) {
  Periodo(e1_, oca_, QDate(2022, 7, 5));
  Periodo(e2_, oca_, QDate(2023, 7, 5));
  Periodo(e1_, seguro_, QDate(2023, 8, 20));
  TFiltroHistoControlesEqui f;
  f.Tipo = oca_;
  TProgresoBorradoHistoControlesEqui progreso;
  // Machine 0 covers both machines and the filter keeps to oca_, so two of the three periods go.
  // The steps follow the periods selected, hence two and not three.
  EXPECT_EQ(BorrarHistoControlesEqui(ctx(), 0, f, {}, &progreso).borrados, 2);
  EXPECT_EQ(progreso.sucesos, (std::vector<std::string>{"abrir Borrando", "paso", "paso", "cerrar"}));
  EXPECT_EQ(Contar("HistoControlesEqui"), 1);
}

}  // namespace
}  // namespace controles::testing
