// TFormFiltroPasaHistoEpi, "Criterio de Filtro": the move of protective
// equipment to history bound to its controller (ppe::TPasaHistoEpi). It
// stays open after a move.
#pragma once

#include "app/ppe/forms/criterio_fecha_epi.h"
#include "app/ppe/pasa_histo_epi.h"
#include "common/form_base.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ppe {

class TFormFiltroPasaHistoEpi : public common::tFormBase {
  Q_OBJECT

 public:
  // lineas_vista: the lines the equipment window shows.
  TFormFiltroPasaHistoEpi(const calc::CalcContext& ctx, int lineas_vista, QWidget* owner = nullptr);

  TPasaHistoEpi& Pasa() { return pasa_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  int Movidas() const { return movidas_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Leer();

  calc::CalcContext ctx_;
  TPasaHistoEpi pasa_;
  int lineas_vista_;
  int movidas_ = 0;
  QComboBox* conductor_ = nullptr;
  QComboBox* empresa_ = nullptr;
  QComboBox* equipo_ = nullptr;
  QComboBox* articulo_ = nullptr;
  TFechaCriterioEpi fechas_[4];
  QCheckBox* conduSele_ = nullptr;
  QCheckBox* todosCondu_ = nullptr;
  QCheckBox* equiSele_ = nullptr;
  QCheckBox* todosEqui_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
};

}  // namespace ppe
