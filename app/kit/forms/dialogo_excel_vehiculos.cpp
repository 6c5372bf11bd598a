/*
 * Extends the history criteria dialog with an export. The constructor adds the controls, and a
 * derived class then calls AlAceptar to tie the accept button to its export function. Each run
 * takes the criteria from the rules object and lets the export set the path in `ruta_`.
 */
#include "app/kit/forms/dialogo_excel_vehiculos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include "app/kit/forms/elegir_excel.h"
#include "common/excepciones.h"

namespace kit {

TFormExcelVehiculos::TFormExcelVehiculos(const calc::CalcContext& ctx, const QString& nombre, bool historico,
                                         const std::function<void(TFormExcelVehiculos&)>& extra,
                                         QWidget* owner, std::function<QString()> elegir)
    : TFormCriteriosHisto(
          ctx, nombre, std::make_unique<TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
          {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos")}, 2, owner),
      historico_(historico),
      elegir_(std::move(elegir)) {
  // `extra` runs while RgConHisto is still null, so it must not use that group.
  if (extra) extra(*this);
  if (!historico_) {
    RgConHisto = GrupoOpciones(*this, *raiz_, QStringLiteral("RgConHisto"),
                               {QStringLiteral("Con Histórico"), QStringLiteral("Sin Histórico")}, 2);
    if (QAbstractButton* sin = RgConHisto->button(1)) sin->setChecked(true);
  }
  if (!elegir_) elegir_ = [this] { return ElegirArchivoExcel(this, ctx_.estado->CarpetaPrograma); };
}

void TFormExcelVehiculos::AlAceptar(TExportar exportar) {
  connect(BtnAceptar, &QPushButton::clicked, this, [this, exportar = std::move(exportar)] {
    // On the history page the group does not exist and this is false; otherwise id 0 is the first
    // option.
    const bool con_historico = RgConHisto != nullptr && RgConHisto->checkedId() == 0;
    // Cleared first so that a run which writes nothing does not report the previous file.
    ruta_.clear();
    try {
      exportar(reglas_->Criterios(), con_historico, &ruta_);
    } catch (...) {
      // Caught here because an exception must not pass through Qt's signal dispatch.
      common::tExcepcion::Procesar(std::current_exception(),
                                   QStringLiteral("Error al pasar los datos a Excel."));
    }
  });
}

}  // namespace kit
