// TFormDevolucionesRep, "Devoluciones de Repuestos": the returns to the
// supplier (page 93). Returns are recorded from the entries screen's
// "Devoluciones"; here Eliminar opens the return editor to delete the
// current one (its stock goes back), Imprimir the report dialog, Filtrar
// the saved filter (by default the pending returns), "Pasar Datos al
// Histórico" the move dialog and Histórico the returns history. No dialog
// filters the list; the list, count and total are read again after each.
#pragma once

#include "app/warehouse/forms/form_lista_devoluciones.h"
#include "app/warehouse/historico_devoluciones.h"

namespace warehouse {

// The 21 columns of the returns and of their history.
std::vector<TColumnaLista> ColumnasDevoluciones();

// The criteria dialog rows of a returns selection (the state when asked).
struct TCriterioAlmacen;
std::vector<TCriterioAlmacen> CriteriosDevoluciones(TCriteriosDevoluciones& c, bool con_estado);
// The same without the state and with the scope `RgInforme` ("Registro
// Seleccionado" 0, "Todos los Registros" 1, none -1).
std::vector<TCriterioAlmacen> CriteriosConAlcance(TCriteriosDevoluciones& c, int* alcance);

class TFormDevolucionesRep : public TFormListaDevoluciones {
  Q_OBJECT

 public:
  explicit TFormDevolucionesRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  const TCriteriosDevoluciones& Filtro() const { return filtro_; }
  void Eliminar() override;
  void Imprimir() override;
  void Filtrar() override;
  void EliminarFiltro() override;
  void PasarHistorico() override;
  void Historico() override;

 protected:
  void LeerFiltro() override;
  void AplicarFiltro(calc::TConsulta& consulta) override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  TCriteriosDevoluciones filtro_;
};

}  // namespace warehouse
