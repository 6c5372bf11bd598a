// A company's logo: the picture chosen by a double click on the logo of the
// company list is stored in LOGOTIPO of the current company.
#pragma once

#include <QImage>
#include <QString>

#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

// Stores the picture file in the current company's LOGOTIPO (its own
// post); false, with nothing written, when the file is no picture.
bool GuardarLogotipo(engine::TEngineTable& empresas, const QString& fichero);
// The current company's logo; a null image when it has none.
QImage LogotipoActual(const engine::TEngineTable& empresas);

}  // namespace catalogos
