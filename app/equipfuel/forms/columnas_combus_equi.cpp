/*
 * Ties a fuel grid to the kit's column layout keeper and translates the page's own request into
 * the chooser's. The sheet is not fixed when the grid is built: the callback gathers it at the
 * time of asking.
 */
#include "app/equipfuel/forms/columnas_combus_equi.h"

#include "app/equipfuel/pagina_combus_equi.h"
#include "app/kit/forms/columnas_peticion.h"
#include "app/shell/estado_programa.h"

namespace equipfuel {

app::lists::TColumnasLinea* ColumnasCombusEqui(const calc::CalcContext& ctx, QTableView& grid, const char* accion,
                                               const QString& texto,
                                               std::function<TPeticionColumnasEqui()> peticion) {
  return kit::ColumnasConPeticion(ctx, grid, accion, texto, [ctx, peticion = std::move(peticion)] {
    // peticion is moved into the callback, which outlives this call, so whatever it captures must
    // live as long as the grid's keeper. The equipment page shown is likewise read through
    // ctx.estado at that moment.
    const TPeticionColumnasEqui e = peticion();
    app::gridconfig::TPeticionGrid p;
    p.ModuloActual = kPaginaCombusEqui;
    p.PantallaEquiActual = ctx.estado->PantallaEquiActual;
    p.Bandera = e.bandera;
    p.CombusEqui = e.hoja_pagina;
    p.PagHistoCombusEqui = e.hoja_historico;
    return p;
  });
}

}  // namespace equipfuel
