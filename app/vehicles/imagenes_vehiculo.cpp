/*
 * Moves a vehicle's pictures between its record and an array indexed by slot, and works out which
 * file to show and where to place it. A chosen file is split by FotoDeFichero and should pass
 * ComprobarFoto before EscribirFotos puts it in the record.
 */
#include "app/vehicles/imagenes_vehiculo.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/lists/imagenes_registro.h"
#include "common/fichero_elegido.h"

namespace vehicles {

namespace {

std::string CampoCarpeta(int slot) {
  return slot == 0 ? "CAMINO" : "RUTA_FOTO_ESTADO_" + std::to_string(slot);
}
std::string CampoNombre(int slot) { return slot == 0 ? "NOM_FOTO" : "NOM_FOTO_ESTADO_" + std::to_string(slot); }

}  // namespace

TFotosVehiculo FotosDeVehiculo(const engine::TDataSet& vehiculo) {
  TFotosVehiculo fotos;
  for (int i = 0; i < kFotosVehiculo; ++i) {
    fotos[i] = {calc::Texto(vehiculo.FieldByName(CampoCarpeta(i))), calc::Texto(vehiculo.FieldByName(CampoNombre(i)))};
  }
  return fotos;
}

// Writes all the slots, so the array should come from FotosDeVehiculo first; a default one would
// blank the stored paths.
void EscribirFotos(const TFotosVehiculo& fotos, engine::TDataSet& vehiculo) {
  for (int i = 0; i < kFotosVehiculo; ++i) {
    vehiculo.FieldByName(CampoCarpeta(i)).SetAsString(calc::Ansi(fotos[i].carpeta));
    vehiculo.FieldByName(CampoNombre(i)).SetAsString(calc::Ansi(fotos[i].nombre));
  }
}

TFotoVehiculo FotoDeFichero(const QString& fichero) {
  // Accepts both separators and cuts after the last one. A name without any gives -1 + 1 = 0, so
  // the folder is empty and the whole text is the name.
  const qsizetype corte = std::max(fichero.lastIndexOf('/'), fichero.lastIndexOf('\\')) + 1;
  return {fichero.left(corte), fichero.mid(corte)};
}

QString ComprobarFoto(const TFotoVehiculo& foto) {
  if (foto.carpeta.size() > kAnchoCarpetaFoto || foto.nombre.size() > kAnchoNombreFoto) {
    return QStringLiteral("La ruta de la imagen es demasiado larga: la carpeta admite %1 caracteres y el nombre "
                          "del fichero %2.")
        .arg(kAnchoCarpetaFoto)
        .arg(kAnchoNombreFoto);
  }
  return common::ComprobarImagenElegida(foto.carpeta + foto.nombre, {.existe = false});
}

QString FicheroMostrado(const TFotoVehiculo& foto, const QString& ruta_imagenes) {
  return app::lists::FotoVehiculo(foto.carpeta, foto.nombre, ruta_imagenes);
}

QString FicheroAmpliar(const TFotoVehiculo& foto) {
  const QString fichero = foto.carpeta + foto.nombre;
  // The name is tested as well, since a slot can keep its folder after its picture is removed.
  return !foto.nombre.isEmpty() && QFileInfo(fichero).isFile() ? fichero : QString();
}

TPosicionFoto PosicionCentrada(int ancho_panel, int alto_panel, int ancho_foto, int alto_foto) {
  // A picture larger than its panel gets a negative position and overhangs both sides: panel 200
  // and picture 300 give -50.
  auto mitad = [](int panel, int foto) { return static_cast<int>(std::lround(panel / 2.0 - foto / 2.0)); };
  return {mitad(ancho_panel, ancho_foto), mitad(alto_panel, alto_foto)};
}

}  // namespace vehicles
