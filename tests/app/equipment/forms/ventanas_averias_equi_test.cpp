// The equipment breakdowns page and its filter dialog, offscreen: the page
// filter in force on a new workstation, its removal, the current
// breakdown's groups, lines and amounts; the dialog's Accept applies and
// saves the state, its Cancel changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/equipment/forms/form_averias_equi.h"
#include "app/equipment/forms/form_lista_averias_equi.h"
#include "app/equipment/forms/form_histo_aver_equi.h"
#include <QButtonGroup>
#include <QAbstractButton>
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/kit/forms/form_lineas.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

// Shows the window and brings up the tab (and each tab around it) that
// holds `w`: a lines grid on a tab reads its lines when the tab shows.
void MostrarPestana(QWidget& w) {
  // Shown before any tab is changed: Qt delivers no show event to a page while its window is
  // hidden, and the lines would stay unread.
  w.window()->show();
  // Walks from `w` itself up to the window. QTabWidget keeps its pages in an inner QStackedWidget,
  // so a widget is a tab page when its parent is such a stack and the stack's parent is a
  // QTabWidget. The walk goes on after a match, which is how nested tabs are all brought up.
  for (QWidget* pagina = &w; pagina != nullptr; pagina = pagina->parentWidget()) {
    auto* pila = qobject_cast<QStackedWidget*>(pagina->parentWidget());
    auto* pestanas = pila != nullptr ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
    if (pestanas != nullptr) pestanas->setCurrentWidget(pagina);
  }
}

// Adds the label lookup to the shared breakdowns fixture; the context, the ini path, the codes b1_
// and b2_ and the table helpers come from the base class.
class VentanasAveriasEquiTest : public AveriasEquiTest {
 protected:
  // A label that is not found gives a marker text instead of a null dereference, so the comparison
  // in the test fails with a readable message.
  QString Etiqueta(const TFormAveriasEqui& v, const char* nombre) const {
    const auto* l = v.findChild<QLabel*>(nombre);
    return l == nullptr ? QStringLiteral("<sin etiqueta>") : l->text();
  }
};

// The page opens with one of the fixture's two breakdowns listed. The test clicks the filter away,
// makes B1 current and checks that groups, amounts and lines follow it.
TEST_F(VentanasAveriasEquiTest, LaPaginaQuitaElFiltroYMuestraLaAveriaElegida) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.show();  // its lines grids read what they show
  EXPECT_EQ(ventana.GridEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridGrupoAver->count(), 1);
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "FRENOS");
  auto* quitar = ventana.findChild<QToolButton*>("AccionEliminarFiltroAverEqui");
  ASSERT_NE(quitar, nullptr);
  // Fatal because QAbstractButton::click() does nothing on a disabled button, and each later check
  // would then fail for the wrong reason.
  ASSERT_TRUE(quitar->isEnabled());
  quitar->click();
  EXPECT_FALSE(quitar->isEnabled());
  ASSERT_EQ(ventana.GridAveriasEqui->rowCount(), 2);
  // The two trailing spaces belong to the caption; the history window's caption ends in one. The
  // amount equals B1's own, checked below, so B2 adds nothing to the total.
  EXPECT_EQ(Etiqueta(ventana, "LblImporteTotal"), QStringLiteral("Total Averías: 278,30  "));
  EXPECT_EQ(Etiqueta(ventana, "PnlRegAver"), "2");

  // Changing the current cell is what makes the page switch breakdown: the first group goes from
  // "FRENOS" to "MOTOR" with no refresh call in between.
  ventana.GridAveriasEqui->setCurrentCell(0, 0);  // B1, entry order
  EXPECT_EQ(ventana.Pagina().Averia(), b1_);
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "MOTOR");
  EXPECT_EQ(Etiqueta(ventana, "LblTotalMob"), "72,60");
  EXPECT_EQ(Etiqueta(ventana, "LblImporteAveria"), "278,30");
  const auto listas = ventana.findChildren<kit::TFormLineas*>();
  // The count is fatal so that the loop below cannot pass by having nothing to visit.
  ASSERT_EQ(listas.size(), 3);
  for (kit::TFormLineas* l : listas) {
    // Needed before reading the rows: a lines form on a tab not yet shown has not read them.
    MostrarPestana(*l);
    EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();
  }
  // The tab chosen is kept for the next show.
  ventana.PcInfo->setCurrentIndex(5);
  // Read through a new TIniFile while the window is still open, so the value must have been
  // written on the tab change and not on closing.
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "Pagina", ""), "5");
}

// Opens the filter twice. The first time picks state 1 and accepts; the second picks state 2 and
// cancels, after which the page, the ini file and the grid must still hold state 1.
TEST_F(VentanasAveriasEquiTest, ElFiltroAceptaReparadasYCancelarNoCambiaNada) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  // Counts the filter openings and selects the handler's behaviour: 0 expects index 0, picks 1 and
  // accepts; 1 expects index 1, the state accepted before, picks 2 and cancels.
  int vez = 0;
  // While this object lives, modal forms go to the handler instead of waiting for a user. It
  // captures locals by reference, so it must not outlive them.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* filtro = dynamic_cast<TFormFiltroAveriasEqui*>(&f);
    if (filtro == nullptr) return int(QDialog::Rejected);
    auto* estado = filtro->findChild<QComboBox*>("CbEstado");
    EXPECT_EQ(estado->currentIndex(), vez == 0 ? 0 : 1);
    estado->setCurrentIndex(vez == 0 ? 1 : 2);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a user's choice, so the
    // signal is sent by hand to reach code that listens to it.
    emit estado->activated(estado->currentIndex());
    // The post-increment compares the old value: the first call sees 0 and accepts, the second
    // sees 1 and falls through to the rejection.
    if (vez++ == 0) {
      filtro->BtnAceptar->click();
      // Returns what the click left in the dialog rather than a fixed Accepted, so an Accept that
      // was refused would show up as a failure.
      return int(filtro->result());
    }
    return int(QDialog::Rejected);
  });
  ventana.Filtro();
  ASSERT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.Pagina().Averia(), b1_);
  // The accepted state is stored twice: as text under "Estado" and, checked further down, as the
  // number 1 under "EstadoAver".
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "Estado", ""), "Reparadas");
  ventana.Filtro();  // cancelled
  // Index 2 was picked in the cancelled dialog; 1 here shows that the choice did not get past the
  // dialog.
  EXPECT_EQ(ventana.Pagina().Filtro().Estado, 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "EstadoAver", ""), "1");
  // The flag lives in the state shared by the windows, so after the cancelled opening it has to
  // read false even though the first opening was accepted.
  EXPECT_FALSE(estado().DialogoAceptado);
}

// One handler serves two different uses of the same dialog, the pass to the history and the
// printed list, told apart by `opcion`.
TEST_F(VentanasAveriasEquiTest, ElDialogoPasaTodosLosEquiposAlHistoricoYElListadoSinDatosLoDice) {
  // The rights are set on the shared state before the window is built, so they are in force from
  // its construction on.
  estado().Derechos.fCrear = estado().Derechos.fModificar = true;
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  common::TRespuestasSimuladas respuestas;
  // Queues one answer, the button at index 0, for a message box shown later in the test.
  respuestas.EnCola({0});  // Sí
  // Captured by reference: it is 2, all machines, for the pass to the history and is changed to 0,
  // the selected machine, before printing.
  int opcion = 2;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroListaAveriasEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    // Accept is disabled until a scope is chosen. The check runs on each opening, so a scope
    // remembered from the previous dialog would make it fail.
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->button(opcion)->click();
    EXPECT_TRUE(dialogo->BtnAceptar->isEnabled());
    if (opcion == 0) {  // "Reparadas"
      dialogo->CbEstado->setCurrentIndex(1);
      emit dialogo->CbEstado->activated(1);
    }
    // The work hangs on this click and not on the value returned below: the handler answers
    // Rejected, and B1 is nevertheless found in the history afterwards.
    dialogo->BtnAceptar->click();
    return int(QDialog::Rejected);
  });
  ventana.PasaDatosHisto();
  // The second argument is appended to the query, hence its leading space and its own "Where".
  EXPECT_EQ(Contar("HistoAverEqui", " Where Cod_Averia = " + Cod(b1_)), 1);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);  // B2, in the workshop

  // The list of the selected open breakdown, "Reparadas": nothing.
  opcion = 0;
  ventana.Imprimir();
  // Fatal because calling back() on an empty container is undefined behaviour.
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para imprimir"));
}

// Exports the selected machine to a workbook and reads the file back, so the written file itself
// is checked and not only the dialog's result.
TEST_F(VentanasAveriasEquiTest, ElDialogoExcelExportaElEquipoSeleccionado) {
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const QString elegido = QString::fromStdString(carpeta_ + "/averias_equipo.xlsx");
  // The last argument supplies the target path where a file chooser would otherwise ask. The
  // lambda holds `elegido` by reference and the dialog works on the window's page, so both are
  // declared before it and outlive it.
  TFormFiltroExcelAverEqui dialogo(ctx(), ventana.Pagina(), &ventana, [&] { return elegido; });
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  EXPECT_EQ(dialogo.RgConHisto->checkedId(), 1);  // "Sin Histórico"
  dialogo.RgVehiSele->button(0)->click();
  ASSERT_TRUE(dialogo.BtnAceptar->isEnabled());
  dialogo.BtnAceptar->click();
  EXPECT_EQ(dialogo.result(), int(QDialog::Accepted));
  // Fatal, since the workbook is read from this path next; an empty or different path would give a
  // misleading read error.
  ASSERT_EQ(dialogo.Ruta(), elegido);
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(dialogo.Ruta());
  // A new page lists only one breakdown under its opening filter, yet the sheet holds two besides
  // the titles: the export is not limited to the rows in the grid.
  EXPECT_EQ(libro.ActiveSheet().RowCount(), 3);  // the titles, B1 and B2
}

// Follows B1 through the whole round trip: archived, shown with its lines in the history, left
// alone by a cancelled filter, then restored to the live table.
TEST_F(VentanasAveriasEquiTest, ElHistoricoMuestraLaArchivadaYLaRestaura) {
  // Archives with default criteria before the window exists, so its first refresh already finds
  // the row. The result is the number passed: 1, because B2 is still in the workshop.
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  // The window records itself as the current machines screen in the shared state.
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaHistoAverEqui);
  EXPECT_EQ(ventana.GridHistoEqui->rowCount(), 1);
  ASSERT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  // One trailing space here against two on the breakdowns page, so the expected texts cannot be
  // shared between the two tests.
  EXPECT_EQ(ventana.findChild<QLabel*>("LblImporteTotal")->text(), QStringLiteral("Total Averías: 278,30 "));
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "MOTOR");
  // Its archived labour, parts and external work.
  const auto listas = ventana.findChildren<kit::TFormLineas*>();
  ASSERT_EQ(listas.size(), 3);
  for (kit::TFormLineas* l : listas) {
    MostrarPestana(*l);
    EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();
  }

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  bool filtro_visto = false;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    // The same dialog class serves as filter and as scope chooser; the scope group exists only in
    // the second role, so a null pointer tells the two apart.
    if (dialogo->RgEquiSele == nullptr) {  // the filter: cancelled
      filtro_visto = true;
      return int(QDialog::Rejected);
    }
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->button(0)->click();
    dialogo->BtnAceptar->click();
    // For the restore the dialog's own result is returned, so the window goes ahead only if the
    // click really accepted.
    return dialogo->result();
  });
  ventana.Filtro();
  // Makes sure the filter dialog did open; without it the unchanged row count below would also
  // pass if Filtro() did nothing.
  EXPECT_TRUE(filtro_visto);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  ventana.Restaurar();
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 0);
  // The row is back in the live table with its state and total intact. SQL takes a decimal point,
  // 278.3, where the screen shows 278,30.
  EXPECT_EQ(Contar("AveriasEqui", " Where Estado_Aver = 1 and Total_Rep = 278.3"), 1);
}

// "Imprimir": the dialog in print mode ("&Aceptar" once a scope is
// chosen) stages the scope and closes, also when there is nothing to print.
TEST_F(VentanasAveriasEquiTest, ElDialogoDeImpresionDelHistoricoImprimeYSeCierra) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  common::TRespuestasSimuladas respuestas;
  // Read by the handler at each opening: 2 for the first print, then 0 for the one that finds
  // nothing.
  int alcance = 2;  // "Todos los Equipos"
  // Collects how each print dialog closed, in order, so both closings can be compared at once at
  // the end.
  std::vector<int> resultados;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);  // the preview
    // Print mode is recognised by the scope group being present; in filter mode the pointer is
    // null and the lines below could not run.
    EXPECT_NE(dialogo->RgEquiSele, nullptr);
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->button(alcance)->click();
    EXPECT_TRUE(dialogo->BtnAceptar->isEnabled());
    dialogo->BtnAceptar->click();
    resultados.push_back(dialogo->result());
    return dialogo->result();
  });
  int previas = 0;
  // Installs a program-wide hook that counts previews instead of running them.
  common::EstablecerEjecucionVistaPrevia([&](platform::report::PreviewWindow&) { ++previas; });
  ventana.Imprimir();
  // The hook refers to the local `previas`, so it has to be removed before the test ends; left in
  // place, a later preview would write to a dead variable.
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(previas, 1);
  // The third argument selects the local database, which is where the rows to print are staged.
  EXPECT_EQ(Contar("ListaHistoAverEqui", "", calc::TBase::Local), 1);
  // Nothing archived for the scope: the message, and the dialog closes too.
  alcance = 0;
  // With breakdown 0 chosen there is no current one, so scope 0 has no rows to stage.
  ventana.Pagina().ElegirAveria(0);
  ventana.Imprimir();
  // The second entry is the point here: the dialog closes as accepted even though its print ended
  // in the no-data message.
  EXPECT_EQ(resultados, (std::vector<int>{QDialog::Accepted, QDialog::Accepted}));
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para imprimir"));
}

// The print dialog opens on the window's filter, the criteria in force
// when left as they are: shown, so what prints is what the dialog says;
// cleared there, they no longer limit the print.
TEST_F(VentanasAveriasEquiTest, ElDialogoDeImpresionDelHistoricoMuestraElFiltroVigente) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  TFiltroHistoAverEqui filtro;
  filtro.Hasta = QDate(2025, 1, 1);  // before B1's entry
  // Applied straight to the page without opening the filter dialog, so the print dialog can only
  // have taken the date from the window.
  ventana.Pagina().Filtrar(filtro);
  common::TRespuestasSimuladas respuestas;
  bool quitar_fecha = false;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);  // the preview
    // Runs at both openings. The first accept leaves the date untouched, so the second dialog must
    // show 01/01/2025 again before it is cleared.
    EXPECT_EQ(dialogo->Controles().MeAl->text(), "01/01/2025");
    EXPECT_TRUE(dialogo->Controles().BtnEliminaFiltroAl->isEnabled());
    if (quitar_fecha) dialogo->Controles().BtnEliminaFiltroAl->click();
    dialogo->RgEquiSele->button(2)->click();
    dialogo->BtnAceptar->click();
    return dialogo->result();
  });
  int previas = 0;
  common::EstablecerEjecucionVistaPrevia([&](platform::report::PreviewWindow&) { ++previas; });
  ventana.Imprimir();
  // Scope 2 takes in all machines, so only the date can have left B1 out.
  EXPECT_EQ(previas, 0);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para imprimir"));
  quitar_fecha = true;
  ventana.Imprimir();
  common::EstablecerEjecucionVistaPrevia({});
  // Same scope with the date cleared inside the dialog: B1 now gets through, and the count goes
  // from 0 to 1. The hook was kept for both prints and is removed only after the second.
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(Contar("ListaHistoAverEqui", "", calc::TBase::Local), 1);
}

// "Registros de Equipo Seleccionado" and "Todos los Registros": after the
// question the filter dialog opens in filter mode; cancelled, nothing goes;
// accepted, its criteria filter the window and choose what goes.
TEST_F(VentanasAveriasEquiTest, LasEliminacionesDelHistoricoAbrenAntesElFiltro) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  estado().Derechos.fEliminar = true;
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  // Answers every question with index 0 instead of using a queue, as this test asks more than
  // once.
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  QString hasta;  // the date the dialog is given; empty: cancelled
  int dialogos = 0;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    ++dialogos;
    EXPECT_EQ(dialogo->RgEquiSele, nullptr);  // filter mode
    // Exactly one message per dialog, already shown when the dialog opens: the first opening sees
    // 1, the second 2, the third 3. A question asked afterwards, or an extra message in between,
    // breaks the equality.
    EXPECT_EQ(respuestas.Mostrados().size(), static_cast<std::size_t>(dialogos));  // asked first
    // The first deletion runs with `hasta` still empty, so it is the cancelled case: question
    // answered yes, dialog rejected, row kept.
    if (hasta.isEmpty()) return int(QDialog::Rejected);
    dialogo->Controles().MeAl->setText(hasta);
    dialogo->BtnAceptar->click();
    return dialogo->result();
  });
  ventana.EliminarEquiSele();
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  EXPECT_EQ(Contar("HistoAverEqui"), 1);
  {
    // "Filtrar": a date typed and then "&Cancelar": the filter in force stays.
    common::TModalesSimulados cancelado([](common::tFormBase& f) {
      if (auto* dialogo = dynamic_cast<TFormFiltroHistoAverEqui*>(&f)) dialogo->Controles().MeAl->setText("01/03/2025");
      return int(QDialog::Rejected);
    });
    // Answered by the inner handler, so `dialogos` stays at 1. The outer handler is in force again
    // after the block, which the expected count of 2 further down relies on.
    ventana.Filtro();
  }
  // An invalid QDate means that no end date limits the list; the typed 01/03/2025 was dropped with
  // the dialog.
  EXPECT_FALSE(ventana.Pagina().Filtro().Hasta.isValid());
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  // "Hasta" before B1's entry: nothing goes, the window is filtered.
  hasta = QStringLiteral("01/03/2025");
  ventana.EliminarTodos();
  EXPECT_EQ(dialogos, 2);
  // The archived row is still in the table while the grid is empty: the accepted date hides B1
  // and, by the same criterion, spares it from the deletion.
  EXPECT_EQ(Contar("HistoAverEqui"), 1);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 0);
  // The grid's tooltip tells the user that a filter is in force; removing the filter must empty it
  // again.
  EXPECT_TRUE(ventana.GridHistoAveriasEqui->toolTip().startsWith(QStringLiteral("Filtro aplicado:")));
  // Brings B1 back into the list, so that the next deletion has a machine and a breakdown to work
  // on.
  ventana.EliminarFiltro();
  ASSERT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->toolTip(), QString());
  hasta = QStringLiteral("31/12/2025");
  ventana.EliminarEquiSele();
  EXPECT_EQ(dialogos, 3);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  // The archived labour rows must go with their breakdown, or they would be left without a parent.
  EXPECT_EQ(Contar("HistoHorAverEqui"), 0);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 0);
}

// "Visualizar Datos": the archived breakdown read only, its lines, the
// navigator staying on the only one.
TEST_F(VentanasAveriasEquiTest, ElVisorDelHistoricoMuestraLaArchivadaSinEditar) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const TFilaHistoAverEqui* fila = ventana.Pagina().AveriaActual();
  // Fatal because the handler below dereferences `fila` while the viewer is open.
  ASSERT_NE(fila, nullptr);
  int vistos = 0;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* visor = dynamic_cast<TFormVerDatosHistoAverEqui*>(&f);
    if (visor == nullptr) return int(QDialog::Rejected);
    ++vistos;
    // The handler runs in place of the modal loop, so the viewer has to be shown here for its
    // lines to be read tab by tab.
    visor->show();
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Histórico de Averías"));
    EXPECT_EQ(visor->PcEdAverias->currentIndex(), 0);
    // Only the page widget is disabled, which in Qt disables the fields inside it while the tabs
    // themselves can still be changed.
    EXPECT_FALSE(visor->PcEdAverias->widget(0)->isEnabled());
    const QString entrada = fila->FechaInicio.toString("dd/MM/yyyy");
    // Step 0 checks the view as it opens, without a move. With one row, each of the other steps
    // has to stay on it and leave the date and workshop unchanged.
    for (int paso : {0, 1, 2, -1, -2}) {
      if (paso != 0) visor->Mover(paso);
      EXPECT_EQ(visor->findChild<QLabel*>("DbVer0")->text(), entrada) << paso;
      EXPECT_EQ(visor->findChild<QLabel*>("DbVer2")->text(), fila->STaller) << paso;
    }
    const auto listas = visor->findChildren<kit::TFormLineas*>();
    EXPECT_EQ(listas.size(), 3);
    for (kit::TFormLineas* l : listas) {
    MostrarPestana(*l);
    EXPECT_EQ(l->Lista().Filas().size(), 1u) << l->objectName().toStdString();
  }
    return int(QDialog::Rejected);
  });
  ventana.VisualizarDatos();
  // The checks above live inside the handler; this one proves that it ran, and ran once.
  EXPECT_EQ(vistos, 1);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 1);
}

TEST_F(VentanasAveriasEquiTest, ElDialogoExcelDelHistoricoExportaLasArchivadas) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  const QString elegido = QString::fromStdString(carpeta_ + "/historico_equipo.xlsx");
  TFormFiltroExcelHistoAverEqui dialogo(ctx(), ventana.Pagina(), &ventana, [&] { return elegido; });
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  dialogo.RgVehiSele->button(1)->click();
  dialogo.BtnAceptar->click();
  ASSERT_EQ(dialogo.Ruta(), elegido);
  // The title row and B1, the only breakdown archived.
  EXPECT_EQ(platform::spreadsheet::ReadWorkbook(elegido).ActiveSheet().RowCount(), 2);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The search dialog's answer: `texto` typed under the caption of `titulo`.
common::TModalesSimulados::Responder BuscarTextoAverEqui(const char* texto, const char* titulo) {
  // Captures the bare pointers, not copies of the texts, so the caller must pass strings that
  // outlive the handler; the literals used in these tests do.
  return [texto, titulo](common::tFormBase& w) {
    auto* buscar = dynamic_cast<common::TFormBuscarTexto*>(&w);
    EXPECT_NE(buscar, nullptr) << w.objectName().toStdString();
    // A plain return after the EXPECT: the fatal gtest macros return void and cannot be used in a
    // lambda that returns int.
    if (buscar == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(buscar->windowTitle(), common::TituloBuscarTexto(QString::fromUtf8(titulo)));
    buscar->EditTexto()->setText(QString::fromUtf8(texto));
    return int(QDialog::Accepted);
  };
}

// The titles of the chooser pages' groups shown (the designed pages' or
// the grid's own " Columnas ").
QStringList grupos_vistos_aver_equi;

// The column chooser's answer: the box of the column titled `titulo`
// clicked (shown <-> hidden), accepted.
common::TModalesSimulados::Responder OcultarColumnaAverEqui(const char* titulo) {
  return [titulo](common::tFormBase& w) {
    auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&w);
    EXPECT_NE(c, nullptr) << w.objectName().toStdString();
    if (c == nullptr) return int(QDialog::Rejected);
    QCheckBox* casilla = c->Casilla(QString::fromUtf8(titulo));
    EXPECT_NE(casilla, nullptr) << titulo;
    // Records which group the chooser opened on. The list is shared by the tests of this program,
    // so a test clears it before comparing.
    grupos_vistos_aver_equi.push_back(c->findChild<QGroupBox*>()->title());
    // A click toggles the box: the same answer given twice for one column would show it again.
    if (casilla != nullptr) casilla->click();
    c->findChild<QPushButton*>("BtnAceptar")->click();
    return c->result();
  };
}

// Finds a column by its visible title, so the tests do not depend on column order; gives -1 if no
// title matches.
int ColumnaAverEqui(const QTableWidget* grid, const char* titulo) {
  for (int c = 0; c < grid->columnCount(); ++c) {
    // Qt returns null for a header section that has no item set.
    const QTableWidgetItem* t = grid->horizontalHeaderItem(c);
    if (t != nullptr && t->text() == QString::fromUtf8(titulo)) return c;
  }
  return -1;
}

// Looks in column 0 with an exact, case-sensitive match, so callers pass the plate as stored even
// when the search was typed in lower case.
int FilaAverEqui(const QTableWidget* grid, const char* texto) {
  for (int i = 0; i < grid->rowCount(); ++i)
    if (grid->item(i, 0) != nullptr && grid->item(i, 0)->text() == QString::fromUtf8(texto)) return i;
  return -1;
}

// A missing button records a failure of its own, so EXPECT_FALSE on the returned false cannot hide
// a misspelt name.
bool HabilitadaAverEqui(const QWidget& v, const char* accion) {
  const auto* b = v.findChild<QToolButton*>(accion);
  EXPECT_NE(b, nullptr) << accion;
  return b != nullptr && b->isEnabled();
}

// The pop-up entry `nombre` of a grid, enabled.
bool EntradaAverEqui(const QTableWidget* grid, const char* nombre) {
  // Pop-up entries are QAction children of the grid, which is why they are looked up there and not
  // in the window.
  const auto* a = grid->findChild<QAction*>(nombre);
  EXPECT_NE(a, nullptr) << nombre;
  return a != nullptr && a->isEnabled();
}

// The page's machines: "Buscar" finds a machine (its breakdowns follow),
// "Buscar Siguiente" only after a search; both column choosers hide a
// column, which the next page keeps. The machines' commands and the
// choosers are pop-up entries of their grids, not buttons: the page shows
// one toolbar, with no chooser on it.
TEST_F(VentanasAveriasEquiTest, LaPaginaBuscaEquiposYOcultaColumnas) {
  common::TRespuestasSimuladas respuestas;
  const int e2 = Maquina("E-0002", "0");
  const int x3 = Maquina("X-0003", "0");
  // Gives E-0002 one open breakdown while X-0003 has none, so the breakdowns grid shows 1 or 0
  // rows depending on the machine found.
  AveriaEqui(e2, QDate(2025, 5, 2), QDate(), 0, "", 0);
  TFormAveriasEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridEqui->rowCount(), 3);
  for (const char* boton : {"AccionBuscarEquipo", "AccionBuscarSiguienteEqui", "AccionOcultarColumnasEqui",
                            "AccionOcultarColumnasAver"})
    EXPECT_EQ(ventana.findChild<QToolButton*>(boton), nullptr) << boton;
  int choosers = 0;
  // Goes by the visible text as well as the object names above, so a chooser button under another
  // name is also noticed.
  for (const QToolButton* b : ventana.findChildren<QToolButton*>())
    if (b->text().startsWith("Ocultar")) ++choosers;
  EXPECT_EQ(choosers, 0);
  EXPECT_EQ(ventana.findChildren<QLabel*>("PnlNumRegEqui").size(), 1);
  EXPECT_TRUE(EntradaAverEqui(ventana.GridEqui, "AccionBuscarEquipo"));
  EXPECT_FALSE(EntradaAverEqui(ventana.GridEqui, "AccionBuscarSiguienteEqui"));
  {
    // The lower-case text must find "X-0003": the search ignores case. The braces end this answer
    // before the next search sets its own.
    common::TModalesSimulados modales(BuscarTextoAverEqui("x-0003", "Equipos"));
    ventana.BuscarEquipo();
  }
  EXPECT_EQ(ventana.GridEqui->currentRow(), FilaAverEqui(ventana.GridEqui, "X-0003"));
  EXPECT_EQ(ventana.Pagina().Equipos().Equipo(), x3);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 0);
  EXPECT_TRUE(EntradaAverEqui(ventana.GridEqui, "AccionBuscarSiguienteEqui"));
  {
    common::TModalesSimulados modales(BuscarTextoAverEqui("E-0002", "Equipos"));
    ventana.BuscarEquipo();
  }
  EXPECT_EQ(ventana.GridEqui->currentRow(), FilaAverEqui(ventana.GridEqui, "E-0002"));
  EXPECT_EQ(ventana.Pagina().Equipos().Equipo(), e2);
  EXPECT_EQ(ventana.GridAveriasEqui->rowCount(), 1);
  // Neither search may have raised a message, such as one for a text not found.
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // Taken before hiding; a hidden column keeps its index, so the same numbers serve for this
  // window and for the next one.
  const int factura = ColumnaAverEqui(ventana.GridAveriasEqui, "Factura");
  const int vehiculo = ColumnaAverEqui(ventana.GridEqui, "Matrícula Vehículo");
  ASSERT_GE(factura, 0);
  ASSERT_GE(vehiculo, 0);
  EXPECT_TRUE(EntradaAverEqui(ventana.GridAveriasEqui, "AccionOcultarColumnasAver"));
  EXPECT_TRUE(EntradaAverEqui(ventana.GridEqui, "AccionOcultarColumnasEqui"));
  grupos_vistos_aver_equi.clear();
  {
    common::TModalesSimulados modales(OcultarColumnaAverEqui("Factura"));
    ventana.GridAveriasEqui->findChild<QAction*>("AccionOcultarColumnasAver")->trigger();
  }
  {
    common::TModalesSimulados modales(OcultarColumnaAverEqui("Matrícula Vehículo"));
    ventana.GridEqui->findChild<QAction*>("AccionOcultarColumnasEqui")->trigger();
  }
  // Both on the designed pages of the breakdowns page.
  EXPECT_EQ(grupos_vistos_aver_equi, (QStringList{" Averías  ", " Equipos  "}));
  EXPECT_TRUE(ventana.GridAveriasEqui->isColumnHidden(factura));
  EXPECT_TRUE(ventana.GridEqui->isColumnHidden(vehiculo));
  // Built on the same ini file while the first window is still open, so the hidden columns must
  // have been saved when the chooser was accepted.
  TFormAveriasEqui otra(ctx(), ini_);
  otra.Refrescar();
  EXPECT_TRUE(otra.GridAveriasEqui->isColumnHidden(factura));
  EXPECT_TRUE(otra.GridEqui->isColumnHidden(vehiculo));
  // Column 0 stays visible in both grids: only the chosen column was hidden.
  EXPECT_FALSE(otra.GridAveriasEqui->isColumnHidden(0));
  EXPECT_FALSE(otra.GridEqui->isColumnHidden(0));
}

// The history's two searches ("Histórico Averías de Equipos" over the
// breakdowns listed, "Histórico de Equipos" over the archived machines)
// and its two column choosers.
TEST_F(VentanasAveriasEquiTest, ElHistoricoBuscaAveriasYEquiposYOcultaColumnas) {
  common::TRespuestasSimuladas respuestas;
  // Turns B2 into a repaired breakdown with an end date so that it is archived too, and gives it
  // the same workshop as B1 so that one search has two matches.
  Cambiar("AveriasEqui", b2_, {{"ESTADO", engine::TValue(std::string("R"))}, {"ESTADO_AVER", engine::TValue(1)},
                               {"FECHAFIN", Dia(2025, 6, 4)}, {"S_TALLER", engine::TValue(std::string("TALLER NORTE"))}});
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 2);
  // Put straight into the archived machines, with no breakdowns, so that choosing it must empty
  // the other grid.
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(500)}, {"MATRI_EQUI", engine::TValue(std::string("Z-0009"))},
                            {"ESTADO_EQUI", engine::TValue(std::string("0"))}});
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridHistoEqui->rowCount(), 2);
  ASSERT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 2);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->currentRow(), 1);  // the last one
  EXPECT_FALSE(HabilitadaAverEqui(ventana, "AccionBuscarSiguienteHistoAverEqui"));
  EXPECT_FALSE(HabilitadaAverEqui(ventana, "AccionBuscarSiguienteHistoEqui"));
  {
    common::TModalesSimulados modales(BuscarTextoAverEqui("taller norte", "Histórico Averías de Equipos"));
    ventana.BuscarAveria();
  }
  // The current row was 1, also a match, yet the search lands on row 0: a new search starts from
  // the top and not from the current row.
  EXPECT_EQ(ventana.GridHistoAveriasEqui->currentRow(), 0);
  ASSERT_NE(ventana.Pagina().AveriaActual(), nullptr);
  EXPECT_EQ(ventana.Pagina().AveriaActual()->CodAveria, b1_);
  EXPECT_EQ(ventana.GridGrupoAver->item(0)->text(), "MOTOR");
  EXPECT_TRUE(HabilitadaAverEqui(ventana, "AccionBuscarSiguienteHistoAverEqui"));
  // Repeats the last text from the row found, without opening the dialog, and reaches the second
  // match.
  ventana.BuscarSiguienteAveria();
  EXPECT_EQ(ventana.GridHistoAveriasEqui->currentRow(), 1);
  EXPECT_EQ(ventana.Pagina().AveriaActual()->CodAveria, b2_);
  {
    common::TModalesSimulados modales(BuscarTextoAverEqui("z-0009", "Histórico de Equipos"));
    ventana.BuscarEquipo();
  }
  EXPECT_EQ(ventana.GridHistoEqui->currentRow(), FilaAverEqui(ventana.GridHistoEqui, "Z-0009"));
  EXPECT_EQ(ventana.Pagina().Equipo(), 500);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->rowCount(), 0);
  EXPECT_TRUE(HabilitadaAverEqui(ventana, "AccionBuscarSiguienteHistoEqui"));
  EXPECT_FALSE(HabilitadaAverEqui(ventana, "AccionBuscarHistoAverEqui"));  // nothing to search
  EXPECT_TRUE(respuestas.Mostrados().empty());

  const int factura = ColumnaAverEqui(ventana.GridHistoAveriasEqui, "Factura");
  const int tipo = ColumnaAverEqui(ventana.GridHistoEqui, "Equipo");
  ASSERT_GE(factura, 0);
  ASSERT_GE(tipo, 0);
  grupos_vistos_aver_equi.clear();
  {
    common::TModalesSimulados modales(OcultarColumnaAverEqui("Factura"));
    // In the history the choosers are toolbar buttons, unlike the breakdowns page, where they are
    // entries of the grids' menus.
    ventana.findChild<QToolButton*>("AccionOcultarColumnasHistoAverEqui")->click();
  }
  {
    common::TModalesSimulados modales(OcultarColumnaAverEqui("Equipo"));
    ventana.findChild<QToolButton*>("AccionOcultarColumnasHistoEqui")->click();
  }
  EXPECT_EQ(grupos_vistos_aver_equi, (QStringList{" Columnas ", " Equipos  "}));
  EXPECT_TRUE(ventana.GridHistoAveriasEqui->isColumnHidden(factura));
  EXPECT_TRUE(ventana.GridHistoEqui->isColumnHidden(tipo));
  TFormHistoAverEqui otra(ctx(), ini_);
  otra.Refrescar();
  EXPECT_TRUE(otra.GridHistoAveriasEqui->isColumnHidden(factura));
  EXPECT_TRUE(otra.GridHistoEqui->isColumnHidden(tipo));

  // The machines' five columns; a title click orders the list, the current
  // machine staying current.
  EXPECT_EQ(ventana.GridHistoEqui->columnCount(), 5);
  EXPECT_EQ(ColumnaAverEqui(ventana.GridHistoEqui, "Matrícula Vehículo"), 4);
  // Emits the header's signal directly, which is what a click on the title of column 1 would send.
  emit ventana.GridHistoEqui->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoAverEqui", "IndiceEquipo", ""), "Orden_Codigo");
  // The row is looked up again by its plate, since ordering may have moved it; the code checked
  // below must still be 500.
  EXPECT_EQ(ventana.GridHistoEqui->currentRow(), FilaAverEqui(ventana.GridHistoEqui, "Z-0009"));
  EXPECT_EQ(ventana.Pagina().Equipo(), 500);
}

// The detail view's "Datos Avería" also shows the warranty dates, the order
// date and the delivery note of the archived breakdown.
TEST_F(VentanasAveriasEquiTest, ElVisorDelHistoricoMuestraGarantiasPedidoYAlbaran) {
  // Written to the live row before archiving, so the test also covers these fields being carried
  // over to the history.
  Cambiar("AveriasEqui", b1_, {{"GARANTIA_REP", Dia(2025, 9, 5)}, {"GARANTIA_MAT", Dia(2026, 3, 5)},
                               {"FECHA_PEDIDO", Dia(2025, 3, 1)},
                               {"ALBARAN", engine::TValue(std::string("ALB-123"))}});
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  QStringList vistos;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* visor = dynamic_cast<TFormVerDatosHistoAverEqui*>(&f);
    if (visor == nullptr) return int(QDialog::Rejected);
    // Each value beside its caption.
    const auto* rejilla = qobject_cast<QGridLayout*>(visor->PcEdAverias->widget(0)->layout());
    EXPECT_NE(rejilla, nullptr);
    if (rejilla == nullptr) return int(QDialog::Rejected);
    // Gives null for an empty cell and for a widget that is not a label, so the loop below can
    // skip such rows.
    const auto etiqueta = [rejilla](int fila, int columna) -> const QLabel* {
      QLayoutItem* item = rejilla->itemAtPosition(fila, columna);
      return item == nullptr ? nullptr : qobject_cast<QLabel*>(item->widget());
    };
    // Builds one "caption=value" text per row from columns 0 and 1, so a value placed beside the
    // wrong caption does not match.
    for (int fila = 0; fila < rejilla->rowCount(); ++fila) {
      if (etiqueta(fila, 0) != nullptr && etiqueta(fila, 1) != nullptr)
        vistos << etiqueta(fila, 0)->text() + "=" + etiqueta(fila, 1)->text();
    }
    return int(QDialog::Rejected);
  });
  ventana.VisualizarDatos();
  // Whole entries are compared: "Factura=" matches only if that caption is there with an empty
  // value.
  for (const char* esperado : {"Garant. Rep.=05/09/2025", "Garant. Mat.=05/03/2026", "Fecha Pedido=01/03/2025",
                               "Albarán=ALB-123", "Factura=", "Taller=TALLER NORTE"})
    EXPECT_TRUE(vistos.contains(QString::fromUtf8(esperado))) << esperado << " in " << vistos.join(" | ").toStdString();
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// Stands for the main window: the owner holding the archived machines'
// filter actions the history's machines menu offers.
class TPrincipalHistoAverEquiSimulada : public common::tFormBase {
 public:
  // The actions are registered in the constructor so that they already exist when the history
  // window is built with this form as its owner.
  TPrincipalHistoAverEquiSimulada() {
    Acciones().Add({"AccionFiltroHistoEquipos", "Filtrar Histórico de Equipos"});
    Acciones().Add({"AccionEliminarFiltroHistoEquipos", "Eliminar Filtro del Histórico de Equipos"});
  }
};

// Separators become "-", so comparing the list checks the grouping of the entries as well as their
// order.
QStringList TextosMenuHistoAverEqui(const QWidget& grid) {
  QStringList textos;
  for (const QAction* a : grid.actions()) textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return textos;
}

TEST_F(VentanasAveriasEquiTest, LosMenusDelHistoricoOfrecenSusAccionesYElFiltroDeLaPrincipal) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  // Declared before the window that takes it as owner, so it is destroyed after it.
  TPrincipalHistoAverEquiSimulada principal;
  TFormHistoAverEqui ventana(ctx(), ini_, &principal);
  ventana.Refrescar();
  EXPECT_EQ(TextosMenuHistoAverEqui(*ventana.GridHistoAveriasEqui),
            (QStringList{"Eliminar", "Imprimir", "Filtrar", "Eliminar Filtro", "-", "Buscar Avería",
                         "Buscar Siguiente", "-", "Ver Documento 1", "Ver Documento 2", "-",
                         "Ocultar/Visualizar Columnas"}));
  EXPECT_EQ(TextosMenuHistoAverEqui(*ventana.GridHistoEqui),
            (QStringList{"Eliminar registro", "Buscar", "Buscar Siguiente", "-", "Filtrar Histórico de Equipos",
                         "Eliminar Filtro del Histórico de Equipos", "-", "Ocultar/Visualizar Columnas"}));
  // The deletions are the Eliminar entry's submenu.
  QAction* eliminar = ventana.GridHistoAveriasEqui->actions().value(0);
  ASSERT_NE(eliminar->menu(), nullptr);
  QStringList subentradas;
  for (const QAction* a : eliminar->menu()->actions()) subentradas << a->text();
  EXPECT_EQ(subentradas,
            (QStringList{"Registro Seleccionado", "Registros de Equipo Seleccionado", "Todos los Registros"}));
  // An entry runs its button: "Filtrar" opens the filter.
  common::TModalesSimulados modales([](common::tFormBase&) { return int(QDialog::Rejected); });
  // Index 2 is "Filtrar" and index 3 "Eliminar Filtro" in the list compared above; a new entry
  // ahead of them shifts both.
  ventana.GridHistoAveriasEqui->actions().value(2)->trigger();
  EXPECT_EQ(modales.Mostrados().size(), 1);
  // An entry follows its button's state.
  auto* quitar = ventana.findChild<QToolButton*>("AccionEliminarFiltroHistoAver");
  ASSERT_NE(quitar, nullptr);
  EXPECT_EQ(ventana.GridHistoAveriasEqui->actions().value(3)->isEnabled(), quitar->isEnabled());
  // The main window's filter reaches the machines' list: after it, the
  // window shows the machines again.
  ventana.GridHistoEqui->setRowCount(0);
  // The grid was emptied by hand just before and the action does nothing of its own here, so the
  // row can only return because the window listens to the trigger and fills the list again.
  principal.Acciones().Find("AccionEliminarFiltroHistoEquipos")->trigger();
  EXPECT_EQ(ventana.GridHistoEqui->rowCount(), 1);
}

}  // namespace
}  // namespace equipos::testing
