// TFormFiltroDatosEpi, "Criterios de filtrado" of the equipment window (and
// "Criterio de Filtro" of the history screen): the item (a catalogue item,
// or with " Del Stock " a warehouse article, chosen within its family when
// the warehouse's families are in use), the delivery and expiry ranges;
// each criterion with its remove button, each date with its calendar.
#pragma once

#include "app/ppe/forms/criterio_fecha_epi.h"
#include "app/ppe/pagina_epi.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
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
  void ElegirFamilia();
  void ElegirArticulo();

  calc::CalcContext ctx_;
  TCriteriosEpi c_;
  QRadioButton* stock_si_ = nullptr;
  QRadioButton* stock_no_ = nullptr;
  QLabel* lbl_familia_ = nullptr;
  QComboBox* familia_ = nullptr;
  QToolButton* quitar_familia_ = nullptr;
  QComboBox* equipo_ = nullptr;
  QLineEdit* articulo_ = nullptr;
  QPushButton* elegir_ = nullptr;
  QToolButton* quitar_equipo_ = nullptr;
  TFechaCriterioEpi fechas_[4];
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
};

}  // namespace ppe
