// The vehicle fuel page's filter ("Criterios de filtrado"): five codes and
// two dates kept per workstation in Config.ini, section "CombusVehi"
// (Combustible, Deposito, Surtidor, FormaPago, ReposPor as decimal text;
// FechaDel, FechaAl as "dd/mm/yyyy" or empty).
//
// The dialog works on a copy of the page's filter: Aceptar makes the copy
// the page's and saves it; Cancelar changes nothing.
#pragma once

#include <QString>

#include "app/lists/filtros_combustible.h"

namespace fuel {

using TFiltroCombusVehi = app::lists::TCriteriosCombus;

// `seccion`: "CombusVehi" for the fuel page, "HistoCombusVehi" for the
// fuel history screen.
inline constexpr const char* kSeccionCombusVehi = "CombusVehi";
inline constexpr const char* kSeccionHistoCombusVehi = "HistoCombusVehi";
TFiltroCombusVehi LeerFiltroCombusVehi(const QString& config_ini, const char* seccion = kSeccionCombusVehi);
void GuardarFiltroCombusVehi(const QString& config_ini, const TFiltroCombusVehi& filtro,
                             const char* seccion = kSeccionCombusVehi);
// The page's filter is set by any of the five codes or a date.
bool HayFiltroCombus(const TFiltroCombusVehi& filtro);
// The fuel history's: the driver alone sets none (it narrows the listed
// lines but takes no part in deleting).
bool HayFiltroHistoCombus(const TFiltroCombusVehi& filtro);
// "Eliminar Filtro" of the page: every criterion to none, saved.
void EliminarFiltroCombusVehi(const QString& config_ini, TFiltroCombusVehi& filtro,
                              const char* seccion = kSeccionCombusVehi);

class TDialogoFiltroCombus {
 public:
  explicit TDialogoFiltroCombus(const TFiltroCombusVehi& pagina) : copia_(pagina) {}
  TFiltroCombusVehi& Copia() { return copia_; }
  const TFiltroCombusVehi& Copia() const { return copia_; }
  // A date edit's text: the date only once its ten characters are typed
  // and make a real day; anything else leaves no bound.
  void FechaDesde(const QString& texto);
  void FechaHasta(const QString& texto);
  // Makes the copy the page's filter and saves it.
  void Aceptar(const QString& config_ini, TFiltroCombusVehi& pagina, const char* seccion = kSeccionCombusVehi) const;

 private:
  TFiltroCombusVehi copia_;
};

}  // namespace fuel
