// Writing a stored row's fields, the reverse of calc::Texto and calc::Fecha:
// a text in the engine's code page; a date, or the field emptied for none.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_datos.h"

namespace calc {

void PonerTexto(engine::TField& campo, const QString& valor);
void PonerFecha(engine::TField& campo, const QDate& fecha);

}  // namespace calc
