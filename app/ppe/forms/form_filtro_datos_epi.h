// TFormFiltroDatosEpi, "Criterios de filtrado" of the equipment window: the
// item (a catalogue item, or with " Del Stock " a warehouse article), the
// delivery and expiry ranges; each criterion with its remove button.
#pragma once

#include "app/ppe/pagina_epi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ppe {

class TFormFiltroDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroDatosEpi(const calc::CalcContext& ctx, const TCriteriosEpi& criterios, QWidget* owner = nullptr);

  const TCriteriosEpi& Criterios() const { return c_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Leer();

  calc::CalcContext ctx_;
  TCriteriosEpi c_;
  QRadioButton* stock_si_ = nullptr;
  QRadioButton* stock_no_ = nullptr;
  QComboBox* equipo_ = nullptr;
  QLineEdit* articulo_ = nullptr;
  QPushButton* elegir_ = nullptr;
  QToolButton* quitar_equipo_ = nullptr;
  QLineEdit* fechas_[4] = {};
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
};

}  // namespace ppe
