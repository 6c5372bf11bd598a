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

#include "app/kit/forms/barra.h"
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
      return QFileDialog::getSaveFileName(this, QStringLiteral("Exportando Informe a Excel"),
                                          QCoreApplication::applicationDirPath(),
                                          QStringLiteral("Archivos Excel (*.xlsx)"));
    };
  }
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* campos = new QFormLayout(datos);
  raiz->addWidget(datos);
  const auto boton = [&](const char* nombre) {
    auto* b = app::lists::BotonEliminar(datos, QString());
    b->setObjectName(nombre);
    b->setToolTip("Eliminar Filtro");
    b->setEnabled(false);
    return b;
  };
  const auto fecha = [&](const char* nombre, const char* etiqueta, const char* quitar, QDate TFiltroCombusVehi::*valor) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    QPushButton* b = boton(quitar);
    campos->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, e, b));
    connect(e, &QLineEdit::textChanged, this, [this, e, b, valor] {
      criterios_.filtro.*valor = common::FechaDeEdit(e);
      b->setEnabled((criterios_.filtro.*valor).isValid());
    });
    connect(b, &QPushButton::clicked, e, &QLineEdit::clear);
    return e;
  };
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         const char* quitar, int TFiltroCombusVehi::*valor) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx_, tabla, campo);
    QPushButton* b = boton(quitar);
    campos->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, c, b));
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, b, valor] {
      criterios_.filtro.*valor = c->currentData().toInt();
      b->setEnabled(criterios_.filtro.*valor > 0);
    });
    connect(b, &QPushButton::clicked, this, [c] { app::lists::ElegirEnCombo(*c, 0); });
    return c;
  };
  del_ = fecha("MeDel", "Desde", "BtnEliminaFiltroDel", &TFiltroCombusVehi::Desde);
  al_ = fecha("MeAl", "Hasta", "BtnEliminaFiltroAl", &TFiltroCombusVehi::Hasta);
  deposito_ = combo("CbDeposito", "Depósito", "DepoCombus", "DEPOSITO", "BtnEliminaFiltroD", &TFiltroCombusVehi::Deposito);
  combo("CbSurtidor", "Surtidor", "OtrosDepCombus", "DEPOSITO", "BtnEliminaFiltroS", &TFiltroCombusVehi::Surtidor);
  combo("CbFormaPago", "Forma Pago", "FormaPagoCombus", "FORMA_PAGO", "BtnEliminaFiltroFP",
        &TFiltroCombusVehi::FormaPago);
  combo("CbCombustible", "Combustible", "Combustibles", "COMBUSTIBLE", "BtnEliminaFiltroC",
        &TFiltroCombusVehi::Combustible);
  combo("CbReposPor", "Repos. Por", "Conductores", "CONDUCTOR", "BtnEliminaFiltroRP",
        &TFiltroCombusVehi::RepostadoPor);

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
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  raiz->addLayout(pie);
  Actualizar();
}

void TFormFiltroExcelCombusVehi::Actualizar() { aceptar_->setEnabled(criterios_.VehiSele >= 0); }

void TFormFiltroExcelCombusVehi::Aceptar() {
  if (criterios_.VehiSele < 0) return;
  resultado_ = ExportarCombusExcel(ctx_, criterios_, vehiculo_, historico_, filtro_, elegir_, abrir_, nullptr, progreso_);
  if (resultado_ != kit::TResultadoExcel::Fallo) accept();
}

}  // namespace fuel
