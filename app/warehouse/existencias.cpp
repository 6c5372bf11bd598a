/*
 * Works out new quantities and average prices on TExistencias values without touching the
 * database. CambiarExistencias passes such a calculation to calc, which applies it to the
 * article's row.
 */
#include "app/warehouse/existencias.h"

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "engine/sql/datasets/dataset.h"

namespace warehouse {

TExistencias EntrarStock(const TExistencias& stock, TCurrency q, TCurrency p) {
  TExistencias r{stock.cantidad + q, stock.precio};
  if (q <= 0) return r;
  if (!stock.precio || *stock.precio == 0 || stock.cantidad <= 0) {
    r.precio = p;
  } else if (p != *stock.precio) {
    // 10 units at 2 plus 5 units at 5 give (20 + 25) / 15 = 3.
    r.precio = MediaPonderada(*stock.precio, stock.cantidad, p, q, stock.cantidad + q);
  }
  return r;
}

TExistencias AnularEntrada(const TExistencias& stock, TCurrency q0, TCurrency p0) {
  TExistencias r{stock.cantidad - q0, stock.precio};
  if (!stock.precio || r.cantidad <= 0) return r;
  // The negated price takes the entry's value out of the average: 15 units at 3 less 5 at 5 give
  // (45 - 25) / 10 = 2.
  const TCurrency precio = MediaPonderada(*stock.precio, stock.cantidad, -p0, q0, r.cantidad);
  if (precio >= 0) r.precio = precio;
  return r;
}

TExistencias SumarStock(const TExistencias& stock, TCurrency cambio) {
  return {stock.cantidad + cambio, stock.precio};
}

bool CambiarExistencias(const calc::CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar) {
  return calc::CambiarExistencias(ctx, articulo, cambio, [&completar](engine::TDataSet& fila) {
    // completar runs first, so fPRUEBA ends with the value set here whatever it wrote.
    if (completar) completar(fila);
    fila.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  });
}

}  // namespace warehouse
