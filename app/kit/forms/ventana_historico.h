// What the history windows that list owners beside their records build
// alike:
// - the two lists bound to the controller (a kit::THistoDuenos): a move in
//   the owners' grid chooses the owner listed on that row and repaints the
//   records; a move in the records' grid chooses the record and repaints
//   the detail tabs. While the window paints its grids itself (`pintando`
//   true) a move is its own and is ignored;
// - a list painted into its grid (kit::LlenarRejillaHisto): one row of
//   texts per item, the item whose code is the current one chosen;
// - a vehicle history's left panel ("PnlMatri" in the top splitter): its
//   tool bar (the count "PnlNumRegMatri" and the window's buttons) above
//   the archived vehicles' grid "GridHistoMatri" (Matrícula, Código, Tipo
//   Vehículo, Empresa).
#pragma once

#include <QObject>
#include <QStringList>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/historico_duenos.h"

namespace kit {

template <class TDueno, class TRegistro>
void EnlazarListasHisto(QObject& ventana, QTableWidget& duenos, QTableWidget& registros,
                        THistoDuenos<TDueno, TRegistro>& pagina, std::function<void()> pintarRegistros,
                        std::function<void()> pintarDetalle, std::function<bool()> pintando = {}) {
  QObject::connect(&duenos, &QTableWidget::currentCellChanged, &ventana,
                   [&pagina, pintar = std::move(pintarRegistros), pintando](int fila) {
                     if (pintando && pintando()) return;
                     if (pagina.ElegirDuenoEnFila(fila)) pintar();
                   });
  QObject::connect(&registros, &QTableWidget::currentCellChanged, &ventana,
                   [&pagina, pintar = std::move(pintarDetalle), pintando = std::move(pintando)](int fila) {
                     if (pintando && pintando()) return;
                     if (pagina.ElegirRegistroEnFila(fila)) pintar();
                   });
}

template <class T, class FCodigo, class FTextos>
void LlenarListaHisto(QTableWidget& g, const std::vector<T>& lista, int actual, FCodigo codigo, FTextos textos) {
  std::vector<QStringList> filas;
  int elegida = -1;
  for (const T& x : lista) {
    if (codigo(x) == actual) elegida = static_cast<int>(filas.size());
    filas.push_back(textos(x));
  }
  LlenarRejillaHisto(g, filas, elegida);
}

template <class W>
QTableWidget* CrearPanelVehiculosHisto(W* ventana, QSplitter* arriba, std::initializer_list<TBotonBarra<W>> botones) {
  auto* panel = new QWidget(arriba);
  panel->setObjectName(QStringLiteral("PnlMatri"));
  auto* capa = new QVBoxLayout(panel);
  capa->setContentsMargins(0, 0, 0, 0);
  CrearBarra<W>(ventana, capa, "PnlNumRegMatri", botones);
  QTableWidget* vehiculos = CrearRejillaHisto(panel, "GridHistoMatri",
                                              {QStringLiteral("Matrícula"), QStringLiteral("Código"),
                                               QStringLiteral("Tipo Vehículo"), QStringLiteral("Empresa")});
  capa->addWidget(vehiculos, 1);
  return vehiculos;
}

}  // namespace kit
