/*
 * Lets the user pick the destination vehicle in either of two linked boxes and carries out the
 * move on acceptance. TMoverRepuVehi holds the choice and the rules; the form passes each pick to
 * it, copies the matching value into the other box and sets the buttons from PuedeAceptar.
 */
#include "app/vehicles/forms/form_repu_matri_mover.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "common/excepciones.h"

namespace vehicles {

TFormMoverRepuVehi::TFormMoverRepuVehi(TMoverRepuVehi& mover, QWidget* owner)
    : common::tFormBase(owner), mover_(mover) {
  setObjectName("TFormMoverRepuVehi");
  setWindowTitle("Mover Repuestos");
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QGridLayout;
  matricula_ = new QComboBox(this);
  matricula_->setObjectName("CbMatricula");
  matricula_->setEditable(true);
  cod_unidad_ = new QComboBox(this);
  cod_unidad_->setObjectName("CbCodUnidad");
  cod_unidad_->setEditable(true);
  quitar_matricula_ = new QPushButton("Eliminar Filtro", this);
  quitar_codigo_ = new QPushButton("Eliminar Filtro", this);
  datos->addWidget(new QLabel("Matricula", this), 0, 0);
  datos->addWidget(matricula_, 0, 1);
  datos->addWidget(quitar_matricula_, 0, 2);
  datos->addWidget(new QLabel("Código", this), 1, 0);
  datos->addWidget(cod_unidad_, 1, 1);
  datos->addWidget(quitar_codigo_, 1, 2);
  layout->addLayout(datos);
  aceptar_ = BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  Llenar();
  // textActivated is sent for the user's choices, not for changes made by code. Filling in the
  // other box therefore does not start its handler, and the two do not call each other in a loop.
  connect(matricula_, &QComboBox::textActivated, this, [this](const QString& t) {
    // The other box changes only if the choice was taken; the buttons are updated in both cases.
    if (mover_.ElegirMatricula(t)) cod_unidad_->setCurrentText(mover_.CodUnidadDestino());
    Actualizar();
  });
  connect(cod_unidad_, &QComboBox::textActivated, this, [this](const QString& t) {
    if (mover_.ElegirCodUnidad(t)) matricula_->setCurrentText(mover_.MatriculaDestino());
    Actualizar();
  });
  connect(quitar_matricula_, &QPushButton::clicked, this, &TFormMoverRepuVehi::EliminarFiltro);
  connect(quitar_codigo_, &QPushButton::clicked, this, &TFormMoverRepuVehi::EliminarFiltro);
  Actualizar();
}

// Adding items to an empty combo box selects the first one, so the index is set to -1 to start
// with no vehicle chosen.
void TFormMoverRepuVehi::Llenar() {
  matricula_->clear();
  cod_unidad_->clear();
  matricula_->addItems(mover_.Matriculas());
  cod_unidad_->addItems(mover_.CodigosUnidad());
  matricula_->setCurrentIndex(-1);
  cod_unidad_->setCurrentIndex(-1);
}

void TFormMoverRepuVehi::Actualizar() {
  quitar_matricula_->setEnabled(mover_.PuedeAceptar());
  quitar_codigo_->setEnabled(mover_.PuedeAceptar());
  aceptar_->setEnabled(mover_.PuedeAceptar());
}

// The mover is reset first, because Llenar reads its lists from it. Either of the two filter
// buttons clears both boxes.
void TFormMoverRepuVehi::EliminarFiltro() {
  mover_.EliminarFiltro();
  Llenar();
  Actualizar();
}

// Has three outcomes: true closes the window as accepted, false leaves it open, and an exception
// is reported and closes it as rejected. The exception is caught here so that it does not travel
// through Qt's event handling.
void TFormMoverRepuVehi::Aceptar() {
  try {
    if (mover_.Aceptar()) accept();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), {});
    reject();
  }
}

}  // namespace vehicles
