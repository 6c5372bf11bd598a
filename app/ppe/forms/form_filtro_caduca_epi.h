// TFormFiltroCaducaEpi, "Criterios de filtrado" of the expired list: a
// warehouse article ("Equipo de Almacén") or a catalogue item ("Otros
// Equipos") and the expiry range ("Desde", "Hasta"). It opens blank.
#pragma once

#include "app/ppe/caduca_epi.h"
#include "app/ppe/forms/criterio_fecha_epi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ppe {

class TFormFiltroCaducaEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroCaducaEpi(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  TCriteriosCaducaEpi Criterios() const;
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  QComboBox* articulo_ = nullptr;
  QComboBox* equipo_ = nullptr;
  TFechaCriterioEpi desde_, hasta_;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace ppe
