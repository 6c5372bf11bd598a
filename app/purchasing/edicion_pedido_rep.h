// The parts order editor's rules: one purchase order (PedidoRep).
//
// A new order starts pending ("P"), dated today, and its NUM_PEDIDO is the
// CODIGO its row receives, set in the same unit of work that posts it (two
// workstations adding at once get two numbers). Editing never changes the
// number or the state. Deleting takes back every reception of the order
// (units, entry rows, minimum-stock check), then deletes its lines and the
// order, all in one unit of work. An operator or supplier no longer in its
// catalogue is kept as stored.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"

namespace purchasing {

using warehouse::TModoEdicion;

struct TDatosPedidoRep {
  QDate fecha;
  QString referencia, denominacion;
  int operario = 0;
  QString s_operario;
  int proveedor = 0;
  QString s_proveedor;
  QString observaciones;
  bool operator==(const TDatosPedidoRep&) const = default;
};

class TEdicionPedidoRep : public warehouse::TEdicionFicha<TEdicionPedidoRep, TDatosPedidoRep> {
 public:
  TEdicionPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  void ElegirOperario(int codigo, const QString& nombre);
  void ElegirProveedor(int codigo, const QString& nombre);

  // The dialog's caption by mode.
  QString Titulo() const;
  bool PuedeAceptar() const;
  bool Aceptar();

  // EntrePasos (for tests) runs inside the unit of work (after the new row is posted, or
  // before the order row is deleted).

 private:
  void Guardar();
};

// Deletes the order with that CODIGO as the editor's delete does, in one
// unit of work (joins the caller's). `antes_del_pedido` runs just before
// the order row goes (tests).
void BorrarPedidoRep(const calc::CalcContext& ctx, int codigo, const std::function<void()>& antes_del_pedido = {});

}  // namespace purchasing
