// TFormHistoDevoRep, "Histórico de Devoluciones de Repuestos": the returns
// moved to history (page 94 while it is open), modal over the returns
// screen. Its saved filter ("HistoDevolucionesRep") is applied on show;
// Eliminar deletes the selected rows, "Restaurar datos en Origen" brings
// them back to the returns (both under the delete right), Imprimir prints
// the history report. Nothing here moves stock.
#pragma once

#include <vector>

#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/historico_devoluciones.h"

namespace warehouse {

class TFormHistoDevoRep : public TFormListaAlmacen {
  Q_OBJECT

 public:
  explicit TFormHistoDevoRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  // The selected rows' CODIGO, in selection order.
  std::vector<int> Seleccion() const;
  void Eliminar();
  void Imprimir();
  void Filtrar();
  void EliminarFiltro();
  void Retornar();

 protected:
  void LeerFiltro() override;
  void AplicarFiltro(calc::TConsulta& consulta) override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  TCriteriosDevoluciones filtro_;
  TMostrarInforme mostrar_;
};

// Shows the history modally (PantallaActual 94 while it is open).
void MostrarHistoDevoluciones(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar);

}  // namespace warehouse
