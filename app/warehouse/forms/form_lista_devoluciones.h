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
// returns'): the filter saved in Config.ini, read when the list shows,
// applied to its statement and total; Filtrar edits a copy in the criteria
// dialog (Cancelar leaves the screen's as they were, Aceptar keeps and
// saves it); "Eliminar Filtro" saves the kind's empty filter. `TTipo`
// declares TFiltro, the table (kTabla), the filter dialog (kDialogoFiltro,
// kTituloFiltro), Leer, Guardar, Condicion, HayFiltro, Vacio, the dialog's
// Criterios and what Aceptar makes of the choice (Elegido).
template <class TTipo>
class TFormDevolucionesDe : public TFormListaDevoluciones {
 public:
  using TFiltro = typename TTipo::TFiltro;

  const TFiltro& Filtro() const { return filtro_; }

  void Filtrar() override {
    TFiltro copia = filtro_;
    MostrarCriterios(
        TTipo::kDialogoFiltro, ctx_, QString::fromUtf8(TTipo::kTituloFiltro), TTipo::Criterios(copia),
        [&] {
          TTipo::Elegido(copia);
          filtro_ = copia;
          TTipo::Guardar(ctx_.estado->RutaConfigIni(), filtro_);
        },
        this);
    Llenar();
  }
  void EliminarFiltro() override {
    filtro_ = TTipo::Vacio();
    TTipo::Guardar(ctx_.estado->RutaConfigIni(), filtro_);
    Llenar();
  }

 protected:
  using TFormListaDevoluciones::TFormListaDevoluciones;

  void LeerFiltro() override { filtro_ = TTipo::Leer(ctx_.estado->RutaConfigIni()); }
  void AplicarFiltro(calc::TConsulta& q) override {
    const std::string condicion = TTipo::Condicion(filtro_);
    if (!condicion.empty()) q.Linea(condicion);
  }
  bool HayFiltro() const override { return TTipo::HayFiltro(filtro_); }
  std::optional<TCurrency> Total() override {
    return TotalDevoluciones(ctx_, TTipo::kTabla, TTipo::Condicion(filtro_));
  }

  TFiltro filtro_;
};

}  // namespace warehouse
