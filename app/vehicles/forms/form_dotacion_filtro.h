// TFormFiltroDotacion, "Criterio de Filtrado": the allotment page's filter
// (a warehouse family and an article chosen in the warehouse's picker,
// which lists the family's articles of the " Con Existencias " choice; or a
// tool of the catalogue; handover dates), loaded from Config.ini
// (DotacionVehi).
#pragma once

#include "app/vehicles/dotacion.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;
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
  // The article chosen in the warehouse's picker (clicking the box or the
  // button beside it opens the picker).
  QLineEdit* Articulo() const { return articulo_; }
  QPushButton* BtnArticulo() const { return btn_articulo_; }
  // " Con Existencias ": "SI", "NO", "TODOS".
  QRadioButton* Existencias(const QString& opcion) const;
  QComboBox* Herramienta() const { return herramienta_; }
  QLineEdit* Desde() const { return desde_; }
  QLineEdit* Hasta() const { return hasta_; }
  // The clear button of a criterion ("Familia", "Articulo", "Herramienta",
  // "Del", "Al"), enabled exactly while it is set.
  QPushButton* BtnEliminar(const QString& criterio) const;
  void ElegirArticulo();
  void Aceptar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Almacen(bool si);
  void Refrescar();

  calc::CalcContext ctx_;
  TCriteriosDotacion c_;
  QRadioButton* almacen_si_ = nullptr;
  QComboBox* familia_ = nullptr;
  QLineEdit* articulo_ = nullptr;
  QPushButton* btn_articulo_ = nullptr;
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
