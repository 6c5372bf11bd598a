/*
 * Helpers for history windows: two ways to make a read-only style table, one routine to fill it
 * with text rows, and the deletion of a vehicle's history with its dialogs. The deletion rule
 * itself lives in calc::BorrarMatriculaHisto, which gets the question and the notice as callbacks.
 */
#include "app/kit/forms/rejillas_historico.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <exception>

#include "app/calc/historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace kit {

QTableWidget* CrearRejillaHisto(QWidget* padre, const char* nombre, const QStringList& titulos) {
  auto* g = new QTableWidget(padre);
  g->setObjectName(QLatin1String(nombre));
  app::lists::PrepararRejillaLineas(*g, titulos);
  return g;
}

// Made without a parent, unlike the grid above, so the caller has to place it in a layout or give
// it an owner.
QTableWidget* CrearRejillaFilas(const QString& nombre, const QStringList& titulos) {
  auto* grid = new QTableWidget(0, static_cast<int>(titulos.size()));
  grid->setObjectName(nombre);
  grid->setHorizontalHeaderLabels(titulos);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setVisible(false);
  platform::grid::WidenToTitles(*grid);
  return grid;
}

void LlenarRejillaHisto(QTableWidget& g, const std::vector<QStringList>& filas, int actual) {
  // Silences the grid's own signals until the function returns, the final setCurrentCell included.
  // A page listening to them must load the chosen row itself; the model and the selection model
  // still signal.
  const QSignalBlocker bloqueo(&g);
  g.setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const QStringList& f = filas[static_cast<std::size_t>(i)];
    // Values beyond the grid's columns are dropped. The grid owns each new item and deletes the
    // one it replaces.
    for (int c = 0; c < f.size() && c < g.columnCount(); ++c) g.setItem(i, c, new QTableWidgetItem(f[c]));
  }
  // A negative actual sets no current cell.
  if (actual >= 0) g.setCurrentCell(actual, 0);
}

bool EliminarVehiculoHisto(const calc::CalcContext& ctx, int vehiculo) {
  const auto preguntar = [](const QString& texto) {
    return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                   common::TipoMensaje::Confirmacion);
  };
  const auto avisar = [](const QString& titulo, const QString& texto) {
    common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
  };
  try {
    // Only Borrado counts as true. Any other result gives false, as does an exception once it has
    // been reported below, so the caller cannot tell these cases apart.
    return calc::BorrarMatriculaHisto(ctx, vehiculo, preguntar, avisar) == calc::TResultadoBorrado::Borrado;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
  }
  return false;
}

}  // namespace kit
