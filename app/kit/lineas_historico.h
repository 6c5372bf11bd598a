// What the history screens read alike from a record's archived lines:
// - the lines of one record, walked in their order of entry (the record's
//   code in one column, its owner's in another);
// - an amount and a date as the line grids write them ("%.2n", the short
//   date), and the rate of a line's discount or tax code (blank without
//   a code);
// - a labour line's row: Fecha, Operario, Horas Trabajo, Precio Hora,
//   Importe, % Descto., Descuento, Base Imponible, % Aplicado, Impuestos,
//   Total (the maintenance and tyre histories alike).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/calc/calc_context.h"

namespace engine {
class TDataSet;
class TEngineQuery;
class TField;
}  // namespace engine

namespace kit {

// Each line of `tabla` whose `columna` is `documento` and `columnaDueno`
// is `dueno`, by Codigo.
void RecorrerLineasHisto(const calc::CalcContext& ctx, const char* tabla, const char* columna,
                         const char* columnaDueno, int documento, int dueno,
                         const std::function<void(engine::TEngineQuery&)>& fila);

QString TextoImporteLinea(const engine::TField& campo);
QString TextoFechaLinea(const engine::TField& campo);
// The rate of the line's TIPO_DESCUENTO (TIPO_IMPUESTO) in its catalogue.
QString TasaDescuentoLinea(const calc::CalcContext& ctx, const engine::TDataSet& linea);
QString TasaImpuestoLinea(const calc::CalcContext& ctx, const engine::TDataSet& linea);

QStringList FilaManoObraHisto(const calc::CalcContext& ctx, const engine::TDataSet& linea);

}  // namespace kit
