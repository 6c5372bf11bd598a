// "Importar Datos de Escel": the own tank the imported refuellings draw on,
// chosen after the question and the file (the proposed one selected), and
// the action itself over the import controller.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;

namespace fuel {

class TFormDepositoImporCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDepositoImporCombus(const calc::CalcContext& ctx, int propuesto, QWidget* owner = nullptr);
  QComboBox* CbDeposito() const { return deposito_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // The tank chosen (0 before Aceptar).
  int Elegido() const { return elegido_; }
  void Aceptar();

 private:
  QComboBox* deposito_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  int elegido_ = 0;
};

// The action of the fuel page: true when rows were imported. `elegir`: the
// file dialog (empty: the desktop's open dialog).
bool ImportarCombusDesdePagina(const calc::CalcContext& ctx, QWidget* padre,
                               const std::function<QString()>& elegir = {});

}  // namespace fuel
