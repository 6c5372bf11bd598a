// TFormSalidaRep, "Salidas del Stock de Repuestos": the issues list of the
// warehouse page (page 73). Issues are written by the documents that draw
// parts, never here: the screen filters (vehicle or equipment, family,
// article, supplier, dates, kept in Config.ini), sorts, totals and prints
// issue reports ("Criterio de Filtrado": a selection of its own, never the
// screen's filter, and " Ordenado por... "; it stays open for another
// report).
#pragma once

#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

class TFormSalidaRep : public TFormListaAlmacen {
  Q_OBJECT

 public:
  explicit TFormSalidaRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  const TFiltroSalidas& Filtro() const { return filtro_; }
  void Filtrar();
  void EliminarFiltro();
  // The move to history and the history.
  void PasarHistorico();
  void Historico();
  // The report dialog.
  void Imprimir();
  // One issue report of a selection, ordered as `orden` (none: by vehicle).
  void ImprimirSeleccion(const TFiltroSalidas& seleccion, TOrdenSalidas orden);

 protected:
  void LeerFiltro() override;
  void AplicarFiltro(calc::TConsulta& consulta) override;
  QString CondicionTabla() const override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  TFiltroSalidas filtro_;
  TMostrarInforme mostrar_;
};

}  // namespace warehouse
