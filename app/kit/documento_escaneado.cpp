/*
 * Checks a stored document path before use and supplies the filter text for picking one.
 */
#include "app/kit/documento_escaneado.h"

#include <QFileInfo>

#include "common/mensajes.h"

namespace kit {

QString DocumentoEscaneado(const QString& ruta) {
  const QString fichero = ruta.trimmed();
  // A folder fails isFile() and gets the same message as a missing file. The path returned is the
  // trimmed one.
  if (!fichero.isEmpty() && QFileInfo(fichero).isFile()) return fichero;
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el fichero"),
                         common::TipoMensaje::Atencion);
  return {};
}

QString FiltroDocumentosEscaneados() {
  // Qt separates the choices by ";;" and takes the patterns from the parentheses.
  return QStringLiteral(
      "All (*.*);;PDF (*.pdf);;Documento de Word (*.doc);;Documento de Word (*.docx);;Word con Macros (*.docm);;"
      "Plantilla de Word (*.dotx);;Plantilla de Word Macros (*.dotm);;Plantilla de Word 97-2003 (*.dot);;"
      "Documento XPS (*.xps);;Texto sin formato (*.txt);;Documento de Word XML (*.xml);;OpenDocument (*.odt);;"
      "Documento Excel (*.xls);;Documento Excel (*.xlsx)");
}

}  // namespace kit
