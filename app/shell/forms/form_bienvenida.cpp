/*
 * Builds the start-up splash: the program's report title, enlarged and bold, above a fixed line
 * saying that it is connecting.
 */
#include "app/shell/forms/form_bienvenida.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/shell/estado_programa.h"

namespace app::shell::forms {

TFormBienvenida::TFormBienvenida(QWidget* owner) : tFormBase(owner) {
  setObjectName("FormBienvenida");
  setWindowTitle("Bienvenido");
  // Replaces the whole set of window flags; done before showing, because changing them on a
  // visible window hides it.
  setWindowFlags(Qt::SplashScreen);
  auto* capa = new QVBoxLayout(this);
  auto* titulo = new QLabel(TEstadoPrograma::TituloInforme(), this);
  QFont grande = titulo->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  titulo->setFont(grande);
  titulo->setAlignment(Qt::AlignCenter);
  auto* texto = new QLabel("Mantenimiento de flotas\nConectando con el servidor de datos...", this);
  texto->setAlignment(Qt::AlignCenter);
  capa->addWidget(titulo);
  capa->addWidget(texto);
  resize(420, 180);
}

}  // namespace app::shell::forms
