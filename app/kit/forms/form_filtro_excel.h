// What the "Criterios de filtrado" dialogs of a vehicle page's "Pasar Datos
// a Excel" (fuel lines, maintenance) keep alike: the page's vehicle and
// filter, the save dialog (none given: the file dialog from the program's
// folder), the opener of the written workbook (none: the desktop's), the
// progress (none: the shared progress window), the result of the last run,
// and the row of two radio groups under the module's criteria: "Vehículo
// Seleccionado" / "Todos los Vehículos" and, for the live export only, "Con
// Histórico" / "Sin Histórico".
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/shell/estado_programa.h"
#include "common/form_base.h"
#include "platform/spreadsheet/spreadsheet.h"

class QBoxLayout;
class QRadioButton;

namespace kit {

class TFormFiltroExcel : public common::tFormBase {
 public:
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QRadioButton* ConHisto(int item) const { return con_histo_[item]; }
  TResultadoExcel Resultado() const { return resultado_; }

 protected:
  TFormFiltroExcel(const calc::CalcContext& ctx, bool historico, int vehiculo, app::shell::TFiltroVehiculos filtro,
                   std::function<QString()> elegir, platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner,
                   IProgreso* progreso);

  // The radio groups' row ("RgVehiSele", live only "RgConHisto"), added to
  // `raiz`; a click hands the vehicles' choice (0 the selected one, 1 all)
  // or whether the history goes too.
  void CrearGrupos(QBoxLayout& raiz, std::function<void(int)> vehiculos, std::function<void(bool)> conHistorico);

  calc::CalcContext ctx_;
  bool historico_;
  int vehiculo_;
  app::shell::TFiltroVehiculos filtro_;
  std::function<QString()> elegir_;
  platform::spreadsheet::TDesktopDocumentOpener escritorio_;
  platform::spreadsheet::IDocumentOpener* abrir_;
  TVentanaProgreso ventana_progreso_;
  IProgreso* progreso_;
  TResultadoExcel resultado_ = TResultadoExcel::SinArchivo;
  QRadioButton* vehi_sele_[2] = {};
  QRadioButton* con_histo_[2] = {};
};

}  // namespace kit
