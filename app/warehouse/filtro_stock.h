// The stock screen's filter (family, article, supplier, revision dates,
// with stock, revised), shared with its filter dialog and the article
// choices of the other warehouse dialogs, and kept in the workstation's
// Config.ini, section "StockRepu" (Familia, Articulo, Proveedor as integer
// texts, Existencias, Revisado, FechaDel and FechaAl as "dd/mm/yyyy" or
// empty).
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"

namespace warehouse {

struct TFiltroStock {
  int familia = 0, articulo = 0, proveedor = 0;
  QDate del, al;
  QString existencias, revisado;  // "SI", "NO" or empty
  bool Hay() const {
    return familia > 0 || articulo > 0 || proveedor > 0 || del.isValid() || al.isValid() || !existencias.isEmpty() ||
           !revisado.isEmpty();
  }
  bool operator==(const TFiltroStock&) const = default;
};

// The filter expression on StockRep ("Grupo = 3 and Cantidad > 0"), empty
// when nothing is set. The family takes part only with families in use.
QString TextoFiltroStock(const TFiltroStock& filtro, bool familias);
// The family, article and supplier alone (the other dialogs' article
// choices); the rest of the values stay empty.
TFiltroStock FiltroArticulos(int familia, int articulo = 0, int proveedor = 0);

// The article with that barcode (exact match); 0 when none or empty.
int ArticuloPorCodBarras(const calc::CalcContext& ctx, const QString& cod_barras);

// The first article, in the table's order and whatever any filter, whose
// reference holds `texto` (compared in upper case, accents included); 0
// when none.
int ArticuloPorReferencia(const calc::CalcContext& ctx, const QString& texto);

TFiltroStock LeerFiltroStock(const QString& config_ini);
void GuardarFiltroStock(const QString& config_ini, const TFiltroStock& filtro);

}  // namespace warehouse
