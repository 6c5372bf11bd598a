// TFormEntradaRep, "Entradas al Stock de Repuestos": the goods-in list of
// the warehouse page (page 78). Añadir, Editar and Eliminar open the entry
// editor (each under its right); Filtrar opens "Criterio de Filtrado"
// (family, article, supplier, dates, delivery note, kept in Config.ini);
// Eliminar Filtro clears it; Imprimir opens the entry reports' dialog (a
// selection of its own and " Todos los registros "; it stays open for
// another report).
#pragma once

#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/informe_entradas.h"

namespace warehouse {

class TFormEntradaRep : public TFormListaAlmacen {
  Q_OBJECT

 public:
  explicit TFormEntradaRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  const TCriteriosEntradas& Filtro() const { return filtro_; }
  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  void Imprimir();
  // The move to history and the history.
  void PasarHistorico();
  void Historico();
  // A return to the supplier of the current entry's article.
  void Devoluciones();

 protected:
  void LeerFiltro() override;
  void AplicarFiltro(calc::TConsulta& consulta) override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  TCriteriosEntradas filtro_;
  TMostrarInforme mostrar_;
};

}  // namespace warehouse
