/*
 * Runs the two criteria dialogs that move breakdowns to history and export them to a spreadsheet.
 * Both add the group criterion to the common frame and keep the vehicle they were opened with.
 * Aceptar in the first hands that vehicle to the dialog's rules under a progress display; in the
 * second it copies the criteria into the export's own structure, runs the export and closes.
 */
#include "app/breakdowns/forms/form_dialogos_historico_averias.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/breakdowns/exportar_averias.h"
#include "app/calc/calc_datos.h"

namespace averias {

namespace {

const QStringList kVehiculos = {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")};

// The criterion is stored under kGrupo, and the export reads it back with Otro(kGrupo), so both
// places must use the same key.
void AnadirGrupo(kit::TFormCriteriosHisto& ventana) {
  ventana.Controles().AnadirCriterio(kGrupo, QStringLiteral("Grupo Avería"), "CbGrupoAveria", "GrupoAverias",
                                     "GRUPO", "BtnEliminaFiltroG");
}

}  // namespace

// The base class must be given a TPasaHistoAverVehi, because Reglas() casts to that type without a
// check.
TFormPasaHistoAverVehi::TFormPasaHistoAverVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormPasaHistoAverVehi"), std::make_unique<TPasaHistoAverVehi>(ctx),
                               QStringLiteral("RgVehiSele"), kVehiculos, 2, owner),
      vehiculo_(vehiculoActual) {
  AnadirGrupo(*this);
  // The dialog stays open for further moves.
  connect(BtnAceptar, &QPushButton::clicked, this,
          [this] { kit::ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(vehiculo_); }); });
}

TFormFiltroExcelAverVehi::TFormFiltroExcelAverVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner,
                                                   bool historico)
    : kit::TFormCriteriosHisto(ctx, historico ? QStringLiteral("FormFiltroExcelHistoAverVehi")
                                              : QStringLiteral("FormFiltroExcelAverVehi"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               kVehiculos, 2, owner),
      vehiculo_(vehiculoActual),
      historico_(historico) {
  AnadirGrupo(*this);
  RgConHisto = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConHisto"),
                                  {QStringLiteral("Con Histórico"), QStringLiteral("Sin Histórico")}, 2);
  // Button 1 is "Sin Histórico", so history is left out unless the user asks for it.
  if (QAbstractButton* sin = RgConHisto->button(1)) sin->setChecked(true);
  // The history page exports its history alone.
  if (auto* caja = qobject_cast<QWidget*>(RgConHisto->parent()); historico_ && caja != nullptr) caja->hide();
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosExcelAverias c;
    c.VehiSele = r.Seleccion;
    // Id 0 is "Con Histórico". On the history page the choice is hidden and stays on 1, so this is
    // false there, and historico_ alone tells the export to use the history.
    c.ConHistorico = RgConHisto->checkedId() == 0;
    c.Taller = r.Taller;
    c.Grupo = r.Otro(kGrupo);
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    // The vehicle filter comes from the configuration file for the history and from the shared
    // state for the live page. The file name is asked through a callback, so the export decides
    // when the chooser opens.
    ExportarAveriasExcel(
        ctx_, c, vehiculo_, historico_,
        historico_ ? kit::LeerFiltroHistoVehiculos(ctx_.estado->RutaConfigIni()) : ctx_.estado->FiltroVehiculos,
        [this] {
          return QFileDialog::getSaveFileName(this, QStringLiteral("Exportando Informe a Excel"),
                                              ctx_.estado->CarpetaPrograma,
                                              QStringLiteral("Archivos Excel (*.xlsx)"));
        },
        nullptr);
    // Closes the dialog whatever came of the export, including when no file name was chosen.
    accept();
  });
}

}  // namespace averias
