// TFormFiltroCombusVehi, "Criterios de filtrado" of the vehicle fuel page:
// dates, own tank, outside pump, payment method, fuel and driver, each with
// its "Eliminar Filtro" button (disabled while that criterion is not set).
// The dialog edits a copy (TDialogoFiltroCombus): Aceptar makes it the
// page's filter and saves it; Cancelar changes nothing.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace fuel {

class TFormFiltroCombusVehi : public common::tFormBase {
  Q_OBJECT

 public:
  // seccion: where Aceptar saves the criteria (the history screen's own).
  TFormFiltroCombusVehi(const calc::CalcContext& ctx, QString ini, TFiltroCombusVehi& pagina,
                        QWidget* owner = nullptr, const char* seccion = kSeccionCombusVehi);
  QLineEdit* MeDel() const { return del_; }
  QLineEdit* MeAl() const { return al_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QComboBox* CbSurtidor() const { return surtidor_; }
  QPushButton* BtnEliminaFiltroD() const { return quitar_deposito_; }
  const TDialogoFiltroCombus& Dialogo() const { return dialogo_; }
  void Aceptar();

 private:
  QString ini_;
  const char* seccion_;
  TFiltroCombusVehi& pagina_;
  TDialogoFiltroCombus dialogo_;
  QLineEdit* del_ = nullptr;
  QLineEdit* al_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QComboBox* surtidor_ = nullptr;
  QPushButton* quitar_deposito_ = nullptr;
};

}  // namespace fuel
