/*
 * Chooses between a record's own picture and a default for each slot. Mostrar serves both array
 * sizes: it tests each path on disk, gives the page the file to show and records in the flags
 * whether it was the record's own.
 */
#include "app/lists/imagenes_registro.h"

#include <QFileInfo>

#include "app/lists/estado_pagina.h"

namespace app::lists {

namespace {

// A folder does not count as a picture, because isFile is false for it.
bool Existe(const QString& fichero) { return !fichero.isEmpty() && QFileInfo(fichero).isFile(); }

QString Defecto(const QString& rutaImagenes, const char* nombre) {
  const QString fichero = rutaImagenes + QLatin1Char('/') + QLatin1String(nombre);
  return Existe(fichero) ? fichero : QString();
}

template <std::size_t N>
void Mostrar(TPageState* pagina, const std::array<QString, N>& ficheros, const QString& rutaImagenes,
             TImagenesPresentes& presentes) {
  if (pagina == nullptr) return;
  // Looked up once, as all slots share the same default; it is empty when the file is missing.
  const QString defecto = Defecto(rutaImagenes, "Imagen.jpg");
  for (std::size_t k = 0; k < N; ++k) {
    const bool propia = Existe(ficheros[k]);
    // Page slots count from 1 and the arrays from 0, so ficheros[0] goes to slot 1.
    pagina->PonerImagen(static_cast<int>(k) + 1, {propia ? ficheros[k] : defecto, propia});
    presentes[k] = propia;
  }
}

}  // namespace

void MostrarImagenes(TPageState* pagina, const std::array<QString, 4>& ficheros, const QString& rutaImagenes,
                     TImagenesPresentes& presentes) {
  Mostrar(pagina, ficheros, rutaImagenes, presentes);
}

void MostrarFotosArticulo(TPageState* pagina, const std::array<QString, 2>& ficheros, const QString& rutaImagenes,
                          TImagenesPresentes& presentes) {
  Mostrar(pagina, ficheros, rutaImagenes, presentes);
}

void MarcarFotosArticulo(const std::array<QString, 2>& ficheros, TImagenesPresentes& presentes) {
  // Looks at the names alone, not at the disk.
  presentes[0] = !ficheros[0].isEmpty() || !ficheros[1].isEmpty();
}

QString FotoVehiculo(const QString& carpeta, const QString& fichero, const QString& rutaImagenes) {
  // The two parts are joined with no separator, so carpeta must end in one: "fotos" and "a.jpg"
  // would give "fotosa.jpg".
  if (!fichero.isEmpty() && Existe(carpeta + fichero)) return carpeta + fichero;
  const QString garvento = Defecto(rutaImagenes, "Garvento.jpg");
  return garvento.isEmpty() ? Defecto(rutaImagenes, "Imagen.jpg") : garvento;
}

}  // namespace app::lists
