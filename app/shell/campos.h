// Reading and writing field values in the program's own types: dates as
// QDate (a NULL or 0 date is an invalid QDate), texts as QString (the
// datasets hold Windows-1252).
#pragma once

#include <QDate>
#include <QString>

#include "engine/sql/datasets/fields.h"

namespace app::shell {

QDate FechaDe(const engine::TField& campo);
// An invalid date clears the field.
void PonerFecha(engine::TField& campo, const QDate& fecha);
QString TextoDe(const engine::TField& campo);
// A character Windows-1252 lacks raises the dataset layer's conversion error.
void PonerTexto(engine::TField& campo, const QString& texto);

}  // namespace app::shell
