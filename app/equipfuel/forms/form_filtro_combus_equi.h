// TFormFiltroCombusEqui, "Criterios de filtrado" of the machines' fuel
// page: fuel, own tank, outside pump, payment method, refuelled by and the
// two dates, each with its "Eliminar Filtro" button (disabled while that
// criterion is not set). The dialog edits a copy: the page takes it only
// on Aceptar; Cancelar changes nothing.
//
// The same criteria move refuellings to the history and bring them back
// (TUsoCriteriosEqui): then the machines' choice " Equipos " ("Equipo
// Selccionado", "Todos los Equipos") comes first, Aceptar is enabled once
// it is made and runs the move with the criteria shown, leaving the dialog
// open for another.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace equipfuel {

// Informe: the report dialog, whose Aceptar previews the report and leaves
// the dialog open.
// Excel: the export dialog, with the history choice ("Con Histórico",
// "Sin Histórico"); it closes after its Aceptar.
// ExcelHisto: the history screen's export dialog, without that choice.
// InformeHisto: the history screen's report dialog; Aceptar waits for the
// machines' choice and a report kind.
enum class TUsoCriteriosEqui { Filtro, PasaHisto, Retorna, Informe, Excel, ExcelHisto, InformeHisto };

class TFormFiltroCombusEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroCombusEqui(const calc::CalcContext& ctx, const app::lists::TCriteriosCombus& pagina,
                        QWidget* owner = nullptr, TUsoCriteriosEqui uso = TUsoCriteriosEqui::Filtro);
  // Move and return: runs on Aceptar with the machines' choice (true:
  // "Equipo Selccionado") and the criteria.
  std::function<void(bool seleccionado, const app::lists::TCriteriosCombus& criterios)> Ejecutar;
  QRadioButton* RbSeleccionado() const { return radios_[0]; }
  QRadioButton* RbTodos() const { return radios_[1]; }
  // Informe: the report kind marked (0..4), -1 while none is.
  int TipoListado() const;
  QButtonGroup* RgTipoListado() const { return tipos_; }
  // Excel: "Con Histórico" chosen.
  bool ConHistorico() const;
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  // The criteria as edited.
  const app::lists::TCriteriosCombus& Criterios() const { return dialogo_.Copia(); }
  QLineEdit* MeDel() const { return del_; }
  QLineEdit* MeAl() const { return al_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QPushButton* BtnEliminaFiltroD() const { return quitar_deposito_; }

 private:
  TUsoCriteriosEqui uso_;
  fuel::TDialogoFiltroCombus dialogo_;
  QRadioButton* radios_[2] = {nullptr, nullptr};
  QRadioButton* historia_[2] = {nullptr, nullptr};
  QButtonGroup* tipos_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QLineEdit* del_ = nullptr;
  QLineEdit* al_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QPushButton* quitar_deposito_ = nullptr;
};

}  // namespace equipfuel
