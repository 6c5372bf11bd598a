// The configuration dialog over the program parameters (Config): one tab
// per group, shown to users with the modify right. Aceptar stores the
// parameters, reloads them and reruns what the changed margins need (list
// services), then the caller refreshes the notices.
#pragma once

#include "app/shell/config.h"
#include "app/shell/opciones_config.h"
#include "common/form_base.h"

namespace app::shell {
class TPrograma;
}

namespace app::shell::forms {

class TFormConfiguracion : public common::tFormBase {
  Q_OBJECT
 public:
  // `impuestos`: the taxes the default tax is chosen among (OpcionesImpuestos).
  explicit TFormConfiguracion(const TConfig& config, std::vector<TOpcionConfig> impuestos = {},
                              QWidget* owner = nullptr);
  // The values the edits hold now.
  TConfig Valores() const;

 private:
  struct TEditor;
  std::vector<std::shared_ptr<TEditor>> editores_;
  TConfig base_;
  std::vector<TOpcionConfig> impuestos_;
};

// Shows the dialog on the program's parameters; on Aceptar stores and
// reloads them. True when accepted.
bool EditarConfiguracion(TPrograma& programa);

}  // namespace app::shell::forms
