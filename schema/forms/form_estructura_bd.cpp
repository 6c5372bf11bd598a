/*
 * Runs a database structure upgrade behind a progress window that refuses to be dismissed while
 * the work lasts. ActualizarEstructuraBd fills a context with callbacks and passes it to the
 * function of the same name in estructura: the start callback creates the window, the progress one
 * moves the bar and the end one closes it. A run that reports no start shows no window. closeEvent
 * and reject both obey en_curso_, so the flag has to be lowered before close().
 */
#include "schema/forms/form_estructura_bd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <memory>

#include "common/excepciones.h"
#include "common/mensajes.h"

namespace schema::forms {

TFormEstructuraBd::TFormEstructuraBd(bool local, QWidget* owner) : tFormBase(owner) {
  setObjectName(local ? "FormEstructuraBdLocal" : "FormEstructuraBd");
  setWindowTitle(local ? "Cambiando Estructura Bds" : "Cambio Estructura Bds");
  // CustomizeWindowHint drops the default title bar buttons and only the title is asked back, so
  // there is no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* capa = new QVBoxLayout(this);
  info_ = new QLabel(local ? "cambio estructura Bd" : "Cambiando Estructura Bd", this);
  info_->setObjectName("LblInfo");
  info_->setWordWrap(true);
  info_->setAlignment(Qt::AlignCenter);
  barra_ = new QProgressBar(this);
  barra_->setObjectName("BarraProgreso");
  // A range of 0 to 0 shows the busy bar until the start callback sets the real total.
  barra_->setRange(0, 0);
  barra_->setValue(0);
  capa->addWidget(info_, 1);
  capa->addWidget(barra_);
  resize(360, 140);
}

void TFormEstructuraBd::closeEvent(QCloseEvent* evento) {
  if (en_curso_) {
    evento->ignore();
    return;
  }
  tFormBase::closeEvent(evento);
}

void TFormEstructuraBd::reject() {
  if (!en_curso_) tFormBase::reject();
}

estructura::TResultadoEstructura ActualizarEstructuraBd(const QString& carpeta, bool mostrarError, bool local) {
  return ActualizarEstructuraBd(carpeta, mostrarError, local ? estructura::PerfilLocal() : estructura::PerfilPrincipal(),
                                std::string(), local);
}

estructura::TResultadoEstructura ActualizarEstructuraBd(const QString& carpeta, bool mostrarError,
                                                        const estructura::TPerfilEstructura& perfil,
                                                        const std::string& sesion, bool textosLocales) {
  const bool local = textosLocales;
  estructura::TContextoEstructura contexto;
  contexto.carpeta = carpeta.toStdString();
  contexto.perfil = &perfil;
  contexto.sesion = sesion;
  contexto.mostrar_error = mostrarError;
  // Declared before the callbacks, which capture it by reference and run inside the upgrade call
  // below.
  std::unique_ptr<TFormEstructuraBd> ventana;
  contexto.observador.inicio = [&](int total) {
    ventana = std::make_unique<TFormEstructuraBd>(local);
    ventana->BarraProgreso()->setRange(0, total);
    ventana->BarraProgreso()->setValue(0);
    ventana->PonerEnCurso(true);
    ventana->show();
    QCoreApplication::processEvents();
  };
  contexto.observador.avance = [&](int posicion, const estructura::TInformeRutina&) {
    if (ventana) ventana->BarraProgreso()->setValue(posicion);
    QCoreApplication::processEvents();
  };
  contexto.observador.fin = [&] {
    if (!ventana) return;
    ventana->BarraProgreso()->setValue(ventana->BarraProgreso()->maximum());
    ventana->PonerEnCurso(false);
    ventana->close();
    ventana.reset();
  };
  contexto.registro = [](const std::string& linea) {
    common::TErrorClasificado error;
    // Each line is wrapped as an error entry for the log only; what the user sees goes through
    // mostrar_mensaje_error.
    error.clase = common::ClaseError::Otro;
    error.mensaje = QString::fromStdString(linea);
    error.textoUsuario = "Estructura Bd";
    common::tExcepcion::AnotarEnRegistro(error);
  };
  contexto.mostrar_mensaje_error = [](const std::string& titulo, const std::string& texto) {
    common::MostrarMensaje(QString::fromStdString(titulo), QString::fromStdString(texto), common::TipoMensaje::Error);
  };
  estructura::TResultadoEstructura resultado = estructura::ActualizarEstructuraBd(contexto);
  // Still set only when a start was reported without its end, since the end callback resets the
  // pointer.
  if (ventana) {
    ventana->PonerEnCurso(false);
    ventana->close();
  }
  return resultado;
}

}  // namespace schema::forms
