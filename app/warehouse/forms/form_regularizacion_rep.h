// TFormRegularizacionRep, "Regularización de Repuestos": the inventory
// corrections of the warehouse page (page 91). The list filters (family,
// article, supplier, revision dates, kept in Config.ini), sorts and prints
// ("Regularización Stock de Repuestos"); deleting a row, selected or by
// criteria, undoes its correction of the article's stock first.
#pragma once

#include <vector>

#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/regularizacion.h"

namespace warehouse {

class TFormRegularizacionRep : public TFormListaAlmacen {
  Q_OBJECT

 public:
  explicit TFormRegularizacionRep(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                                  TMostrarInforme mostrar = {});

  const TFiltroRegularizacion& Filtro() const { return filtro_; }
  // The CODIGO of the rows selected in the grid.
  std::vector<int> Seleccion() const;
  void EliminarSeleccion();
  // "Opciones de filtro": the criteria of the rows to delete (all with none).
  void EliminarTodos();
  void Filtrar();
  void EliminarFiltro();
  void Imprimir();

 protected:
  void LeerFiltro() override;
  void AplicarFiltro(calc::TConsulta& consulta) override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  std::vector<TCriterioAlmacen> Criterios(TFiltroRegularizacion& f) const;

  TFiltroRegularizacion filtro_;
  TMostrarInforme mostrar_;
};

}  // namespace warehouse
