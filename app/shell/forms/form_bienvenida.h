// The welcome window shown while the program starts and connects.
#pragma once

#include "common/form_base.h"

namespace app::shell::forms {

class TFormBienvenida : public common::tFormBase {
  Q_OBJECT
 public:
  explicit TFormBienvenida(QWidget* owner = nullptr);
};

}  // namespace app::shell::forms
