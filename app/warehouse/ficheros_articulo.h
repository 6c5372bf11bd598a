// An article's pictures and scanned document: files named by full path in
// StockRep (IMAGEN1, IMAGEN2, DOC_ESCANEADO). The program only shows and
// opens them; it never copies, moves or deletes them.
#pragma once

#include <QString>

namespace warehouse {

// <pictures folder>/Imagen.jpg, shown when an article has no picture.
QString ImagenPorDefecto(const QString& ruta_imagenes);
// <program folder>/Documentos, where the document chooser starts.
QString RutaDocumentos(const QString& carpeta_programa);

// The file a picture shows: its own when it exists, else the default
// picture when that exists, else empty (nothing shown).
QString ImagenMostrada(const QString& fichero, const QString& ruta_imagenes);

// "Ver Documento Escaneado": opens the document with the desktop's program
// when the file exists; otherwise "No encuentro el fichero" (Atención).
// True when it was handed to the desktop.
bool VerDocumentoEscaneado(const QString& documento);
// "Ver Imágenes": opens each existing file of the two, the first one
// first; when neither exists, "No encuentro el fichero". The number opened.
int VerImagenesArticulo(const QString& imagen1, const QString& imagen2);

}  // namespace warehouse
