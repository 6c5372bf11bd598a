// TFormFiltroHistoConductores, "Criterios de filtrado" of the history's
// persons: company, working situation and position.
#pragma once

#include "app/shell/estado_programa.h"
#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace ppe {

class TFormFiltroHistoConductores : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroHistoConductores(const calc::CalcContext& ctx, const app::shell::TCriteriosPersonal& c,
                              QWidget* owner = nullptr);

  // The history window passes in the persons' criteria in force and reads this only after
  // ShowModal returns Accepted, so cancelling leaves its filter as it was.
  app::shell::TCriteriosPersonal Criterios() const;
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  app::shell::TCriteriosPersonal c_;
  QComboBox* empresa_ = nullptr;
  QComboBox* cargo_ = nullptr;
  // All three pointers start null, so the buttons must be created before anything asks which one
  // is checked.
  QRadioButton* situaciones_[3] = {};
  QPushButton* aceptar_ = nullptr;
};

}  // namespace ppe
