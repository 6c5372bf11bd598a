/*
 * Lets the user choose criteria for the machines' archived maintenance and writes the matching
 * records to a workbook. The base dialog supplies the criteria controls and reglas_, the
 * constructor settles where the file name and the opener come from, and BtnAceptar runs the export
 * and keeps its outcome in resultado_.
 */
#include "app/equipment/forms/form_filtro_excel_histo_mantto_equi.h"

#include <QCoreApplication>
#include <QPushButton>

#include "app/kit/forms/elegir_excel.h"

namespace equipos {

// Without an opener abrir_ points at the dialog's own escritorio_; one passed in is not owned and
// must outlive the dialog.
TFormFiltroExcelHistoManttoEqui::TFormFiltroExcelHistoManttoEqui(const calc::CalcContext& ctx, int codEqui,
                                                                 std::vector<int> equipos,
                                                                 std::function<QString()> elegir,
                                                                 platform::spreadsheet::IDocumentOpener* abrir,
                                                                 QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroExcelHistoManttoEqui"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo Seleccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      codEqui_(codEqui),
      equipos_(std::move(equipos)),
      elegir_(std::move(elegir)),
      abrir_(abrir != nullptr ? abrir : &escritorio_) {
  if (!elegir_) {
    elegir_ = [this] { return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath()); };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroExcelHistoManttoEqui::Aceptar);
}

void TFormFiltroExcelHistoManttoEqui::Aceptar() {
  resultado_ = ExportarHistoManttoEquiExcel(ctx_, reglas_->Criterios(), codEqui_, equipos_, elegir_, abrir_, nullptr,
                                            &progreso_);
  // Any result but Fallo closes the dialog, SinArchivo included.
  if (resultado_ != kit::TResultadoExcel::Fallo) accept();
}

}  // namespace equipos
