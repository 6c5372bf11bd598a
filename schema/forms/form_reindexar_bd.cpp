/*
 * Shows one window for three maintenance operations on the database tables: reorder, reindex and
 * repair. Reordenar, Reindexar and Reparar each call PrepararModo, which sets mode, texts and bar,
 * and then show the window modally. BtnAceptarClick asks for confirmation, runs MantenerTablas for
 * the mode with the bar following its progress, and reports the outcome. A repair is followed by
 * the structure upgrade, whether it succeeded, reported errors or threw.
 */
#include "schema/forms/form_reindexar_bd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "schema/forms/form_estructura_bd.h"

namespace schema::forms {

using estructura::TOperacionMantenimiento;

namespace {

struct TTextosModo {
  const char* titulo;
  const char* boton;
  const char* ayuda;
  const char* aviso;
};

TTextosModo Textos(TOperacionMantenimiento modo) {
  switch (modo) {
    case TOperacionMantenimiento::Reordenar:
      return {"Reordenar bases de datos", "&Reordenar", "Reordenar la base de datos",
              "Atención: se va a reordenar la base de datos."};
    case TOperacionMantenimiento::Reindexar:
      return {"Reindexar bases de datos", "&Reindexar", "Reindexar las bases de datos",
              "Atención: se van a reindexar las bases de datos y se van a reducir sus tamaños eliminando el espacio "
              "que dejan los registros borrados."};
    // Leaves the switch for the return below, which gives the function a result on every path; a
    // value outside the enumeration would get the repair texts too.
    case TOperacionMantenimiento::Reparar:
      break;
  }
  return {"Reparar bases de datos", "&Reparar", "Reparar las bases de datos dañadas",
          "Atención: se van a analizar las bases de datos y se repararán aquéllas que contengan errores."};
}

}  // namespace

TFormReindexarBd::TFormReindexarBd(const QString& carpeta, QWidget* owner) : tFormBase(owner), carpeta_(carpeta) {
  setObjectName("FormReindexarBd");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* capa = new QVBoxLayout(this);
  info_ = new QLabel(this);
  info_->setObjectName("LblInfo");
  info_->setWordWrap(true);
  barra_ = new QProgressBar(this);
  barra_->setObjectName("ProgressBar");
  auto* botones = new QHBoxLayout;
  aceptar_ = new QPushButton(this);
  aceptar_->setObjectName("BtnAceptar");
  cancelar_ = new QPushButton("&Cancelar", this);
  cancelar_->setObjectName("BtnCancelar");
  // Cancel is the default button and FormShow also gives it the focus, so pressing Enter at once
  // does not start the operation.
  cancelar_->setDefault(true);
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  capa->addWidget(info_, 1);
  capa->addWidget(barra_);
  capa->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    common::EjecutarProtegido([this] {
      BtnAceptarClick();
      return true;
    });
  });
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
  // Gives the window valid texts and a mode from the start, even if it is shown without one of the
  // three calls that choose them.
  PrepararModo(TOperacionMantenimiento::Reordenar);
}

void TFormReindexarBd::PrepararModo(TOperacionMantenimiento modo) {
  modo_ = modo;
  // Empty until the run reports its first step (a range of 0 to 0 would
  // show the busy bar, full, before anything started).
  barra_->setRange(0, 1);
  barra_->setValue(0);
  const TTextosModo textos = Textos(modo);
  setWindowTitle(textos.titulo);
  aceptar_->setText(textos.boton);
  aceptar_->setToolTip(textos.ayuda);
  info_->setText(QString(textos.aviso) +
                 "\r\rEste proceso puede durar algunos segundos y no debe ser interrumpido para evitar que la "
                 "información se degrade.\r\rSe recomienda hacer Copia de Seguridad de los datos");
  // Each preparation turns the question back on. A caller that wants none has to clear this after
  // PrepararModo, and the three modal calls prepare again before showing.
  Preguntar = true;
}

void TFormReindexarBd::PonerBaseDatos(const QString& sesion, const QString& baseDatos) {
  sesion_ = sesion;
  base_datos_ = baseDatos;
}

int TFormReindexarBd::Reordenar() {
  PrepararModo(TOperacionMantenimiento::Reordenar);
  return ShowModal();
}

int TFormReindexarBd::Reindexar() {
  PrepararModo(TOperacionMantenimiento::Reindexar);
  return ShowModal();
}

int TFormReindexarBd::Reparar() {
  PrepararModo(TOperacionMantenimiento::Reparar);
  return ShowModal();
}

void TFormReindexarBd::FormShow() {
  cancelar_->setFocus();
}

void TFormReindexarBd::BtnAceptarClick() {
  const QString nombre = QString::fromStdString(estructura::NombreOperacion(modo_));
  if (Preguntar && !common::MostrarPregunta("", QString("¿Desea comenzar la %1 de los datos ahora?").arg(nombre), true,
                                            common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    // Declining closes the window as accepted although nothing ran, so the dialog's result does
    // not tell whether the operation took place.
    accept();
    return;
  }
  common::CambiarCursor(static_cast<int>(Qt::WaitCursor));
  // The progress callback processes events while the tables are worked on; with both buttons
  // disabled, a click in that time cannot start a second run or close the window.
  aceptar_->setEnabled(false);
  cancelar_->setEnabled(false);
  struct TRestaurarCursor {
    ~TRestaurarCursor() { common::RestaurarCursor(); }
  } restaurar;
  estructura::TContextoMantenimiento contexto;
  contexto.carpeta = carpeta_.toStdString();
  contexto.sesion = sesion_.toStdString();
  contexto.base_datos = base_datos_.toStdString();
  contexto.progreso = [this](int posicion, int total) {
    // The total comes with every report and replaces the placeholder range of 0 to 1: position 3
    // of 12 shows a quarter of the bar.
    barra_->setRange(0, total);
    barra_->setValue(posicion);
    QCoreApplication::processEvents();
  };
  try {
    const estructura::TResultadoMantenimiento resultado = estructura::MantenerTablas(modo_, contexto);
    // Every table error gets its own message, one after another; the success text appears only
    // when the result is Ok.
    for (const std::string& error : resultado.errores) {
      common::MostrarMensaje("", QString::fromStdString(error), common::TipoMensaje::Error);
    }
    if (resultado.Ok()) {
      common::MostrarMensaje("", QString("La %1 ha terminado satisfactoriamente").arg(nombre),
                             common::TipoMensaje::Informacion);
    }
  } catch (...) {
    // The upgrade and the closing come before the rethrow because nothing after it would run. The
    // exception then goes on to the EjecutarProtegido call around the click handler.
    if (modo_ == TOperacionMantenimiento::Reparar) ActualizarEstructuraBd(carpeta_, true);
    accept();
    throw;
  }
  // The structure upgrade follows a repair, also one that reported errors.
  if (modo_ == TOperacionMantenimiento::Reparar) ActualizarEstructuraBd(carpeta_, true);
  accept();
}

}  // namespace schema::forms
