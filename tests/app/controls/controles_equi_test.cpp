// The machines' side of the controls: the editor's four modes with the
// margin rule of the machines (expired within Dias_Equipos), the notices
// written through the equipment notice run, the renewal to history as one
// unit of work, the page's rows, total and renewal rule, and the types
// catalogue (a deleted type keeps its controls; a rename reaches the five
// tables).
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/pagina_controles.h"
#include "app/controls/tipos_control.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

using ControlesEquiEditorTest = ControlesEquiTest;

// Drives the machines' editor, page and types catalogue against real tables, then reads the rows
// back. Each test stores controls through the fixture's helpers, opens an editor for one machine
// and type, changes its Datos and calls Aceptar, which writes the control together with its
// notice, notes and history. The tests share the fixture's machines, types and simulated date; an
// expiry of 5 July 2025 that reads as 25 days away puts that date at 10 June 2025. An editor is
// shown with Mostrar before its fields are read or changed, since showing it loads them.
TEST_F(ControlesEquiEditorTest, AddWritesMoneyFlagAndNoticeAndRefusesASecondOfTheType) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  const int c = ControlEqui(e1_, oca_);
  ASSERT_GT(c, 0);
  // The tax is 21 % of the base, 180 x 0.21 = 37.80. The total is 3.00 above their sum of 217.80,
  // so it also carries an amount that is not taxed.
  EXPECT_NEAR(Num("DatosControlesEqui", c, "BASE_IMPONIBLE"), 180, 1e-9);
  EXPECT_NEAR(Num("DatosControlesEqui", c, "IMPUESTOS"), 37.80, 1e-9);
  EXPECT_NEAR(Num("DatosControlesEqui", c, "TOTAL"), 220.80, 1e-9);
  // The flag is already True with 25 days still to run: it means that the control is inside the
  // margin, not that its date has passed.
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO"), std::vector<std::string>{"True"});
  EXPECT_EQ(Textos("DatosControlesEqui", "DIAS_FALTAN"), std::vector<std::string>{"Faltan 25 días"});
  EXPECT_EQ(Textos("DatosControlesEqui", "S_EMPRE_EQUI"), std::vector<std::string>{"NORTE SL"});
  EXPECT_EQ(Textos("DatosControlesEqui", "MATRI_EQUI"), std::vector<std::string>{"E-0001"});
  EXPECT_EQ(Textos("DatosControlesEqui", "S_EMPRE_SERV"), std::vector<std::string>{"OCA GLOBAL"});
  EXPECT_EQ(AvisosEqui(e1_, oca_), std::vector<std::string>{"Faltan 25 días"});

  // The same type again on the same machine is refused with one message, and the counts below show
  // that neither a second control nor a second notice was written.
  EXPECT_FALSE(AnadirOca(e1_));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Control seleccionado existe para este Equipo");
  EXPECT_EQ(Contar("DatosControlesEqui"), 1);
  EXPECT_EQ(Contar("CaducaControlesEqui"), 1);
  // The vehicles' tables are not touched.
  EXPECT_EQ(Contar("DatosControles"), 0);
  // Both sides keep parallel tables, so a count here catches an editor that was given the
  // machines' side but wrote to the vehicles'.
  EXPECT_EQ(Contar("CaducaControles"), 0);
}

TEST_F(ControlesEquiEditorTest, TheMachinesEditorCaptionsNameTheActionAlone) {
  const std::pair<TModoControl, const char*> casos[] = {{TModoControl::Anadir, "Añadir nuevo control"},
                                                        {TModoControl::Editar, "Editar Control"},
                                                        {TModoControl::Eliminar, "Eliminar Control"},
                                                        {TModoControl::Renovar, "Renovar Control"}};
  // The titles are compared as UTF-8 because they hold accented letters, and they are read without
  // showing the editor, so a caption cannot depend on Mostrar.
  for (const auto& [modo, titulo] : casos)
    EXPECT_EQ(TEditorControl(LadoEquipos(), ctx(), modo, e1_, oca_).Titulo(), QString::fromUtf8(titulo));
  // The vehicles' editor names the vehicle.
  EXPECT_TRUE(TEditorControl(LadoVehiculos(), ctx(), TModoControl::Anadir, 0, 0).Titulo().startsWith("Añadir Control: "));
}

TEST_F(ControlesEquiEditorTest, PageRowsTotalAndRenewalFollowTheMargin) {
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirSeguro(e1_));
  // The second machine's control is there to be left out: the page of the first must list two
  // rows, not three.
  ASSERT_TRUE(AnadirSeguro(e2_));
  EXPECT_TRUE(AvisosEqui(e1_, seguro_).empty());
  const std::string ini = carpeta_ + "/Config.ini";
  TPaginaControles pagina(LadoEquipos(), ctx(), QString::fromStdString(ini));
  pagina.Mostrar(e1_);
  // No settings yet: no order, no filter.
  EXPECT_TRUE(pagina.Indice().isEmpty());
  EXPECT_FALSE(pagina.Filtrado());
  ASSERT_EQ(pagina.Filas().size(), 2u);
  // The total adds up the listed rows of this machine only: 220.80 for the OCA control and 150.00
  // for the insurance make 370.80.
  EXPECT_EQ(pagina.Total(), "Importe Total: 370,80  ");
  EXPECT_EQ(pagina.Info(), " Matrícula: E-0001,  Código: U0001,  Horas: 0,00");
  int fila_seguro = -1, fila_oca = -1;
  // With no order set, the test does not assume which control comes first, so it finds each row by
  // its type. An index left at -1 would mean that its type was not listed.
  for (int i = 0; i < 2; ++i) (pagina.Filas()[std::size_t(i)].Tipo == seguro_ ? fila_seguro : fila_oca) = i;
  EXPECT_TRUE(pagina.PuedeRenovar(fila_oca));
  EXPECT_FALSE(pagina.PuedeRenovar(fila_seguro));

  // The type filter keeps to the machines' types and is saved in its own section.
  pagina.Tipo = seguro_;
  pagina.Filtrar();
  ASSERT_EQ(pagina.Filas().size(), 1u);
  EXPECT_EQ(pagina.HintRejilla(), "Filtro aplicado:\nControl: SEGURO");
  pagina.ClicTitulo("RENOVACION");
  EXPECT_EQ(pagina.Indice(), "Orden_Fecha");
  // A second page on the same ini file stands for a restart: it can only know the type and the
  // order if the first page wrote them there.
  TPaginaControles otra(LadoEquipos(), ctx(), QString::fromStdString(ini));
  otra.Mostrar(e1_);
  EXPECT_EQ(otra.Tipo, seguro_);
  EXPECT_EQ(otra.Indice(), "Orden_Fecha");  // the order is back after a restart
  // A machine without controls lists no notes: the notes hang from a control.
  TPaginaControles sin_controles(LadoEquipos(), ctx(), QString::fromStdString(ini));
  sin_controles.Mostrar(Insertar("Equipos1", {{"MATRI_EQUI", "E-0009"}}));
  EXPECT_TRUE(sin_controles.Filas().empty());
  EXPECT_FALSE(sin_controles.PuedeNotas());
  // The vehicles' page reads the same file and must still start with type 0, which shows that the
  // machines' saved filter does not leak into it.
  TPaginaControles vehiculos(ctx(), QString::fromStdString(ini));
  vehiculos.Mostrar(1);
  EXPECT_EQ(vehiculos.Tipo, 0);
  pagina.QuitarFiltro();
  // Accepted with no criteria: type 0 and empty dates saved.
  pagina.Filtrar();
  {
    const platform::TIniFile f(QString::fromStdString(ini));
    // Each default differs from the expected value, so a key that was never written fails the
    // check. The dates must be present and empty, not just absent.
    EXPECT_EQ(f.ReadString("ControlesEqui", "Control", ""), "0");
    EXPECT_EQ(f.ReadString("ControlesEqui", "FechaDel", "x"), QString());
    EXPECT_EQ(f.ReadString("ControlesEqui", "FechaAl", "x"), QString());
  }

  // Within the margin by the date: renewable, though the stored flag waits
  // for the daily update.
  hoy_ = QDate(2025, 7, 25);
  pagina.Refrescar();
  EXPECT_TRUE(pagina.PuedeRenovar(fila_seguro));
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO", DondeEqui(e1_, seguro_)), std::vector<std::string>{"False"});
}

TEST_F(ControlesEquiEditorTest, RenewalArchivesThePeriodItsNotesAndTheMachine) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  const int c = ControlEqui(e1_, oca_);
  NotaEqui(e1_, oca_, QDate(2025, 7, 1));
  // The mark is set by hand so that the blank HAY_NOTAS checked after the renewal proves that the
  // renewal cleared it.
  Cambiar("DatosControlesEqui", c, {{"HAY_NOTAS", "SI"}});

  TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Renovar, e1_, oca_);
  ASSERT_TRUE(ed.Mostrar());
  // The new period starts on the day the old one ends, 5 July 2025. Expiry, amounts and remarks
  // start blank, and the editor cannot be accepted until they are filled in.
  EXPECT_EQ(ed.Datos.renovacion, QDate(2025, 7, 5));
  EXPECT_FALSE(ed.Datos.caducidad.isValid());
  EXPECT_EQ(ed.Datos.importe, 0);
  EXPECT_EQ(ed.Datos.consorcio, 0);
  EXPECT_TRUE(ed.Datos.observaciones.isEmpty());
  EXPECT_FALSE(ed.PuedeAceptar());
  EXPECT_EQ(ed.Titulo(), QStringLiteral("Renovar Control"));
  ed.Datos.caducidad = QDate(2026, 7, 5);
  ed.Datos.importe = 250;
  ed.ElegirImpuesto(iva21_);

  // A failure after the history copy leaves everything as it was.
  ed.TrasPaso = [](std::string_view paso) {
    if (paso == "historico") throw std::runtime_error("disco lleno");
  };
  // The exception does not escape: Aceptar returns false. The empty history, the kept note and
  // notice and the old total show that the whole unit of work was undone.
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(Contar("HistoControlesEqui"), 0);
  EXPECT_EQ(Contar("HistoNotasConEqui"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 0);
  EXPECT_EQ(Contar("NotasControlesEqui"), 1);
  EXPECT_EQ(Contar("CaducaControlesEqui"), 1);
  EXPECT_NEAR(Num("DatosControlesEqui", c, "TOTAL"), 220.80, 1e-9);

  // A stored period whose total was left at 0: archived with its total
  // made up from its amounts.
  Cambiar("DatosControlesEqui", c, {{"TOTAL", 0.0}, {"BASE_IMPONIBLE", 0.0}});
  // The same editor is accepted again with the values already typed, so a failed attempt must
  // leave it usable.
  ed.TrasPaso = nullptr;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(ed.Renovado());
  ASSERT_EQ(Contar("HistoControlesEqui"), 1);
  EXPECT_EQ(Textos("HistoControlesEqui", "TOTAL"), std::vector<std::string>{"220.8"});
  EXPECT_EQ(Textos("HistoControlesEqui", "BASE_IMPONIBLE"), std::vector<std::string>{"180"});
  const auto histo = Textos("HistoControlesEqui", "CODIGO");
  // The ASSERT on one history row above guards this: front() on an empty list would be undefined.
  const int h = std::stoi(histo.front());
  EXPECT_EQ(Valor("HistoControlesEqui", h, "RENOVACION"), Dia(2024, 7, 5));
  EXPECT_EQ(Valor("HistoControlesEqui", h, "CADUCIDAD"), Dia(2025, 7, 5));
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  // The archive of machines names its key Cod_Equi, while the control tables use COD_EQUIPO, so
  // the condition is written out here.
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + std::to_string(e1_)), 1);
  EXPECT_EQ(Contar("CaducaControlesEqui"), 0);
  EXPECT_EQ(Contar("NotasControlesEqui"), 0);
  // The renewal updates the control in place and its code stays the same. The new total is 250 +
  // 52.50 = 302.50, while the policy number carries over from the old period.
  EXPECT_EQ(ControlEqui(e1_, oca_), c);
  EXPECT_NEAR(Num("DatosControlesEqui", c, "TOTAL"), 302.50, 1e-9);
  EXPECT_EQ(Textos("DatosControlesEqui", "HAY_NOTAS"), std::vector<std::string>{""});
  EXPECT_EQ(Textos("DatosControlesEqui", "POLIZA_SEG"), std::vector<std::string>{"POL-77"});
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO"), std::vector<std::string>{"False"});
}

TEST_F(ControlesEquiEditorTest, RenewalWithinTheMarginKeepsItsNoticeAndNoHistory) {
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirOca(e2_));
  NotaEqui(e1_, oca_, QDate(2025, 7, 1));
  TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Renovar, e1_, oca_);
  ASSERT_TRUE(ed.Mostrar());
  // The new expiry is 20 days away, still inside the margin, so the control keeps a notice with
  // the new count. Nothing is archived and the note stays with the live control.
  ed.Datos.caducidad = QDate(2025, 6, 30);
  ed.Datos.importe = 10;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(AvisosEqui(e1_, oca_), std::vector<std::string>{"Faltan 20 días"});
  // The other machine has the same type of control, so its unchanged notice shows that the rewrite
  // is limited to one machine.
  EXPECT_EQ(AvisosEqui(e2_, oca_), std::vector<std::string>{"Faltan 25 días"});
  EXPECT_EQ(Contar("HistoControlesEqui"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 0);
  EXPECT_EQ(Contar("NotasControlesEqui"), 1);
}

TEST_F(ControlesEquiEditorTest, EditMovesTheNoticeAndNotesToTheNewTypeAndDeleteTakesThemAway) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  NotaEqui(e1_, oca_, QDate(2025, 7, 1));
  {
    TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Editar, e1_, oca_);
    ASSERT_TRUE(ed.Mostrar());
    ed.ElegirTipo(seguro_);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(AvisosEqui(e1_, seguro_), std::vector<std::string>{"Faltan 25 días"});
  // The notice holds its own copy of the type's name, which has to change along with the code.
  EXPECT_EQ(AvisosEqui(e1_, seguro_, "S_CONTROL"), std::vector<std::string>{"SEGURO"});
  EXPECT_EQ(Contar("NotasControlesEqui", DondeEqui(e1_, seguro_)), 1);
  EXPECT_EQ(Contar("CaducaControlesEqui", DondeEqui(e1_, oca_)), 0);

  // Out of the margin: the notice and its notes go, the flag clears.
  {
    TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Editar, e1_, seguro_);
    ASSERT_TRUE(ed.Mostrar());
    ed.Datos.caducidad = QDate(2025, 12, 31);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("CaducaControlesEqui"), 0);
  EXPECT_EQ(Contar("NotasControlesEqui"), 0);
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO"), std::vector<std::string>{"False"});

  // This type can be added again because the edit above moved the earlier control to the other
  // type. The machine now has two controls, and the last count expects the retyped one to survive.
  ASSERT_TRUE(AnadirOca(e1_));
  NotaEqui(e1_, oca_, QDate(2025, 7, 1));
  // The answer to the confirmation is queued before Aceptar asks for it.
  respuestas.EnCola({0});
  TEditorControl borrar(LadoEquipos(), ctx(), TModoControl::Eliminar, e1_, oca_);
  ASSERT_TRUE(borrar.Mostrar());
  ASSERT_TRUE(borrar.Aceptar());
  EXPECT_EQ(ControlEqui(e1_, oca_), 0);
  EXPECT_EQ(Contar("CaducaControlesEqui"), 0);
  EXPECT_EQ(Contar("NotasControlesEqui"), 0);
  EXPECT_EQ(Contar("DatosControlesEqui"), 1);
}

TEST_F(ControlesEquiEditorTest, TypesRenameReachesTheFiveTablesAndDeleteKeepsTheControls) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  NotaEqui(e1_, oca_, QDate(2025, 7, 1));
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}});
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}});
  // This row has the name without its accent, so it does not match the old name and the rename
  // must pass it by.
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISION OCA"}});
  {
    TEditorTipoControl ed(LadoEquipos(), ctx(), TModoTipo::Editar, oca_);
    ASSERT_TRUE(ed.Mostrar());
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Nombre = "Inspección oca";
    EXPECT_TRUE(ed.PuedeAceptar());
    ed.Nombre = "revisión oca";  // back to the stored name, in other letters
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Nombre = "Inspección oca";
    ASSERT_TRUE(ed.Aceptar());
  }
  for (const char* tabla :
       {"DatosControlesEqui", "CaducaControlesEqui", "NotasControlesEqui", "HistoControlesEqui", "HistoNotasConEqui"}) {
    // The condition leaves out the unaccented row, which exists in one table only, so the same
    // single result is expected of all five. The name typed in mixed case is stored in capitals.
    EXPECT_EQ(Textos(tabla, "S_CONTROL", "Where S_CONTROL <> 'REVISION OCA'"), std::vector<std::string>{"INSPECCIÓN OCA"})
        << tabla;
  }
  // A copy that already differed from the old name stays as it was.
  EXPECT_EQ(Textos("HistoNotasConEqui", "S_CONTROL", "Where S_CONTROL = 'REVISION OCA'"),
            std::vector<std::string>{"REVISION OCA"});
  EXPECT_EQ(Textos("ControlesEqui", "CONTROL", "Where Codigo = " + std::to_string(oca_)),
            std::vector<std::string>{"INSPECCIÓN OCA"});

  respuestas.EnCola({0});
  TEditorTipoControl borrar(LadoEquipos(), ctx(), TModoTipo::Eliminar, oca_);
  ASSERT_TRUE(borrar.Mostrar());
  ASSERT_TRUE(borrar.Aceptar());
  // Only the catalogue row goes; the other type remains. The control, its note and its history
  // still carry the deleted type's code, so code that reads them cannot count on finding it in the
  // catalogue.
  EXPECT_EQ(Contar("ControlesEqui"), 1);
  EXPECT_EQ(Contar("DatosControlesEqui"), 1);
  EXPECT_EQ(Contar("NotasControlesEqui"), 1);
  EXPECT_EQ(Contar("HistoControlesEqui"), 1);
  EXPECT_EQ(Contar("Controles"), 0);
}

}  // namespace
}  // namespace controles::testing
