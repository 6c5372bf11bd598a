// The save dialog of every spreadsheet export: "Exportando Informe a Excel",
// `.xlsx` files, starting at the proposed folder or file. Empty when the
// user cancels.
#pragma once

#include <QString>

class QWidget;

namespace kit {

QString ElegirArchivoExcel(QWidget* padre, const QString& propuesta);

}  // namespace kit
