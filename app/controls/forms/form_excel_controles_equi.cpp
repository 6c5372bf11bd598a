/*
 * Collects the criteria for exporting machine controls to Excel and runs the export on Accept. One
 * private constructor builds both variants: the current one offers a choice about including
 * history, the archived one a service company criterion instead. Historico() creates the archived
 * variant and stores its starting company, which reaches the rules only when FormShow() runs. The
 * handler then picks the export function by historico_ and leaves the resulting path in ruta_.
 */
#include "app/kit/forms/ventana_progreso.h"
#include "app/controls/forms/form_excel_controles_equi.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include "app/controls/exportar_controles_equi.h"
#include "app/kit/forms/elegir_excel.h"
#include "common/excepciones.h"

namespace controles {

namespace {
const char* const kTipoExcelEqui = "Tipo";
const char* const kEmpreServExcelEqui = "EmpreServ";
}  // namespace

TFormFiltroExcelControlesEqui::TFormFiltroExcelControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                             std::string condicion_equipos, QWidget* owner,
                                                             std::function<QString()> elegir)
    : TFormFiltroExcelControlesEqui(ctx, equipo, std::move(condicion_equipos), false, owner, std::move(elegir)) {}

// The private constructor takes no service company, so it is set on the finished object and must
// be in place before the dialog is shown. The result is a raw pointer that nothing here deletes.
TFormFiltroExcelControlesEqui* TFormFiltroExcelControlesEqui::Historico(const calc::CalcContext& ctx, int equipo,
                                                                        std::string condicion_histo, int empre_serv,
                                                                        QWidget* owner,
                                                                        std::function<QString()> elegir) {
  auto* dialogo =
      new TFormFiltroExcelControlesEqui(ctx, equipo, std::move(condicion_histo), true, owner, std::move(elegir));
  dialogo->empre_serv_ = empre_serv;
  return dialogo;
}

// Runs after the base's FormShow(), so nothing the base sets there can override the starting
// company. A company of 0 or less means no criterion.
void TFormFiltroExcelControlesEqui::FormShow() {
  kit::TFormCriteriosHisto::FormShow();
  if (!historico_ || empre_serv_ <= 0) return;
  // Changes one entry in a copy of all the criteria and sets the whole back, which keeps the type,
  // dates and selection already there. Mostrar() then brings the row up to date.
  kit::TCriteriosHisto c = reglas_->Criterios();
  c.Otros[kEmpreServExcelEqui] = empre_serv_;
  reglas_->Establecer(c);
  controles_->Mostrar();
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
  // The two variants exclude each other: RgConHisto stays null in the archived one, and any reader
  // has to test it first.
  if (historico_) {
    Controles().AnadirCriterio(kEmpreServExcelEqui, QStringLiteral("Empresa de Servicio"), "CbEmpreServ", "EmpreServ",
                               "EMPRESA", "BtnEliminaFiltroEmpreServ");
  } else {
    RgConHisto = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConHisto"),
                                    {QStringLiteral("Con Histórico"), QStringLiteral("Sin Histórico")}, 2);
    // Id 1 is the caption without history, the starting choice; id 0 is the one with history.
    if (QAbstractButton* sin = RgConHisto->button(1)) sin->setChecked(true);
  }
  if (!elegir_) {
    elegir_ = [this] { return kit::ElegirArchivoExcel(this, ctx_.estado->CarpetaPrograma); };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosExcelControlesEqui c;
    c.EquiSele = r.Seleccion;
    // The null test covers the archived variant, where the answer is always false.
    c.ConHistorico = RgConHisto != nullptr && RgConHisto->checkedId() == 0;
    c.Tipo = r.Otro(kTipoExcelEqui);
    c.EmpreServ = historico_ ? r.Otro(kEmpreServExcelEqui) : 0;
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    // Forgets the path of an earlier run, as the dialog can export several times and Ruta() would
    // otherwise still return the old file after a failure.
    ruta_.clear();
    try {
      // Lives inside the try block, so an exception destroys the progress window before the
      // handler reports the error.
      kit::TVentanaProgreso progreso;
      if (historico_) {
        ExportarHistoControlesEquiExcel(ctx_, c, equipo_, condicion_equipos_, elegir_, nullptr, &ruta_, &progreso);
      } else {
        ExportarControlesEquiExcel(ctx_, c, equipo_, condicion_equipos_, elegir_, nullptr, &ruta_, &progreso);
      }
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("No se ha podido crear el Archivo Excel."));
    }
  });
}

}  // namespace controles
