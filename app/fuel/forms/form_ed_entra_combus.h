// TFormEdEntraCombus: one fuel delivery added, edited or deleted. In
// quantity mode litres, price, tax rate and unloading charge with the
// amounts they give; in money mode the amount alone.
#pragma once

#include "app/fuel/entrada_combus.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fuel {

class TFormEdEntraCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdEntraCombus(TEdicionEntradaCombus& edicion, QWidget* owner = nullptr);
  QComboBox* CbDeposito() const { return deposito_; }
  QComboBox* CbTipoCombus() const { return combustible_; }
  QLineEdit* EditCantidad() const { return cantidad_; }
  QLineEdit* EditPrecio() const { return precio_; }
  QLineEdit* EditImporte() const { return importe_moneda_; }
  QLabel* LblTotal() const { return total_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 private:
  void Leer();

  TEdicionEntradaCombus& edicion_;
  QLineEdit* fecha_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QComboBox* combustible_ = nullptr;
  QComboBox* impuesto_ = nullptr;
  QComboBox* proveedor_ = nullptr;
  QLineEdit* cantidad_ = nullptr;
  QLineEdit* precio_ = nullptr;
  QLineEdit* descarga_ = nullptr;
  QLineEdit* importe_moneda_ = nullptr;
  QLabel* importe_ = nullptr;
  QLabel* impuestos_ = nullptr;
  QLabel* total_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool leyendo_ = false;
};

}  // namespace fuel
