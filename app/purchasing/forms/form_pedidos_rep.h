// TFormPedidosRep, "Pedidos de Repuestos": the orders page of the
// warehouse window (page 26). The orders the screen's criteria select, the
// lines of the current order and the receptions of the current line; the
// counts and "Total pedido"; the order, line and reception editors (each
// under its right, closed orders refused where they must be), the five
// order reports, the criteria dialog, and the order history.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/purchasing/filtro_pedidos.h"
#include "app/purchasing/forms/rejillas_pedidos.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace purchasing {

// How the screen shows a report (the preview; tests keep it).
using TMostrarInformePedidos = std::function<void(platform::report::Report&)>;

class TFormPedidosRep : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormPedidosRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInformePedidos mostrar = {});

  QTableWidget* GridPedidos() const { return pedidos_; }
  QTableWidget* GridMatPed() const { return lineas_; }
  QTableWidget* GridRecepciones() const { return recepciones_; }
  QLabel* TotalPedido() const { return total_; }
  const TFiltroPedidosRep& Filtro() const { return filtro_; }
  int PedidoActual() const;
  int LineaActual() const;
  int RecepcionActual() const;

  void Llenar();
  void AnadirPedido();
  void EditarPedido();
  void EliminarPedido();
  void AnadirMaterial();
  void EditarMaterial();
  void EliminarMaterial();
  void AnadirRecepcion();
  void EditarRecepcion();
  void EliminarRecepcion();
  void Conmutar();
  void Filtrar();
  void EliminarFiltro();
  // "Pedido seleccionado", "Todos los pedidos", "Pendientes de recibir",
  // "Pedidos Cerrados" and "Para entregar el proveedor".
  void Listar(int codigo, const QString& estado);
  void ListarProveedor();
  void PasarAlHistorico();
  void VerHistorico();
  void OcultarColumnas();

 protected:
  void FormShow() override;

 private:
  void LlenarLineas();
  void LlenarRecepciones();
  QString EstadoActual() const;
  bool PedidoCerrado(common::TipoMensaje tipo) const;

  calc::CalcContext ctx_;
  TMostrarInformePedidos mostrar_;
  TFiltroPedidosRep filtro_;
  QTableWidget *pedidos_ = nullptr, *lineas_ = nullptr, *recepciones_ = nullptr;
  QLabel *num_reg_ = nullptr, *num_reg_repu_ = nullptr, *total_ = nullptr;
  TTiraPedido tira_;
  QTabWidget* paginas_ = nullptr;
  TRejillasPedidos* rejillas_ = nullptr;
};

}  // namespace purchasing
