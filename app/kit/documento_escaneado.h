// A record's scanned document (ANVERSO, REVERSO, a linked document): the
// path when it names an existing file, else "No encuentro el fichero"
// ("Atención") and an empty path.
#pragma once

#include <QString>

namespace kit {

QString DocumentoEscaneado(const QString& ruta);

// The file-type choices offered when a record's linked document is picked
// ("All" first, then office and text formats).
QString FiltroDocumentosEscaneados();

}  // namespace kit
