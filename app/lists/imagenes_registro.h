// Record pictures: which file each picture slot of a page shows. A record
// keeps full paths (accidents four, stock articles two, a vehicle one
// photograph as folder + file name); a slot whose file is missing (or has
// no name) shows the default picture of the pictures folder, "Imagen.jpg"
// (for vehicles "Garvento.jpg" first), or nothing when that is missing
// too. The slot flags say which slots show the record's own picture: the
// enlarge actions of those slots are the only ones enabled (record
// actions). A load overwrites the flags of the slots it handles only.
#pragma once

#include <QString>
#include <array>

#include "app/lists/acciones_registro.h"

namespace app::lists {

class TPageState;

// Slots 1..4 from the four paths; the page may be null (window closed:
// nothing happens).
void MostrarImagenes(TPageState* pagina, const std::array<QString, 4>& ficheros, const QString& rutaImagenes,
                     TImagenesPresentes& presentes);
// Slots 1 and 2 of a stock article.
void MostrarFotosArticulo(TPageState* pagina, const std::array<QString, 2>& ficheros, const QString& rutaImagenes,
                          TImagenesPresentes& presentes);
// The article window's flag: slot 1 counts as present when either picture
// is named.
void MarcarFotosArticulo(const std::array<QString, 2>& ficheros, TImagenesPresentes& presentes);
// The vehicle photograph to show: folder + name, else "Garvento.jpg", else
// "Imagen.jpg" of the pictures folder; "" for none.
QString FotoVehiculo(const QString& carpeta, const QString& fichero, const QString& rutaImagenes);

}  // namespace app::lists
