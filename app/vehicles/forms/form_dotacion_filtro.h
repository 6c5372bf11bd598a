// TFormFiltroDotacion, "Criterio de Filtrado": the allotment page's filter
// (a warehouse family and article, or a tool of the catalogue; handover
// dates), loaded from Config.ini (DotacionVehi).
#pragma once

#include "app/vehicles/dotacion.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vehicles {

class TFormFiltroDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroDotacion(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  const TCriteriosDotacion& Criterios() const { return c_; }
  QRadioButton* AlmacenSi() const { return almacen_si_; }
  QComboBox* Familia() const { return familia_; }
  QComboBox* Articulo() const { return articulo_; }
  QComboBox* Herramienta() const { return herramienta_; }
  QLineEdit* Desde() const { return desde_; }
  QLineEdit* Hasta() const { return hasta_; }
  void Aceptar();

 private:
  void Almacen(bool si);

  TCriteriosDotacion c_;
  QRadioButton* almacen_si_ = nullptr;
  QComboBox* familia_ = nullptr;
  QComboBox* articulo_ = nullptr;
  QComboBox* existencias_ = nullptr;
  QComboBox* herramienta_ = nullptr;
  QLineEdit* desde_ = nullptr;
  QLineEdit* hasta_ = nullptr;
};

// The renewal dialog: the new handover date and the reason.
class TFormRenovarDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRenovarDotacion(TRenovacionDotacion& renovacion, QWidget* owner = nullptr);
  QLineEdit* Fecha() const { return fecha_; }
  QLineEdit* Motivo() const { return motivo_; }
  void Aceptar();

 private:
  TRenovacionDotacion& ren_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* motivo_ = nullptr;
};

}  // namespace vehicles
