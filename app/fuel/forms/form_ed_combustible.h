// TFormEdCombustible: one vehicle refuelling added, edited or deleted, on
// the fuel line of the fuel page's active tab. The controls feed the
// refuelling controller (TEdicionCombustible): every change is copied into
// its values, leaving an amount edit runs its arithmetic and the controls
// show the result; Aceptar saves through it and closes only when it saved.
#pragma once

#include "app/fuel/repostaje.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fuel {

class TFormEdCombustible : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCombustible(TEdicionCombustible& edicion, QWidget* owner = nullptr);

  TEdicionCombustible& Edicion() { return edicion_; }
  QLineEdit* EditKmActual() const { return km_actual_; }
  QLineEdit* EditHorasActuales() const { return h_actual_; }
  QLineEdit* EditCantidad() const { return cantidad_; }
  QLineEdit* EditPrecio() const { return precio_; }
  QLineEdit* EditImporte() const { return importe_; }
  QLineEdit* EditTotal() const { return total_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QComboBox* CbSurtidor() const { return surtidor_; }
  QComboBox* CbDescuento() const { return descuento_cb_; }
  QRadioButton* RbSi() const { return si_; }
  QRadioButton* RbNo() const { return no_; }
  QLabel* LblStock() const { return stock_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // True once Aceptar saved (or deleted).
  bool Aceptado() const { return aceptado_; }

  void Aceptar();
  // Leaving an edit: the controller's rule for it, then the controls.
  void SalirDe(QLineEdit* edit);

 protected:
  void reject() override;

 private:
  void Mostrar();
  void Leer();

  TEdicionCombustible& edicion_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* km_anterior_ = nullptr;
  QLineEdit* km_actual_ = nullptr;
  QLabel* recorrido_ = nullptr;
  QLineEdit* h_anterior_ = nullptr;
  QLineEdit* h_actual_ = nullptr;
  QLabel* horas_trabajo_ = nullptr;
  QRadioButton* si_ = nullptr;
  QRadioButton* no_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QComboBox* surtidor_ = nullptr;
  QLabel* stock_ = nullptr;
  QLabel* stock_vales_ = nullptr;
  QLabel* contador_ = nullptr;
  QLineEdit* cantidad_ = nullptr;
  QLineEdit* precio_ = nullptr;
  QLineEdit* importe_ = nullptr;
  QComboBox* descuento_cb_ = nullptr;
  QLineEdit* descuento_ = nullptr;
  QLineEdit* total_ = nullptr;
  QComboBox* forma_pago_ = nullptr;
  QLineEdit* vale_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
  bool aceptado_ = false;
};

}  // namespace fuel
