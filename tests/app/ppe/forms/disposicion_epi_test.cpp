// The protective-equipment windows' kept state and criteria controls:
// saved column layouts (only with the modify right) and window sizes, the
// grids' pop-up menus following the toolbar, the personnel list's menu and
// filter, the family choice of the equipment filter and the remove buttons
// of the filters' criteria.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/catalogues/lista_personal.h"
#include "app/ppe/forms/form_caduca_epi.h"
#include "app/ppe/forms/form_datos_epi.h"
#include "app/ppe/forms/form_filtro_caduca_epi.h"
#include "app/ppe/forms/form_ed_datos_epi.h"
#include "app/ppe/forms/form_filtro_datos_epi.h"
#include "app/ppe/forms/form_filtro_histo_conductores.h"
#include "app/ppe/forms/form_histo_datos_epi.h"
#include "app/ppe/forms/form_pasa_histo_epi.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

// The article picker the equipment filter opens: answers with `articulo`
// and keeps the filter it was given.
struct TSelectorArticuloEpiPrueba {
  // The code the picker returns; 0 means nothing was chosen.
  int articulo = 0;
  // How often the picker was opened, so a test can tell that a click reached it.
  int veces = 0;
  warehouse::TFiltroStock filtro;
};
// The registered picker is shared by the whole program, so it reaches the current test's selector
// through this pointer. While it is null the picker answers 0.
TSelectorArticuloEpiPrueba* selector_epi_prueba = nullptr;

void RegistrarSelectorArticuloEpiPrueba() {
  // Registers once only: a picker already present, from an earlier call or from the program, is
  // kept.
  if (app::shell::Registro().BuscarVentana<warehouse::TFormArtiRepFirma>(warehouse::kFormArtiRep) != nullptr) return;
  app::shell::Registro().Ventana<warehouse::TFormArtiRepFirma>(
      warehouse::kFormArtiRep, [](const calc::CalcContext&, const warehouse::TFiltroStock& filtro, QWidget*) {
        if (selector_epi_prueba == nullptr) return 0;
        ++selector_epi_prueba->veces;
        selector_epi_prueba->filtro = filtro;
        return selector_epi_prueba->articulo;
      });
}

class DisposicionEpiTest : public EpiTest {
 protected:
  // The windows and the checks must use this same path, as the layouts are read back from it.
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Titles in the order seen on screen: v is the visual position, and logicalIndex turns it into
  // the column that holds the header item. Reading the items by v directly would not show a moved
  // column.
  static QStringList Titulos(const QTableWidget& grid) {
    QStringList t;
    const QHeaderView* h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) t << grid.horizontalHeaderItem(h->logicalIndex(v))->text();
    return t;
  }
  // Looks up a menu entry by its object name among the grid's own actions; null when there is
  // none, which the tests check before using some entries.
  static QAction* Accion(const QWidget& grid, const char* nombre) {
    for (QAction* a : grid.actions()) {
      if (a->objectName() == nombre) return a;
    }
    return nullptr;
  }
};

TEST_F(DisposicionEpiTest, ColumnOrderAndSizeAreKeptOnlyWithTheModifyRight) {
  const QStringList original = {"Cant.", "Equipo", "Entregado", "Caduca", "Para Caducar"};
  const QStringList movida = {"Equipo", "Cant.", "Entregado", "Caduca", "Para Caducar"};
  {
    TFormDatosEpi ventana(ctx(), Ini());
    ventana.Refrescar();
    EXPECT_GE(ventana.width(), 800);  // nothing saved: the minimum
    EXPECT_GE(ventana.height(), 600);
    ventana.resize(1010, 640);
    // Moves the second column in front of the first, so Equipo comes before Cant.
    ventana.GridEquiposEpi()->horizontalHeader()->moveSection(1, 0);
    ventana.Cerrar();
  }
  platform::TIniFile ini(Ini());
  // The key is spelt FormWidht in the settings; correcting it here or in the window alone would
  // lose the saved widths.
  EXPECT_EQ(ini.ReadInteger("DatosEpi", "FormWidht", 0), 1010);
  EXPECT_EQ(ini.ReadInteger("DatosEpi", "FormHeight", 0), 640);
  {
    // A new window on the same settings file, so the order and size seen here can only come from
    // what was saved.
    TFormDatosEpi ventana(ctx(), Ini());
    ventana.Refrescar();
    EXPECT_EQ(Titulos(*ventana.GridEquiposEpi()), movida);
    EXPECT_EQ(ventana.width(), 1010);
    EXPECT_EQ(ventana.height(), 640);
    // Without the modify right neither a move nor the closing saves.
    estado().Derechos.fModificar = false;
    common::TRespuestasSimuladas respuestas;
    // This would put the columns back in their first order; the third window must still show the
    // moved one. The right was taken away while the window was open, so it is looked up at the
    // time of the move.
    ventana.GridEquiposEpi()->horizontalHeader()->moveSection(0, 1);
    ventana.Cerrar();
    EXPECT_TRUE(respuestas.Mostrados().empty());
  }
  // Built after the move without the right: the old saved order must still stand.
  TFormDatosEpi ventana(ctx(), Ini());
  ventana.Refrescar();
  EXPECT_EQ(Titulos(*ventana.GridEquiposEpi()), movida);
  EXPECT_NE(Titulos(*ventana.GridEquiposEpi()), original);

  // The expired list tells a user without the right that the move is not kept.
  common::TRespuestasSimuladas respuestas;
  TFormCaducaEpi caduca(ctx(), Ini());
  caduca.Refrescar();
  EXPECT_GE(caduca.width(), 824);
  caduca.GridCaducaEpi()->horizontalHeader()->moveSection(2, 0);
  // The same move without the right gives one message here, while the equipment window above
  // stayed silent.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  // The history screen keeps its size under its own keys.
  {
    TFormHistoDatosEpi histo(ctx(), Ini());
    histo.Refrescar();
    histo.resize(900, 700);
    histo.Cerrar();
  }
  const platform::TIniFile despues(Ini());
  // This screen saves under FormAncho and FormAlto, not under the names used by the equipment
  // window.
  EXPECT_EQ(despues.ReadInteger("HistoDatosEpi", "FormAncho", 0), 900);
  EXPECT_EQ(despues.ReadInteger("HistoDatosEpi", "FormAlto", 0), 700);
}

TEST_F(DisposicionEpiTest, PopupMenusFollowTheToolbarAndThePersonnelFilter) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1);
  Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});  // the persons' company, 1
  const int otra = Insertar("Empresas", {{"EMPRESA", "OTRA"}});
  // The filter is kept both in the settings file and in the program's state, so the test sets both
  // and later checks that both are cleared.
  catalogos::GuardarCriteriosPersonal(Ini(), {otra, -1, 0, {}});
  estado().CriteriosPersonal.Empresa = otra;
  Cambiar("Conductores", ana_, {{"EMPRESA", otra}});
  TFormDatosEpi ventana(ctx(), Ini());
  // Asks for JUAN, whom the company filter hides, so the window has to fall back on the person it
  // does list.
  ventana.PersonaInicial = [this] { return juan_; };
  ventana.Refrescar();
  // Only ANA RUIZ is in that company.
  ASSERT_EQ(ventana.GridConductores()->rowCount(), 1);
  EXPECT_EQ(ventana.Pagina().Persona(), ana_);
  QTableWidget& lineas = *ventana.GridEquiposEpi();
  ASSERT_NE(Accion(lineas, "PmAccEditarEpi"), nullptr);
  // ANA has no line, so editing is off while adding stays on. The menu entries follow the state of
  // the current person's lines.
  EXPECT_FALSE(Accion(lineas, "PmAccEditarEpi")->isEnabled());
  EXPECT_TRUE(Accion(lineas, "PmAccAnadirEpi")->isEnabled());
  EXPECT_FALSE(Accion(lineas, "PmAccionRenovar")->isVisible());
  QTableWidget& personas = *ventana.GridConductores();
  // No personnel screen behind the window: its entry is off.
  EXPECT_FALSE(Accion(personas, "PmPersonal")->isEnabled());
  ASSERT_TRUE(Accion(personas, "PmEliminarFiltroPersonal")->isEnabled());
  // Removing the filter lists both persons, turns its own entry off and clears the saved criteria.
  Accion(personas, "PmEliminarFiltroPersonal")->trigger();
  EXPECT_EQ(personas.rowCount(), 2);
  EXPECT_FALSE(Accion(personas, "PmEliminarFiltroPersonal")->isEnabled());
  EXPECT_FALSE(catalogos::HayFiltro(catalogos::LeerCriteriosPersonal(Ini())));
  EXPECT_EQ(estado().CriteriosPersonal.Empresa, 0);
  // A letter typed on the list goes to the first person it begins.
  ventana.Pagina().LocalizarInicial("j");
  EXPECT_EQ(ventana.Pagina().Persona(), juan_);
  // A letter with no match reports false and leaves the selection where it was.
  EXPECT_FALSE(ventana.Pagina().LocalizarInicial("z"));
  EXPECT_EQ(ventana.Pagina().Persona(), juan_);
  ventana.ElegirPersona(juan_);
  // JUAN holds the line added at the start, so editing is now possible.
  EXPECT_TRUE(Accion(lineas, "PmAccEditarEpi")->isEnabled());
  // The personnel screen opened from the menu: the list read again after it.
  int abierto = 0;
  // Stands in for the personnel screen: it notes the person it was opened for and adds another.
  // The true it returns goes with the list being read again below.
  ventana.AbrirPersonal = [&](int persona) {
    abierto = persona;
    Insertar("Conductores", {{"CONDUCTOR", "ALBERTO NUEVO"}, {"ESTADO_PERSONA", "0"}});
    return true;
  };
  // Run again after the callback is set, so that the menu entry, off until now, can follow it.
  ventana.Refrescar();
  Accion(personas, "PmPersonal")->trigger();
  EXPECT_EQ(abierto, juan_);
  // The third row shows that the list was read again; the selection stays on JUAN although the
  // rows changed.
  EXPECT_EQ(personas.rowCount(), 3);
  EXPECT_EQ(ventana.Pagina().Persona(), juan_);
}

TEST_F(DisposicionEpiTest, EquipmentFilterChoosesTheArticleWithinItsFamily) {
  RegistrarSelectorArticuloEpiPrueba();
  TSelectorArticuloEpiPrueba selector;
  selector_epi_prueba = &selector;
  // With families on, the article is chosen through its family. The last part of the test turns
  // them off again.
  estado().Config.Familia_Repu = true;
  const int familia = Insertar("GruposRepu", {{"GRUPO", "EPIS"}});
  selector.articulo = Articulo("CASCO", 4);
  // The stock list's options live in the workstation's settings.
  estado().CarpetaPrograma = QString::fromStdString(carpeta_);
  // The folder must exist before the options can be written to the settings file in it.
  ASSERT_TRUE(QDir().mkpath(estado().RutaDatosLocales()));
  warehouse::TFiltroStock opciones;
  // Stored as the stock list's own option, then expected in the filter the picker receives.
  opciones.existencias = "SI";
  warehouse::GuardarFiltroStock(estado().RutaConfigIni(), opciones);
  TFormFiltroDatosEpi filtro(ctx(), TCriteriosEpi{});
  filtro.Refrescar();
  auto* cb_familia = filtro.findChild<QComboBox*>("CbFamilia");
  EXPECT_FALSE(cb_familia->isEnabled());  // a catalogue item first
  // Choosing stock articles as the origin is what enables the family combo; the article button
  // waits for a family.
  filtro.findChild<QRadioButton*>("RbStockSi")->click();
  ASSERT_TRUE(cb_familia->isEnabled());
  EXPECT_FALSE(filtro.findChild<QPushButton*>("BtnEditArticulo")->isEnabled());
  cb_familia->setCurrentIndex(cb_familia->findData(familia));
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it itself.
  emit cb_familia->activated(cb_familia->currentIndex());
  // Picking the family opens the article picker at once, without a click on the article button.
  EXPECT_EQ(selector.veces, 1);
  EXPECT_EQ(selector.filtro.familia, familia);
  EXPECT_EQ(selector.filtro.existencias, "SI");
  EXPECT_EQ(filtro.Criterios().origen, 0);
  EXPECT_EQ(filtro.Criterios().familia, familia);
  EXPECT_EQ(filtro.Criterios().equipo, selector.articulo);
  EXPECT_EQ(filtro.findChild<QLineEdit*>("EditArticulo")->text(), "CASCO");
  EXPECT_TRUE(filtro.findChild<QToolButton*>("BtnEliminaFiltroFamilia")->isEnabled());
  EXPECT_TRUE(filtro.findChild<QToolButton*>("BtnEliminaFiltroE")->isEnabled());
  // A date criterion: typed whole it counts and its button removes it.
  auto* del = filtro.findChild<QLineEdit*>("MeCaduDel");
  auto* quitar_del = filtro.findChild<QToolButton*>("BtnEliminaFiltroCaduDel");
  ASSERT_NE(filtro.findChild<QToolButton*>("BtnFechaMeCaduDel"), nullptr);
  EXPECT_FALSE(quitar_del->isEnabled());
  // The whole date is set in one go and counts without leaving the field.
  del->setText("31/12/2024");
  EXPECT_EQ(filtro.Criterios().caduca_desde, QDate(2024, 12, 31));
  EXPECT_TRUE(quitar_del->isEnabled());
  quitar_del->click();
  EXPECT_FALSE(filtro.Criterios().caduca_desde.isValid());
  EXPECT_FALSE(quitar_del->isEnabled());
  // The family's button removes the family and its article.
  filtro.findChild<QToolButton*>("BtnEliminaFiltroFamilia")->click();
  // The article was chosen within the family, so it goes too, and with it the last active
  // criterion.
  EXPECT_EQ(filtro.Criterios().familia, 0);
  EXPECT_EQ(filtro.Criterios().equipo, 0);
  EXPECT_FALSE(filtro.Criterios().Activo());
  // Without the families the picker lists every article.
  estado().Config.Familia_Repu = false;
  // The setting is read again on refresh: the family combo goes off, and the article button opens
  // the picker with family 0.
  filtro.Refrescar();
  EXPECT_FALSE(cb_familia->isEnabled());
  filtro.findChild<QPushButton*>("BtnEditArticulo")->click();
  EXPECT_EQ(selector.veces, 2);
  EXPECT_EQ(selector.filtro.familia, 0);
  EXPECT_EQ(filtro.Criterios().equipo, selector.articulo);
  // The registered picker outlives this test, and the selector it points to is a local variable.
  selector_epi_prueba = nullptr;
}

TEST_F(DisposicionEpiTest, MoveAndExpiredFiltersRemoveEachCriterion) {
  TFormFiltroPasaHistoEpi pasa(ctx(), 0);
  pasa.Refrescar();
  // Nothing is chosen yet, so the remove buttons must exist and be off. The name goes into the
  // message to tell which one failed.
  for (const char* boton : {"BtnEliminaFiltroConductor", "BtnEliminaFiltroEmpresa", "BtnEliminaFiltroEquipo",
                            "BtnEliminaFiltroAlma", "BtnEliminaFiltroEntreDel", "BtnEliminaFiltroCaduAl"}) {
    ASSERT_NE(pasa.findChild<QToolButton*>(boton), nullptr) << boton;
    EXPECT_FALSE(pasa.findChild<QToolButton*>(boton)->isEnabled()) << boton;
  }
  auto* conductor = pasa.findChild<QComboBox*>("CbConductor");
  conductor->setCurrentIndex(conductor->findData(juan_));
  // As with any combo here, the choice counts only once activated is emitted.
  emit conductor->activated(conductor->currentIndex());
  EXPECT_EQ(pasa.Pasa().Criterios.persona, juan_);
  // The criterion is kept as a code and a flag; removing it has to clear both.
  EXPECT_TRUE(pasa.Pasa().Criterios.conductor_sele);
  auto* equipo = pasa.findChild<QComboBox*>("CbEquipoEpi");
  equipo->setCurrentIndex(equipo->findData(botas_));
  emit equipo->activated(equipo->currentIndex());
  EXPECT_TRUE(pasa.Pasa().Criterios.equipo_sele);
  pasa.findChild<QToolButton*>("BtnEliminaFiltroConductor")->click();
  EXPECT_EQ(pasa.Pasa().Criterios.persona, 0);
  EXPECT_FALSE(pasa.Pasa().Criterios.conductor_sele);
  // The first entry is the one for no choice, so the combo shows what the criteria hold.
  EXPECT_EQ(conductor->currentIndex(), 0);
  EXPECT_FALSE(pasa.findChild<QToolButton*>("BtnEliminaFiltroConductor")->isEnabled());
  pasa.findChild<QToolButton*>("BtnEliminaFiltroEquipo")->click();
  EXPECT_EQ(pasa.Pasa().Criterios.equipo, 0);
  EXPECT_FALSE(pasa.Pasa().Criterios.equipo_sele);
  // Typed into the last delivery date, which becomes the upper limit of the range.
  pasa.findChild<QLineEdit*>("MeEntreAl")->setText("15/01/2025");
  EXPECT_EQ(pasa.Pasa().Criterios.entrega_hasta, QDate(2025, 1, 15));
  pasa.findChild<QToolButton*>("BtnEliminaFiltroEntreAl")->click();
  EXPECT_FALSE(pasa.Pasa().Criterios.entrega_hasta.isValid());

  TFormFiltroCaducaEpi caduca(ctx());
  caduca.Refrescar();
  // Carries the same object name as the combo of the other filter; findChild searches only below
  // the window it is called on.
  auto* otros = caduca.findChild<QComboBox*>("CbEquipoEpi");
  otros->setCurrentIndex(otros->findData(guantes_));
  emit otros->activated(otros->currentIndex());
  EXPECT_EQ(caduca.Criterios().equipo, guantes_);
  EXPECT_TRUE(caduca.findChild<QToolButton*>("BtnEliminaFiltroE")->isEnabled());
  caduca.findChild<QToolButton*>("BtnEliminaFiltroE")->click();
  EXPECT_EQ(caduca.Criterios().equipo, 0);
  caduca.findChild<QLineEdit*>("MeAl")->setText("01/02/2025");
  EXPECT_EQ(caduca.Criterios().hasta, QDate(2025, 2, 1));
  caduca.findChild<QToolButton*>("BtnEliminaFiltroAl")->click();
  EXPECT_FALSE(caduca.Criterios().hasta.isValid());

  // The history's personnel filter: each combo with its remove button.
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});
  // The company comes in through the constructor, so its remove button must be on from the first
  // refresh, while the post's button is off.
  TFormFiltroHistoConductores personal(ctx(), {empresa, -1, 0, {}});
  personal.Refrescar();
  auto* quitar_empresa = personal.findChild<QToolButton*>("BtnEliminaFiltroEmpre");
  ASSERT_TRUE(quitar_empresa->isEnabled());
  EXPECT_FALSE(personal.findChild<QToolButton*>("BtnEliminaFiltroCargo")->isEnabled());
  quitar_empresa->click();
  EXPECT_EQ(personal.Criterios().Empresa, 0);
  EXPECT_FALSE(quitar_empresa->isEnabled());
}

TEST_F(DisposicionEpiTest, EditorDeliveryDateFromTheCalendar) {
  // Answers any calendar request with 20 January 2025, so no real calendar opens.
  common::TCalendarioSimulado calendario([](const QString&, const QDate&) { return QDate(2025, 1, 20); });
  TFormEdDatosEpi editor(ctx(), TModoEpi::Anadir, juan_, 0);
  editor.Refrescar();
  // Looked up by type and name together: a plain button of that name would not be found.
  auto* boton = editor.findChild<common::tBotonFecha*>("BtnFechaEditFecha");
  ASSERT_NE(boton, nullptr);
  boton->click();
  // The date reaches the editor's data, not just the field on the window.
  EXPECT_EQ(editor.Editor().Datos.entrega, QDate(2025, 1, 20));
}

}  // namespace
}  // namespace ppe::testing
