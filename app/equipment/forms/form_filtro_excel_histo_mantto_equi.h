// TFormFiltroExcelHistoManttoEqui, "Criterios de filtrado" of the history
// screen's "Pasar Datos a Excel": RgEquiSele ("Equipo Seleccionado" / "Todos
// los Equipos"), workshop and dates, starting cleared. Aceptar writes the
// workbook (exportar_histo_mantto_equi.h) and closes the dialog, unless the
// export failed.
#pragma once

#include <functional>
#include <vector>

#include "app/equipment/exportar_histo_mantto_equi.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/kit/forms/ventana_progreso.h"

namespace equipos {

class TFormFiltroExcelHistoManttoEqui : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // codEqui: the archived machine the screen stands on (0 none); equipos:
  // the archived machines it lists. elegir: the save dialog (empty: the
  // kit's); abrir: the workbook's opener (null: the desktop's).
  TFormFiltroExcelHistoManttoEqui(const calc::CalcContext& ctx, int codEqui, std::vector<int> equipos,
                                  std::function<QString()> elegir = {},
                                  platform::spreadsheet::IDocumentOpener* abrir = nullptr, QWidget* owner = nullptr);

  kit::TCriteriosDialogoHisto& Reglas() { return *reglas_; }
  kit::TResultadoExcel Resultado() const { return resultado_; }
  void Aceptar();

 private:
  int codEqui_;
  std::vector<int> equipos_;
  std::function<QString()> elegir_;
  platform::spreadsheet::TDesktopDocumentOpener escritorio_;
  platform::spreadsheet::IDocumentOpener* abrir_;
  kit::TVentanaProgreso progreso_;
  kit::TResultadoExcel resultado_ = kit::TResultadoExcel::SinArchivo;
};

}  // namespace equipos
