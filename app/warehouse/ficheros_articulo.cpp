/*
 * Finds an article's picture and document files and hands them to the desktop to open. Existe
 * decides for the pictures whether a stored path can be used, and kit::DocumentoEscaneado does so
 * for the document.
 */
#include "app/warehouse/ficheros_articulo.h"

#include <QFileInfo>

#include "app/kit/documento_escaneado.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace warehouse {
namespace {

// A blank path or a folder does not count. Trimming serves only the blank test; the path itself is
// checked as stored.
bool Existe(const QString& fichero) { return !fichero.trimmed().isEmpty() && QFileInfo(fichero).isFile(); }

void NoEncontrado() {
  common::MostrarMensaje("Atención", "No encuentro el fichero", common::TipoMensaje::Atencion);
}

}  // namespace

QString ImagenPorDefecto(const QString& ruta_imagenes) {
  return common::UnirRuta(ruta_imagenes, "Imagen.jpg");
}

QString RutaDocumentos(const QString& carpeta_programa) {
  return common::UnirRuta(carpeta_programa, "Documentos");
}

QString ImagenMostrada(const QString& fichero, const QString& ruta_imagenes) {
  if (Existe(fichero)) return fichero;
  const QString defecto = ImagenPorDefecto(ruta_imagenes);
  return Existe(defecto) ? defecto : QString();
}

bool VerDocumentoEscaneado(const QString& documento) {
  const QString fichero = kit::DocumentoEscaneado(documento);
  return !fichero.isEmpty() && common::AbrirDocumento(fichero);
}

int VerImagenesArticulo(const QString& imagen1, const QString& imagen2) {
  int abiertas = 0;
  for (const QString& f : {imagen1, imagen2}) {
    if (Existe(f) && common::AbrirDocumento(f)) ++abiertas;
  }
  // Decided by existence, not by the count: a picture that exists but does not open gives 0
  // without this message.
  if (!Existe(imagen1) && !Existe(imagen2)) NoEncontrado();
  return abiertas;
}

}  // namespace warehouse
