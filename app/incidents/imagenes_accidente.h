// The four pictures of an accident (IMAGEN1 .. IMAGEN4): full paths of files
// in the pictures folder, never copied, moved or deleted by the program.
//
// A slot keeps its stored path until the user picks another file: a path
// whose file has gone is kept at save, and cancelling the chooser changes
// nothing. A picked file passes the chosen-file check (it exists, fits the
// field, holds only what the tables' code page stores, and is not over
// 20 MB or 10.000 pixels a side) or is refused with its message.
#pragma once

#include <QString>
#include <array>

namespace incidencias {

inline constexpr int kImagenesAccidente = 4;
inline constexpr int kAnchoRutaAccidente = 250;  // IMAGEN1 .. IMAGEN4, ANVERSO

using TImagenesAccidente = std::array<QString, kImagenesAccidente>;

// The refusal of a picked picture, empty when it may be stored.
QString ComprobarImagenAccidente(const QString& ruta);
// The refusal of a picked or typed document path, empty when it may be stored.
QString ComprobarDocumentoAccidente(const QString& ruta);

// The file a slot shows: its own when it exists and is not too large to
// show, else "Imagen.jpg" of the pictures folder when that exists; empty
// for none.
QString ImagenMostrada(const QString& ruta, const QString& ruta_imagenes);

}  // namespace incidencias
