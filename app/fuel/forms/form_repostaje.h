// TFormRepostaje: one refuelling added, edited or deleted, on the fuel line
// of the fuel page's active tab, for either owner kind. The controls feed
// the refuelling controller (TEdicionRepostaje): every change is copied into
// its values, leaving an edit runs its rule and the controls show the
// result; Aceptar saves through it and closes only when it saved. A
// vehicle's window adds the kilometres and the tank's counter; the names of
// the controls are each owner's own (TNombresRepostaje).
#pragma once

#include "app/fuel/edicion_repostaje.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fuel {

struct TNombresRepostaje {
  const char* ventana;
  const char* paginas;
  int alto;
  const char* panel;
  const char* fecha;
  bool kilometros;  // kilometres before/after, distance and the tank's counter
  const char* h_anterior;
  const char* h_actual;
  const char* horas_trabajo;
  const char* etiqueta_horas_trabajo;
  const char* grupo_propio;
  const char* sufijo;  // of the tank, pump, quantity, price, amount, payment and driver controls
  const char* etiqueta_repostado;
};

class TFormRepostaje : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRepostaje(TEdicionRepostaje& edicion, const TNombresRepostaje& nombres, QWidget* owner = nullptr);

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
  // Cancel asks only when something changed; Escape always asks.
  void reject() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Mostrar();
  void Leer();

  TEdicionRepostaje& edicion_;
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
