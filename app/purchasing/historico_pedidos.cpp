#include "app/purchasing/historico_pedidos.h"

#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "common/util_sistema.h"

namespace purchasing {

std::string CondicionPedidos(const TCriteriosPedidos& c, bool solo_cerrados) {
  std::string condicion;
  const auto parte = [&](const std::string& texto) { condicion += (condicion.empty() ? "Where " : " and ") + texto; };
  if (solo_cerrados) parte("Estado = 'C'");
  if (c.del_pedido > 0) parte("Num_Pedido >= " + std::to_string(c.del_pedido));
  if (c.al_pedido > 0) parte("Num_Pedido <= " + std::to_string(c.al_pedido));
  if (c.desde.isValid()) parte("Fecha_Pedido >= '" + common::FechaSql(c.desde).toStdString() + "'");
  if (c.hasta.isValid()) parte("Fecha_Pedido <= '" + common::FechaSql(c.hasta).toStdString() + "'");
  return condicion;
}

int PasarPedidosAHistorico(const calc::CalcContext& ctx, const TCriteriosPedidos& c,
                           const std::function<void(int codigo)>& tras_copiar) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("PedidoRep"));
  mover.TrasCopiar = tras_copiar;
  return mover.MoverAHistorico(CondicionPedidos(c, true));
}

int BorrarPedidosHistorico(const calc::CalcContext& ctx, const TCriteriosPedidos& c) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("PedidoRep"));
  return mover.BorrarDeHistorico(CondicionPedidos(c, false));
}

}  // namespace purchasing
