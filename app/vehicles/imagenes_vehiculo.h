// A vehicle's pictures: the main one (slot 0: CAMINO + NOM_FOTO) and the
// fifteen of its condition (slots 1..15: RUTA_FOTO_ESTADO_n +
// NOM_FOTO_ESTADO_n), each a folder ending in a path separator and a file
// name. The editor never copies, moves or deletes the files.
//
// A chosen file whose folder or name does not fit its field (250 and 60
// characters) is refused with a message: a cut path would name another
// file. Removing a slot's picture forgets its name and keeps its folder.
#pragma once

#include <QString>
#include <array>

#include "engine/sql/datasets/dataset.h"

namespace vehicles {

struct TFotoVehiculo {
  QString carpeta;  // ends in a path separator; may be empty
  QString nombre;
  bool operator==(const TFotoVehiculo&) const = default;
};

inline constexpr int kFotosVehiculo = 16;  // slot 0 main, 1..15 condition
inline constexpr int kAnchoCarpetaFoto = 250;
inline constexpr int kAnchoNombreFoto = 60;
inline constexpr int kAnchoRutaDocumento = 250;  // ANVERSO, CARPETA_DOC

using TFotosVehiculo = std::array<TFotoVehiculo, kFotosVehiculo>;

TFotosVehiculo FotosDeVehiculo(const engine::TDataSet& vehiculo);
void EscribirFotos(const TFotosVehiculo& fotos, engine::TDataSet& vehiculo);

// Splits a chosen file into folder (with its separator) and name.
TFotoVehiculo FotoDeFichero(const QString& fichero);
// The refusal of a picture that does not fit its fields, or that the chosen
// files' check refuses (common::ComprobarImagenElegida); empty when it fits.
// A picture's file need not exist (the slot then shows the default one).
QString ComprobarFoto(const TFotoVehiculo& foto);

// The file a slot shows: its own when it exists, else "Garvento.jpg", else
// "Imagen.jpg" of the pictures folder; empty for none.
QString FicheroMostrado(const TFotoVehiculo& foto, const QString& ruta_imagenes);
// The file "Ampliar Imágen" opens; empty when the slot's file is missing.
QString FicheroAmpliar(const TFotoVehiculo& foto);

// Where a picture sits centred in its panel: left and top, each half the
// panel's size less half the picture's, to the nearest whole pixel.
struct TPosicionFoto {
  int izquierda = 0, arriba = 0;
  bool operator==(const TPosicionFoto&) const = default;
};
TPosicionFoto PosicionCentrada(int ancho_panel, int alto_panel, int ancho_foto, int alto_foto);

}  // namespace vehicles
