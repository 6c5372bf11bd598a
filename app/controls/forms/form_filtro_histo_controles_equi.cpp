/*
 * Edits the filter of the machines' control history and keeps it between openings in the ini file
 * whose path it receives. The constructor reads the saved filter into the rules, then builds the
 * criteria rows over them. Accept writes the edited filter back before closing, while Filtro()
 * converts the rules to the saved form for both that write and the caller.
 */
#include "app/controls/forms/form_filtro_histo_controles_equi.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"

namespace controles {

namespace {

// Keys of the two extra criteria; the constructor and Filtro() must use the same ones.
const char* const kTipoHistoEqui = "Tipo";
const char* const kEmpreServHistoEqui = "EmpreServ";

}  // namespace

TFormFiltroHistoControlEqui::TFormFiltroHistoControlEqui(const calc::CalcContext& ctx, QString rutaIni,
                                                         QWidget* owner)
    : common::tFormBase(owner), ini_(std::move(rutaIni)), reglas_(ctx) {
  setObjectName(QStringLiteral("FormFiltroHistoControlesEqui"));
  setWindowTitle(QStringLiteral("Opciones de Filtro"));
  const TFiltroHistoControlesEqui guardado = LeerFiltroHistoControlesEqui(ini_);
  kit::TCriteriosHisto c;
  c.Desde = guardado.Desde;
  c.Hasta = guardado.Hasta;
  // Saved codes of 0 or less add no entry, so that row starts without a criterion.
  if (guardado.Tipo > 0) c.Otros[kTipoHistoEqui] = guardado.Tipo;
  if (guardado.EmpreServ > 0) c.Otros[kEmpreServHistoEqui] = guardado.EmpreServ;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->OcultarTaller();
  controles_->AnadirCriterio(kTipoHistoEqui, QStringLiteral("Control"), "CbTipoControl", "ControlesEqui", "CONTROL",
                             "BtnEliminaFiltroTipoControl");
  controles_->AnadirCriterio(kEmpreServHistoEqui, QStringLiteral("Empresa de Servicio"), "CbEmpreServ", "EmpreServ",
                             "EMPRESA", "BtnEliminaFiltroEmpreServ");
  controles_->Mostrar();
  // This dialog's own hints on its remove buttons.
  for (const char* nombre : {"BtnEliminaFiltroTipoControl", "BtnEliminaFiltroEmpreServ"})
    if (auto* b = findChild<QWidget*>(QLatin1String(nombre))) b->setToolTip(QStringLiteral("Elimina el filtro"));
  for (const char* nombre : {"BtnEliminaFiltroDel", "BtnEliminaFiltroAl"})
    if (auto* b = findChild<QWidget*>(QLatin1String(nombre))) b->setToolTip(QStringLiteral("Eliminar Filtro Del"));
  BtnAceptar = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] {
    // Saved before accept(), so the file already holds the new filter when the caller learns of
    // the acceptance.
    GuardarFiltroHistoControlesEqui(ini_, Filtro());
    accept();
  });
}

TFormFiltroHistoControlEqui::~TFormFiltroHistoControlEqui() = default;

TFiltroHistoControlesEqui TFormFiltroHistoControlEqui::Filtro() const {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroHistoControlesEqui f;
  f.Tipo = c.Otro(kTipoHistoEqui);
  f.EmpreServ = c.Otro(kEmpreServHistoEqui);
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  return f;
}

}  // namespace controles
