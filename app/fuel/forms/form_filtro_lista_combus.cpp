/*
 * Collects the criteria of a fuel listing and prints it as often as the user asks. The controls
 * write into criterios_ as they change, so Aceptar reads no control and passes that one structure
 * to ImprimirListaCombus. The choice of vehicles has no default: VehiSele stays negative, and
 * Aceptar disabled, until a radio button is clicked.
 */
#include "app/fuel/forms/form_filtro_lista_combus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/fuel/forms/informe_lista_combus_rep.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"

namespace fuel {

TFormFiltroListaCombus::TFormFiltroListaCombus(const calc::CalcContext& ctx, int vehiculo,
                                               app::shell::TFiltroVehiculos vehiculos, bool historico,
                                               QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), vehiculos_(std::move(vehiculos)), historico_(historico) {
  setObjectName("TFormFiltroListaCombus");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  const auto [datos, campos] = kit::PanelDatos(*this, *raiz);
  // The captions follow the order of the criteria, and the last entry is an object name instead of
  // a caption. criterios_.filtro goes in by reference, so criterios_ must stay the same object
  // while the dialog lives.
  const TTextosCriteriosCombus textos = {"Desde:", "Hasta:", "Depósito:", "Surtidor:",
                                          "Forma Pago:", "Combustible:", "Repostado Por:", "CbRepostadoPor"};
  const TControlesCriteriosCombus controles =
      CrearCriteriosCombusVehi(ctx_, *datos, *campos, criterios_.filtro, textos);
  del_ = controles.del;
  al_ = controles.al;

  auto* fila = new QHBoxLayout;
  raiz->addLayout(fila);
  grupos_[0] = kit::GrupoRadios(fila, "RgVehiSele", "Vehículo Selccionado", "Todos los Vehículos", vehi_sele_);
  connect(grupos_[0], &QButtonGroup::idClicked, this, [this](int id) {
    criterios_.VehiSele = id;
    Actualizar();
  });
  grupos_[1] = kit::GrupoRadios(fila, "RgConSinEqui", "Con Equipos", "Sin Equipos", con_equi_);
  // setChecked does not emit idClicked, so this marks the button without touching
  // criterios_.ConEquipos, which keeps its initial value.
  con_equi_[1]->setChecked(true);
  connect(grupos_[1], &QButtonGroup::idClicked, this, [this](int id) { criterios_.ConEquipos = id == 0; });
  if (historico_) {
    // The history keeps no equipment fuel.
    for (QRadioButton* r : con_equi_) r->setEnabled(false);
  }
  auto* caja = new QGroupBox("Tipo de Listado", this);
  caja->setObjectName("RgTipoListado");
  auto* rejilla = new QGridLayout(caja);
  grupos_[2] = new QButtonGroup(this);
  const char* tipos[] = {"Combustible", "Depósitos Propios", "Surtidores", "Repostado Por...", "Formas de Pago"};
  // The index is both the button id, cast to TListadoCombus on a click, and the grid position,
  // filled by columns of three: 2 goes to row 2, column 0, and 3 to row 0, column 1.
  for (int i = 0; i < 5; ++i) {
    listado_[i] = new QRadioButton(QString::fromUtf8(tipos[i]), caja);
    grupos_[2]->addButton(listado_[i], i);
    rejilla->addWidget(listado_[i], i % 3, i / 3);
  }
  connect(grupos_[2], &QButtonGroup::idClicked, this,
          [this](int id) { criterios_.listado = static_cast<TListadoCombus>(id); });
  raiz->addWidget(caja);

  aceptar_ = kit::PieLimpiar(
      *this, *raiz, "Limpiar parametros", [this] { Limpiar(); }, [this] { Aceptar(); });
  Actualizar();
}

QComboBox* TFormFiltroListaCombus::Combo(const char* nombre) const { return findChild<QComboBox*>(nombre); }

void TFormFiltroListaCombus::Actualizar() { aceptar_->setEnabled(criterios_.VehiSele >= 0); }

void TFormFiltroListaCombus::Limpiar() {
  // The controls are reset before criterios_, so whatever their change handlers write is
  // overwritten by the blank criteria. Assigning in place keeps the reference to criterios_.filtro
  // valid.
  for (QComboBox* c : findChildren<QComboBox*>()) app::lists::ElegirEnCombo(*c, 0);
  del_->clear();
  al_->clear();
  for (QButtonGroup* g : grupos_) kit::SinEleccion(g);
  con_equi_[1]->setChecked(true);
  criterios_ = {};
  Actualizar();
}

void TFormFiltroListaCombus::Aceptar() {
  // Aceptar is public, so a direct call is not stopped by the disabled button.
  if (criterios_.VehiSele < 0) return;
  const auto mostrar = MostrarInforme ? MostrarInforme
                                      : std::function<void(platform::report::Report&)>(
                                            [](platform::report::Report& r) { common::MostrarVistaPrevia(r); });
  common::EjecutarProtegido([&] { return ImprimirListaCombus(ctx_, criterios_, vehiculo_, vehiculos_, mostrar, historico_); });
}

}  // namespace fuel
