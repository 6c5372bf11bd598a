// TFormEdCombusEqui: one machine refuelling added, edited or deleted, on the
// fuel line of the fuel page's active sheet. The controls feed the
// refuelling controller (TEdicionCombusEqui): every change is copied into
// its values, leaving an edit runs its rule and the controls show the
// result; Aceptar saves through it and closes only when it saved.
#pragma once

#include "app/equipfuel/edicion_combus_equi.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace equipfuel {

class TFormEdCombusEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCombusEqui(TEdicionCombusEqui& edicion, QWidget* owner = nullptr);

  TEdicionCombusEqui& Edicion() { return edicion_; }
  QLineEdit* EditHorasAct() const { return h_actual_; }
  QLineEdit* EditCantidad() const { return cantidad_; }
  QLineEdit* EditPrecio() const { return precio_; }
  QLineEdit* EditImporte() const { return importe_; }
  QLineEdit* EditTotal() const { return total_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QComboBox* CbDescuento() const { return descuento_cb_; }
  QRadioButton* RbSi() const { return si_; }
  QRadioButton* RbNo() const { return no_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  bool Aceptado() const { return aceptado_; }

  void Aceptar();
  void SalirDe(QLineEdit* edit);

 protected:
  void reject() override;

 private:
  void Mostrar();
  void Leer();

  TEdicionCombusEqui& edicion_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* h_anterior_ = nullptr;
  QLineEdit* h_actual_ = nullptr;
  QLabel* horas_trabajo_ = nullptr;
  QRadioButton* si_ = nullptr;
  QRadioButton* no_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QComboBox* surtidor_ = nullptr;
  QLabel* stock_ = nullptr;
  QLabel* stock_vales_ = nullptr;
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

}  // namespace equipfuel
