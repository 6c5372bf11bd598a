// The wheel positions catalogue (LocaNeu, "Localización de Neumáticos"):
// a position gets the next order number (highest + 1, read inside the
// post's transaction) and keeps it; a new one must fit the current
// vehicle's number of wheels. A renamed position keeps the names the jobs
// already stored.
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace ruedas {

struct TPosicionNeu {
  int Codigo = 0, NumOrden = 0;
  QString Localizacion;
};
// The catalogue's rows in NUM_ORDEN order.
std::vector<TPosicionNeu> ListaPosiciones(const calc::CalcContext& ctx);

// The order number the next position gets (1 for an empty catalogue).
int SiguienteNumOrden(const calc::CalcContext& ctx);

enum class TResultadoPosicion {
  Anadida,
  SinRuedas,   // "Debe implementar el número de ruedas del Vehículo": the dialog closes
  Excede,      // "El número de ruedas ... menor que el número de Localizaciones": it stays open
  SinDerecho,  // the rights message
};

// Adds a position named `nombre` (upper case, cut to 30) for the vehicle
// `vehiculo` the list was opened from; `codigo` gets the new row's code.
TResultadoPosicion AnadirPosicion(const calc::CalcContext& ctx, int vehiculo, const QString& nombre,
                                  int* codigo = nullptr);
// Renames a position (the order number stays); false without the right.
bool RenombrarPosicion(const calc::CalcContext& ctx, int codigo, const QString& nombre);
// Deletes a position after "¿Desea ELIMINAR el registro actual?"; false
// without the right or on No.
bool EliminarPosicion(const calc::CalcContext& ctx, int codigo);

}  // namespace ruedas
