/*
 * Lets the user narrow the personnel by company, post and employment situation. FormShow fills the
 * combos and marks the situation from the criteria received, and Criterios builds the result from
 * the widgets when asked. Cancelling needs no undo, since the widgets are not written back to c_.
 */
#include "app/ppe/forms/form_filtro_histo_conductores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/ppe/forms/criterio_fecha_epi.h"

#include "app/kit/forms/dialogo_criterios.h"

namespace ppe {

TFormFiltroHistoConductores::TFormFiltroHistoConductores(const calc::CalcContext& ctx,
                                                         const app::shell::TCriteriosPersonal& c, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), c_(c) {
  setObjectName("FormFiltroHistoConductores");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  // Each combo with its remove button, enabled while a row is chosen.
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* boton) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    QToolButton* quitar = BotonQuitarCriterioEpi(this, boton);
    auto* fila = new QHBoxLayout;
    fila->addWidget(c, 1);
    fila->addWidget(quitar);
    datos->addRow(etiqueta, fila);
    // currentIndexChanged also follows changes made from code, so filling the combo with a saved
    // code or resetting it to row 0 updates the button without further calls.
    connect(c, &QComboBox::currentIndexChanged, quitar, [c, quitar] { quitar->setEnabled(c->currentData().toInt() > 0); });
    connect(quitar, &QToolButton::clicked, c, [c] { c->setCurrentIndex(0); });
    return c;
  };
  empresa_ = combo("CbEmpresa", "Empresa", "BtnEliminaFiltroEmpre");
  cargo_ = combo("CbCargo", "Cargo", "BtnEliminaFiltroCargo");
  auto* situacion = new QGroupBox(" Situación Laboral ");
  situacion->setObjectName("RgSituacion");
  auto* s = new QHBoxLayout(situacion);
  // The order of these texts fixes the stored value, because the index is used as Estado: "Baja
  // Médica" is 1. Reordering them would change what saved criteria mean.
  const char* const textos[] = {"En Activo", "Baja Médica", "Baja Empresa"};
  for (int i = 0; i < 3; ++i) {
    situaciones_[i] = new QRadioButton(QString::fromUtf8(textos[i]));
    s->addWidget(situaciones_[i]);
  }
  raiz->addWidget(situacion);
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormFiltroHistoConductores::FormShow() {
  LlenarComboEpi(ctx_, empresa_, "Select Codigo, Empresa Into Memory DbEmpre from Empresas Order By Empresa", "EMPRESA", c_.Empresa);
  LlenarComboEpi(ctx_, cargo_, "Select Codigo, Cargo Into Memory DbCargo from Cargos Order By Cargo", "CARGO", c_.Cargo);
  // An Estado of -1 matches no index and leaves all three buttons unchecked, meaning no filter by
  // situation.
  for (int i = 0; i < 3; ++i) situaciones_[i]->setChecked(c_.Estado == i);
}

// Starts from new criteria instead of c_, so fields without a widget here keep their defaults. The
// post's name is filled in only with a real code, cut to 40 characters, and Estado stays at -1
// unless a button is checked.
app::shell::TCriteriosPersonal TFormFiltroHistoConductores::Criterios() const {
  app::shell::TCriteriosPersonal c;
  c.Empresa = empresa_->currentData().toInt();
  c.Cargo = cargo_->currentData().toInt();
  c.NombreCargo = c.Cargo > 0 ? cargo_->currentText().left(40) : QString();
  c.Estado = -1;
  for (int i = 0; i < 3; ++i) {
    if (situaciones_[i]->isChecked()) c.Estado = i;
  }
  return c;
}

}  // namespace ppe
