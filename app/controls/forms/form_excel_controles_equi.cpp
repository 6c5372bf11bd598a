#include "app/controls/forms/form_excel_controles_equi.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QPushButton>

#include "app/controls/exportar_controles_equi.h"
#include "common/excepciones.h"

namespace controles {

namespace {
const char* const kTipoExcelEqui = "Tipo";
}  // namespace

TFormFiltroExcelControlesEqui::TFormFiltroExcelControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                             std::string condicion_equipos, QWidget* owner,
                                                             std::function<QString()> elegir)
    : TFormFiltroExcelControlesEqui(ctx, equipo, std::move(condicion_equipos), false, owner, std::move(elegir)) {}

TFormFiltroExcelControlesEqui* TFormFiltroExcelControlesEqui::Historico(const calc::CalcContext& ctx, int equipo,
                                                                        std::string condicion_histo, QWidget* owner,
                                                                        std::function<QString()> elegir) {
  return new TFormFiltroExcelControlesEqui(ctx, equipo, std::move(condicion_histo), true, owner, std::move(elegir));
}

TFormFiltroExcelControlesEqui::TFormFiltroExcelControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                             std::string condicion_equipos, bool historico,
                                                             QWidget* owner, std::function<QString()> elegir)
    : kit::TFormCriteriosHisto(ctx,
                               historico ? QStringLiteral("FormFiltroExcelHistoControlesEqui")
                                         : QStringLiteral("FormFiltroExcelControlesEqui"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo Seleccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      equipo_(equipo),
      historico_(historico),
      condicion_equipos_(std::move(condicion_equipos)),
      elegir_(std::move(elegir)) {
  Controles().OcultarTaller();
  Controles().AnadirCriterio(kTipoExcelEqui, QStringLiteral("Control"), "CbControl", "ControlesEqui", "CONTROL",
                             "BtnEliminaFiltroC");
  if (!historico_) {
    RgConHisto = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConHisto"),
                                    {QStringLiteral("Con Histórico"), QStringLiteral("Sin Histórico")}, 2);
    if (QAbstractButton* sin = RgConHisto->button(1)) sin->setChecked(true);
  }
  if (!elegir_) {
    elegir_ = [this] {
      return QFileDialog::getSaveFileName(this, QStringLiteral("Exportando Informe a Excel"),
                                          ctx_.estado->CarpetaPrograma, QStringLiteral("Archivos Excel (*.xlsx)"));
    };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosExcelControlesEqui c;
    c.EquiSele = r.Seleccion;
    c.ConHistorico = RgConHisto != nullptr && RgConHisto->checkedId() == 0;
    c.Tipo = r.Otro(kTipoExcelEqui);
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    ruta_.clear();
    try {
      if (historico_) {
        ExportarHistoControlesEquiExcel(ctx_, c, equipo_, condicion_equipos_, elegir_, nullptr, &ruta_);
      } else {
        ExportarControlesEquiExcel(ctx_, c, equipo_, condicion_equipos_, elegir_, nullptr, &ruta_);
      }
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("No se ha podido crear el Archivo Excel."));
    }
  });
}

}  // namespace controles
