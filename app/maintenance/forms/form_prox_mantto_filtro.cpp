/*
 * Asks which vehicles the next maintenance report covers and whether equipment is included, then
 * prints it. The radio buttons write their ids into criterios_, which also decides whether Aceptar
 * is enabled. Printing goes through a free function, so the report can be produced without this
 * dialog.
 */
#include "app/maintenance/forms/form_prox_mantto_filtro.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/ventana_progreso.h"
#include "app/lists/forms/controles_ventana.h"


namespace mantto {

void ImprimirProxManttoVentana(const calc::CalcContext& ctx, bool soloUno, int vehiculo, bool conEquipos,
                               const QString& orden, const TMostrarInforme& mostrar) {
  kit::TVentanaProgreso progreso;
  // An empty result means there is no report, and mostrar is not called.
  if (const auto informe = ImprimirProxMantto(ctx, soloUno, vehiculo, conEquipos, orden, &progreso)) {
    mostrar(*informe, QStringLiteral("Próximo Mantenimiento"));
  }
}

TFormFiltroListaProxMantto::TFormFiltroListaProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni,
                                                       TMostrarInforme mostrar, QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      vehiculo_(vehiculo),
      ini_(std::move(rutaIni)),
      mostrar_(MostrarInformeMantto(std::move(mostrar))) {
  setObjectName("TFormFiltroListaProxMantto");
  setWindowTitle("Criterios de filtrado");
  setFixedSize(394, 199);
  auto* raiz = new QVBoxLayout(this);
  auto* grupos = new QHBoxLayout;
  raiz->addLayout(grupos);
  QButtonGroup* vehi = GrupoRadios(grupos, "RgVehiSele", "Vehículo Selccionado", "Todos los Vehículos", vehi_sele_);
  QButtonGroup* equi = GrupoRadios(grupos, "RgConSinEqui", "Con Equipos", "Sin Equipos", con_sin_equi_);
  // The ids are stored as they come; Aceptar reads 0 as the selected vehicle in this group and as
  // "Con Equipos" in the other.
  connect(vehi, &QButtonGroup::idClicked, this, [this](int id) {
    criterios_.VehiSele = id;
    aceptar_->setEnabled(criterios_.AceptarHabilitado());
  });
  connect(equi, &QButtonGroup::idClicked, this, [this](int id) { criterios_.ConSinEqui = id; });
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { Aceptar(); });
}

void TFormFiltroListaProxMantto::FormShow() {
  criterios_ = {};
  for (QRadioButton* b : vehi_sele_) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
  // Checking a button from code does not emit idClicked, so criterios_ is not updated here: its
  // default ConSinEqui has to agree with this button. For the same reason the state of Aceptar is
  // set by hand below.
  con_sin_equi_[1]->setChecked(true);
  aceptar_->setEnabled(criterios_.AceptarHabilitado());
}

void TFormFiltroListaProxMantto::Aceptar() {
  // This method is public and can be called without the button, so the enabling condition is
  // tested again.
  if (!criterios_.AceptarHabilitado()) return;
  ImprimirProxManttoVentana(ctx_, criterios_.VehiSele == 0, vehiculo_, criterios_.ConSinEqui == 0,
                            OrdenProxMantto(ini_), mostrar_);
}

}  // namespace mantto
