/*
 * Builds and fills the parts the equipment windows share: the persons panel and the detail under a
 * lines grid. The Crear functions return small structs of widget pointers that the window keeps
 * and passes back to PintarPersonasEpi and MostrarLineaEpi. The widgets belong to their Qt
 * parents, not to the structs.
 */
#include "app/ppe/forms/panel_personas_epi.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/ppe/pagina_epi.h"
#include "common/controles_fecha.h"

namespace ppe {

QTableWidget* RejillaListaEpi(const char* nombre, const QStringList& titulos) {
  QTableWidget* g = kit::CrearRejillaLista(nombre, titulos);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

TPanelPersonasEpi CrearPanelPersonasEpi(QSplitter& division, QWidget& ventana,
                                         const std::vector<TPersonaLista>& personas, const bool& pintando,
                                         std::function<void(int)> elegida) {
  auto* izquierda = new QWidget;
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  TPanelPersonasEpi panel;
  panel.lista = RejillaListaEpi("GridConductores", {"Personal"});
  iz->addWidget(panel.lista, 1);
  panel.cuenta = new QLabel;
  panel.cuenta->setObjectName("PnlNumReg");
  iz->addWidget(panel.cuenta);
  division.addWidget(izquierda);
  // personas and pintando are captured by reference and must outlive the connection, which ends
  // with ventana, its context object. elegida is moved in, so the handler owns it.
  QObject::connect(panel.lista, &QTableWidget::currentCellChanged, &ventana,
                   [&personas, &pintando, elegida = std::move(elegida)](int fila) {
                     // Row -1 means no current cell. The bounds check also covers a grid that has
                     // more rows than the list at that moment.
                     if (pintando || fila < 0 || fila >= static_cast<int>(personas.size())) return;
                     elegida(personas[static_cast<std::size_t>(fila)].codigo);
                   });
  return panel;
}

void PintarPersonasEpi(const TPanelPersonasEpi& panel, const std::vector<TPersonaLista>& personas, int actual) {
  panel.lista->setRowCount(static_cast<int>(personas.size()));
  for (int i = 0; i < static_cast<int>(personas.size()); ++i) {
    const TPersonaLista& p = personas[static_cast<std::size_t>(i)];
    auto* celda = new QTableWidgetItem(p.nombre);
    celda->setData(Qt::UserRole, p.codigo);
    panel.lista->setItem(i, 0, celda);
    // Moving the current cell fires the panel's handler, so the window must hold its painting flag
    // during this call or the selection would be reported as a new choice. If no code equals
    // actual, the selection is not moved.
    if (p.codigo == actual) panel.lista->setCurrentCell(i, 0);
  }
  panel.cuenta->setText(QString::number(personas.size()));
}

TDetalleLineaEpi CrearDetalleLineaEpi(QVBoxLayout& capa, const char* notas) {
  TDetalleLineaEpi detalle;
  detalle.notas = new QPlainTextEdit;
  detalle.notas->setObjectName(notas);
  detalle.notas->setReadOnly(true);
  detalle.notas->setMaximumHeight(60);
  capa.addWidget(detalle.notas);
  detalle.importes = new QLabel;
  detalle.importes->setObjectName("LblImportes");
  detalle.importes->setWordWrap(true);
  capa.addWidget(detalle.importes);
  return detalle;
}

void MostrarLineaEpi(const TDetalleLineaEpi& detalle, const TFilaEpi* f) {
  // Without a line both widgets are blanked, so the previous line's data does not remain on show.
  if (f == nullptr) {
    detalle.notas->clear();
    detalle.importes->clear();
    return;
  }
  detalle.notas->setPlainText(f->notas);
  detalle.importes->setText(
      QStringLiteral("Precio: %1  Importe: %2  Descto.: %3  B. Imponible: %4  Impuestos: %5  Total: %6")
          .arg(common::FormatearImporte(f->precio), common::FormatearImporte(f->importe),
               common::FormatearImporte(f->descuento), common::FormatearImporte(f->base),
               common::FormatearImporte(f->impuestos), common::FormatearImporte(f->total)));
}

}  // namespace ppe
