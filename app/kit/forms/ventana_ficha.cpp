/*
 * Drives a record's window through virtual methods that answer for its controller. The first show
 * and a successful Continuar share Preparar, which refills the lists and paints everything, while
 * a user's change needs only Actualizar. AnadirPie must run before the window shows, because
 * Actualizar uses the Accept button untested.
 */
#include "app/kit/forms/ventana_ficha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/scroll_pane.h"

namespace kit {

TVentanaFicha::TVentanaFicha(const calc::CalcContext& ctx, const char* nombre, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName(nombre);
  raiz_ = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  filas_ = new QFormLayout(datos_);
}

TVentanaFicha::~TVentanaFicha() = default;

void TVentanaFicha::AnadirDatos(bool desplazable) {
  if (desplazable) {
    raiz_->addWidget(platform::ScrollPane(datos_), 1);
  } else {
    raiz_->addWidget(datos_);
  }
}

QHBoxLayout* TVentanaFicha::AnadirPie(const std::optional<app::lists::TPieContinuar>& pie) {
  QHBoxLayout* fila = nullptr;
  if (pie) {
    const app::lists::TBotonesContinuar botones = app::lists::BotonesContinuar(*this, *raiz_, *pie);
    continuar_ = botones.continuar;
    aceptar_ = botones.aceptar;
    cancelar_ = botones.cancelar;
    connect(continuar_, &QPushButton::clicked, this, &TVentanaFicha::Continuar);
    fila = botones.fila;
  } else {
    // This foot leaves continuar_ null, which Actualizar checks for.
    const app::lists::TBotonesDialogo botones = app::lists::CrearBotonesDialogo(*this, *raiz_, false, false, false);
    aceptar_ = botones.aceptar;
    cancelar_ = botones.cancelar;
    fila = botones.fila;
  }
  connect(aceptar_, &QPushButton::clicked, this, &TVentanaFicha::Aceptar);
  connect(cancelar_, &QPushButton::clicked, this, &TVentanaFicha::Cancelar);
  return fila;
}

void TVentanaFicha::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  Preparar();
}

void TVentanaFicha::Preparar() {
  // Filled before Mostrar, since a combo can only choose a code whose row is already loaded.
  LlenarListas();
  setWindowTitle(TituloEditor());
  datos_->setEnabled(DatosHabilitados());
  PrepararModo();
  Mostrar();
  if (Borrando()) {
    cancelar_->setFocus();
  } else if (QWidget* primero = PrimerCampo()) {
    primero->setFocus();
  }
  TrasMostrar();
}

void TVentanaFicha::Mostrar() {
  // While this is true the bound controls' change handlers return at once; otherwise painting one
  // control would write into the record and update a half-shown window. Actualizar then runs once,
  // after the flag drops.
  mostrando_ = true;
  for (const std::function<void()>& mostrar : mostrar_) mostrar();
  MostrarOtros();
  mostrando_ = false;
  Actualizar();
}

void TVentanaFicha::Actualizar() {
  ActualizarOtros();
  aceptar_->setEnabled(PuedeAceptar());
  if (continuar_) continuar_->setEnabled(PuedeContinuar());
}

void TVentanaFicha::Aceptar() {
  if (!app::lists::AceptarDesdeVentana([this] { return AceptarEditor(); })) {
    Mostrar();
    return;
  }
  guardado_ = UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TVentanaFicha::Continuar() {
  if (!app::lists::AceptarDesdeVentana([this] { return ContinuarEditor(); })) {
    Mostrar();
    return;
  }
  guardado_ = UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  // Checked after the save is recorded. If record 12 is saved and the next one cancelled,
  // Guardado() still gives 12 and DialogoAceptado stays true, because Preparar, unlike FormShow,
  // does not clear it.
  if (Terminado()) {
    accept();
    return;
  }
  Preparar();
}

void TVentanaFicha::Cancelar() {
  if (CancelarEditor()) reject();
}

void TVentanaFicha::keyPressEvent(QKeyEvent* evento) {
  // QDialog's own Escape would close without asking CancelarEditor, so the key stops here even
  // when the answer is no.
  if (evento->key() == Qt::Key_Escape) {
    Cancelar();
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

}  // namespace kit
