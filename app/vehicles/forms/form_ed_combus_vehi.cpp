/*
 * The fuel-line window fills its controls once from the controller, then hands each change by the
 * user straight to it. After each change Actualizar reads the controller again and settles which
 * controls are enabled and whether Accept is available. The rules stay in the controller, which
 * can refuse a fuel and has the last word on saving.
 */
#include "app/vehicles/forms/form_ed_combus_vehi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_dotacion_rejilla.h"

namespace vehicles {
TFormEdCombusVehi::TFormEdCombusVehi(const calc::CalcContext& ctx, TEdicionCombusVehi& edicion, QWidget* owner)
    : common::tFormBase(owner), ed_(edicion) {
  setObjectName("TFormEdCombusVehi");
  setWindowTitle(ed_.Titulo());
  const bool editar = ed_.Modo() == warehouse::TModoEdicion::Editar;
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  tipo_vehi_ = new QLabel(ed_.TextoTipoVehiculo(), this);
  tipo_vehi_->setObjectName("LblTipoVehi");
  datos->addRow(tipo_vehi_);
  QRadioButton* usa_no = nullptr;
  usa_ = GrupoSiNo(" Usa Combustible ", usa_si_, usa_no, this);
  // The choice is offered only for a trailer; for other vehicles Actualizar takes fuel use for
  // granted.
  usa_->setVisible(ed_.Remolque());
  datos->addRow(usa_);
  combus_ = new QComboBox(this);
  combus_->setObjectName("CbTipoCombus");
  LlenarComboCatalogo(*combus_, ctx, "Combustibles", "COMBUSTIBLE");
  datos->addRow("Combustible", combus_);
  orden_ = new QLineEdit(this);
  orden_->setObjectName("EdOrden");
  orden_->setValidator(new QIntValidator(0, 99, orden_));
  datos->addRow("Orden", orden_);
  QGroupBox* propio = GrupoSiNo(" Combustible propio ", propio_si_, propio_no_, this);
  datos->addRow(propio);
  deposito_ = new QComboBox(this);
  deposito_->setObjectName("CbDeposito");
  LlenarComboCatalogo(*deposito_, ctx, "DepoCombus", "DEPOSITO");
  datos->addRow("Depósito Preferente", deposito_);
  layout->addLayout(datos);
  aceptar_ = BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });

  llenando_ = true;
  const TEdicionCombusVehi::TDatos& d = ed_.Datos();
  ElegirEnCombo(*combus_, d.cod_combus);
  ElegirEnCombo(*deposito_, d.deposito.codigo);
  // Order 0 means none: it shows as an empty box, and an emptied box is read back as 0, while 7
  // shows as "7".
  orden_->setText(d.orden != 0 ? QString::number(d.orden) : QString());
  (d.propio ? propio_si_ : propio_no_)->setChecked(true);
  (d.usa ? usa_si_ : usa_no)->setChecked(true);
  combus_->setEnabled(!editar);
  orden_->setReadOnly(editar);
  llenando_ = false;

  connect(combus_, &QComboBox::activated, this, [this] {
    // When the controller refuses the fuel, the combo goes back to the one it still holds.
    if (!ed_.ElegirCombustible(combus_->currentData().toInt())) ElegirEnCombo(*combus_, ed_.Datos().cod_combus);
    Actualizar();
  });
  connect(deposito_, &QComboBox::activated, this, [this] {
    ed_.ElegirDeposito(deposito_->currentData().toInt());
    Actualizar();
  });
  connect(orden_, &QLineEdit::textChanged, this, [this](const QString& t) {
    ed_.FijarOrden(t.isEmpty() ? 0 : t.toInt());
    Actualizar();
  });
  // Listening to SI alone is enough: its toggled signal also fires, with false, when NO is chosen.
  connect(propio_si_, &QRadioButton::toggled, this, [this](bool si) {
    ed_.FijarPropio(si);
    Actualizar();
  });
  connect(usa_si_, &QRadioButton::toggled, this, [this](bool si) {
    ed_.FijarUsa(si);
    Actualizar();
  });
  Actualizar();
}

// A vehicle that is not a trailer counts as using fuel whatever d.usa says. A trailer set to NO
// has its fuel, order, own-fuel and deposit controls disabled, while the use choice stays enabled
// so it can be turned back.
void TFormEdCombusVehi::Actualizar() {
  if (llenando_) return;
  const TEdicionCombusVehi::TDatos& d = ed_.Datos();
  const bool usa = !ed_.Remolque() || d.usa;
  const bool editar = ed_.Modo() == warehouse::TModoEdicion::Editar;
  combus_->setEnabled(usa && !editar);
  orden_->setEnabled(usa);
  propio_si_->setEnabled(usa);
  propio_no_->setEnabled(usa);
  deposito_->setEnabled(usa && d.propio);
  // Without own fuel no preferred deposit applies, so the combo is put back to code 0.
  if (!d.propio) ElegirEnCombo(*deposito_, 0);
  aceptar_->setEnabled(ed_.PuedeAceptar());
}

// A false result or an EErrorAceptar keeps the window open for another try.
void TFormEdCombusVehi::Aceptar() {
  try {
    if (ed_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    ProcesarErrorAceptar(e);
  }
}

}  // namespace vehicles
