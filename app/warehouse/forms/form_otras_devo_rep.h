// TFormOtrasDevoRep, "Otras Devoluciones de Repuestos": returns described
// by free text, never tied to the stock (page 95). Añadir, Editar and
// Eliminar open the other return editor under their rights; Filtrar keeps
// its criteria in Config.ini ("OtrasDevoRep", applied on show); "Pasar
// Datos al Histórico" moves credited ones; "Ver Histórico" opens their
// history. The list, count and total are read again after each dialog.
#pragma once

#include <vector>

#include <string>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_devoluciones.h"

namespace warehouse {

// The criteria dialog rows of an other returns selection (the state when asked).
std::vector<TCriterioAlmacen> CriteriosOtrasDevo(TCriteriosOtrasDevo& c, int* estado);
std::vector<TColumnaLista> ColumnasOtrasDevo();

// The other returns' filter, saved under "OtrasDevoRep" with its state
// choice ("Eliminar Filtro" leaves no choice at all).
struct TTipoOtrasDevo {
  using TFiltro = TFiltroOtrasDevo;
  static constexpr const char* kTabla = "OtrasDevoRep";
  static constexpr const char* kDialogoFiltro = "TFormFiltroOtrasDevoRep";
  static constexpr const char* kTituloFiltro = "Filtro Otras Devoluciones de Repuestos";
  static TFiltro Leer(const QString& ini) { return LeerFiltroOtrasDevo(ini); }
  static void Guardar(const QString& ini, const TFiltro& f) { GuardarFiltroOtrasDevo(ini, f); }
  static std::string Condicion(const TFiltro& f) { return CondicionOtrasDevo(f.criterios); }
  static bool HayFiltro(const TFiltro& f) { return HayFiltroOtrasDevo(f); }
  static TFiltro Vacio() { return {{}, -2}; }
  static std::vector<TCriterioAlmacen> Criterios(TFiltro& f) { return CriteriosOtrasDevo(f.criterios, &f.estado_elegido); }
  static void Elegido(TFiltro& f) { f.criterios.estado = EstadoElegido(f.estado_elegido); }
};

class TFormOtrasDevoRep : public TFormDevolucionesDe<TTipoOtrasDevo> {
  Q_OBJECT

 public:
  explicit TFormOtrasDevoRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  void Anadir() override;
  void Editar() override;
  void Eliminar() override;
  void Imprimir() override;
  void PasarHistorico() override;
  void Historico() override;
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
