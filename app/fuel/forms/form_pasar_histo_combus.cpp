/*
 * Collects the criteria for moving refuellings to the history and starts the move. Each date and
 * combo writes its own field of criterios_ as it changes, so Aceptar reads just that structure and
 * the two radio groups. The vehicle choice is required before Aceptar is enabled; the fuel choice
 * is not.
 */
#include "app/fuel/forms/form_pasar_histo_combus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {

TFormPasarDatosHistoCombusVehi::TFormPasarDatosHistoCombusVehi(const calc::CalcContext& ctx, int vehiculo,
                                                               app::shell::TFiltroVehiculos filtro, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), filtro_(std::move(filtro)) {
  setObjectName("TFormPasarDatosHistoCombusVehi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  const auto [datos, campos] = kit::PanelDatos(*this, *raiz);
  // valor is a pointer to the member that this edit fills, so one helper serves both dates. The
  // inner lambda copies e and valor because it runs after the constructor has returned.
  const auto fecha = [&](const char* nombre, const char* etiqueta, QDate TFiltroCombusVehi::*valor) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    campos->addRow(QString::fromUtf8(etiqueta), e);
    connect(e, &QLineEdit::textChanged, this, [this, e, valor] { criterios_.*valor = common::FechaDeEdit(e); });
    return e;
  };
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         int TFiltroCombusVehi::*valor) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx_, tabla, campo);
    campos->addRow(QString::fromUtf8(etiqueta), c);
    // An entry without a number gives 0, as toInt does on an empty variant.
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, valor] { criterios_.*valor = c->currentData().toInt(); });
    return c;
  };
  del_ = fecha("MeDel", "Desde", &TFiltroCombusVehi::Desde);
  al_ = fecha("MeAl", "Hasta", &TFiltroCombusVehi::Hasta);
  deposito_ = combo("CbDeposito", "Depósito", "DepoCombus", "DEPOSITO", &TFiltroCombusVehi::Deposito);
  surtidor_ = combo("CbSurtidor", "Surtidor", "OtrosDepCombus", "DEPOSITO", &TFiltroCombusVehi::Surtidor);
  forma_pago_ = combo("CbFormaPago", "Forma Pago", "FormaPagoCombus", "FORMA_PAGO", &TFiltroCombusVehi::FormaPago);
  combustible_ = combo("CbCombustible", "Combustible", "Combustibles", "COMBUSTIBLE", &TFiltroCombusVehi::Combustible);
  auto* grupos = new QHBoxLayout;
  raiz->addLayout(grupos);
  grupo_vehi_ = kit::GrupoRadios(grupos, "RgVehiSele", "Vehículo Seleccionado", "Todos los Vehículos", vehi_sele_);
  grupo_combus_ =
      kit::GrupoRadios(grupos, "RgCombusSele", "Combustible Seleccionado", "Todos los Combustibles", combus_sele_);
  aceptar_ = kit::PieLimpiar(
      *this, *raiz, "Limpiar campos", [this] { Limpiar(); }, [this] { Aceptar(); });
  // checkedId() is -1 while no radio is checked, and the first option may have id 0, hence the
  // test for >= 0.
  const auto habilitar = [this] { aceptar_->setEnabled(grupo_vehi_->checkedId() >= 0); };
  connect(grupo_vehi_, &QButtonGroup::idClicked, this, habilitar);
  habilitar();
}

// The widgets are cleared first, as their signals still write into criterios_; the reset after
// them leaves the structure at its defaults. The button is disabled by hand because idClicked
// answers to clicks, not to changes made by code.
void TFormPasarDatosHistoCombusVehi::Limpiar() {
  for (QComboBox* c : {deposito_, surtidor_, forma_pago_, combustible_}) app::lists::ElegirEnCombo(*c, 0);
  del_->clear();
  al_->clear();
  criterios_ = {};
  for (QButtonGroup* g : {grupo_vehi_, grupo_combus_}) kit::SinEleccion(g);
  aceptar_->setEnabled(false);
}

void TFormPasarDatosHistoCombusVehi::Aceptar() {
  const int movidos = AceptarPasoHistoCombus(ctx_, grupo_vehi_->checkedId(), grupo_combus_->checkedId(), vehiculo_,
                                             criterios_, filtro_);
  // A negative count leaves the flag alone, while 0 rows still counts as a move that ran. Once
  // true it stays true, even if a later move in the same dialog fails.
  if (movidos >= 0) aceptado_ = true;
}

}  // namespace fuel
