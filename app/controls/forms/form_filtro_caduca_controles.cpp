/*
 * Edits a vehicle and a control type for the expired controls filter. The state is just vehiculo_
 * and tipo_; the combos and buttons are a view of it. Choosing an entry, pressing a remove button
 * or using the removal key leads to ElegirVehiculo() or ElegirTipo(), which store the code and
 * call Pintar() to bring the widgets into line. Accept only closes the dialog, and the caller
 * reads Tipo() and Vehiculo().
 */
#include "app/controls/forms/form_filtro_caduca_controles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"

namespace controles {

TFormFiltroCaducaControles::TFormFiltroCaducaControles(const calc::CalcContext& ctx, int tipo, int vehiculo,
                                                       QWidget* owner)
    : common::tFormBase(owner), tipo_(tipo), vehiculo_(vehiculo) {
  setObjectName(QStringLiteral("FormFiltroCaducaControles"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* capa = new QFormLayout(datos);
  const auto combo = [&](const char* nombre, const char* tabla, const char* campo) {
    auto* c = new QComboBox(datos);
    c->setObjectName(QLatin1String(nombre));
    c->setMaxVisibleItems(30);
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
    return c;
  };
  // Both vehicle combos are filled from the same table, so their item data is the same vehicle
  // code and either one can set vehiculo_.
  CbMatricula = combo("CbMatricula", "Matriculas", "MATRICULA");
  CbCodUnidad = combo("CbCodUnidad", "Matriculas", "COD_UNIDAD");
  CbControl = combo("CbControl", "Controles", "CONTROL");
  BtnEliminaFiltroMatri = kit::BotonQuitarFiltro(datos, "BtnEliminaFiltroMatri");
  BtnEliminaFiltroCodUnidad = kit::BotonQuitarFiltro(datos, "BtnEliminaFiltroCodUnidad");
  BtnEliminaFiltroControl = kit::BotonQuitarFiltro(datos, "BtnEliminaFiltroControl");
  capa->addRow(QStringLiteral("Matrícula"), kit::FilaControles({CbMatricula, BtnEliminaFiltroMatri}));
  capa->addRow(QStringLiteral("Código"), kit::FilaControles({CbCodUnidad, BtnEliminaFiltroCodUnidad}));
  capa->addRow(QStringLiteral("Control"), kit::FilaControles({CbControl, BtnEliminaFiltroControl}));
  raiz->addWidget(datos);
  // Makes the handler for one combo. The pointer is captured by value because the handler outlives
  // this call, and the code is read at the moment of choosing.
  const auto vehiculo_de = [this](QComboBox* c) {
    return [this, c] { ElegirVehiculo(c->currentData().toInt()); };
  };
  // activated comes only from the user's choice, not from an index set by code.
  connect(CbMatricula, &QComboBox::activated, this, vehiculo_de(CbMatricula));
  connect(CbCodUnidad, &QComboBox::activated, this, vehiculo_de(CbCodUnidad));
  connect(CbControl, &QComboBox::activated, this, [this] { ElegirTipo(CbControl->currentData().toInt()); });
  connect(BtnEliminaFiltroMatri, &QPushButton::clicked, this, [this] { ElegirVehiculo(0); });
  connect(BtnEliminaFiltroCodUnidad, &QPushButton::clicked, this, [this] { ElegirVehiculo(0); });
  connect(BtnEliminaFiltroControl, &QPushButton::clicked, this, [this] { ElegirTipo(0); });
  kit::QuitarConSuprimir(CbMatricula, [this] { ElegirVehiculo(0); });
  kit::QuitarConSuprimir(CbCodUnidad, [this] { ElegirVehiculo(0); });
  kit::QuitarConSuprimir(CbControl, [this] { ElegirTipo(0); });
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
  Pintar();
}

// 0 stands for no vehicle, and negative codes are brought to 0. Choosing the plate of vehicle 12
// stores 12, and Pintar() then moves the unit code combo to 12 as well.
void TFormFiltroCaducaControles::ElegirVehiculo(int vehiculo) {
  vehiculo_ = std::max(0, vehiculo);
  Pintar();
}

void TFormFiltroCaducaControles::ElegirTipo(int tipo) {
  tipo_ = std::max(0, tipo);
  Pintar();
}

void TFormFiltroCaducaControles::Pintar() {
  for (QComboBox* c : {CbMatricula, CbCodUnidad, CbControl}) {
    // Keeps the combo silent while its index is set from the state; the block ends with each turn
    // of the loop.
    const QSignalBlocker bloqueo(c);
    app::lists::ElegirEnCombo(*c, c == CbControl ? tipo_ : vehiculo_);
  }
  // A criterion the lists do not hold shows blank.
  BtnEliminaFiltroMatri->setEnabled(vehiculo_ > 0 && CbMatricula->currentIndex() > 0);
  // Tests the text instead of the index: a vehicle may be listed with a blank unit code, and then
  // there is nothing visible to remove.
  BtnEliminaFiltroCodUnidad->setEnabled(vehiculo_ > 0 && !CbCodUnidad->currentText().trimmed().isEmpty());
  BtnEliminaFiltroControl->setEnabled(tipo_ > 0 && CbControl->currentIndex() > 0);
}

}  // namespace controles
