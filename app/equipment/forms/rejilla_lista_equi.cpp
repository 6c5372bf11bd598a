/*
 * Builds the equipment windows' list grid, fills it with machines and wraps it in a panel under a
 * count label. Painting copies the page's rows into new cells and then follows the page's current
 * row; the count's text is left to the caller.
 */
#include "app/equipment/forms/rejilla_lista_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/equipment/pagina_equipos.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "platform/grid/header_titles.h"

namespace equipos {

QTableWidget* RejillaListaEqui(const char* nombre, const QStringList& titulos) {
  QTableWidget* t = kit::CrearRejillaLista(nombre, titulos);
  t->horizontalHeader()->setStretchLastSection(true);
  platform::grid::WidenToTitles(*t);
  return t;
}

void PintarRejillaEquipos(QTableWidget& grid, const TPaginaEquipos& equipos) {
  const auto& filas = equipos.Filas();
  grid.setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaEquipo& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.Matricula, f.CodEquipo, f.Tipo, common::FormatearNumero(f.Horas, 2),
                              f.MatriVehi};
    for (int c = 0; c < 5; ++c) grid.setItem(i, c, new QTableWidgetItem(textos[c]));
    // Later code can identify the machine from this value, whatever the cell shows.
    grid.item(i, 0)->setData(Qt::UserRole, f.Codigo);
    // Needs the cell created just above, since item() gives null for an empty one.
    grid.item(i, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  const int actual = equipos.FilaActual();
  // A negative row leaves the grid's current cell alone.
  if (actual >= 0) grid.setCurrentCell(actual, 0);
}

QWidget* PanelEquipos(QTableWidget* grid, QLabel*& cuenta, const char* nombre) {
  auto* panel = new QWidget;
  if (nombre != nullptr) panel->setObjectName(QLatin1String(nombre));
  auto* capa = new QVBoxLayout(panel);
  capa->setContentsMargins(0, 0, 0, 0);
  cuenta = new QLabel;
  cuenta->setObjectName("PnlNumRegEqui");
  // The layout makes the panel parent of label and grid, so both die with it.
  capa->addWidget(cuenta);
  capa->addWidget(grid, 1);
  return panel;
}

}  // namespace equipos
