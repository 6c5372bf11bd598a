// The program's report preview window and the common page frame of its
// reports.
#pragma once

#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

#include <functional>
#include <memory>

namespace common {

// Spanish captions of the preview window.
platform::report::PreviewTexts TextosVistaPrevia();

// The preview window of a report, not yet shown. Printing and page set-up
// are allowed with `permitir_imprimir`, saving with `permitir_guardar`.
std::unique_ptr<platform::report::PreviewWindow> CrearVistaPrevia(
    platform::report::Report& informe, bool permitir_imprimir, bool permitir_guardar,
    QWidget* padre = nullptr);

// Shows the report in the preview window and returns when it is closed.
void MostrarVistaPrevia(platform::report::Report& informe, bool permitir_imprimir = true,
                        bool permitir_guardar = true);

// The page header and footer of every report: logo, holder, user, version and
// title on top; title, "Pág. N" and print date and time at the foot.
void AnadirCabeceraPieInforme(platform::report::Report& informe,
                              std::function<platform::report::StandardPageData()> datos);

// Test seams: the dialogs' answers, and what runs the window in place of
// its modal loop (unset: the modal loop). Pass {} to restore; the runner
// set before is returned, for one set for a while to put it back.
void EstablecerRespuestasVistaPrevia(platform::report::PreviewHooks respuestas);
std::function<void(platform::report::PreviewWindow&)> EstablecerEjecucionVistaPrevia(
    std::function<void(platform::report::PreviewWindow&)> ejecutar);

}  // namespace common
