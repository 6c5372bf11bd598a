// TFormConexionServidor: the server connection dialog ("Conexión con el
// servidor de datos"): host, address, port, user, password and connection
// type. Its accept button "C&onectar" hands the typed values to the
// program's accept handler (injected: the fleet program's connects the main
// session); the dialog closes with OK only when the handler succeeds, and
// otherwise stays open with the focus on the password.
#pragma once

#include <functional>

#include "app/shell/conexion.h"
#include "common/form_base.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app::shell::forms {

class TFormConexionServidor : public common::tFormBase {
  Q_OBJECT
 public:
  using TManejadorAceptar = std::function<bool(const TValoresDialogoConexion&)>;

  explicit TFormConexionServidor(QWidget* owner = nullptr);

  // Fills the edits (the password only when `con_password`).
  void Rellenar(const TDatosConexion& datos, bool con_password);
  TValoresDialogoConexion Valores() const;
  void PonerValores(const TValoresDialogoConexion& valores);

  TManejadorAceptar AlAceptar;

  QLineEdit* edHost;
  QLineEdit* edIP;
  QLineEdit* edPuerto;
  QLineEdit* edUsuario;
  QLineEdit* edPassword;
  QRadioButton* rbLan;
  QRadioButton* rbInternet;
  QPushButton* BtnAceptar;
  QPushButton* BtnCancelar;

 public slots:
  // The accept button's handler.
  void BtnAceptarClick();
};

// Shows the dialog filled from `datos` and lets `al_aceptar` connect; on OK
// the dialog's values are copied back (trimmed, address in
// "000.000.000.000" form) and the result is true.
bool ConectarServidor(TDatosConexion& datos, bool con_password, TFormConexionServidor::TManejadorAceptar al_aceptar);

}  // namespace app::shell::forms
