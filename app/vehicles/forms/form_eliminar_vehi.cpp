/*
 * Shows the vehicle criteria and two radio groups over a deletion controller, and runs the
 * deletion from Accept. Clicks in the groups go to the controller, which also decides whether
 * Accept is enabled. The widgets are filled from the controller at each show and again after each
 * run, so the window can stay open for the next one.
 */
#include "app/vehicles/forms/form_eliminar_vehi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "app/lists/forms/controles_ventana.h"
#include "app/vehicles/forms/form_filtro_vehi_controles.h"
#include "common/barra_progreso.h"
#include "common/util_sistema.h"

namespace vehicles::forms {

namespace {

QButtonGroup* Grupo(QWidget& padre, QVBoxLayout& capa, const QString& nombre, const QStringList& items) {
  auto* caja = new QGroupBox(&padre);
  caja->setObjectName(nombre);
  auto* filas = new QHBoxLayout(caja);
  auto* grupo = new QButtonGroup(caja);
  grupo->setObjectName(nombre);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], caja);
    // The id is the item's position, 0 or 1 here, and the click handlers pass it to the
    // controller, so the order of the texts matters.
    grupo->addButton(r, i);
    filas->addWidget(r);
  }
  capa.addWidget(caja);
  return grupo;
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted while
// the buttons are cleared.
void SinEleccion(QButtonGroup* grupo) {
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(false);
  grupo->setExclusive(true);
}

}  // namespace

TFormFiltroEliminaMatri::TFormFiltroEliminaMatri(const calc::CalcContext& ctx, engine::TEngineTable& matriculas,
                                                 std::function<int()> vehiculoActual, QWidget* owner)
    : common::tFormBase(owner), dialogo_(ctx, matriculas, std::move(vehiculoActual)) {
  setObjectName(QStringLiteral("FormFiltroEliminaMatri"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  setFixedSize(524, 412);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  controles_ = new TControlesFiltroVehi(*datos, dialogo_.Controles());
  raiz->addWidget(datos, 1);
  RgVehiSele = Grupo(*this, *raiz, QStringLiteral("RgVehiSele"),
                     {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")});
  RgConSinEqui =
      Grupo(*this, *raiz, QStringLiteral("RgConSinEqui"), {QStringLiteral("Con Equipos"), QStringLiteral("Sin Equipos")});
  const auto pie = app::lists::CrearBotonesDialogo(*this, *raiz, false);
  BtnAceptar = pie.aceptar;
  BtnCancelar = pie.cancelar;

  // idClicked comes from clicks only, so the setChecked calls in Mostrar do not reach the
  // controller.
  connect(RgVehiSele, &QButtonGroup::idClicked, this, [this](int id) {
    dialogo_.ElegirSeleccion(id);
    BtnAceptar->setEnabled(dialogo_.AceptarHabilitado());
  });
  connect(RgConSinEqui, &QButtonGroup::idClicked, this, [this](int id) { dialogo_.ElegirEquipos(id); });
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    common::CambiarCursor(common::crHourGlass);
    std::optional<common::TBarraProgresoAbierta> barra;
    // The first call opens the bar and each later one advances it: 5 calls give one opening and 4
    // advances, and a run that makes no call shows no bar.
    dialogo_.Progreso = [&](int) {
      if (!barra) {
        barra.emplace();
      } else {
        common::AvanzarProgreso();
      }
    };
    dialogo_.Aceptar();
    // The callback refers to the local barra, so it is dropped before the handler returns.
    dialogo_.Progreso = {};
    barra.reset();
    common::RestaurarCursor();
    Mostrar();
  });
}

TFormFiltroEliminaMatri::~TFormFiltroEliminaMatri() = default;

void TFormFiltroEliminaMatri::Mostrar() {
  controles_->Mostrar();
  SinEleccion(RgVehiSele);
  RgConSinEqui->button(dialogo_.ConEquipos() ? 0 : 1)->setChecked(true);
  BtnAceptar->setEnabled(dialogo_.AceptarHabilitado());
}

void TFormFiltroEliminaMatri::FormShow() {
  dialogo_.Mostrar();
  Mostrar();
}

}  // namespace vehicles::forms
