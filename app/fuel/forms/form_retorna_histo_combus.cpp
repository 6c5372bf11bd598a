/*
 * Builds the dialog that filters archived refuellings and sends them back to the live data. The
 * constructor fills the criteria controls from the values kept in `criterios_`, adds the vehicle
 * choice and wires Aceptar. As the controls write straight into `criterios_`, Aceptar has no
 * reading step: it hands the criteria, the vehicle choice and the screen's own criteria to
 * `AceptarRetornoHistoCombus`. The opener looks at the resulting flag to know whether to refresh.
 */
#include "app/fuel/forms/form_retorna_histo_combus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/fuel/retorno_histo_combus.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace fuel {

TFormFiltroRetornaHistoCombus::TFormFiltroRetornaHistoCombus(const calc::CalcContext& ctx, int vehiculo,
                                                             TFiltroCombusVehi& criterios, TFiltroCombusVehi pantalla,
                                                             QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), criterios_(criterios), pantalla_(std::move(pantalla)) {
  setObjectName("TFormFiltroRetornaHistoCombus");
  setWindowTitle("Opciones de Filtro");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* campos = new QFormLayout(datos);
  raiz->addWidget(datos);
  // The controls start from the kept criteria (each control writes its own
  // back as it is set).
  const TFiltroCombusVehi guardados = criterios_;
  const TTextosCriteriosCombus textos = {"Desde",       "Hasta",       "Depósito",   "Surtidor",
                                         "Forma Pago", "Combustible", "Repos. Por", "CbReposPor"};
  const TControlesCriteriosCombus c = CrearCriteriosCombusVehi(ctx_, *datos, *campos, criterios_, textos);
  common::PonerFechaEnEdit(c.del, guardados.Desde);
  common::PonerFechaEnEdit(c.al, guardados.Hasta);
  const std::pair<const char*, int> combos[] = {{"CbDeposito", guardados.Deposito},
                                                {"CbSurtidor", guardados.Surtidor},
                                                {"CbFormaPago", guardados.FormaPago},
                                                {"CbCombustible", guardados.Combustible},
                                                {"CbReposPor", guardados.RepostadoPor}};
  for (const auto& [nombre, codigo] : combos) {
    // The combos are looked up by object name, so these names must match those
    // `CrearCriteriosCombusVehi` gives; a combo that isn't found is skipped and its criterion is
    // not restored.
    if (auto* combo = datos->findChild<QComboBox*>(nombre)) app::lists::ElegirEnCombo(*combo, codigo);
  }
  auto* grupos = new QHBoxLayout;
  raiz->addLayout(grupos);
  grupo_vehi_ = kit::GrupoRadios(grupos, "RgVehiSele", "Vehículo Seleccionado", "Todos los Vehículos", vehi_sele_);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  // `checkedId()` is -1 while neither radio is checked, so Aceptar stays disabled until a vehicle
  // option is chosen. `idClicked` reports user clicks only, hence the direct call below for the
  // initial state.
  const auto habilitar = [this] { aceptar_->setEnabled(grupo_vehi_->checkedId() >= 0); };
  connect(grupo_vehi_, &QButtonGroup::idClicked, this, habilitar);
  habilitar();
}

void TFormFiltroRetornaHistoCombus::Aceptar() {
  common::EjecutarProtegido([&] {
    // Zero counts as a return that ran; a negative result leaves the flag as it was, so an earlier
    // success in the same opening is not lost.
    if (AceptarRetornoHistoCombus(ctx_, grupo_vehi_->checkedId(), vehiculo_, criterios_, pantalla_) >= 0)
      aceptado_ = true;
    return true;
  });
}

}  // namespace fuel
