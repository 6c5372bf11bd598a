// TFormEdCombustible: the refuelling window (TFormRepostaje) of a vehicle,
// with its kilometres and its controls' own names.
#pragma once

#include "app/fuel/forms/form_repostaje.h"
#include "app/fuel/repostaje.h"

namespace fuel {

class TFormEdCombustible : public TFormRepostaje {
  Q_OBJECT

 public:
  explicit TFormEdCombustible(TEdicionCombustible& edicion, QWidget* owner = nullptr);
};

}  // namespace fuel
