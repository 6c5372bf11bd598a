/*
 * Asks for the criteria of a vehicle fuel export and runs it. The base TFormFiltroExcel holds the
 * criteria and the arguments of the export; the controls built here update them, and Aceptar
 * passes them to ExportarCombusExcel. The historico flag selects the window name and is handed on
 * to the export.
 */
#include "app/fuel/forms/form_exportar_combus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"

namespace fuel {

TFormFiltroExcelCombusVehi::TFormFiltroExcelCombusVehi(const calc::CalcContext& ctx, bool historico, int vehiculo,
                                                       app::shell::TFiltroVehiculos filtro,
                                                       std::function<QString()> elegir,
                                                       platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner,
                                                       kit::IProgreso* progreso)
    : TFormFiltroExcel(ctx, historico, vehiculo, std::move(filtro), std::move(elegir), abrir, owner, progreso) {
  setObjectName(historico ? "TFormFiltroExcelHistoCombusVehi" : "TFormFiltroExcelCombusVehi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  const auto [datos, campos] = kit::PanelDatos(*this, *raiz);
  const TTextosCriteriosCombus textos = {"Desde", "Hasta", "Depósito", "Surtidor",
                                          "Forma Pago", "Combustible", "Repos. Por", "CbReposPor"};
  const TControlesCriteriosCombus controles =
      CrearCriteriosCombusVehi(ctx_, *datos, *campos, criterios_.filtro, textos);
  del_ = controles.del;
  al_ = controles.al;
  deposito_ = controles.deposito;

  CrearGrupos(
      *raiz,
      [this](int id) {
        // Accepting depends on this choice, so the button is updated at once.
        criterios_.VehiSele = id;
        Actualizar();
      },
      [this](bool con) { criterios_.ConHistorico = con; });
  if (!historico_) con_histo_[1]->setChecked(true);
  // Actualizar uses the button without a null check, so it may run only after this line.
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  Actualizar();
}

// Any choice from 0 up is valid; a negative VehiSele means none has been made.
void TFormFiltroExcelCombusVehi::Actualizar() { aceptar_->setEnabled(criterios_.VehiSele >= 0); }

void TFormFiltroExcelCombusVehi::Aceptar() {
  // Repeats the button's condition for direct calls.
  if (criterios_.VehiSele < 0) return;
  resultado_ = ExportarCombusExcel(ctx_, criterios_, vehiculo_, historico_, filtro_, elegir_, abrir_, nullptr, progreso_);
  // Only Fallo keeps the window open for another try; any other result closes it and stays in
  // resultado_.
  if (resultado_ != kit::TResultadoExcel::Fallo) accept();
}

}  // namespace fuel
