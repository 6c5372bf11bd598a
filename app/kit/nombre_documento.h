// A document file a user chose for a record (a tyre job's or a fine's
// document, a fine's linked document): the chosen-path check, with the
// refusal for a name holding characters the tables cannot keep (or a
// control character) worded as users know it: "El nombre del fichero tiene
// caracteres no admitidos". Other refusals (too long, missing file) keep
// their own text.
#pragma once

#include <QString>

namespace kit {

// The refusal text, empty when the path may be stored; `ancho` is the
// field's width in characters.
QString ComprobarDocumentoElegido(const QString& ruta, int ancho);

}  // namespace kit
