/*
 * Builds two small modal dialogs in code and wraps them in functions that show them and hand back
 * the result. The constructors fill the fields, connect the change signals afterwards and start
 * with Aceptar disabled, so nothing can be accepted until a field is edited. ConfigurarServidor
 * and ConfigurarOpciones read the fields after acceptance; on a cancel they return false and leave
 * the caller's object as it was.
 */
#include "app/admin/forms/form_dialogos_admin.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/util_sistema.h"

namespace app::admin::forms {

namespace {

QLineEdit* EditIp(const QString& ip) {
  auto* edit = new QLineEdit;
  edit->setInputMask("000.000.000.000;_");
  edit->setText(common::FormatearIp(ip));
  return edit;
}

QLineEdit* EditPuerto(int puerto) {
  auto* edit = new QLineEdit(QString::number(puerto));
  edit->setMaxLength(5);
  edit->setValidator(new QIntValidator(0, 99999, edit));
  return edit;
}

// "Aceptar" (default) and "Cancelar" at the bottom of `raiz`.
std::pair<QPushButton*, QPushButton*> Botones(QDialog& dialogo, QVBoxLayout* raiz) {
  auto* fila = new QHBoxLayout;
  auto* aceptar = new QPushButton("&Aceptar");
  aceptar->setDefault(true);
  auto* cancelar = new QPushButton("&Cancelar");
  fila->addStretch();
  fila->addWidget(aceptar);
  fila->addWidget(cancelar);
  // The buttons and the row are created without a parent; adding the row to the dialog's layout
  // gives them their owner.
  raiz->addLayout(fila);
  QObject::connect(aceptar, &QPushButton::clicked, &dialogo, &QDialog::accept);
  QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
  return {aceptar, cancelar};
}

}  // namespace

TFormConfigServidor::TFormConfigServidor(const TConfigEngineSrv& config, QWidget* owner) : tFormBase(owner) {
  setObjectName("FormConfigServidor");
  setWindowTitle("Configuración del servidor");
  auto* raiz = new QVBoxLayout(this);
  auto* info = new QLabel(
      "Introduzca la información necesaria para configurar el servidor de datos. Esta información será efectiva la "
      "próxima vez que arranque el servidor.");
  info->setWordWrap(true);
  raiz->addWidget(info);
  edIP = EditIp(config.ServerAddress);
  edPuerto = EditPuerto(config.ServerPort);
  edIPAdmin = EditIp(config.AdminAddress);
  edPuertoAdmin = EditPuerto(config.AdminPort);
  // The fields have no parent until addRow places them in their group.
  for (const auto& [titulo, ip, puerto] : std::initializer_list<std::tuple<const char*, QLineEdit*, QLineEdit*>>{
           {"Conexión normal al servidor", edIP, edPuerto},
           {"Conexión administrativa al servidor", edIPAdmin, edPuertoAdmin}}) {
    auto* grupo = new QGroupBox(QString::fromUtf8(titulo));
    auto* formulario = new QFormLayout(grupo);
    formulario->addRow("&Dirección IP", ip);
    formulario->addRow("&Puerto de acceso", puerto);
    raiz->addWidget(grupo);
  }
  std::tie(BtnAceptar, BtnCancelar) = Botones(*this, raiz);
  BtnAceptar->setEnabled(false);
  for (QLineEdit* edit : {edIP, edPuerto, edIPAdmin, edPuertoAdmin}) {
    connect(edit, &QLineEdit::textChanged, this, &TFormConfigServidor::ActualizarBotonAceptar);
  }
}

void TFormConfigServidor::ActualizarBotonAceptar() {
  // Runs on a change in one of the four fields; clearing a port turns Aceptar off again.
  BtnAceptar->setEnabled(!edIP->text().trimmed().isEmpty() && !edPuerto->text().trimmed().isEmpty() &&
                         !edIPAdmin->text().trimmed().isEmpty() && !edPuertoAdmin->text().trimmed().isEmpty());
}

TConfigEngineSrv TFormConfigServidor::Valores() const {
  auto puerto = [](const QLineEdit* edit, int defecto) {
    bool ok = false;
    const int valor = edit->text().trimmed().toInt(&ok);
    // Only text that does not convert to a number takes the default: an empty port gives it, while
    // 0 is kept as 0.
    return ok ? valor : defecto;
  };
  TConfigEngineSrv config;
  // Twelve digits and three dots make 15 characters, so a padded address passes the cut unchanged.
  config.ServerAddress = common::FormatearIp(edIP->text()).left(15);
  config.ServerPort = puerto(edPuerto, 12005);
  config.AdminAddress = common::FormatearIp(edIPAdmin->text()).left(15);
  config.AdminPort = puerto(edPuertoAdmin, 12006);
  return config;
}

bool ConfigurarServidor(TConfigEngineSrv& config, QWidget* owner) {
  TFormConfigServidor dialogo(config, owner);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  // Read while the dialog still exists, since Valores takes its values from the fields.
  config = dialogo.Valores();
  return true;
}

TFormConfigOpciones::TFormConfigOpciones(const TOpcionesAdmin& opciones, QWidget* owner) : tFormBase(owner) {
  setObjectName("FormConfigOpciones");
  setWindowTitle("Configuración de opciones");
  auto* raiz = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(" Conexión al servidor ");
  auto* formulario = new QFormLayout(grupo);
  edUsuarioDefecto = new QLineEdit(opciones.UsuarioDefecto);
  edUsuarioDefecto->setMaxLength(15);
  formulario->addRow("&Usuario por defecto", edUsuarioDefecto);
  raiz->addWidget(grupo);
  std::tie(BtnAceptar, BtnCancelar) = Botones(*this, raiz);
  BtnAceptar->setEnabled(false);
  // Unlike the server dialog, this does not look at the text: once edited, Aceptar stays on, so an
  // emptied name can be accepted too.
  connect(edUsuarioDefecto, &QLineEdit::textChanged, BtnAceptar, [this] { BtnAceptar->setEnabled(true); });
}

bool ConfigurarOpciones(TFicheroOpciones& opciones, QWidget* owner) {
  TFormConfigOpciones dialogo(opciones.Opciones(), owner);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  // Repeats the field's limit of 15; the options in memory must change before Guardar is called to
  // store them.
  opciones.Opciones().UsuarioDefecto = dialogo.edUsuarioDefecto->text().left(15);
  opciones.Guardar();
  return true;
}

}  // namespace app::admin::forms
