// Stock regularisations by inventory (RegularizarStockRep): the row the
// stock screen writes when a revised article's quantity is corrected, the
// screen's filter, and the undo of a correction when a row is deleted.
//
// An undo finds its article by the row's own COD_ARTICULO (never by
// reference and code together, which an edited reference would defeat),
// adds the row's DIFERENCIA back to the stock, brings the minimum-stock list
// in line and deletes the row: one unit of work per row, the row locked
// first, so a row is never deleted without its reversal nor reversed twice.
// Deleting by criteria reads the keys the criteria select and then reverses
// and deletes exactly those rows; a row another workstation adds meanwhile
// is left alone.
#pragma once

#include <QDate>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

struct TFiltroRegularizacion {
  int familia = 0, articulo = 0, proveedor = 0;
  QDate del, al;
  bool Hay() const { return familia > 0 || articulo > 0 || proveedor > 0 || del.isValid() || al.isValid(); }
};

// The screen's filter expression ("Grupo = 3 and Fecha_Rev >= '2026-01-01'"),
// empty when nothing is set; the family only when families are in use.
std::string TextoFiltroRegularizacion(const TFiltroRegularizacion& filtro, bool familias);

// Writes (or rewrites: one row per article) the regularisation of an
// article whose quantity went from `antes` to its stored quantity. Runs
// inside the caller's unit of work.
void EscribirRegularizacion(const calc::CalcContext& ctx, int articulo, TCurrency antes);

// Undoes and deletes one row (by its CODIGO) in its own unit of work; a row
// already gone changes nothing (false). A held row or article asks the
// retry question; giving up raises nothing and returns false.
bool DeshacerRegularizacion(const calc::CalcContext& ctx, int codigo);

// The selected rows, one by one; the rows undone.
int EliminarRegularizaciones(const calc::CalcContext& ctx, const std::vector<int>& codigos);
// Every row the criteria select (all rows with none set, whatever the
// screen's own filter); the rows undone.
int EliminarRegularizacionesCriterio(const calc::CalcContext& ctx, const TFiltroRegularizacion& criterios);

}  // namespace warehouse
