// The preview of a warehouse report: the program's preview window,
// maximised and modal, captioned as the report's window ("Imprimir Stock
// de Repuestos").
#pragma once

#include <QString>
#include <memory>

#include "app/warehouse/forms/imprimir_informes.h"
#include "platform/report/preview_window.h"

namespace warehouse {

inline const QString kTituloImprimirStock = QStringLiteral("Imprimir Stock de Repuestos");
inline const QString kTituloImprimirStockMinimo = QStringLiteral("Imprimir Stock Mínimo de Repuestos");

// The window, not yet shown.
std::unique_ptr<platform::report::PreviewWindow> CrearVistaPreviaAlmacen(platform::report::Report& informe,
                                                                        const QString& titulo);
// Shows it and returns when it is closed.
TMostrarInforme VistaPreviaAlmacen(QString titulo);

}  // namespace warehouse
