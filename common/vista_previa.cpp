/*
 * Creates the report preview window with its Spanish captions and runs it, and adds the standard
 * page frame to a report. MostrarVistaPrevia gets its window from CrearVistaPrevia, maximizes it,
 * and then hands it either to a runner set beforehand or to the window's own modal loop. The
 * dialog answers and the runner are shared by the whole program, so a change affects the previews
 * opened after it until it is undone.
 */
#include "common/vista_previa.h"

#include <utility>

namespace common {

namespace {

// The local static is built on first use and returned by reference, so the setter and
// CrearVistaPrevia work on the same object.
platform::report::PreviewHooks& Respuestas() {
  static platform::report::PreviewHooks respuestas;
  return respuestas;
}

// Holds an empty function until one is set, which MostrarVistaPrevia reads as "use exec()".
std::function<void(platform::report::PreviewWindow&)>& Ejecucion() {
  static std::function<void(platform::report::PreviewWindow&)> ejecutar;
  return ejecutar;
}

}  // namespace

platform::report::PreviewTexts TextosVistaPrevia() {
  platform::report::PreviewTexts t;
  t.caption = QStringLiteral("Vista previa");
  t.first_page = QStringLiteral("Primera página");
  t.prior_page = QStringLiteral("Página anterior");
  t.next_page = QStringLiteral("Página siguiente");
  t.last_page = QStringLiteral("Última página");
  t.zoom_in = QStringLiteral("Aumentar");
  t.zoom_out = QStringLiteral("Reducir");
  t.whole_page = QStringLiteral("Página completa");
  t.page_width = QStringLiteral("Ancho de página");
  t.print = QStringLiteral("Imprimir");
  t.page_setup = QStringLiteral("Configurar página");
  t.save = QStringLiteral("Guardar");
  t.close = QStringLiteral("Cerrar");
  t.page_of = QStringLiteral("Página %1 de %2");
  t.save_filter = QStringLiteral("Documentos PDF (*.pdf)");
  t.error_caption = QStringLiteral("Error");
  return t;
}

std::unique_ptr<platform::report::PreviewWindow> CrearVistaPrevia(
    platform::report::Report& informe, bool permitir_imprimir, bool permitir_guardar, QWidget* padre) {
  auto ventana = std::make_unique<platform::report::PreviewWindow>(informe, TextosVistaPrevia(),
                                                                   Respuestas(), padre);
  ventana->setObjectName(QStringLiteral("FormQRepPreview"));
  ventana->SetAllowPrint(permitir_imprimir);
  ventana->SetAllowSave(permitir_guardar);
  return ventana;
}

void MostrarVistaPrevia(platform::report::Report& informe, bool permitir_imprimir, bool permitir_guardar) {
  // The window belongs to this call and is destroyed on return, so a runner must not keep the
  // reference it receives.
  auto ventana = CrearVistaPrevia(informe, permitir_imprimir, permitir_guardar);
  // Adding the flag keeps any other state the window already has.
  ventana->setWindowState(ventana->windowState() | Qt::WindowMaximized);
  if (Ejecucion()) {
    Ejecucion()(*ventana);
    return;
  }
  ventana->exec();
}

void AnadirCabeceraPieInforme(platform::report::Report& informe,
                              std::function<platform::report::StandardPageData()> datos) {
  platform::report::StandardPageOptions opciones;
  opciones.page_template = QStringLiteral("Pág. %1");
  platform::report::AddStandardPage(informe, std::move(datos), opciones);
}

void EstablecerRespuestasVistaPrevia(platform::report::PreviewHooks respuestas) {
  Respuestas() = std::move(respuestas);
}

std::function<void(platform::report::PreviewWindow&)> EstablecerEjecucionVistaPrevia(
    std::function<void(platform::report::PreviewWindow&)> ejecutar) {
  // exchange puts the new runner in place and hands back the old one in a single step.
  return std::exchange(Ejecucion(), std::move(ejecutar));
}

}  // namespace common
