// The equipment maintenance and breakdown editors' windows offscreen: each
// adds its record through its controller, with its line lists on their
// pages; Escape with Sí leaves nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "app/equipment/forms/form_ed_averias_equi.h"
#include "app/equipment/forms/form_ed_mantto_equi.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/kit/forms/form_lineas.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/excepciones.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// The catalogue lists the editors' "..." buttons open, as the program
// registers them; each test says what the list does.
std::function<int(catalogos::TCatalogo)> g_catalogo_editores_equi;

// The registry can already hold this window, for instance from an earlier test in the same
// process, so an existing entry is left as it is. That is harmless when the entry is this one,
// because it looks up the global function at each call and a test changes the behaviour by
// assigning that function, not by registering again.
void RegistrarCatalogoEditoresEqui() {
  if (app::shell::Registro().BuscarVentana<warehouse::TCatalogoDesdeEditorFirma>(warehouse::kCatalogoDesdeEditor) !=
      nullptr)
    return;
  app::shell::Registro().Ventana<warehouse::TCatalogoDesdeEditorFirma>(
      warehouse::kCatalogoDesdeEditor, [](const calc::CalcContext&, catalogos::TCatalogo catalogo, QWidget*) {
        // Calling an empty std::function throws, so with no behaviour assigned the list simply
        // returns 0.
        return g_catalogo_editores_equi ? g_catalogo_editores_equi(catalogo) : 0;
      });
}

// Looks only at the actions attached to the list widget itself, the ones its pop-up is built from,
// and matches by object name, not by caption. It returns nullptr when none matches, so callers
// test the pointer before triggering it.
QAction* AccionDeLista(QListWidget* lista, const char* nombre) {
  for (QAction* a : lista->actions()) {
    if (a->objectName() == QLatin1String(nombre)) return a;
  }
  return nullptr;
}

// Gives each test one machine, one workshop, one task with an interval on that machine, and one
// breakdown group. The tests keep only the codes and use them to find combo entries and count
// rows.
class EditoresEquiFormulariosTest : public EquiposTest {
 protected:
  void SetUp() override {
    // The base goes first because everything below relies on its folder, state and database.
    EquiposTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    e_ = Maquina("E-0001", "0", 100, 3, "MARCA", 4, "MODELO");
    tarea_ = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
    grupo_ = Catalogo("GrupoAverias", "GRUPO", "MOTOR");
    // The interval ties the task to the machine by code and by name, every 250 hours, so the
    // maintenance editor has ENGRASE to work with for this machine.
    TIntervaloEqui i;
    i.Tarea = tarea_;
    i.STarea = "ENGRASE";
    i.Horas = 250;
    i.Alcance = 0;
    AnadirIntervalo(ctx(), e_, i);
  }
  void TearDown() override {
    // The log path is set through a static call and outlives the fixture, so it is cleared before
    // the base tears down; otherwise later tests would still point into this test's folder.
    common::tExcepcion::EstablecerRutaRegistro({});
    EquiposTest::TearDown();
  }
  int taller_ = 0, e_ = 0, tarea_ = 0, grupo_ = 0;
};

TEST_F(EditoresEquiFormulariosTest, MaintenanceEditorAddsTheRecordWithItsTask) {
  common::TRespuestasSimuladas respuestas;
  QStringList paginas;
  // The handler runs in place of the modal loop and what it returns becomes the result of
  // ShowModal. It must exist before ShowModal is called, and the static_cast holds only because
  // the editor is the one window opened here.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdManttoEqui&>(ventana);
    EXPECT_EQ(ed.windowTitle(), "Añadir Mantenimiento,  E-0001 / ");
    EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
    ed.CbTaller()->setCurrentIndex(ed.CbTaller()->findData(taller_));
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to make the editor react. The other combo selections in these tests need the same
    // pair of steps.
    emit ed.CbTaller()->activated(ed.CbTaller()->currentIndex());
    // Choosing the workshop is what enables Aceptar; it was still off just above, when the window
    // opened.
    EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
    ed.CbTareas()->setCurrentIndex(1);
    emit ed.CbTareas()->activated(1);
    EXPECT_EQ(ed.GridTareas()->count(), 1);
    const auto* tab = ed.findChild<QTabWidget*>("PcManttoEqui");
    for (int i = 0; i < tab->count(); ++i) paginas << tab->tabText(i);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(ed.Lineas(i), nullptr);
    ed.BtnAceptar()->click();
    // Returning the dialog's own result, instead of a fixed Accepted, makes a save that was
    // refused show up as a failed expectation on ShowModal.
    return ed.result();
  });
  // Mode 1 adds a record. Mode 2, used further down, opens an existing one and takes its code as a
  // fourth argument.
  TFormEdManttoEqui ed(ctx(), 1, e_);
  EXPECT_EQ(ed.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(paginas, (QStringList{"Tareas", "Horas Trabajo", "Materiales", "Trabajos Externos", "Notas"}));
  EXPECT_EQ(Contar("ManttoEquipos"), 1);
  EXPECT_EQ(Contar("TareasMttoEquiRealizadas"), 1);
  // The auxiliary task table lives in the local database and must be empty again once the editor
  // has saved.
  EXPECT_EQ(Contar("AuxTarManEquiReali", "", calc::TBase::Local), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(EditoresEquiFormulariosTest, BreakdownEditorAddsAndEscapeUndoes) {
  common::TRespuestasSimuladas respuestas;
  QStringList paginas;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdAveriasEqui&>(ventana);
    EXPECT_EQ(ed.windowTitle(), "Añadir Avería - E-0001");
    EXPECT_TRUE(ed.BtnAceptar()->isEnabled());  // the entry date alone
    ed.CbGrupoAveria()->setCurrentIndex(ed.CbGrupoAveria()->findData(grupo_));
    emit ed.CbGrupoAveria()->activated(ed.CbGrupoAveria()->currentIndex());
    EXPECT_EQ(ed.GridGrupoAver()->count(), 1);
    const auto* tab = ed.findChild<QTabWidget*>("PcEdAverias");
    for (int i = 0; i < tab->count(); ++i) paginas << tab->tabText(i);
    // Aceptar is clicked only if every condition holds, so any miss surfaces as ShowModal not
    // returning Accepted. The counts also pin the order of writing: the chosen group already has
    // its row in GrupoAveriaRealizada while AveriasEqui is still empty.
    if (Contar("AveriasEqui") == 0 && paginas.size() == 5 && ed.Lineas(0) != nullptr && Contar("GrupoAveriaRealizada") == 1 &&
        respuestas.Mostrados().empty()) {
      ed.BtnAceptar()->click();
    }
    return ed.result();
  });
  {
    TFormEdAveriasEqui ed(ctx(), 1, e_);
    EXPECT_EQ(ed.ShowModal(), QDialog::Accepted);
  }
  EXPECT_EQ(paginas, (QStringList{"Datos Avería", "Descripcion", "Horas Trabajo", "Materiales", "Trabajos Extermos"}));
  EXPECT_EQ(Contar("AveriasEqui"), 1);
  // Saving a breakdown also concerns the machine's own row, whose ESTADO_EQUI is expected to read
  // 1 afterwards.
  EXPECT_EQ(Textos("Equipos1", "ESTADO_EQUI", "Where Codigo = " + Cod(e_)), std::vector<std::string>{"1"});

  // Escape after adding a group: the group goes, the window closes.
  const int averia = std::stoi(Textos("AveriasEqui", "CODIGO").at(0));
  // Declared while the first handler is still in scope; the newer one takes the windows opened
  // from here on.
  common::TModalesSimulados escape([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdAveriasEqui&>(ventana);
    const int otro = Insertar("GrupoAverias", {{"GRUPO", "FRENOS"}});
    (void)otro;
    // The group was inserted after the editor was built, so it is added through the editor's rules
    // and not picked in the combo.
    ed.Editor().AnadirGrupo(otro);
    // The answer has to be queued before the key is sent, because sendEvent delivers at once and
    // the question is asked inside that call.
    respuestas.EnCola({0});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&ed, &esc);
    return ed.result();
  });
  TFormEdAveriasEqui ed(ctx(), 2, e_, averia);
  EXPECT_EQ(ed.ShowModal(), QDialog::Rejected);
  // One row is left, the MOTOR group saved with the first opening; the FRENOS row added before
  // Escape is gone.
  EXPECT_EQ(Contar("GrupoAveriaRealizada"), 1);
  EXPECT_EQ(Contar("AuxGrupoAverReali", "", calc::TBase::Local), 0);
}

// The line lists are filled when the editor opens, before their pages show.
TEST_F(EditoresEquiFormulariosTest, EditingARecordListsItsLabourLines) {
  const int registro = Insertar("ManttoEquipos", {{"COD_EQUIPO", e_}, {"FECHA", Dia(2024, 1, 2)}, {"HORAS", 90.0}});
  // One labour line, 4 hours at 20 an hour, which gives the 80 stored as amount and total.
  Insertar("HorRepManttoEqui", {{"COD_EQUIPO", e_}, {"COD_MANTTO", registro}, {"FECHA", Dia(2024, 1, 2)},
                                {"HORAS_TRABAJO", 4.0}, {"PRECIO_HORA", 20.0}, {"IMPORTE", 80.0}, {"TOTAL", 80.0}});
  common::TRespuestasSimuladas respuestas;
  // Starting at -1 tells a handler that never ran, or a missing list, apart from a list that
  // opened with 0 rows.
  int filas = -1;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdManttoEqui&>(ventana);
    if (ed.Lineas(0) != nullptr) filas = ed.Lineas(0)->Grid()->rowCount();
    return int(QDialog::Rejected);
  });
  TFormEdManttoEqui ed(ctx(), 2, e_, registro);
  ed.ShowModal();
  EXPECT_EQ(filas, 1);
}

TEST_F(EditoresEquiFormulariosTest, CatalogueButtonsReadTheListsAgainAndThePopUpsRemoveTheCurrentRow) {
  RegistrarCatalogoEditoresEqui();
  std::vector<catalogos::TCatalogo> abiertos;
  // The function captures locals of this test by reference, so it must not outlive it and is reset
  // at the end. Each list inserts a new row while "open", which gives the editor something to find
  // when it reads the combo again.
  g_catalogo_editores_equi = [&](catalogos::TCatalogo c) {
    abiertos.push_back(c);
    if (c == catalogos::TCatalogo::Talleres) Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
    if (c == catalogos::TCatalogo::GrupoAverias) Insertar("GrupoAverias", {{"GRUPO", "FRENOS"}});
    if (c == catalogos::TCatalogo::Servicios) Insertar("Servicios", {{"SERVICIO", "GRÚA"}});
    return 0;
  };
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados averia([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdAveriasEqui&>(ventana);
    for (const char* boton : {"BtnBdAuxTalleres", "BtnGruposAverias", "BtnBdAuxServicios"}) {
      auto* b = ed.findChild<QToolButton*>(boton);
      EXPECT_TRUE(b != nullptr && b->isEnabled()) << boton;
      if (b != nullptr) b->click();
    }
    EXPECT_NE(ed.findChild<QComboBox*>("CbTaller")->findText("TALLER SUR"), -1);
    EXPECT_NE(ed.CbGrupoAveria()->findText("FRENOS"), -1);
    EXPECT_NE(ed.findChild<QComboBox*>("CbServicio")->findText("GRÚA"), -1);
    for (const char* boton : {"BtnSelFicheroA", "BtnSelFicheroR"})
      EXPECT_NE(ed.findChild<QToolButton*>(boton), nullptr) << boton;
    QAction* quitar = AccionDeLista(ed.GridGrupoAver(), "AccionEliminarGrupoAverReali");
    EXPECT_TRUE(quitar != nullptr && !quitar->isEnabled());  // nothing to remove yet
    ed.CbGrupoAveria()->setCurrentIndex(ed.CbGrupoAveria()->findData(grupo_));
    emit ed.CbGrupoAveria()->activated(ed.CbGrupoAveria()->currentIndex());
    // The group row is written as soon as it is chosen, before Aceptar; that is why removing it
    // below must bring both the list and the table back to 0.
    EXPECT_EQ(Contar("GrupoAveriaRealizada"), 1);
    if (quitar != nullptr) {
      EXPECT_TRUE(quitar->isEnabled());
      ed.GridGrupoAver()->setCurrentRow(0);
      respuestas.EnCola({0});  // Sí, remove it
      quitar->trigger();
    }
    EXPECT_EQ(ed.GridGrupoAver()->count(), 0);
    EXPECT_EQ(Contar("GrupoAveriaRealizada"), 0);
    respuestas.EnCola({0});
    return int(QDialog::Rejected);
  });
  {
    TFormEdAveriasEqui ed(ctx(), 1, e_);
    ed.ShowModal();
  }
  // The exact sequence shows that each button opened its own catalogue, once, in the order
  // clicked.
  EXPECT_EQ(abiertos, (std::vector<catalogos::TCatalogo>{catalogos::TCatalogo::Talleres,
                                                         catalogos::TCatalogo::GrupoAverias,
                                                         catalogos::TCatalogo::Servicios}));
  EXPECT_EQ(Contar("AveriasEqui"), 0);

  // The same catalogue function goes on recording for the second editor, so the earlier entries
  // are dropped first.
  abiertos.clear();
  common::TModalesSimulados mantto([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdManttoEqui&>(ventana);
    const int antes = ed.CbTaller()->count();
    ed.findChild<QToolButton*>("BtnBdAuxTaller")->click();
    // Exactly one more entry: the combo was emptied and refilled, or extended, without repeating
    // the workshops it already had.
    EXPECT_EQ(ed.CbTaller()->count(), antes + 1);
    EXPECT_NE(ed.findChild<QToolButton*>("BtnSelFicheroA"), nullptr);
    ed.CbTareas()->setCurrentIndex(1);
    emit ed.CbTareas()->activated(1);
    EXPECT_EQ(ed.GridTareas()->count(), 1);
    QAction* quitar = AccionDeLista(ed.GridTareas(), "AccionEliminarTareaMantto");
    EXPECT_NE(AccionDeLista(ed.findChild<QListWidget*>("DBGrid3"), "AccionEliminarOtrasTareasMantto"), nullptr);
    // Should the action be missing, nothing is removed and the count expected below fails, instead
    // of the test crashing on a null pointer.
    if (quitar != nullptr) {
      ed.GridTareas()->setCurrentRow(0);
      respuestas.EnCola({0});
      quitar->trigger();
    }
    EXPECT_EQ(ed.GridTareas()->count(), 0);
    respuestas.EnCola({0});
    return int(QDialog::Rejected);
  });
  {
    TFormEdManttoEqui ed(ctx(), 1, e_);
    ed.ShowModal();
  }
  EXPECT_EQ(abiertos, std::vector<catalogos::TCatalogo>{catalogos::TCatalogo::Talleres});
  EXPECT_EQ(Contar("TareasMttoEquiRealizadas"), 0);
  g_catalogo_editores_equi = nullptr;
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The line lists on the editors' pages carry their own captions.
TEST_F(EditoresEquiFormulariosTest, TheLineListsCarryTheirCaptions) {
  common::TRespuestasSimuladas respuestas;
  QStringList mantto, averias;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (auto* ed = dynamic_cast<TFormEdManttoEqui*>(&ventana)) {
      // A missing list contributes an empty string, so the captions keep their positions and the
      // comparison shows which list is absent.
      for (std::size_t i = 0; i < 3; ++i) mantto << (ed->Lineas(i) ? ed->Lineas(i)->windowTitle() : QString());
    } else if (auto* ed = dynamic_cast<TFormEdAveriasEqui*>(&ventana)) {
      for (std::size_t i = 0; i < 3; ++i) averias << (ed->Lineas(i) ? ed->Lineas(i)->windowTitle() : QString());
    }
    return int(QDialog::Rejected);
  });
  {
    TFormEdManttoEqui ed(ctx(), 1, e_);
    ed.ShowModal();
  }
  {
    TFormEdAveriasEqui ed(ctx(), 1, e_);
    ed.ShowModal();
  }
  EXPECT_EQ(mantto, (QStringList{"Repuestos de Mantenimiento de Equipos", "Añadir",
                                 "Trabajos Externos Mantenimiento de Equipos"}));
  EXPECT_EQ(averias,
            (QStringList{"Repuestos de Averías", "Repuestos de Averías de Equipos", "Trabajos Externos de Equipos"}));
}

// The labour and external-work lines open their dialogs under the machine
// editors' own names; a dialog cancelled adds no line.
TEST_F(EditoresEquiFormulariosTest, TheLineDialogsOpenUnderTheirOwnNames) {
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([](common::tFormBase& ventana) {
    ventana.close();
    return int(QDialog::Rejected);
  });
  {
    TFormEdManttoEqui ed(ctx(), 1, e_);
    // Shown with show(), not ShowModal, so the editor itself does not go through the handler and
    // only the line dialogs are recorded.
    ed.show();
    ed.Lineas(0)->Anadir();
    ed.Lineas(2)->Anadir();
    EXPECT_EQ(ed.Lineas(0)->Grid()->rowCount(), 0);
  }
  {
    TFormEdAveriasEqui ed(ctx(), 1, e_);
    ed.show();
    ed.Lineas(0)->Anadir();
    ed.Lineas(2)->Anadir();
    EXPECT_EQ(ed.Lineas(2)->Grid()->rowCount(), 0);
  }
  // Two names from each editor, in the order of the calls: list 0 and then list 2, the maintenance
  // editor first.
  EXPECT_EQ(modales.Mostrados(), (QStringList{"TFormEdHorRepManttoEqui", "TFormEdTrabExtMttoEqui",
                                              "TFormEdHorasRepAverEqui", "TFormEdTrabExternosEqui"}));
  // Counts cannot be negative, so a sum of 0 means both maintenance line tables are empty.
  EXPECT_EQ(Contar("HorRepManttoEqui") + Contar("RepExtManttoEqui"), 0);
}

}  // namespace
}  // namespace equipos::testing
