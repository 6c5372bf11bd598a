/*
 * Shows one dialog for creating, editing or deleting a user, with the mode fixed at construction.
 * It does no storage itself: Aceptar passes Datos() to the AlAceptar callback and closes when that
 * returns true. PonerPerfiles supplies the predefined profiles after construction, and choosing
 * one copies its rights to the check boxes. AjustarDerechos and ActualizarBotonAceptar keep the
 * boxes and the button in line with what is entered.
 */
#include "app/admin/forms/form_editar_usuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::admin::forms {

TFormEditarUsuario::TFormEditarUsuario(TModo modo, const TDatosUsuario& datos, QWidget* owner)
    : tFormBase(owner), modo_(modo) {
  setObjectName("FormEditarUsuario");
  setWindowTitle(modo == TModo::Editar ? "Editar usuario" : modo == TModo::Crear ? "Crear usuario" : "Eliminar usuario");
  auto* raiz = new QVBoxLayout(this);
  auto* formulario = new QFormLayout;
  edUsuario = new QLineEdit(datos.usuario);
  // The limits of 15 here and 50 for the full name are the ones TTablaUsuarios::Escribir cuts to,
  // so no typed character is cut off on saving.
  edUsuario->setMaxLength(15);
  // Modificar looks the row up by this name, so an edit must not change it.
  edUsuario->setReadOnly(modo != TModo::Crear);
  edPassword = new QLineEdit(datos.password);
  edPassword->setMaxLength(15);
  edPassword->setEchoMode(QLineEdit::Password);
  chbMostrarPassword = new QCheckBox("Mo&strar la password");
  edNombre = new QLineEdit(datos.nombre);
  edNombre->setMaxLength(50);
  mNotas = new QPlainTextEdit(datos.notas);
  mNotas->setFixedHeight(60);
  formulario->addRow("&Usuario", edUsuario);
  formulario->addRow("&Password", edPassword);
  formulario->addRow(QString(), chbMostrarPassword);
  formulario->addRow("&Nombre", edNombre);
  formulario->addRow("N&otas", mNotas);
  raiz->addLayout(formulario);
  auto* grupoDerechos = new QGroupBox(" Derechos de acceso del usuario ");
  auto* derechos = new QVBoxLayout(grupoDerechos);
  chbAdmin = new QCheckBox("A&dministrador");
  chbCrear = new QCheckBox("Cr&ear nuevos registros");
  chbModificar = new QCheckBox("&Modificar registros");
  chbEliminar = new QCheckBox("E&liminar registros");
  chbAdmin->setChecked(datos.derechos.admin);
  chbCrear->setChecked(datos.derechos.crear);
  chbModificar->setChecked(datos.derechos.modificar);
  chbEliminar->setChecked(datos.derechos.eliminar);
  for (QCheckBox* caja : {chbAdmin, chbCrear, chbModificar, chbEliminar}) derechos->addWidget(caja);
  luPrivilegios = new QComboBox;
  auto* perfil = new QFormLayout;
  perfil->addRow("Per&fil predefinido", luPrivilegios);
  derechos->addLayout(perfil);
  // Kept until PonerPerfiles, because the combo has no items to select from yet.
  perfilInicial_ = datos.perfil;
  raiz->addWidget(grupoDerechos);
  auto* grupoConexion = new QGroupBox(" Conexión ");
  auto* conexion = new QFormLayout(grupoConexion);
  chbConexionFija = new QCheckBox("Cone&xión desde un ordenador determinado");
  chbConexionFija->setChecked(datos.ipFija);
  edIp = new QLineEdit(datos.ip);
  edIp->setInputMask("000.000.000.000;_");
  conexion->addRow(chbConexionFija);
  conexion->addRow("Dirección &IP", edIp);
  raiz->addWidget(grupoConexion);
  auto* botones = new QHBoxLayout;
  BtnAceptar = new QPushButton("&Aceptar");
  BtnAceptar->setDefault(true);
  BtnCancelar = new QPushButton("&Cancelar");
  botones->addStretch();
  botones->addWidget(BtnAceptar);
  botones->addWidget(BtnCancelar);
  raiz->addLayout(botones);
  // Disabling a group disables its children too, and they stay so even though AjustarDerechos may
  // enable single boxes further down.
  if (modo == TModo::Eliminar) {
    for (QWidget* control : std::initializer_list<QWidget*>{edUsuario, edPassword, edNombre, mNotas, grupoDerechos,
                                                            grupoConexion}) {
      control->setEnabled(false);
    }
  }
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarUsuario::BtnAceptarClick);
  connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(chbAdmin, &QCheckBox::toggled, this, &TFormEditarUsuario::AjustarDerechos);
  // activated reports a choice by the user, not setCurrentIndex, so the preselection in
  // PonerPerfiles does not overwrite the user's stored rights.
  connect(luPrivilegios, &QComboBox::activated, this, &TFormEditarUsuario::luPrivilegiosClick);
  connect(chbMostrarPassword, &QCheckBox::toggled, this,
          [this](bool ver) { edPassword->setEchoMode(ver ? QLineEdit::Normal : QLineEdit::Password); });
  connect(chbConexionFija, &QCheckBox::toggled, edIp, &QLineEdit::setEnabled);
  for (QLineEdit* edit : {edUsuario, edPassword, edNombre}) {
    connect(edit, &QLineEdit::textChanged, this, &TFormEditarUsuario::ActualizarBotonAceptar);
  }
  edIp->setEnabled(datos.ipFija);
  // The boxes were set before their signals were connected, so the dependent boxes and the button
  // are worked out once here.
  AjustarDerechos();
}

TDatosUsuario TFormEditarUsuario::Datos() const {
  TDatosUsuario datos;
  datos.usuario = edUsuario->text().trimmed();
  datos.password = edPassword->text();
  datos.nombre = edNombre->text();
  datos.notas = mNotas->toPlainText();
  datos.derechos = {chbAdmin->isChecked(), chbCrear->isChecked(), chbModificar->isChecked(), chbEliminar->isChecked()};
  const int indice = luPrivilegios->currentIndex();
  // Item 0 is the blank one, so item 2 is perfiles_[1]. With no profile selected perfil stays
  // empty: on an edit PonerPerfiles must have run before Aceptar, or the stored profile is saved
  // as none.
  if (indice > 0 && indice <= static_cast<int>(perfiles_.size())) datos.perfil = perfiles_[indice - 1].id;
  datos.ipFija = chbConexionFija->isChecked();
  datos.ip = edIp->text();
  return datos;
}

void TFormEditarUsuario::PonerPerfiles(const std::vector<TPerfilUsuario>& perfiles) {
  // The copy keeps the order of the combo's items, on which the index arithmetic in Datos and
  // luPrivilegiosClick rests.
  perfiles_ = perfiles;
  luPrivilegios->clear();
  luPrivilegios->addItem(QString());
  for (const TPerfilUsuario& perfil : perfiles_) {
    luPrivilegios->addItem(perfil.nombre);
    if (perfilInicial_ && *perfilInicial_ == perfil.id) luPrivilegios->setCurrentIndex(luPrivilegios->count() - 1);
  }
}

void TFormEditarUsuario::luPrivilegiosClick(int indice) {
  if (indice <= 0 || indice > static_cast<int>(perfiles_.size())) return;
  const schema::TDerechosUsuario& d = perfiles_[indice - 1].derechos;
  chbAdmin->setChecked(d.admin);
  chbCrear->setChecked(d.crear);
  chbModificar->setChecked(d.modificar);
  chbEliminar->setChecked(d.eliminar);
  // Needed after the boxes are set: for a profile with admin true and crear false, a toggle of
  // chbAdmin ticks all three, the next lines untick chbCrear, and this call ticks it again.
  AjustarDerechos();
}

void TFormEditarUsuario::AjustarDerechos() {
  const bool admin = chbAdmin->isChecked();
  for (QCheckBox* caja : {chbCrear, chbModificar, chbEliminar}) {
    caja->setEnabled(!admin);
    // Unticking the administrator box enables the three again but leaves them ticked; earlier
    // choices are not restored.
    if (admin) caja->setChecked(true);
  }
  ActualizarBotonAceptar();
}

void TFormEditarUsuario::ActualizarBotonAceptar() {
  if (modo_ == TModo::Eliminar) {
    // A deletion needs nothing filled in, so a row with an empty full name can still be accepted.
    BtnAceptar->setEnabled(true);
    return;
  }
  // An edit may leave the password empty: the server keeps the user's own.
  const bool clave = modo_ == TModo::Editar || !edPassword->text().isEmpty();
  BtnAceptar->setEnabled(!edUsuario->text().trimmed().isEmpty() && !edNombre->text().trimmed().isEmpty() && clave);
}

void TFormEditarUsuario::BtnAceptarClick() {
  // With no callback set the button does nothing; on false the dialog stays open with its entries.
  if (AlAceptar && AlAceptar(Datos())) accept();
}

}  // namespace app::admin::forms
