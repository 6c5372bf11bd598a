// A file or folder a user chose for a record's field (a picture, a linked
// document, a documents folder): the one check before its path is stored.
// The path must fit the field, hold no control character and nothing the
// tables' code page (Windows-1252) cannot store (it would come back as
// "?"), and, where asked, name an existing file or folder. A picture is
// also refused over 20 MB or over 10.000 pixels a side, read from its
// header without decoding it.
#pragma once

#include <QString>

namespace common {

struct TRutaElegida {
  int ancho = 0;         // the field's width in characters (0: no limit)
  bool existe = true;    // the file (or folder) must exist
  bool carpeta = false;  // a folder, not a file
};

// The refusal text, empty when the path may be stored.
QString ComprobarRutaElegida(const QString& ruta, const TRutaElegida& reglas);

inline constexpr qint64 kBytesImagenMaximos = 20LL * 1024 * 1024;
inline constexpr int kPixelesImagenMaximos = 10000;
// A picture file: the path as above, then its size and dimensions ("La
// imagen es demasiado grande"). A picture whose header cannot be read is
// left to the window that shows it (it shows none).
QString ComprobarImagenElegida(const QString& ruta, const TRutaElegida& reglas);

}  // namespace common
