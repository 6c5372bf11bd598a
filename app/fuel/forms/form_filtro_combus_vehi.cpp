/*
 * Builds the filter dialog of the vehicle fuel page and hands its result back to the caller. The
 * rows work on dialogo_, so pagina_ stays as it was until Aceptar copies the edited criteria over,
 * saves them under seccion_ and closes the dialog.
 */
#include "app/fuel/forms/form_filtro_combus_vehi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"

namespace fuel {

// pagina is held by reference and seccion as a bare pointer, so both must outlive the dialog.
// TFormHistoCombustible::Filtrar, for one, declares its filter before the dialog.
TFormFiltroCombusVehi::TFormFiltroCombusVehi(const calc::CalcContext& ctx, QString ini, TFiltroCombusVehi& pagina,
                                             QWidget* owner, const char* seccion)
    : common::tFormBase(owner), ini_(std::move(ini)), seccion_(seccion), pagina_(pagina), dialogo_(pagina) {
  setObjectName("TFormFiltroCombusVehi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* form = new QFormLayout(datos);
  const TControlesFiltroCombus filas = CrearFiltroCombus(ctx, *datos, *form, dialogo_,
                                                         {{TCriterioCombus::Desde, "Desde"},
                                                          {TCriterioCombus::Hasta, "Hasta"},
                                                          {TCriterioCombus::Deposito, "Depósito"},
                                                          {TCriterioCombus::Surtidor, "Surtidor"},
                                                          {TCriterioCombus::FormaPago, "Forma Pago"},
                                                          {TCriterioCombus::Combustible, "Combustible"},
                                                          {TCriterioCombus::RepostadoPor, "Repos. Por"}});
  del_ = filas.del;
  al_ = filas.al;
  deposito_ = filas.Combo(TCriterioCombus::Deposito);
  surtidor_ = filas.Combo(TCriterioCombus::Surtidor);
  quitar_deposito_ = filas.Quitar(TCriterioCombus::Deposito);
  raiz->addWidget(datos);
  kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
}

void TFormFiltroCombusVehi::Aceptar() {
  // Comes before accept(), so a caller that sees ShowModal return Accepted already finds the new
  // criteria in its own filter.
  dialogo_.Aceptar(ini_, pagina_, seccion_);
  accept();
}

}  // namespace fuel
