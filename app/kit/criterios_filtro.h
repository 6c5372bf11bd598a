// What a filter dialog's criteria rows ask of the rules behind them: a row
// per criterion, either a list (a catalogue's rows or fixed items, by
// code) or a date typed as "dd/mm/yyyy"; beside each, its remove button
// ("Eliminar Filtro"), enabled exactly while the rules say so. The vehicle
// filters and the machines' filters implement it; kit::TFilasCriterios
// (app/kit/forms/filas_criterios.h) shows any of them.
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"

namespace kit {

enum class TControlCriterio { Lista, Fecha };

// An item a list criterion offers: its code and its text.
struct TOpcionCriterio {
  int Codigo = 0;
  QString Texto;
  bool operator==(const TOpcionCriterio&) const = default;
};

class ICriteriosFiltro {
 public:
  virtual ~ICriteriosFiltro() = default;

  virtual TControlCriterio Control(int criterio) const = 0;
  // The items of a list criterion, in the order shown.
  virtual std::vector<TOpcionCriterio> OpcionesCriterio(int criterio) const = 0;
  // The code a list criterion shows (one no item carries: none shown).
  virtual int CodigoCriterio(int criterio) const = 0;
  // What a date criterion's edit shows ("" when empty).
  virtual QString FechaMostrada(int criterio) const = 0;

  // An item chosen in a list criterion.
  virtual void ElegirCriterio(int criterio, int codigo) = 0;
  // A date edit's new text.
  virtual void CambiarFechaCriterio(int criterio, const QString& texto) = 0;
  // The remove button.
  virtual void QuitarCriterio(int criterio) = 0;
  virtual bool QuitarCriterioHabilitado(int criterio) const = 0;
  // Whether the Delete key in the criterion's control clears it as the
  // remove button does (a list of fixed items may keep its item).
  virtual bool SuprimirQuita(int /*criterio*/) const { return true; }
};

// A catalogue's rows as a list criterion's items: CODIGO and `campo`,
// ordered by `campo`; with `campoDe`, only the rows whose `campoDe` is
// `valor` (a brand's models).
std::vector<TOpcionCriterio> OpcionesCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo,
                                              const char* campoDe = nullptr, int valor = 0);

}  // namespace kit
