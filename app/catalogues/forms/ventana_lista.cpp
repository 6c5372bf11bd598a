/*
 * Builds the body of a list window: a bar of buttons with a counter at its right end, and a data
 * grid below. The widgets are children of `ventana`, so the returned pointers are valid only while
 * that window lives.
 */
#include "app/catalogues/forms/ventana_lista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TVentanaLista CrearVentanaLista(QWidget& ventana, const std::vector<std::pair<QString, QString>>& botones,
                                const QString& contador, const QString& grid, engine::TDataSource& fuente,
                                std::vector<platform::grid::TGridColumn> columnas) {
  TVentanaLista v;
  auto* raiz = new QVBoxLayout(&ventana);
  auto* barra = new QHBoxLayout();
  for (const auto& [texto, nombre] : botones) {
    auto* b = new QPushButton(texto, &ventana);
    b->setObjectName(nombre);
    barra->addWidget(b);
    // Kept in the order of `botones`, so a caller can find a button by its position in the list it
    // passed. No signal is connected here.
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

}  // namespace catalogos::forms
