// The order history: the move of closed orders (TFormPasaHistoPedidosRep,
// numbers and dates, after the question of MensajePasaHistoPedidos) and
// TFormHistoPedidosRep, the history screen: the history orders, the lines
// of the current one and their receptions, deleting orders and printing
// them through the order report.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/forms/form_pedidos_rep.h"
#include "app/purchasing/forms/rejillas_pedidos.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace purchasing {

class TFormHistoPedidosRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoPedidosRep(const calc::CalcContext& ctx, TMostrarInformePedidos mostrar, QWidget* owner = nullptr);

  QTableWidget* GridPedidos() const { return pedidos_; }
  QTableWidget* GridMatPed() const { return lineas_; }
  QLabel* TotalPedido() const { return total_; }
  const TFiltroPedidosRep& Filtro() const { return filtro_; }
  void Llenar();
  void EliminarPedido();
  // The report dialog TFormListaHistoPedRep: its criteria select the
  // orders printed; it stays open until Cancelar.
  void Imprimir();
  // TFormFiltroHistoPedRep: on Aceptar the criteria are applied and saved.
  void Filtrar();
  void EliminarFiltro();
  void OcultarColumnas();
  // "Conmutar": the received material shown or hidden.
  void Conmutar();

 protected:
  void FormShow() override;

 private:
  void LlenarLineas();
  // The strip's figures of the current line.
  void MostrarLinea();

  calc::CalcContext ctx_;
  TMostrarInformePedidos mostrar_;
  QTableWidget *pedidos_ = nullptr, *lineas_ = nullptr, *recepciones_ = nullptr;
  QLabel *num_reg_ = nullptr, *total_ = nullptr;
  TTiraPedido tira_;
  TFiltroPedidosRep filtro_;
  TRejillasPedidos* rejillas_ = nullptr;
};

// The move dialog for one use; the orders moved.
int MostrarPasaHistoPedidos(const calc::CalcContext& ctx, QWidget* owner);
void MostrarHistoPedidos(const calc::CalcContext& ctx, TMostrarInformePedidos mostrar, QWidget* owner);

}  // namespace purchasing
