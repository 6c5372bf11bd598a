// TFormFiltroExcelManttoVehi and its history twin
// TFormFiltroExcelHistoManttoVehi, "Criterios de filtrado" of "Pasar Datos
// a Excel": the vehicles (the selected one or all of the filter), the
// workshop and the dates, and for the live export whether the history
// records go too. Aceptar writes the workbook through the export
// controller and closes the dialog, unless the export failed.
#pragma once

#include <functional>

#include "app/maintenance/exportar_mantto.h"
#include "app/kit/forms/form_filtro_excel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mantto {

class TFormFiltroExcelManttoVehi : public kit::TFormFiltroExcel {
  Q_OBJECT

 public:
  // historico: the history page's twin. vehiculo: the selected vehicle.
  // filtro: the vehicle list's filter (the history list's for the twin).
  // elegir: the save dialog (empty: none chosen); abrir: the opener of the
  // written workbook (null: the desktop's).
  // progreso: the progress of the gathering and the writing (null: the
  // shared progress window).
  TFormFiltroExcelManttoVehi(const calc::CalcContext& ctx, bool historico, int vehiculo,
                             app::shell::TFiltroVehiculos filtro, std::function<QString()> elegir = {},
                             platform::spreadsheet::IDocumentOpener* abrir = nullptr, QWidget* owner = nullptr,
                             IProgresoMantto* progreso = nullptr);
  // The equipment maintenance page's export (TFormFiltroExcelManttoEqui):
  // "Equipo Seleccionado" (`equipo`) / "Todos los Equipos" of the
  // equipment filter, with or without the history.
  TFormFiltroExcelManttoVehi(const calc::CalcContext& ctx, const TTipoMantto& tipo, int equipo,
                             std::function<QString()> elegir = {},
                             platform::spreadsheet::IDocumentOpener* abrir = nullptr, QWidget* owner = nullptr,
                             IProgresoMantto* progreso = nullptr);

  const TCriteriosExcelMantto& Criterios() const { return criterios_; }
  QComboBox* CbTaller() const { return taller_; }
  QLineEdit* MeDel() const { return del_; }
  QLineEdit* MeAl() const { return al_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 protected:
  void FormShow() override;

 private:
  void Actualizar();

  const TTipoMantto* tipo_ = &TipoManttoVehiculo();
  TCriteriosExcelMantto criterios_;
  QComboBox* taller_ = nullptr;
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  QToolButton *quitar_taller_ = nullptr, *quitar_del_ = nullptr, *quitar_al_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace mantto
