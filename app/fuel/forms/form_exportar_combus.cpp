#include "app/fuel/forms/form_exportar_combus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {

TFormFiltroExcelCombusVehi::TFormFiltroExcelCombusVehi(const calc::CalcContext& ctx, bool historico, int vehiculo,
                                                       app::shell::TFiltroVehiculos filtro,
                                                       std::function<QString()> elegir,
                                                       platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner,
                                                       kit::IProgreso* progreso)
    : tFormBase(owner),
      ctx_(ctx),
      historico_(historico),
      vehiculo_(vehiculo),
      filtro_(std::move(filtro)),
      elegir_(std::move(elegir)),
      abrir_(abrir != nullptr ? abrir : &escritorio_),
      progreso_(progreso != nullptr ? progreso : &ventana_progreso_) {
  setObjectName(historico ? "TFormFiltroExcelHistoCombusVehi" : "TFormFiltroExcelCombusVehi");
  setWindowTitle("Criterios de filtrado");
  if (!elegir_) {
    elegir_ = [this] {
      return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath());
    };
  }
  auto* raiz = new QVBoxLayout(this);
  const auto [datos, campos] = kit::PanelDatos(*this, *raiz);
  const TTextosCriteriosCombus textos = {"Desde", "Hasta", "Depósito", "Surtidor",
                                          "Forma Pago", "Combustible", "Repos. Por", "CbReposPor"};
  const TControlesCriteriosCombus controles =
      CrearCriteriosCombusVehi(ctx_, *datos, *campos, criterios_.filtro, textos);
  del_ = controles.del;
  al_ = controles.al;
  deposito_ = controles.deposito;

  auto* grupos = new QHBoxLayout;
  raiz->addLayout(grupos);
  QButtonGroup* vehi =
      kit::GrupoRadios(grupos, "RgVehiSele", "Vehículo Seleccionado", "Todos los Vehículos", vehi_sele_);
  connect(vehi, &QButtonGroup::idClicked, this, [this](int id) {
    criterios_.VehiSele = id;
    Actualizar();
  });
  if (!historico_) {
    QButtonGroup* histo = kit::GrupoRadios(grupos, "RgConHisto", "Con Histórico", "Sin Histórico", con_histo_);
    con_histo_[1]->setChecked(true);
    connect(histo, &QButtonGroup::idClicked, this, [this](int id) { criterios_.ConHistorico = id == 0; });
  }
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  Actualizar();
}

void TFormFiltroExcelCombusVehi::Actualizar() { aceptar_->setEnabled(criterios_.VehiSele >= 0); }

void TFormFiltroExcelCombusVehi::Aceptar() {
  if (criterios_.VehiSele < 0) return;
  resultado_ = ExportarCombusExcel(ctx_, criterios_, vehiculo_, historico_, filtro_, elegir_, abrir_, nullptr, progreso_);
  if (resultado_ != kit::TResultadoExcel::Fallo) accept();
}

}  // namespace fuel
