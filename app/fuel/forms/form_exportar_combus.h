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
#include "app/kit/forms/form_filtro_excel.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace fuel {

class TFormFiltroExcelCombusVehi : public kit::TFormFiltroExcel {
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
  QComboBox* CbDeposito() const { return deposito_; }
  QLineEdit* MeDel() const { return del_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 private:
  void Actualizar();

  TCriteriosExcelCombus criterios_;
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace fuel
