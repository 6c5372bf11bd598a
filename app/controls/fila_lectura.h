// What the kilometre and hour reading editors' Accepts share (their error
// text by mode is the kit's ErrorAlAceptar): the question before a delete
// and opening the reading's row (a new row of the vehicle, or the stored
// one to edit).
#pragma once

#include <QString>

#include "app/calc/calc_datos.h"
#include "app/controls/editor_kilometros.h"

namespace controles {

// "Eliminar Registro" asking `pregunta`; true to go on.
bool ConfirmarEliminarLectura(const QString& pregunta);
// Adding: appends a row of the vehicle (its code and registration, the
// sample-data mark). Editing: the stored row `lectura` in edit; it throws
// when another workstation deleted it.
void AbrirFilaLectura(const calc::CalcContext& ctx, calc::TTabla& t, TModoLectura modo, int vehiculo,
                      int lectura);

}  // namespace controles
