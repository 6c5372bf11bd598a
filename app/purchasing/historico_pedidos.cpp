/*
 * Selects parts orders by criteria or by code, and moves them to the history or deletes them from
 * it. Each function turns its selection into a Where clause and hands it to a THistoricoSalvoEnUso
 * over the "PedidoRep" set, which does the work and returns the count. Only the deletion of
 * selected orders checks rights and asks the user; the other two leave that to their caller.
 */
#include "app/purchasing/historico_pedidos.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace purchasing {

std::string CondicionPedidos(const TCriteriosPedidos& c, bool solo_cerrados) {
  std::string condicion;
  // The first condition brings "Where", later ones " and ". Closed orders from 10 to 20 give
  // "Where Estado = 'C' and Num_Pedido >= 10 and Num_Pedido <= 20". With no condition the result
  // is an empty string, not a bare "Where".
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
  // Passing true adds the closed state whatever the criteria say, so open orders stay live.
  return mover.MoverAHistorico(CondicionPedidos(c, true));
}

int BorrarPedidosHistorico(const calc::CalcContext& ctx, const TCriteriosPedidos& c) {
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("PedidoRep"));
  // No state is required here, so empty criteria produce an empty condition, which names no limit
  // at all.
  return mover.BorrarDeHistorico(CondicionPedidos(c, false));
}

int EliminarPedidosSeleccionados(const calc::CalcContext& ctx, const std::vector<int>& codigos) {
  if (!kit::ConDerecho(ctx, ctx.estado->Derechos.fEliminar)) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbHistoPed from HistoPedidosRep"});
  q.Abrir();
  if (q.q().IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Pedido de Repuestos."),
                           QStringLiteral("La base de datos de Pedidos de Repuestos está vacía."),
                           common::TipoMensaje::Error);
    return 0;
  }
  if (codigos.empty()) return 0;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea eliminar el/los registro/s seleccionado/s?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return 0;
  }
  // One notice for the orders another workstation holds, whichever they are.
  kit::TAvisoEnUso aviso;
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("PedidoRep"));
  int borrados = 0;
  // One call per code keeps the orders independent, and the total adds up what each call reports
  // as deleted, not the size of the selection.
  for (const int codigo : codigos) borrados += mover.BorrarDeHistorico("Where Codigo = " + std::to_string(codigo));
  return borrados;
}

}  // namespace purchasing
