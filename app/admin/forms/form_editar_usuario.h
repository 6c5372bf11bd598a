// TFormEditarUsuario ("Editar usuario", "Crear usuario", "Eliminar
// usuario"): binds its controls to TDatosUsuario; Accept hands them to the
// users editor (TEditorUsuarios), which checks and saves.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/admin/editor_usuario.h"
#include "common/form_base.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app::admin::forms {

class TFormEditarUsuario : public common::tFormBase {
  Q_OBJECT
 public:
  enum class TModo { Editar = 1, Crear = 2, Eliminar = 3 };
  TFormEditarUsuario(TModo modo, const TDatosUsuario& datos, QWidget* owner = nullptr);

  TDatosUsuario Datos() const;
  // The profiles of "Per&fil predefinido"; the user's own is chosen.
  void PonerPerfiles(const std::vector<TPerfilUsuario>& perfiles);
  // Asked by Accept with the controls' values; true closes with OK.
  std::function<bool(const TDatosUsuario&)> AlAceptar;

  QLineEdit* edUsuario;
  QLineEdit* edPassword;
  QCheckBox* chbMostrarPassword;
  QLineEdit* edNombre;
  QPlainTextEdit* mNotas;
  QCheckBox* chbAdmin;
  QCheckBox* chbCrear;
  QCheckBox* chbModificar;
  QCheckBox* chbEliminar;
  QComboBox* luPrivilegios;
  QCheckBox* chbConexionFija;
  QLineEdit* edIp;
  QPushButton* BtnAceptar;
  QPushButton* BtnCancelar;

 public slots:
  void BtnAceptarClick();
  void AjustarDerechos();
  void ActualizarBotonAceptar();
  // A chosen profile's rights go to the four boxes.
  void luPrivilegiosClick(int indice);

 private:
  TModo modo_;
  std::vector<TPerfilUsuario> perfiles_;
  std::optional<int> perfilInicial_;
};

}  // namespace app::admin::forms
