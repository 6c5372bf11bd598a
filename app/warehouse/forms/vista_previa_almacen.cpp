/*
 * Builds the shared preview window for a warehouse report and wraps it as a callback that shows
 * it.
 */
#include "app/warehouse/forms/vista_previa_almacen.h"

#include "common/vista_previa.h"

namespace warehouse {

std::unique_ptr<platform::report::PreviewWindow> CrearVistaPreviaAlmacen(platform::report::Report& informe,
                                                                        const QString& titulo) {
  auto ventana = common::CrearVistaPrevia(informe, true, true);
  ventana->setWindowTitle(titulo);
  // Adds the maximised flag and keeps the others already set.
  ventana->setWindowState(ventana->windowState() | Qt::WindowMaximized);
  return ventana;
}

// The callback owns its copy of the title.
TMostrarInforme VistaPreviaAlmacen(QString titulo) {
  return [titulo = std::move(titulo)](platform::report::Report& informe) {
    CrearVistaPreviaAlmacen(informe, titulo)->exec();
  };
}

}  // namespace warehouse
