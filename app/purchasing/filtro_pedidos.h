// The orders screen's criteria (section "PedidosRep" of the workstation's
// Config.ini): order-number range, state (-1 none, 0 closed, 1 pending, 2
// both), supplier and date range. A workstation without saved criteria
// starts on the closed orders.
#pragma once

#include <QDate>
#include <QString>

namespace purchasing {

struct TFiltroPedidosRep {
  int del_pedido = 0, al_pedido = 0;
  int estado = 0;
  int proveedor = 0;
  QDate desde, hasta;
  bool operator==(const TFiltroPedidosRep&) const = default;
};

bool HayFiltroPedidos(const TFiltroPedidosRep& f);
// The condition text on PedidoRep (empty: none).
QString TextoFiltroPedidos(const TFiltroPedidosRep& f);
TFiltroPedidosRep LeerFiltroPedidos(const QString& config_ini);
void GuardarFiltroPedidos(const QString& config_ini, const TFiltroPedidosRep& f);
// The history screen's criteria (section "HistoPedidosRep"): numbers,
// supplier and dates, no state.
TFiltroPedidosRep LeerFiltroHistoPedidos(const QString& config_ini);
void GuardarFiltroHistoPedidos(const QString& config_ini, const TFiltroPedidosRep& f);
// The state letter kept beside its index ("C", "P", "T" or empty).
QString LetraEstado(int estado);

}  // namespace purchasing
