/*
 * Runs one criteria dialog in three forms: the register's filter, the list report's dialog and the
 * archived machines' filter. dialogo_ holds the criteria and criterios_ works on them for the rows
 * shown. RgTipoListado being set, or historico_ being true, decides what Aceptar does with the
 * result.
 */
#include "app/equipment/forms/form_filtro_equipos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/filas_criterios.h"

namespace equipos {

namespace {

using C = TCriteriosFiltroEquipos;

// Rows are addressed by position through the constants of C, such as C::kEstado, so this order
// must match them. The two date rows also name a button for the date.
std::vector<kit::TFilaCriterio> FilasFiltroEquipos() {
  return {
      {QStringLiteral("Empresa:"), "CbEmpresa", "BtnQuitar0"},
      {QStringLiteral("Estado:"), "CbEstadoEqui", "BtnQuitar1"},
      {QStringLiteral("Equipo:"), "CbTipoEqui", "BtnQuitar2"},
      {QStringLiteral("Marca:"), "CbMarca", "BtnQuitar3"},
      {QStringLiteral("Modelo:"), "CbModelo", "BtnQuitar4"},
      {QStringLiteral("Localización:"), "CbLocalizacion", "BtnQuitar5"},
      {QStringLiteral("Fecha Alta Del:"), "MeDel", "BtnQuitar6", "BtnDel"},
      {QStringLiteral("Fecha Alta Al:"), "MeAl", "BtnQuitar7", "BtnAl"},
  };
}

}  // namespace

TFormFiltroEquipos::TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual, QString ini,
                                       QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      ini_(std::move(ini)),
      dialogo_(actual),
      criterios_(ctx, dialogo_, static_cast<int>(EstadosFiltroEquipos().size())) {
  setObjectName("FormFiltroEquipos");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  filas_ = new kit::TFilasCriterios(*this, *rejilla, criterios_, FilasFiltroEquipos());
  // Stops before kDel, as the date rows have no combo to widen.
  for (int i = C::kEmpresa; i < C::kDel; ++i) filas_->Combo(i)->setMinimumWidth(220);
  connect(kit::CrearBotonesDialogo(*this, *raiz, false).aceptar, &QPushButton::clicked, this,
          &TFormFiltroEquipos::Aceptar);
  Pintar();
}

// The delegated constructor has already painted once, with RgTipoListado still null, so the form
// is painted again at the end.
TFormFiltroEquipos::TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual,
                                       std::function<void(const TFiltroEquipos&, int)> listar, QWidget* owner)
    : TFormFiltroEquipos(ctx, actual, QString(), owner) {
  setObjectName("FormFiltroListaEquipos");
  listar_ = std::move(listar);
  // One of the three states of a machine, always.
  criterios_.OfrecerEstados(3);
  criterios_.MantenerEstado();
  RgTipoListado = new QComboBox;
  RgTipoListado->setObjectName("RgTipoListado");
  // The blank first entry means nothing chosen yet and keeps Accept disabled.
  RgTipoListado->addItems({QString(), QStringLiteral("Equipo seleccionado"), QStringLiteral("Todos los Equipos")});
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel("Listado:"));
  fila->addWidget(RgTipoListado, 1);
  // Position 1 lies between the criteria grid and the buttons.
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, fila);
  // Connected after addItems, since filling an empty combo already emits currentIndexChanged.
  connect(RgTipoListado, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Pintar(); });
  Pintar();
}

std::unique_ptr<TFormFiltroEquipos> TFormFiltroEquipos::Historico(const calc::CalcContext& ctx, QString ini,
                                                                  QWidget* owner) {
  auto f = std::make_unique<TFormFiltroEquipos>(ctx, LeerFiltroHistoEquipos(ini), ini, owner);
  f->setObjectName("FormFiltroHistoEquipos");
  f->historico_ = true;
  // Archived machines keep one of the three states.
  f->criterios_.OfrecerEstados(3);
  f->Pintar();
  return f;
}

// The state's clear button is hidden after filas_->Mostrar, so the row's refresh cannot leave it
// visible in the report dialog.
void TFormFiltroEquipos::Pintar() {
  filas_->Mostrar();
  if (RgTipoListado != nullptr) {
    filas_->BotonQuitar(C::kEstado)->setVisible(false);
    findChild<QPushButton*>("BtnAceptar")->setEnabled(RgTipoListado->currentIndex() > 0);
  }
}

void TFormFiltroEquipos::Aceptar() {
  if (RgTipoListado != nullptr) {
    if (RgTipoListado->currentIndex() > 0 && listar_) listar_(dialogo_.Criterios(), RgTipoListado->currentIndex() - 1);
    return;
  }
  if (historico_) {
    GuardarFiltroHistoEquipos(ini_, dialogo_.Criterios());
  } else {
    // The accepted criteria replace the working ones before closing, so a caller reading
    // Criterios() afterwards gets the same values.
    dialogo_.Criterios() = dialogo_.Aceptar(ini_);
  }
  accept();
}

}  // namespace equipos
