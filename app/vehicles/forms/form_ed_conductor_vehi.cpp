/*
 * Edits the driver of one vehicle line: a combo lists the "Conductores" catalogue, and a choice
 * goes straight to the TEdicionConductorVehi held by reference, which also decides whether Accept
 * is enabled and whether the window may close.
 */
#include "app/vehicles/forms/form_ed_conductor_vehi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_dotacion_rejilla.h"

namespace vehicles {

TFormEdConductorVehi::TFormEdConductorVehi(const calc::CalcContext& ctx, TEdicionConductorVehi& edicion,
                                           QWidget* owner)
    : common::tFormBase(owner), ed_(edicion) {
  setObjectName("TFormEdConductorVehi");
  setWindowTitle(ed_.Titulo());
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  conductor_ = new QComboBox(this);
  conductor_->setObjectName("CbConductor");
  LlenarComboCatalogo(*conductor_, ctx, "Conductores", "CONDUCTOR");
  // The stored driver is selected before the connect below, so showing it does not call
  // ElegirConductor.
  ElegirEnCombo(*conductor_, ed_.Conductor());
  datos->addRow("Conductor", conductor_);
  layout->addLayout(datos);
  aceptar_ = BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  connect(conductor_, &QComboBox::currentIndexChanged, this, [this] {
    ed_.ElegirConductor(conductor_->currentData().toInt());
    aceptar_->setEnabled(ed_.PuedeAceptar());
  });
  aceptar_->setEnabled(ed_.PuedeAceptar());
}

void TFormEdConductorVehi::Aceptar() {
  try {
    // A false answer from the editor leaves the window open.
    if (ed_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    ProcesarErrorAceptar(e);
  }
}

}  // namespace vehicles
