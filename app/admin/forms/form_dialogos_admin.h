// The administration program's small dialogs: TFormConfigServidor ("Configuración
// del servidor": the addresses and ports of EngineSrv.ini) and
// TFormConfigOpciones ("Configuración de opciones": the default user).
#pragma once

#include "app/admin/config_engine_srv.h"
#include "app/admin/opciones_admin.h"
#include "common/form_base.h"

class QLineEdit;
class QPushButton;

namespace app::admin::forms {

class TFormConfigServidor : public common::tFormBase {
  Q_OBJECT
 public:
  explicit TFormConfigServidor(const TConfigEngineSrv& config, QWidget* owner = nullptr);
  // The values as accepted: addresses zero-padded, ports 12005 and 12006
  // when not numbers.
  TConfigEngineSrv Valores() const;

  QLineEdit* edIP;
  QLineEdit* edPuerto;
  QLineEdit* edIPAdmin;
  QLineEdit* edPuertoAdmin;
  QPushButton* BtnAceptar;
  QPushButton* BtnCancelar;

 public slots:
  void ActualizarBotonAceptar();
};

// Shows the dialog; true with the new values when accepted.
bool ConfigurarServidor(TConfigEngineSrv& config, QWidget* owner = nullptr);

class TFormConfigOpciones : public common::tFormBase {
  Q_OBJECT
 public:
  explicit TFormConfigOpciones(const TOpcionesAdmin& opciones, QWidget* owner = nullptr);
  QLineEdit* edUsuarioDefecto;
  QPushButton* BtnAceptar;
  QPushButton* BtnCancelar;
};

// Shows the dialog; accepted, the default user (at most 15 characters) is
// stored in the options file.
bool ConfigurarOpciones(TFicheroOpciones& opciones, QWidget* owner = nullptr);

}  // namespace app::admin::forms
