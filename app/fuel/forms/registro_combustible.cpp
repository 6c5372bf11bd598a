#include "app/fuel/forms/registro_combustible.h"

#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/form_stock_combus.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace fuel {
namespace {

using app::shell::TEntornoModulos;

// The stock screen, modal; the notices are checked again after it.
bool MostrarStock(const TEntornoModulos& e, const QString& titulo) {
  TFormStockCombus ventana(app::lists::ContextoPrograma(e.Programa), titulo, e.Principal);
  ventana.ShowModal();
  if (e.RefrescarAvisos) e.RefrescarAvisos();
  return true;
}

}  // namespace

void RegistrarCombustible(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("fuel")) return;
  registro.Accion("AccionStockCombus",
                  [](const TEntornoModulos& e) { return MostrarStock(e, "Stock de Combustibles"); });
  registro.Accion("AccionEntraCombus", [](const TEntornoModulos& e) {
    TFormEntraCombus ventana(app::lists::ContextoPrograma(e.Programa), e.Principal);
    ventana.ShowModal();
    if (e.RefrescarAvisos) e.RefrescarAvisos();
    return true;
  });
  registro.Accion("AccionSaleCombus", [](const TEntornoModulos& e) {
    TFormSaleCombus ventana(app::lists::ContextoPrograma(e.Programa), e.Principal);
    ventana.ShowModal();
    return true;
  });
  registro.Aviso(app::shell::TAccionAviso::FaltaCombus, [](const TEntornoModulos& e) {
    return MostrarStock(e, "Depósitos de Combustible (Cantidad)");
  });
  registro.Aviso(app::shell::TAccionAviso::FaltaMonedaCombus, [](const TEntornoModulos& e) {
    return MostrarStock(e, "Depósitos de Combustible (Importe)");
  });
}

}  // namespace fuel
