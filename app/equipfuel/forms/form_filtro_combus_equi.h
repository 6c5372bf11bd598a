// TFormFiltroCombusEqui, "Criterios de filtrado" of the machines' fuel
// page: fuel, own tank, outside pump, payment method, refuelled by and the
// two dates, each with its "Eliminar Filtro" button (disabled while that
// criterion is not set). The dialog edits a copy: the page takes it only
// on Aceptar; Cancelar changes nothing.
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace equipfuel {

class TFormFiltroCombusEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroCombusEqui(const calc::CalcContext& ctx, const app::lists::TCriteriosCombus& pagina,
                        QWidget* owner = nullptr);
  // The criteria as edited.
  const app::lists::TCriteriosCombus& Criterios() const { return dialogo_.Copia(); }
  QLineEdit* MeDel() const { return del_; }
  QLineEdit* MeAl() const { return al_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QPushButton* BtnEliminaFiltroD() const { return quitar_deposito_; }

 private:
  void Leer();

  fuel::TDialogoFiltroCombus dialogo_;
  QLineEdit* del_ = nullptr;
  QLineEdit* al_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QPushButton* quitar_del_ = nullptr;
  QPushButton* quitar_al_ = nullptr;
  QPushButton* quitar_deposito_ = nullptr;
};

}  // namespace equipfuel
