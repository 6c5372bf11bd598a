// Running a script's actions on the started program (GarventoMU --script),
// and the recording stand-ins a script may ask for.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

#include "app/programa/censo.h"
#include "app/shell/anotar_peticiones.h"
#include "app/shell/guion.h"
#include "app/shell/testing/fakes.h"
#include "common/form_base.h"

namespace app::shell {
class TPrograma;
}

namespace app::shell::forms {
class TFormPrincipal;
}

namespace app::shell::programa {

// What a scripted run notes: the services' calls (with the stand-ins), what
// the actions note and the dialogs shown.
struct TGrabacion {
  testing::TRegistro Registro = testing::NuevoRegistro();
  std::shared_ptr<testing::TDisenoGridsGrabado> Disenos;
  // Installs the recording services into `programa`.
  void Instalar(TPrograma& programa);
  void Escribir(const QString& fichero) const;
};

// Runs a script's actions one after the other. While it lives, the modal
// windows the actions open are answered with Cancel (pictured first when
// capturar-ventana asked for it). `grabacion` may be null (nothing noted).
class TEjecucionGuion {
 public:
  TEjecucionGuion(TPrograma& programa, forms::TFormPrincipal& principal, TGrabacion* grabacion);
  ~TEjecucionGuion();
  TEjecucionGuion(const TEjecucionGuion&) = delete;
  TEjecucionGuion& operator=(const TEjecucionGuion&) = delete;

  // Runs one action; false when it failed (noted, and said on the standard
  // error).
  bool Ejecutar(const TAccionGuion& accion);
  // After the last action: false when a picture of a window was asked for
  // and no window opened.
  bool Terminar();

 private:
  int ResponderModal(common::tFormBase& ventana);
  void RellenarVentana(QWidget& ventana);
  void MostrarVistaPrevia(QWidget& vista);
  void Anotar(const QString& linea);
  bool Fallo(const QString& texto);

  TPrograma& programa_;
  forms::TFormPrincipal& principal_;
  TGrabacion* grabacion_;
  QString captura_ventana_;
  int equipo_guion_ = 0;  // the machine the equipment editors' steps open
  QString pestana_ventana_;
  // The next modal window's controls set (name, value) and the button then
  // pressed; the next report preview pictured into `captura_vista_`.
  QList<QPair<QString, QString>> rellenar_ventana_;
  QString pulsar_ventana_;
  QString captura_vista_;
  common::TModalesSimulados modales_;
  TAnotacionPeticiones peticiones_;
};

// Shows the tab of `ventana` captioned `titulo` (and the tabs holding it);
// false when it has none.
bool ElegirPestana(QWidget& ventana, const QString& titulo);

}  // namespace app::shell::programa
