// TFormEdCombusEqui: the refuelling window (fuel::TFormRepostaje) of a
// machine, with its controls' own names.
#pragma once

#include "app/equipfuel/edicion_combus_equi.h"
#include "app/fuel/forms/form_repostaje.h"

namespace equipfuel {

class TFormEdCombusEqui : public fuel::TFormRepostaje {
  Q_OBJECT

 public:
  explicit TFormEdCombusEqui(TEdicionCombusEqui& edicion, QWidget* owner = nullptr);

  QLineEdit* EditHorasAct() const { return EditHorasActuales(); }
};

}  // namespace equipfuel
