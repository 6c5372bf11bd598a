// The census of every window (GarventoMU --census) on the sample database:
// each page and each window the actions open is pictured and described, and
// every failed check is either a known defect listed below or a failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/programa/censo.h"
#include "common/controles_fecha.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/memory_dataset.h"
#include "platform/grid/db_grid.h"
#include "platform/report/prepared_report.h"
#include "tests/app/shell/core/servidor_fixture.h"
#include "tests/app/shell/program/proceso.h"

namespace app::shell {
namespace {

namespace fs = std::filesystem;
using testing::TProceso;
using testing::TServidorPrueba;

// The failures the census finds today (window, check, what it shows); an
// entry goes when its defect is mended (the test then says so), and none is
// added for a new window.
struct TDefectoConocido {
  const char* ventana;
  const char* prueba;
  const char* motivo;
};

// What the program is asked to do as it does: a new workstation's
// breakdowns pages (vehicles' and machines') start with the in-the-workshop
// filter, and the sample can hold no open breakdown (none on a vehicle or
// machine in service); the census pictures each page again with the filter
// removed. The machines' works history names its remove-filter button
// "EliminarFiltro", as the program captions it.
const std::vector<TDefectoConocido> kDefectosConocidos = {
    {"pagina:TsEquipos/Trabajos:AccionVerHistorico", "nombre-campo",
     "the works history's remove-filter button keeps its own caption \"EliminarFiltro\""},
    {"pagina:TsAverias", "filtro-oculta",
     "a workstation without its breakdowns settings starts with the in-the-workshop filter"},
    {"pagina:TsEquipos/Averías", "filtro-oculta",
     "a workstation without the machines' breakdowns settings starts with the in-the-workshop filter"},
};

struct TFallo {
  std::string ventana, prueba, detalle;
};

std::vector<TFallo> LeerFallos(const std::string& fichero) {
  std::vector<TFallo> fallos;
  std::ifstream f(fichero);
  std::string linea;
  while (std::getline(f, linea)) {
    std::istringstream campos(linea);
    TFallo fallo;
    std::getline(campos, fallo.ventana, '\t');
    std::getline(campos, fallo.prueba, '\t');
    std::getline(campos, fallo.detalle);
    fallos.push_back(fallo);
  }
  return fallos;
}

// The checks on a window made to fail each of them once, beside controls
// that pass.
TEST(CensoRevision, EachCheckFindsItsFaultAndPassesTheSoundControls) {
  QDialog ventana;
  ventana.setWindowTitle("Configuración");
  ventana.setMinimumSize(1400, 500);
  ventana.resize(1400, 900);
  auto* capa = new QVBoxLayout(&ventana);
  for (const char* texto : {"KMANTELACION:", "HorasMob", "Kilómetros:", "Fecha Próximo Mantenimiento"})
    capa->addWidget(new QLabel(texto));
  auto* estrecha = new QLabel("Importe total de los materiales");
  estrecha->setFixedWidth(30);
  capa->addWidget(estrecha);
  auto* boton = new QPushButton("Seleccionar Mantenimiento");
  boton->setFixedWidth(40);
  capa->addWidget(boton);
  capa->addWidget(new QPushButton("Aceptar"));
  for (const char* numero : {"0.00", "1.234,50", "215.500"}) capa->addWidget(new QLineEdit(numero));
  // Number edits: the thousands grouped; a plain text edit may hold digits.
  for (const char* numero : {"215500", "245.000", "18,40"}) {
    auto* edit = new QLineEdit(numero);
    edit->setObjectName(QStringLiteral("EditNumero") + numero);
    common::PrepararEditNumero(edit, true, false);
    capa->addWidget(edit);
  }
  capa->addWidget(new QLineEdit("947100200"));
  QStandardItemModel modelo(2, 2);
  modelo.setHorizontalHeaderLabels({"S_EMPRESA", "Matrícula"});
  modelo.setItem(0, 1, new QStandardItem("1234-BCD"));
  auto* tabla = new QTableView;
  tabla->setModel(&modelo);
  tabla->setColumnWidth(1, 120);
  capa->addWidget(tabla);
  ventana.show();
  QCoreApplication::processEvents();

  const programa::TRevisionVentana r = programa::RevisarVentana(ventana, ventana, "prueba");
  const QStringList esperados = {
      "prueba\ttamano\t1400x900",
      "prueba\tminimo\t1400x500",
      "prueba\tnombre-campo\tetiqueta \"KMANTELACION:\"",
      "prueba\tnombre-campo\tetiqueta \"HorasMob\"",
      "prueba\trecortado\tetiqueta \"Importe total de los materiales\"",
      "prueba\trecortado\tboton \"Seleccionar Mantenimiento\"",
      "prueba\tnumero\tcampo  \"0.00\"",
      "prueba\tnumero\tcampo EditNumero215500 \"215500\"",
      "prueba\tnombre-campo\tcolumna \"S_EMPRESA\"",
      "prueba\tfila-vacia\tQTableView fila 2",
  };
  QStringList fallos = r.Fallos;
  fallos.sort();
  QStringList ordenados = esperados;
  ordenados.sort();
  EXPECT_EQ(fallos.join("\n").toStdString(), ordenados.join("\n").toStdString());
  const QString hechos = r.Hechos.join(" | ");
  EXPECT_TRUE(hechos.contains("etiqueta \"Importe total de los materiales\"!")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("boton \"Aceptar\" |")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("grid QTableView 2/-1 \";1234-BCD\" \";\"")) << hechos.toStdString();
}

// The sharper checks, each on a made-up window that shows its fault beside
// a control that passes: bold titles, cells and combo texts cut, check boxes
// without a caption, English button texts, a filter hiding every row, and
// actions on a row enabled over empty lists.
TEST(CensoRevision, TheSharperChecksFindTheirFaults) {
  common::tFormBase ventana;
  ventana.setWindowTitle("Avisos");
  ventana.resize(900, 600);
  auto* capa = new QVBoxLayout(&ventana);
  // A bold title in a column as wide as its normal text; a cell cut.
  QStandardItemModel modelo(1, 3);
  modelo.setHorizontalHeaderLabels({"Tipo de Control", "Operario", "Km"});
  modelo.setItem(0, 1, new QStandardItem("LUIS FERNÁNDEZ GARCÍA"));
  modelo.setItem(0, 2, new QStandardItem("12"));
  auto* tabla = new QTableView;
  tabla->setModel(&modelo);
  QFont negrita = tabla->horizontalHeader()->font();
  negrita.setBold(true);
  modelo.setHeaderData(0, Qt::Horizontal, negrita, Qt::FontRole);
  tabla->setColumnWidth(0, tabla->horizontalHeader()->fontMetrics().horizontalAdvance("Tipo de Control") + 5);
  tabla->setColumnWidth(1, 90);
  tabla->setColumnWidth(2, 60);
  capa->addWidget(tabla);
  // A combo cut, one that fits.
  auto* corto = new QComboBox;
  corto->setObjectName("CbCorto");
  corto->addItem("FRENOS Y NEUMÁTICOS DEL NORTE SL");
  corto->setFixedWidth(70);
  capa->addWidget(corto);
  auto* ancho = new QComboBox;
  ancho->addItem("SI");
  capa->addWidget(ancho);
  // Check boxes: one without a caption, one with its own, one named by a label.
  auto* sin = new QCheckBox;
  sin->setObjectName("CbSinTitulo");
  capa->addWidget(sin);
  capa->addWidget(new QCheckBox("Delantera izquierda"));
  auto* con_etiqueta = new QCheckBox;
  auto* etiqueta = new QLabel("Trasera derecha");
  etiqueta->setBuddy(con_etiqueta);
  capa->addWidget(etiqueta);
  capa->addWidget(con_etiqueta);
  capa->addWidget(new QPushButton("Cancel"));
  capa->addWidget(new QPushButton("Cancelar"));
  // A list of a table whose filter hides its rows.
  engine::TMemoryDataSet datos;
  datos.FieldDefs().Add("MATRICULA", engine::TFieldType::ftString, 10);
  datos.Open();
  datos.AppendRecord({engine::TValue(std::string("1234-BCD"))});
  datos.SetRecordFilter([](engine::TDataSet&) { return false; });
  datos.SetFilter("MATRICULA = 'NINGUNA'");
  datos.SetFiltered(true);
  engine::TDataSource fuente;
  fuente.SetDataSet(&datos);
  auto* lista = new platform::grid::TDBGrid;
  lista->setObjectName("GridFiltrada");
  lista->SetDataSource(&fuente);
  lista->SetColumns({{"MATRICULA", "Matrícula", 120}});
  capa->addWidget(lista);
  ventana.Acciones().Add({"AccionEditarAviso", "&Editar"});
  ventana.Acciones().Add({"AccionAnadirAviso", "&Añadir"});
  ventana.show();
  QCoreApplication::processEvents();

  programa::TRevisionVentana r = programa::RevisarVentana(ventana, ventana, "p");
  QStringList esperados = {
      "p\trecortado\tcolumna \"Tipo de Control\"",
      "p\trecortado\tQTableView celda \"LUIS FERNÁNDEZ GARCÍA\" bajo \"Operario\"",
      "p\trecortado\tcombo CbCorto \"FRENOS Y NEUMÁTICOS DEL NORTE SL\"",
      "p\tsin-titulo\tQCheckBox CbSinTitulo",
      "p\tingles\tboton \"Cancel\"",
      "p\tfiltro-oculta\tGridFiltrada \"MATRICULA = 'NINGUNA'\"",
  };
  r.Fallos.sort();
  esperados.sort();
  EXPECT_EQ(r.Fallos.join("\n").toStdString(), esperados.join("\n").toStdString());
  EXPECT_TRUE(datos.Filtered()) << "the check puts the filter back";

  // With every list empty, the row actions enabled are a fault; with rows, not.
  tabla->hide();
  QCoreApplication::processEvents();
  r = programa::RevisarVentana(ventana, ventana, "p");
  EXPECT_TRUE(r.Fallos.contains("p\taccion-sin-filas\tAccionEditarAviso")) << r.Fallos.join("\n").toStdString();
  EXPECT_FALSE(r.Fallos.join("\n").contains("AccionAnadirAviso"));
  lista->hide();
  tabla->show();
  QCoreApplication::processEvents();
  r = programa::RevisarVentana(ventana, ventana, "p");
  EXPECT_FALSE(r.Fallos.join("\n").contains("accion-sin-filas"));
}

// A module's own list (no dataset) shown empty by the window's filter: the
// remove-filter action fills it, which the check reports; a list it leaves
// empty is no fault, and with no empty list the action is not run.
TEST(CensoRevision, ListsAFilterLeavesEmptyAreFoundByRemovingIt) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* averias = new QTableWidget(0, 2);
  averias->setObjectName("GridAverias");
  auto* grupos = new QTableWidget(0, 1);
  grupos->setObjectName("GridGrupos");
  capa->addWidget(averias);
  capa->addWidget(grupos);
  ventana.show();
  QCoreApplication::processEvents();
  int ejecutada = 0;
  // The filter in force (in the workshop) hides the two repaired breakdowns.
  const auto quitar = [&] {
    ++ejecutada;
    averias->setRowCount(2);
  };
  EXPECT_EQ(programa::ListasOcultasPorFiltro(ventana, quitar), QStringList{"GridAverias 0 -> 2 filas"});
  EXPECT_EQ(ejecutada, 1);
  // The lists show rows (the groups list aside, empty under no filter too).
  grupos->hide();
  EXPECT_TRUE(programa::ListasOcultasPorFiltro(ventana, quitar).isEmpty());
  EXPECT_EQ(ejecutada, 1) << "nothing to find: the filter is left as it is";
  // A filter that hides nothing: the list stays empty.
  grupos->show();
  averias->hide();
  EXPECT_TRUE(programa::ListasOcultasPorFiltro(ventana, [&] { ++ejecutada; }).isEmpty());
  EXPECT_EQ(ejecutada, 2);

  for (const char* quita : {"AccionEliminarFiltroAverVehi", "AccionEliminaFiltro", "AccionEliminarFiltroHorasVehi"})
    EXPECT_TRUE(programa::AccionQuitaFiltro(quita)) << quita;
  for (const char* otra : {"AccionFiltroAveriasVehi", "AccionEliminarAveria", "BtnEliminarFiltro"})
    EXPECT_FALSE(programa::AccionQuitaFiltro(otra)) << otra;
}

TEST(CensoRevision, ActionsThatChangeDataOrLeaveAreNotRun) {
  for (const char* fuera : {"AccionSalir", "AccionBorrarDatosDePrueba", "AccionEliminarMatri", "AccionRepararTablas",
                            "AccionRecuperarCopiaSeg", "AccionCopiaSeg", "AccionEliminaEquipo", "AccionBorraLinea"})
    EXPECT_TRUE(programa::AccionFueraDelCenso(fuera)) << fuera;
  for (const char* dentro : {"AccionPersonal", "AccionEditarMatri", "AccionAnadirMatri", "AccionConfiguracion",
                             "AccionEliminaFiltro", "AccionEliminarFiltroHisto"})
    EXPECT_FALSE(programa::AccionFueraDelCenso(dentro)) << dentro;
  // By what the caption says, whatever the name.
  for (const char* fuera : {"&Eliminar Equipo", "Dar de Baja", "Borrar líneas", "Copia de Seguridad"})
    EXPECT_TRUE(programa::TextoFueraDelCenso(fuera)) << fuera;
  for (const char* dentro : {"&Stock", "Pedidos", "Facturas", "Buscar", "Filtrar", "Eliminar Filtro",
                             "Pasar Pedidos al Histórico"})
    EXPECT_FALSE(programa::TextoFueraDelCenso(dentro)) << dentro;
}

// A report's column titles as the orders listing drew them: a bold title
// wider than its column runs into the next ("REFERENCIATIPO"); one that
// fits, a wrapped note, a value cut at its column and a page number are not
// faults.
TEST(CensoRevision, ReportTextsWiderThanTheirPlaceAreFound) {
  using platform::report::DrawItem;
  platform::report::PreparedReport informe;
  informe.paper_mm = QSizeF(210, 297);
  QFont negrita("DejaVu Sans");
  negrita.setPointSizeF(8);
  negrita.setBold(true);
  const auto texto = [&](const QString& t, double x, double ancho, bool ajustar = false) {
    DrawItem item;
    item.text = t;
    item.rect = QRectF(x, 20, ancho, 5);
    item.clip = QRectF(0, 18, 210, 10);
    item.font = negrita;
    item.word_wrap = ajustar;
    return item;
  };
  platform::report::PreparedPage pagina;
  DrawItem dato = texto("ACEITE MOTOR 10W40 (LITRO)", 100, 10);
  dato.font.setBold(false);  // a value cut at its column's edge, as reports print them
  pagina.items = {texto("REFERENCIA", 10, 10), texto("TIPO", 20, 20), texto("IMPORTE", 40, 30),
                  texto("Una nota larga que se ajusta a varias líneas del informe", 70, 20, true), dato};
  DrawItem numero = texto("Pág. %1", 180, 20);
  numero.type = DrawItem::Type::PageNumber;
  pagina.items.push_back(numero);
  informe.pages = {pagina, pagina, pagina};
  const QStringList desbordados = programa::TextosDesbordados(informe);
  ASSERT_EQ(desbordados.size(), 1) << desbordados.join('\n').toStdString();
  EXPECT_TRUE(desbordados[0].startsWith("página 1 \"REFERENCIA\"")) << desbordados[0].toStdString();
  informe.pages[0].items[0].rect.setWidth(30);
  EXPECT_TRUE(programa::TextosDesbordados(informe, 1).isEmpty());

  // A value cut where the next column's text starts reads as one with it
  // ("FRENOS Y NEUMÁTICOS DEL NORTE SL" cut and followed by "01/02/2025");
  // a value aligned right is cut on its left, against the previous text.
  const auto valor = [&](const QString& t, double x, double ancho, Qt::Alignment alineado) {
    DrawItem item = texto(t, x, ancho);
    item.font.setBold(false);
    item.alignment = alineado | Qt::AlignVCenter;
    return item;
  };
  platform::report::PreparedPage valores;
  valores.items = {valor("FRENOS Y NEUMÁTICOS DEL NORTE SL", 10, 20, Qt::AlignLeft), valor("01/02/2025", 30, 20, Qt::AlignLeft),
                   valor("LITROS", 52, 16, Qt::AlignLeft), valor("1.234.567.890,00", 68, 8, Qt::AlignRight),
                   valor("ACEITE MOTOR 10W40 (LITRO)", 100, 10, Qt::AlignLeft), valor("12,00", 115, 10, Qt::AlignRight)};
  informe.pages = {valores};
  QStringList cortados = programa::TextosDesbordados(informe);
  cortados.sort();
  ASSERT_EQ(cortados.size(), 2) << cortados.join('\n').toStdString();
  EXPECT_TRUE(cortados[0].startsWith("página 1 \"1.234.567.890,00\"")) << cortados[0].toStdString();
  EXPECT_TRUE(cortados[1].startsWith("página 1 \"FRENOS Y NEUMÁTICOS")) << cortados[1].toStdString();
}

// A header that highlights the selection draws the titles of a selected row
// bold: a title that fits in the normal type is cut once its row is chosen.
TEST(CensoRevision, ATitleTheSelectedRowMakesBoldIsMeasuredBold) {
  QDialog ventana;
  ventana.setWindowTitle("Historico de Mantenimientos");
  auto* capa = new QVBoxLayout(&ventana);
  QStandardItemModel modelo(1, 1);
  modelo.setHorizontalHeaderLabels({"Tareas Mantenimiento"});
  modelo.setItem(0, 0, new QStandardItem("CAMBIO DE ACEITE"));
  auto* tabla = new QTableView;
  tabla->setObjectName("GridHistoTarMantto");
  tabla->setModel(&modelo);
  tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabla->horizontalHeader()->setHighlightSections(true);
  tabla->setColumnWidth(0, tabla->horizontalHeader()->fontMetrics().horizontalAdvance("Tareas Mantenimiento") + 5);
  capa->addWidget(tabla);
  ventana.show();
  QCoreApplication::processEvents();
  const QString cortado = "p\trecortado\tcolumna \"Tareas Mantenimiento\"";
  EXPECT_FALSE(programa::RevisarVentana(ventana, ventana, "p").Fallos.contains(cortado));
  tabla->selectRow(0);
  EXPECT_TRUE(programa::RevisarVentana(ventana, ventana, "p").Fallos.contains(cortado));
  tabla->horizontalHeader()->setHighlightSections(false);
  EXPECT_FALSE(programa::RevisarVentana(ventana, ventana, "p").Fallos.contains(cortado));
}

// What a report prints that a reader stops at: the library's English page
// number, the title twice on a page, a heading alone on its line with
// nothing after its colon; the Spanish page number, a title once, a caption
// followed by its value and a record's empty field beside others pass.
TEST(CensoRevision, ReportPagesInEnglishTitlesTwiceAndEmptyCaptionsAreFound) {
  using platform::report::DrawItem;
  platform::report::PreparedReport informe;
  informe.paper_mm = QSizeF(210, 297);
  const auto texto = [](const QString& t, double x, double y, double puntos, bool negrita = false) {
    DrawItem item;
    item.text = t;
    item.rect = QRectF(x, y, 60, 5);
    item.clip = QRectF(0, 0, 210, 297);
    item.font = QFont("DejaVu Sans");
    item.font.setPointSizeF(puntos);
    item.font.setBold(negrita);
    return item;
  };
  const auto numero = [&](const QString& plantilla, double y) {
    DrawItem item = texto(plantilla, 150, y, 8);
    item.type = DrawItem::Type::PageNumber;
    item.page_number = 1;
    return item;
  };
  platform::report::PreparedPage sana;
  sana.items = {texto("Informe de Repostajes", 10, 10, 14, true), texto("Matrícula:", 10, 20, 8, true),
                texto("1234-BCD", 75, 20, 8), texto("Fecha", 10, 30, 8, true), texto("Litros", 75, 30, 8, true),
                texto("01/02/2025", 10, 35, 8), texto("150,00", 75, 35, 8), numero("Pág. %1 de %2", 280),
                // A record's line of captioned fields, the last one empty.
                texto("Estado:", 10, 50, 8, true), texto("Pendiente", 40, 50, 8), texto("Fecha Abono:", 110, 50, 8, true)};
  informe.pages = {sana};
  EXPECT_TRUE(programa::TextosInformeDudosos(informe).isEmpty())
      << programa::TextosInformeDudosos(informe).join('\n').toStdString();

  platform::report::PreparedPage mala = sana;
  mala.items.push_back(texto("Informe de Repostajes", 10, 15, 14, true));
  mala.items.push_back(texto("Informe General de Gastos:", 10, 45, 8, true));
  mala.items.push_back(numero("Page %1", 285));
  informe.pages = {mala};
  QStringList dudosos = programa::TextosInformeDudosos(informe);
  dudosos.sort();
  QStringList esperados = {"dos-puntos-vacio\tpágina 1 \"Informe General de Gastos:\"",
                           "ingles\tpágina 1 \"Page 1\"",
                           "titulo-repetido\tpágina 1 \"Informe de Repostajes\""};
  esperados.sort();
  EXPECT_EQ(dudosos.join('\n').toStdString(), esperados.join('\n').toStdString());
}

// A window is described as it opens: a progress bar already full is a
// fault, an empty one is not.
TEST(CensoRevision, AProgressBarFullBeforeItsWorkStartsIsFound) {
  QDialog ventana;
  ventana.setWindowTitle("Reordenar");
  auto* capa = new QVBoxLayout(&ventana);
  auto* barra = new QProgressBar;
  barra->setObjectName("BarraProgreso");
  barra->setRange(0, 10);
  barra->setValue(0);
  capa->addWidget(barra);
  ventana.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(programa::RevisarVentana(ventana, ventana, "p").Fallos.join('\n').contains("progreso-lleno"));
  barra->setValue(10);
  EXPECT_EQ(programa::RevisarVentana(ventana, ventana, "p").Fallos.join('\n').toStdString(),
            "p\tprogreso-lleno\tBarraProgreso 10 de 10");
}

// An action's effect is waited for by the events it posted, not by a
// clock: a menu that a busy machine's closing timer shut before anyone
// looked still counts, a window shown at the end of a chain of posted
// events is there when the run returns, and a mute action shows nothing.
TEST(CensoRevision, AnActionsEffectIsSeenByItsEventsHoweverBusyTheMachine) {
  QWidget pagina;
  pagina.show();
  // The census's closer of menus left open, overdue on a loaded machine.
  QTimer cerrar;
  cerrar.setInterval(1);
  QObject::connect(&cerrar, &QTimer::timeout, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  cerrar.start();
  QPointer<QMenu> menu;
  EXPECT_EQ(programa::VentanasMostradasAlEjecutar([&] {
              QThread::msleep(50);  // the action runs long
              menu = new QMenu(&pagina);
              menu->setAttribute(Qt::WA_DeleteOnClose);
              menu->addAction("Vehículo Seleccionado");
              menu->popup(QPoint(10, 10));
            }),
            1);
  EXPECT_TRUE(menu.isNull() || !menu->isVisible()) << "the menu was closed before the census looked";
  cerrar.stop();

  QPointer<QDialog> dialogo;
  EXPECT_EQ(programa::VentanasMostradasAlEjecutar([&] {
              QTimer::singleShot(0, &pagina, [&] {
                QTimer::singleShot(0, &pagina, [&] {
                  dialogo = new QDialog(&pagina);
                  dialogo->show();
                });
              });
            }),
            1);
  ASSERT_FALSE(dialogo.isNull());
  EXPECT_TRUE(dialogo->isVisible());
  dialogo->close();

  EXPECT_EQ(programa::VentanasMostradasAlEjecutar([] {}), 0);
}

class CensoTest : public testing::ServidorTest {
 protected:
  void SetUp() override {
    ServidorTest::SetUp();
    runtime_ = testing::PrepararCarpetaPrograma(carpeta_);
  }
  std::string runtime_;
};

TEST_F(CensoTest, EveryWindowIsPicturedAndOnlyTheKnownDefectsFail) {
  const std::string guion = carpeta_.Ruta("guion.txt");
  std::ofstream(guion) << "puerto " << servidor_->Puerto() << "\nusuario Admin\nclave-fichero "
                       << carpeta_.Ruta("Admin.pw") << "\nhoy "
                       << testing::DiaPrueba().toString("yyyy-MM-dd").toStdString() << "\nsalida "
                       << carpeta_.Ruta("registro.txt") << "\n";
  const std::string censo = carpeta_.Ruta("censo");
  TProceso p(GARVENTOMU_PATH, {"--folder", carpeta_.Ruta("prog"), "--script", guion, "--census", censo}, runtime_);
  const int salida = p.Esperar(300);
  // CENSO_CARPETA keeps the census (pictures, censo.txt, fallos.txt) for a look.
  if (const char* conservar = std::getenv("CENSO_CARPETA"); conservar != nullptr && fs::exists(censo))
    fs::copy(censo, conservar, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_EQ(salida, 0) << testing::LeerFichero(carpeta_.Ruta("prog/GarventoMU_Errores.txt"));

  // Every line names a window and a picture that shows it.
  std::ifstream lineas(censo + "/censo.txt");
  std::string linea;
  std::set<std::string> ventanas;
  int pictures = 0;
  while (std::getline(lineas, linea)) {
    ASSERT_EQ(linea.rfind("ventana ", 0), 0u) << linea;
    ventanas.insert(linea.substr(8, linea.find(" |") - 8));
    const std::size_t png = linea.find("| png ");
    if (png == std::string::npos) continue;  // a dialog only
    const std::string fichero = linea.substr(png + 6, linea.find(" |", png + 6) - png - 6);
    const QImage imagen(QString::fromStdString(censo + "/" + fichero));
    ASSERT_FALSE(imagen.isNull()) << linea;
    EXPECT_GT(imagen.width(), 100) << linea;
    ++pictures;
  }
  // The pages of the built modules and the windows behind the main window's actions.
  for (const char* ventana : {"pagina:TsVehiculos", "pagina:TsMantto", "pagina:TsAlmacen",
                              "accion:AccionPersonal", "accion:AccionConfiguracion", "accion:AccionEditarMatri",
                              // the page's first button, shown again after another sub-page
                              "pagina:TsAlmacen:AccionAlmacenRepuestos", "pagina:TsMantto/Importes",
                              // an inner tab of the equipment page, and a button of it clicked with it shown
                              "pagina:TsEquipos/Averías", "pagina:TsEquipos/Averías:AccionFiltroAverEqui",
                              // the breakdowns page as a user sees it once the default filter is removed
                              "pagina:TsAverias:AccionEliminarFiltroAverVehi",
                              // the readings' hours sheet, on a vehicle that counts hours
                              "pagina:TsLecturas/Horas de Trabajo",
                              // the machines' chooser of a page's pop-up menu, and its dialogs
                              "pagina:TsEquipos/Averías:AccionAnadeEquipo", "pagina:TsEquipos/Averías:AccionFiltroEqui",
                              "pagina:TsEquipos/Mantenimiento:AccionEditaEquipo",
                              "pagina:TsEquipos/Combustible:AccionBuscarEquipo"})
    EXPECT_EQ(ventanas.count(ventana), 1u) << ventana;
  EXPECT_GT(pictures, 20);

  std::set<std::pair<std::string, std::string>> vistos;
  std::string nuevos;
  for (const TFallo& f : LeerFallos(censo + "/fallos.txt")) {
    vistos.insert({f.ventana, f.prueba});
    bool conocido = false;
    for (const TDefectoConocido& d : kDefectosConocidos) conocido = conocido || (f.ventana == d.ventana && f.prueba == d.prueba);
    if (!conocido) nuevos += f.ventana + "\t" + f.prueba + "\t" + f.detalle + "\n";
  }
  EXPECT_EQ(nuevos, "") << "windows failing the census (pictures in " << censo << ")";
  for (const TDefectoConocido& d : kDefectosConocidos) {
    EXPECT_EQ(vistos.count({d.ventana, d.prueba}), 1u)
        << d.ventana << " " << d.prueba << " passes now: take it out of the known defects";
  }
}

}  // namespace
}  // namespace app::shell
