/*
 * Builds the frame of a list window and the behaviour around it. CrearVentanaLista returns the
 * buttons it made, and MenuEmergente can turn such a list into a pop-up menu whose items click
 * those buttons. The width helpers measure the grid against its window, and the search dialog is
 * looked up before one is created.
 */
#include "app/lists/forms/ventana_lista.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "common/buscar_texto.h"
#include "platform/flow_layout.h"
#include "platform/grid/db_grid.h"

namespace app::lists {

TVentanaLista CrearVentanaLista(QWidget& ventana, const std::vector<std::pair<QString, QString>>& botones,
                                const QString& contador, const QString& grid, engine::TDataSource& fuente,
                                std::vector<platform::grid::TGridColumn> columnas) {
  TVentanaLista v;
  auto* raiz = new QVBoxLayout(&ventana);
  auto* barra = new platform::TFlowLayout;
  for (const auto& [texto, nombre] : botones) {
    // The window is the parent of each button, so it deletes them; the returned vector just points
    // at them.
    auto* b = new QPushButton(texto, &ventana);
    b->setObjectName(nombre);
    barra->addWidget(b);
    v.botones.push_back(b);
  }
  barra->addStretch();
  v.contador = new QLabel(&ventana);
  v.contador->setObjectName(contador);
  barra->addWidget(v.contador);
  raiz->addLayout(barra);
  v.grid = new platform::grid::TDBGrid(&ventana);
  v.grid->setObjectName(grid);
  v.grid->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  v.grid->SetDataSource(&fuente);
  v.grid->SetColumns(std::move(columnas));
  raiz->addWidget(v.grid);
  return v;
}

bool TeclaDeLista(const QKeyEvent& tecla, const std::function<void()>& anadir, const std::function<void()>& eliminar,
                  const std::function<void()>& editar) {
  switch (tecla.key()) {
    case Qt::Key_Insert:
      anadir();
      return true;
    case Qt::Key_Delete:
      eliminar();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      editar();
      return true;
    default:
      return false;
  }
}

void MenuEmergente(QWidget& grid, const std::vector<QPushButton*>& botones) {
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QPushButton* boton : botones) {
    // A null button gives an action with empty text, made a separator below. The caption is copied
    // here, so a later change to the button's text does not reach the menu.
    auto* accion = new QAction(boton != nullptr ? boton->text() : QString(), &grid);
    if (boton == nullptr) {
      accion->setSeparator(true);
    } else {
      // The button is the connection's context, so destroying it drops the connection before the
      // captured pointer can dangle.
      QObject::connect(accion, &QAction::triggered, boton, [boton] {
        if (boton->isEnabled()) boton->click();
      });
    }
    grid.addAction(accion);
  }
}

void AnchoParaColumnas(QWidget& ventana, QTableView& grid) {
  // Pending layout changes are applied first, otherwise the widths read below could be out of
  // date.
  if (ventana.layout() != nullptr) ventana.layout()->activate();
  const int titulos = grid.verticalHeader()->isVisible() ? grid.verticalHeader()->width() : 0;
  const int columnas = grid.horizontalHeader()->length() + titulos;
  const int necesario = columnas + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
  // Adds to the needed grid width whatever the window has around the grid: a window of 800 with a
  // grid of 780 that needs 900 becomes 920.
  int ancho = ventana.width() + necesario - grid.width();
  if (const QScreen* pantalla = ventana.screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
  if (ancho > ventana.width()) ventana.resize(ancho, ventana.height());
}

void AnchoSegunColumnas(QWidget& ventana, QTableView& grid) {
  AnchoParaColumnas(ventana, grid);
  // The grid sizes its columns again by the rows it shows once on screen.
  QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionResized, &ventana,
                   [&ventana, &grid] { AnchoParaColumnas(ventana, grid); });
}

common::TFormBuscarTexto& BusquedaTexto(QWidget& ventana) {
  if (common::FormBuscarTexto != nullptr) return *common::FormBuscarTexto;
  auto* propia = ventana.findChild<common::TFormBuscarTexto*>(QString(), Qt::FindDirectChildrenOnly);
  // The new dialog becomes a direct child of the window, which is how findChild meets it on the
  // next call.
  return propia != nullptr ? *propia : *new common::TFormBuscarTexto(&ventana);
}

}  // namespace app::lists
