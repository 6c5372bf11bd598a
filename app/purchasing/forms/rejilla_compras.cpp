/*
 * Builds and fills the query grids from one column table and reads the row codes back. The same
 * column vector must go to NuevaRejilla and LlenarRejillaCompras, since cells are matched to
 * titles by position alone. Filling stores each row's CODIGO in the first cell, hidden under
 * UserRole, and CodigoFila and CodigosRejilla depend on it. The toolbar helper at the end is
 * independent of the grids.
 */
#include "app/purchasing/forms/rejilla_compras.h"

#include <QAction>
#include <QLayout>
#include <QToolButton>

#include "common/form_base.h"

#include <QHeaderView>

#include "app/warehouse/moneda.h"
#include "common/controles_fecha.h"

namespace purchasing {

QTableWidget* NuevaRejilla(QWidget* padre, const char* nombre, const std::vector<TColumnaCompras>& columnas) {
  auto* grid = new QTableWidget(padre);
  grid->setObjectName(nombre);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Must come before the titles: labels are only set for columns that exist, and the loop below
  // uses each header item without a null check.
  grid->setColumnCount(static_cast<int>(columnas.size()));
  grid->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  QStringList titulos;
  for (const TColumnaCompras& c : columnas) titulos << QString::fromUtf8(c.titulo);
  grid->setHorizontalHeaderLabels(titulos);
  // Each title knows its field (the sorting clicks read it).
  for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
    grid->horizontalHeaderItem(c)->setData(Qt::UserRole, QString::fromLatin1(columnas[static_cast<std::size_t>(c)].campo));
  }
  grid->verticalHeader()->setVisible(false);
  grid->resizeColumnsToContents();
  return grid;
}

int LlenarRejillaCompras(QTableWidget& grid, calc::TConsulta& consulta, const std::vector<TColumnaCompras>& columnas,
                         int actual, const TTasaColumna& tasa) {
  // Silences the grid until the function returns, so its listeners never see half-filled rows.
  // They do not hear the final selectRow either, so a caller must itself refresh what depends on
  // the current row.
  const QSignalBlocker bloqueo(grid);
  grid.setRowCount(0);
  engine::TEngineQuery& r = consulta.Abrir();
  int fila = 0, fila_actual = -1;
  for (r.First(); !r.Eof(); r.Next(), ++fila) {
    grid.insertRow(fila);
    const int codigo = calc::Entero(r.FieldByName("CODIGO"));
    if (codigo == actual) fila_actual = fila;
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
      const TColumnaCompras& col = columnas[static_cast<std::size_t>(c)];
      QString texto;
      switch (col.tipo) {
        case TColumnaCompras::TTipo::Tasa: {
          // The field name goes to the callback, not to the query; with no callback, or no rate
          // for this row, the cell stays empty.
          const std::optional<engine::TCurrency> t = tasa ? tasa(col.campo, r) : std::nullopt;
          if (t) texto = warehouse::TextoImporte(*t);
          break;
        }
        case TColumnaCompras::TTipo::Importe: {
          const engine::TField& campo = r.FieldByName(col.campo);
          // A NULL amount leaves the cell blank, which keeps it apart from a stored zero.
          if (!campo.IsNull()) texto = warehouse::TextoImporte(warehouse::LeerMonedaCero(campo));
          break;
        }
        case TColumnaCompras::TTipo::Fecha:
          texto = common::TextoFecha(calc::Fecha(r.FieldByName(col.campo)));
          break;
        case TColumnaCompras::TTipo::Texto:
          texto = calc::Texto(r.FieldByName(col.campo));
          break;
      }
      auto* celda = new QTableWidgetItem(texto);
      // The code is kept even when CODIGO is not among the visible columns.
      if (c == 0) celda->setData(Qt::UserRole, codigo);
      if (col.tipo == TColumnaCompras::TTipo::Importe || col.tipo == TColumnaCompras::TTipo::Tasa) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid.setItem(fila, c, celda);
    }
  }
  // With 5 rows and `actual` not found, row 4 (the last) is selected; an empty result selects
  // nothing. If a code occurs twice, its last row wins.
  if (fila > 0) grid.selectRow(fila_actual >= 0 ? fila_actual : fila - 1);
  // Every title and value shown whole.
  grid.resizeColumnsToContents();
  return fila;
}

int CodigoFila(const QTableWidget& grid) {
  const int fila = grid.currentRow();
  // Qt gives -1 when there is no current row, which becomes 0 here.
  if (fila < 0 || grid.item(fila, 0) == nullptr) return 0;
  return grid.item(fila, 0)->data(Qt::UserRole).toInt();
}

std::vector<int> CodigosRejilla(const QTableWidget& grid) {
  std::vector<int> codigos;
  for (int i = 0; i < grid.rowCount(); ++i) {
    // Rows without a first cell are skipped, so an index in the result matches a grid row only
    // when all rows have one.
    if (grid.item(i, 0) != nullptr) codigos.push_back(grid.item(i, 0)->data(Qt::UserRole).toInt());
  }
  return codigos;
}

QToolButton* BotonAccion(common::tFormBase& ventana, QLayout& barra, const char* nombre, const char* titulo,
                         const char* pista) {
  QAction* accion = ventana.Acciones().Add({nombre, titulo});
  if (pista != nullptr) accion->setToolTip(QString::fromUtf8(pista));
  auto* boton = new QToolButton(&ventana);
  // The button takes its caption, hint and enabled state from the action, so changing the action
  // is enough to change the button.
  boton->setDefaultAction(accion);
  barra.addWidget(boton);
  return boton;
}

}  // namespace purchasing
