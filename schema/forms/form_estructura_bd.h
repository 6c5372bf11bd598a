// The progress window of a structure upgrade (TFormEstructuraBd, and its
// twin for the workstation's local database), and the upgrade run as the
// programs start it: the window follows the run's progress, the run's
// errors are logged to the error log and shown with the one message.
#pragma once

#include <string>

#include <QString>

#include "common/form_base.h"
#include "schema/estructura/actualizar_estructura.h"

class QLabel;
class QProgressBar;

namespace schema::forms {

class TFormEstructuraBd : public common::tFormBase {
  Q_OBJECT

 public:
  // `local`: the local database's window ("Cambiando Estructura Bds").
  explicit TFormEstructuraBd(bool local = false, QWidget* owner = nullptr);

  QProgressBar* BarraProgreso() const { return barra_; }
  QLabel* LblInfo() const { return info_; }
  // While a run lasts the window refuses to close.
  bool EnCurso() const { return en_curso_; }
  void PonerEnCurso(bool valor) { en_curso_ = valor; }
  // Escape: refused like closing while a run lasts.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  QProgressBar* barra_;
  QLabel* info_;
  bool en_curso_ = false;
};

// The upgrade of `carpeta` (the shared database's profile, or the local
// one), with its window while routines run. Failures: logged, shown with
// "Ha habido un error, pongase en contacto con su proveedor" when
// `mostrarError`, and returned.
estructura::TResultadoEstructura ActualizarEstructuraBd(const QString& carpeta, bool mostrarError, bool local = false);
// The same with a given profile, on session `sesion` (it holds the table
// password; empty: the default session); `textosLocales`: the window
// shows "Cambiando Estructura Bds" and "cambio estructura Bd" (also the
// administration program's texts).
estructura::TResultadoEstructura ActualizarEstructuraBd(const QString& carpeta, bool mostrarError,
                                                        const estructura::TPerfilEstructura& perfil,
                                                        const std::string& sesion, bool textosLocales);

}  // namespace schema::forms
