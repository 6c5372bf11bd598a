/*
 * Runs the server connection dialog. ConectarServidor fills it, installs a handler and shows it
 * modally; the accept button checks the address, passes the typed values to the handler and closes
 * the dialog when that returns true. The caller's data changes after an accepted dialog and at no
 * other point, so a cancel or failed attempts leave it as it was.
 */
#include "app/shell/forms/form_conexion_servidor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/shell/direccion_servidor.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace app::shell::forms {

TFormConexionServidor::TFormConexionServidor(QWidget* owner) : tFormBase(owner) {
  setObjectName("FormConexionServidor");
  setWindowTitle("Conexión con el servidor de datos");
  auto* datos = new QFormLayout;
  edHost = new QLineEdit(this);
  edHost->setMaxLength(50);
  edIP = new QLineEdit(this);
  edIP->setMaxLength(15);
  edPuerto = new QLineEdit(this);
  edPuerto->setMaxLength(5);
  edUsuario = new QLineEdit(this);
  edUsuario->setMaxLength(15);
  edPassword = new QLineEdit(this);
  edPassword->setEchoMode(QLineEdit::Password);
  datos->addRow("Servidor:", edHost);
  datos->addRow("Dirección IP:", edIP);
  datos->addRow("Puerto:", edPuerto);
  datos->addRow("Usuario:", edUsuario);
  datos->addRow("Contraseña:", edPassword);
  auto* tipo = new QGroupBox("Tipo de conexión", this);
  auto* tipos = new QHBoxLayout(tipo);
  rbLan = new QRadioButton("Red local", tipo);
  rbInternet = new QRadioButton("Internet", tipo);
  rbLan->setChecked(true);
  tipos->addWidget(rbLan);
  tipos->addWidget(rbInternet);
  BtnAceptar = new QPushButton("C&onectar", this);
  BtnAceptar->setDefault(true);
  BtnCancelar = new QPushButton("Cancelar", this);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BtnAceptar);
  botones->addWidget(BtnCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(datos);
  todo->addWidget(tipo);
  todo->addLayout(botones);
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormConexionServidor::BtnAceptarClick);
  connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormConexionServidor::Rellenar(const TDatosConexion& datos, bool con_password) {
  edHost->setText(datos.Servidor);
  edIP->setText(datos.DirIp);
  edPuerto->setText(QString::number(datos.Puerto));
  edUsuario->setText(datos.Usuario);
  // Without `con_password` the edit is emptied, so a password from an earlier fill does not stay
  // behind.
  edPassword->setText(con_password ? datos.Password : QString());
  (datos.TipoConexion == 0 ? rbLan : rbInternet)->setChecked(true);
}

TValoresDialogoConexion TFormConexionServidor::Valores() const {
  return {edHost->text(), edIP->text(), edPuerto->text(), edUsuario->text(), edPassword->text(),
          rbInternet->isChecked() ? 1 : 0};
}

// Takes the port as text, unlike Rellenar, so a half-typed or invalid one can be put back as it
// was.
void TFormConexionServidor::PonerValores(const TValoresDialogoConexion& v) {
  edHost->setText(v.Host);
  edIP->setText(v.Ip);
  edPuerto->setText(v.Puerto);
  edUsuario->setText(v.Usuario);
  edPassword->setText(v.Password);
  (v.TipoConexion == 0 ? rbLan : rbInternet)->setChecked(true);
}

void TFormConexionServidor::BtnAceptarClick() {
  // An address or port no connection could use is refused here.
  if (const TErrorDireccion error = RevisarDireccionServidor(Valores()); error.Campo != TCampoConexion::Ninguno) {
    common::MostrarMensaje(QString(), error.Texto, common::TipoMensaje::Error);
    // Fields other than the port and the host send the focus to the IP edit.
    QLineEdit* campo = error.Campo == TCampoConexion::Puerto ? edPuerto
                       : error.Campo == TCampoConexion::Host ? edHost
                                                             : edIP;
    campo->setFocus();
    campo->selectAll();
    return;
  }
  common::CambiarCursor(common::crSQLWait);
  // Disabled while the handler runs, so a second click cannot start another connection if it
  // processes events.
  setEnabled(false);
  bool ok = false;
  try {
    // No handler, a false result and an exception all count as a failed attempt; catching here
    // also ensures the window and cursor are restored below.
    ok = AlAceptar && AlAceptar(Valores());
  } catch (...) {
    ok = false;
  }
  setEnabled(true);
  common::RestaurarCursor();
  if (ok) {
    accept();
    return;
  }
  // Needs the window enabled again, since a disabled edit does not take the focus. An empty user
  // name wins over the password.
  edPassword->setFocus();
  if (edUsuario->text().isEmpty()) edUsuario->setFocus();
}

bool ConectarServidor(TDatosConexion& datos, bool con_password, TFormConexionServidor::TManejadorAceptar al_aceptar) {
  TFormConexionServidor dialogo;
  dialogo.Rellenar(datos, con_password);
  // Works on a copy that is filled after `al_aceptar` succeeds; `datos` receives it once the
  // dialog has closed with OK.
  TDatosConexion resultado = datos;
  dialogo.AlAceptar = [&](const TValoresDialogoConexion& v) {
    if (!al_aceptar(v)) return false;
    GuardarValoresDialogo(v, resultado);
    return true;
  };
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  datos = resultado;
  return true;
}

}  // namespace app::shell::forms
