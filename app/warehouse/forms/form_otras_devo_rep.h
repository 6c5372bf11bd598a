// TFormOtrasDevoRep, "Otras Devoluciones de Repuestos": returns described
// by free text, never tied to the stock (page 95). Añadir, Editar and
// Eliminar open the other return editor under their rights; Filtrar keeps
// its criteria in Config.ini ("OtrasDevoRep", applied on show); "Pasar
// Datos al Histórico" moves credited ones; "Ver Histórico" opens their
// history. The list, count and total are read again after each dialog.
#pragma once

#include <vector>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_lista_devoluciones.h"

namespace warehouse {

struct TCriterioAlmacen;
// The criteria dialog rows of an other returns selection (the state when asked).
std::vector<TCriterioAlmacen> CriteriosOtrasDevo(TCriteriosOtrasDevo& c, int* estado);
std::vector<TColumnaLista> ColumnasOtrasDevo();

class TFormOtrasDevoRep : public TFormListaDevoluciones {
  Q_OBJECT

 public:
  explicit TFormOtrasDevoRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  const TFiltroOtrasDevo& Filtro() const { return filtro_; }
  void Anadir() override;
  void Editar() override;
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
  TFiltroOtrasDevo filtro_;
};

// TFormHistoOtrasDevoRep, "Histórico de Otras Devoluciones de Repuestos"
// (page 96 while open): filter, delete the current row, bring rows back.
class TFormHistoOtrasDevoRep : public TFormListaAlmacen {
  Q_OBJECT

 public:
  explicit TFormHistoOtrasDevoRep(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                                  TMostrarInforme mostrar = {});

  void Eliminar();
  void Imprimir();
  void Filtrar();
  void EliminarFiltro();
  void Retornar();

 protected:
  void LeerFiltro() override {}
  void AplicarFiltro(calc::TConsulta& consulta) override;
  bool HayFiltro() const override;
  std::optional<TCurrency> Total() override;

 private:
  TCriteriosOtrasDevo filtro_;
  TMostrarInforme mostrar_;
};

}  // namespace warehouse
