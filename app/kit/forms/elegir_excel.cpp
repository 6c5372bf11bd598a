/*
 * Asks where to save an export; it returns the chosen path and creates no file.
 */
#include "app/kit/forms/elegir_excel.h"

#include <QFileDialog>

namespace kit {

QString ElegirArchivoExcel(QWidget* padre, const QString& propuesta) {
  return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportando Informe a Excel"), propuesta,
                                      QStringLiteral("Archivos Excel (*.xlsx)"));
}

}  // namespace kit
