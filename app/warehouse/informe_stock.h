// The stock reports: the selection copied into the local ListaStockRep,
// which of the three layouts prints and its title, and the rates printed
// under "%/DESTO" and "%/IMP." (the percentages, not the catalogue codes,
// read through `calc::TTasas`).
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

struct TCriteriosStock {
  int familia = 0, articulo = 0, proveedor = 0;
  QString s_familia, s_proveedor;  // the names, for the subtitle
  QDate del, al;                   // revision date
  QString revisado, existencias;   // "SI", "NO" or empty
  QString estanteria, fila, columna, caja;
};

// "Todos los Reg. ": none, "Familias", "Proveedores".
enum class TTodosStock { Ninguno = -1, Familias = 0, Proveedores = 1 };

struct TInformeStock {
  QString formulario, indice, subtitulo;
  bool operator==(const TInformeStock&) const = default;
};

// The layout and its subtitle; the subtitle is set on every path: the
// chosen family and supplier ("Familia: A - Proveedor: B", either alone,
// or empty).
TInformeStock ElegirInformeStock(const TCriteriosStock& criterios, TTodosStock todos, bool familias);
QString TituloInformeStock(const TInformeStock& informe);

// Copies the selected articles into the (emptied) ListaStockRep; the rows.
int LlenarListaStock(const calc::CalcContext& ctx, const TCriteriosStock& criterios,
                     app::lists::TProgreso& progreso);


}  // namespace warehouse
