/*
 * Shows the state, workshop, group and date criteria of a breakdowns filter and keeps the choices
 * in dialogo_. A derived dialog supplies the texts, the filter in force through Actual and the
 * effect through Aplicar. FormShow loads the former and Aceptar delivers the result to the latter.
 */
#include "app/breakdowns/forms/form_filtro_estado_averias.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"

namespace averias {

TFormFiltroEstadoAverias::TFormFiltroEstadoAverias(const calc::CalcContext& ctx, const TTextosFiltroAverias& textos,
                                                   QWidget* owner)
    : tFormBase(owner), ctx_(ctx), dialogo_(ctx_) {
  setObjectName(textos.objeto);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  // Rows appear in the order in which they are added, so this block is run once, either before or
  // after the state row, as estado_primero says.
  auto criterios = [&] {
    controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx_, dialogo_.Reglas());
    controles_->AnadirCriterio("Grupo", textos.etiqueta_grupo, "CbGrupoAveria", "GrupoAverias", "GRUPO",
                               "BtnEliminaFiltroG");
  };
  if (!textos.estado_primero) criterios();
  estado_ = new QComboBox(this);
  estado_->setObjectName(textos.lista_estado);
  estado_->setToolTip(textos.ayuda_estado);
  estado_->addItems(textos.estados);
  quitar_estado_ = kit::BotonQuitarFiltro(this, textos.quitar_estado);
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(textos.etiqueta_estado, this));
  fila->addWidget(estado_, 1);
  fila->addWidget(quitar_estado_);
  raiz->addLayout(fila);
  if (textos.estado_primero) criterios();
  BtnAceptar = kit::CrearBotonesDialogo(*this, *raiz, textos.aceptar_por_defecto, true).aceptar;
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  // The list already shows the user's choice, so only the remove button needs refreshing.
  // PintarEstado, by contrast, also sets the list's index.
  connect(estado_, &QComboBox::activated, this, [this](int i) {
    dialogo_.ElegirEstado(i);
    quitar_estado_->setEnabled(dialogo_.QuitarEstadoHabilitado());
  });
  auto quitar = [this] {
    dialogo_.QuitarEstado();
    PintarEstado();
  };
  connect(quitar_estado_, &QPushButton::clicked, this, quitar);
  kit::QuitarConSuprimir(estado_, quitar);
}

TFormFiltroEstadoAverias::~TFormFiltroEstadoAverias() = default;

void TFormFiltroEstadoAverias::PintarEstado() {
  estado_->setCurrentIndex(dialogo_.IndiceEstado());
  quitar_estado_->setEnabled(dialogo_.QuitarEstadoHabilitado());
}

// The filter is loaded before the controls are shown, because they work on the rules inside
// dialogo_.
void TFormFiltroEstadoAverias::FormShow() {
  dialogo_.Mostrar(Actual());
  controles_->Mostrar();
  PintarEstado();
}

void TFormFiltroEstadoAverias::Aceptar() {
  // Applied before the dialog closes, so the new filter is in force when ShowModal returns.
  Aplicar(dialogo_.Aceptar());
  accept();
}

}  // namespace averias
