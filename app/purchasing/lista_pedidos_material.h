// The material orders report's staging: the selected orders' lines copied
// into the workstation's ListaPed (one row per line), the orders taken in
// the order the orders grid shows them (its saved index: by number, by
// vehicle or by company), and read back with each line's receptions.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;

// `estado` "P", "C", "T" (all) or empty (pending or closed); `solo` the
// order `pedido` only. `indice` the grid's index ("Orden_Numero",
// "Orden_Matricula", "Orden_Empresa"; another: by number). The lines
// staged.
int PrepararListaPed(const calc::CalcContext& ctx, const QString& estado, bool solo, int pedido,
                     const QString& indice);

struct TRecepcionMaterialListada {
  QDate fecha;
  TCurrency cantidad = 0;
};
struct TLineaMaterialListada {
  QString referencia, material, notas;
  TCurrency pedida = 0, recibida = 0;
  std::vector<TRecepcionMaterialListada> recepciones;
};
struct TPedidoMaterialListado {
  int numero = 0;
  QDate fecha;
  QString matricula, estado;
  std::vector<TLineaMaterialListada> lineas;
};

// The staged orders in the order they were staged.
std::vector<TPedidoMaterialListado> LeerListaPed(const calc::CalcContext& ctx);

}  // namespace purchasing
