/*
 * Shows real windows and checks where the layouts put their widgets: a box layout that wraps its
 * items into rows, a scroll area around a tall pane, and grid columns widened to their titles.
 * Positions are read only after show() and processEvents(), since a layout places its widgets
 * then. The limits come mainly from size hints and font metrics, so they follow the font in use.
 */
#include "platform/flow_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QHeaderView>
#include <set>

#include "platform/grid/header_titles.h"
#include "platform/scroll_pane.h"

namespace platform {
namespace {

// A window with a toolbar of ten long buttons over a body.
struct TVentanaBarra {
  // ventana owns the rest: addLayout hands barra over to its layout, and the buttons become its
  // children, so the raw pointers need no delete and must not be used after it.
  QWidget ventana;
  TFlowLayout* barra = new TFlowLayout;
  std::vector<QPushButton*> botones;
  TVentanaBarra() {
    auto* raiz = new QVBoxLayout(&ventana);
    raiz->addLayout(barra);
    for (int i = 0; i < 10; ++i) {
      auto* b = new QPushButton(QStringLiteral("Botón largo número %1").arg(i));
      botones.push_back(b);
      barra->addWidget(b);
    }
    barra->addStretch();
    raiz->addWidget(new QLabel(QStringLiteral("cuerpo")), 1);
  }
  // Sums the hints without gaps or margins, so a real single row is wider than this. That is why
  // the wide case below adds 200.
  int AnchoEnFila() const {
    int ancho = 0;
    for (const QPushButton* b : botones) ancho += b->sizeHint().width();
    return ancho;
  }
};

TEST(FlowLayout, ANarrowWindowWrapsTheButtonsAndShowsEachWhole) {
  TVentanaBarra v;
  const int ancho_fila = v.AnchoEnFila();
  // The window may be far narrower than the buttons in one row.
  EXPECT_LT(v.ventana.minimumSizeHint().width(), ancho_fila / 3);
  // One window is resized from wide to narrow, so the later passes lay out again what is already
  // shown. The number of rows at 700 depends on the font and is left open.
  for (int ancho : {ancho_fila + 200, 700, 400}) {
    v.ventana.resize(ancho, 400);
    v.ventana.show();
    QApplication::processEvents();
    // Buttons of one row share their top, so the distinct y values count the rows.
    std::set<int> filas;
    for (const QPushButton* b : v.botones) {
      EXPECT_GE(b->width(), b->sizeHint().width()) << ancho << " " << b->text().toStdString();
      EXPECT_LE(b->geometry().right(), v.ventana.width()) << ancho << " " << b->text().toStdString();
      filas.insert(b->y());
    }
    // The rows do not overlap the body below them.
    const QLabel* cuerpo = v.ventana.findChild<QLabel*>();
    for (const QPushButton* b : v.botones) EXPECT_LE(b->geometry().bottom(), cuerpo->y()) << ancho;
    if (ancho > ancho_fila) {
      EXPECT_EQ(filas.size(), 1u);
    }
    if (ancho == 400) {
      EXPECT_GE(filas.size(), 4u);
    }
  }
}

TEST(FlowLayout, ItIsABoxToItsUsers) {
  TVentanaBarra v;
  auto* caja = qobject_cast<QBoxLayout*>(v.barra);
  ASSERT_NE(caja, nullptr);
  const int antes = caja->count();
  auto* nuevo = new QPushButton(QStringLiteral("Nuevo"));
  // The stretch counts as an item: with ten buttons and the stretch count() is 11, so index 10
  // puts the new button between the last one and the stretch.
  caja->insertWidget(caja->count() - 1, nuevo);  // before the stretch
  EXPECT_EQ(caja->count(), antes + 1);
  v.ventana.resize(2000, 300);
  v.ventana.show();
  QApplication::processEvents();
  EXPECT_GT(nuevo->x(), v.botones.back()->x());
  EXPECT_EQ(nuevo->y(), v.botones.back()->y());
}

TEST(FlowLayout, ALowItemIsCentredInItsRow) {
  TVentanaBarra v;
  auto* cuenta = new QLabel(QStringLiteral("5"));
  v.barra->insertWidget(0, cuenta);
  v.ventana.resize(500, 300);
  v.ventana.show();
  QApplication::processEvents();
  // With equal heights, centring and aligning to the top would look the same. The tolerance of 1
  // below covers the rounding of integer centres.
  ASSERT_LT(cuenta->height(), v.botones[0]->height());
  EXPECT_NEAR(cuenta->geometry().center().y(), v.botones[0]->geometry().center().y(), 1);
}

TEST(ScrollPane, ATallPaneLetsItsWindowFitAndKeepsItsFields) {
  auto* campos = new QWidget;
  campos->setObjectName(QStringLiteral("Tecnicos"));
  auto* capa = new QVBoxLayout(campos);
  for (int i = 0; i < 40; ++i) capa->addWidget(new QLabel(QStringLiteral("Campo %1:").arg(i)));
  const int alto = campos->minimumSizeHint().height();
  QWidget ventana;
  auto* raiz = new QVBoxLayout(&ventana);
  QScrollArea* area = ScrollPane(campos);
  raiz->addWidget(area);
  EXPECT_EQ(area->objectName(), "TecnicosDesplazable");
  EXPECT_EQ(area->widget(), campos);
  EXPECT_LT(ventana.minimumSizeHint().height(), alto / 2);
  ventana.resize(400, 300);
  ventana.show();
  QApplication::processEvents();
  // The fields keep their height; the area scrolls through them.
  EXPECT_GT(campos->height(), area->viewport()->height());
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  for (const QLabel* l : campos->findChildren<QLabel*>()) EXPECT_GE(l->height(), l->minimumSizeHint().height());
  // A search from the window still reaches the fields, though the scroll area now stands between
  // them.
  EXPECT_EQ(ventana.findChild<QLabel*>(), campos->findChild<QLabel*>());
}

TEST(HeaderTitles, ColumnsGrowToTheirTitlesAndWideOnesStay) {
  QStandardItemModel modelo(1, 3);
  modelo.setHorizontalHeaderLabels({"Depósito Preferente del vehículo", "Km", "Propio"});
  QTableView tabla;
  tabla.setModel(&modelo);
  // Columns 0 and 2 start narrower than their titles and must grow; column 1 starts wider than
  // "Km" and must keep its 300.
  tabla.setColumnWidth(0, 30);
  tabla.setColumnWidth(1, 300);
  tabla.setColumnWidth(2, 10);
  grid::WidenToTitles(tabla);
  const QFontMetrics fm = tabla.horizontalHeader()->fontMetrics();
  EXPECT_GT(tabla.columnWidth(0), fm.horizontalAdvance("Depósito Preferente del vehículo"));
  EXPECT_EQ(tabla.columnWidth(1), 300);
  EXPECT_GT(tabla.columnWidth(2), fm.horizontalAdvance("Propio"));
}

}  // namespace
}  // namespace platform
