// The "Importes" sheet of a machine breakdown, live or archived: labour,
// materials and outside work (labour and materials) in columns, each amount
// a right-aligned label named after the line lists' labels, and the
// breakdown's total ("LblImporteAveria"). The caller fills the labels.
#pragma once

#include <QWidget>

#include "app/lists/lineas_registro.h"

namespace equipos {

QWidget* CrearImportesAveriaEqui(const app::lists::TEtiquetasLineas& etiquetas);

}  // namespace equipos
