// TFormEdStockCombus / TFormEdStockCombus1, "Editar Stock de Combustible":
// one tank's litres and price, or its money balance, by the stock mode.
// A failed save shows its error and the editor stays open.
#pragma once

#include "app/fuel/stock_combus.h"
#include "common/form_base.h"

class QLineEdit;
class QPushButton;

namespace fuel {

class TFormEdStockCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdStockCombus(TEdicionStockCombus& edicion, QWidget* owner = nullptr);
  QLineEdit* EditCantidad() const { return cantidad_; }
  QLineEdit* EditPrecio() const { return precio_; }
  QLineEdit* EditImporte() const { return importe_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 private:
  void Leer();

  TEdicionStockCombus& edicion_;
  QLineEdit* cantidad_ = nullptr;
  QLineEdit* precio_ = nullptr;
  QLineEdit* importe_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace fuel
