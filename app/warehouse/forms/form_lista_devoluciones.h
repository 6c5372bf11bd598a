// TFormListaDevoluciones: what the two returns lists share (the returns to
// the supplier and the other returns): their buttons and the actions a
// script presses by name, each calling the list's own step; the list, count
// and total are read again after each dialog. The other returns add Añadir
// and Editar in front; the returns name their history button "Histórico"
// (the other returns "Ver Histórico").
#pragma once

#include <string>
#include <vector>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/filtro_guardado.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"

namespace warehouse {

// The amount columns both returns lists end with (`tasas`: with the
// discount and tax rates).
void AnadirImportesDevolucion(std::vector<TColumnaLista>& columnas, bool tasas);

// The return and credit date criteria both returns selections ask, into
// the criteria `c` (either list's).
template <class TCriterios>
void AnadirFechasDevolucion(std::vector<TCriterioAlmacen>& v, TCriterios& c) {
  using T = TCriterioAlmacen::TTipo;
  v.push_back({T::Fecha, "Fecha Dev. Del", "MeDevoDel", "BtnEliminaFiltroDevoDel", nullptr, nullptr, false,
               nullptr, &c.dev_desde});
  v.push_back({T::Fecha, "Fecha Dev. Al", "MeDevoAl", "BtnEliminaFiltroDevoAl", nullptr, nullptr, false,
               nullptr, &c.dev_hasta});
  v.push_back({T::Fecha, "Fecha Abo. Del", "MeAboDel", "BtnEliminaFiltroAboDel", nullptr, nullptr, false,
               nullptr, &c.abono_desde});
  v.push_back({T::Fecha, "Fecha Abo. Al", "MeAboAl", "BtnEliminaFiltroAboAl", nullptr, nullptr, false,
               nullptr, &c.abono_hasta});
}

struct TBotonesDevoluciones {
  bool alta;                      // Añadir and Editar
  const char* historico;          // the history button's and action's text
  const char* consejo_historico;  // its tool tip (null: none)
};

class TFormListaDevoluciones : public TFormListaAlmacen {
  Q_OBJECT

 public:
  virtual void Eliminar() = 0;
  virtual void Imprimir() = 0;
  virtual void Filtrar() = 0;
  virtual void EliminarFiltro() = 0;
  virtual void PasarHistorico() = 0;
  virtual void Historico() = 0;

 protected:
  TFormListaDevoluciones(const calc::CalcContext& ctx, TDefinicionLista definicion,
                         const TBotonesDevoluciones& botones, QWidget* owner, TMostrarInforme mostrar);
  virtual void Anadir() {}
  virtual void Editar() {}
  // False, with the error `titulo` / `texto`, when the list has no row.
  bool HayFilaActual(const char* titulo, const char* texto) const;

  TMostrarInforme mostrar_;
};

// A returns list over its filter kind `TTipo` (the returns' or the other
// returns'): the saved filter of TFiltroGuardadoDe.
template <class TTipo>
class TFormDevolucionesDe : public TFiltroGuardadoDe<TFormListaDevoluciones, TTipo> {
 protected:
  using TFiltroGuardadoDe<TFormListaDevoluciones, TTipo>::TFiltroGuardadoDe;
};

}  // namespace warehouse
