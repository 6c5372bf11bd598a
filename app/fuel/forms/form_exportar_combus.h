// TFormFiltroExcelCombusVehi and its history twin
// TFormFiltroExcelHistoCombusVehi, "Criterios de filtrado" of "Pasar Datos
// a Excel" of the fuel lines: dates, own tank, outside pump, payment
// method, fuel and driver, the vehicles (the selected one or all of the
// filter) and, for the live export, whether the history goes too. Aceptar
// is enabled once the vehicles are chosen; it writes the workbook through
// the export controller and closes the dialog unless the export failed.
#pragma once

#include <functional>

#include "app/fuel/exportar_combus.h"
#include "app/kit/forms/ventana_progreso.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fuel {

class TFormFiltroExcelCombusVehi : public common::tFormBase {
  Q_OBJECT

 public:
  // historico: the history screen's twin; vehiculo: the selected vehicle;
  // filtro: the vehicle list's filter; elegir: the save dialog (empty: the
  // file dialog); abrir: the opener of the written workbook (null: the
  // desktop's); progreso: null for the shared progress window.
  TFormFiltroExcelCombusVehi(const calc::CalcContext& ctx, bool historico, int vehiculo,
                             app::shell::TFiltroVehiculos filtro, std::function<QString()> elegir = {},
                             platform::spreadsheet::IDocumentOpener* abrir = nullptr, QWidget* owner = nullptr,
                             kit::IProgreso* progreso = nullptr);

  const TCriteriosExcelCombus& Criterios() const { return criterios_; }
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QRadioButton* ConHisto(int item) const { return con_histo_[item]; }
  QComboBox* CbDeposito() const { return deposito_; }
  QLineEdit* MeDel() const { return del_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  kit::TResultadoExcel Resultado() const { return resultado_; }
  void Aceptar();

 private:
  void Actualizar();

  calc::CalcContext ctx_;
  bool historico_;
  int vehiculo_;
  app::shell::TFiltroVehiculos filtro_;
  std::function<QString()> elegir_;
  platform::spreadsheet::TDesktopDocumentOpener escritorio_;
  platform::spreadsheet::IDocumentOpener* abrir_;
  kit::TVentanaProgreso ventana_progreso_;
  kit::IProgreso* progreso_;
  TCriteriosExcelCombus criterios_;
  kit::TResultadoExcel resultado_ = kit::TResultadoExcel::SinArchivo;
  QRadioButton* vehi_sele_[2] = {};
  QRadioButton* con_histo_[2] = {};
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace fuel
