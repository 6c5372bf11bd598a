/*
 * Edits a copy of the routes page's filter: the constructor loads it into reglas_, the shared
 * criteria controls change reglas_, and Filtro() converts the result back to a TFiltroRutas.
 * Accepting only closes the dialog, so the caller must check the result and then read Filtro()
 * itself.
 */
#include "app/routes/forms/form_filtro_rutas.h"

#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"

namespace routes {

namespace {
// These keys link the constructor, the controls and Filtro(); all three must use the same ones.
const char* const kConductorFiltroRutas = "Conductor";
const char* const kServicioFiltroRutas = "Servicio";
}  // namespace

TFormFiltroRutas::TFormFiltroRutas(const calc::CalcContext& ctx, const TFiltroRutas& filtro, QWidget* owner)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(QStringLiteral("FormFiltroRutas"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  kit::TCriteriosHisto c;
  c.Desde = filtro.Desde;
  c.Hasta = filtro.Hasta;
  // Only codes above 0 are stored, so an unfiltered driver or service has no entry at all in
  // Otros.
  if (filtro.Conductor > 0) c.Otros[kConductorFiltroRutas] = filtro.Conductor;
  if (filtro.Servicio > 0) c.Otros[kServicioFiltroRutas] = filtro.Servicio;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  // The controls work on reglas_, so the criteria are set before this. Mostrar comes last, once
  // both combos exist to receive their values.
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->OcultarTaller();
  controles_->AnadirCriterio(kConductorFiltroRutas, QStringLiteral("Conductor"), "CbConductor", "Conductores",
                             "CONDUCTOR", "BtnEliminaFiltroC");
  controles_->AnadirCriterio(kServicioFiltroRutas, QStringLiteral("Servicio"), "CbServicio", "ServicioRuta",
                             "SERVICIO", "BtnEliminaFiltroS");
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

TFiltroRutas TFormFiltroRutas::Filtro() const {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroRutas f;
  f.Conductor = c.Otro(kConductorFiltroRutas);
  f.Servicio = c.Otro(kServicioFiltroRutas);
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  return f;
}

}  // namespace routes
