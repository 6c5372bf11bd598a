#include "app/fuel/forms/form_histo_tanques.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace fuel {

TFormHistoTanque::TFormHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), tabla_(tabla) {
  const bool entradas = tabla == TTablaTanque::Entradas;
  setObjectName(entradas ? "TFormHistoEntraCombus" : "TFormHistoSaleCombus");
  setWindowTitle(entradas ? "Histórico de Entrada de Combustible" : "Histórico de Salidas de Combustible");
  resize(900, 500);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  app::lists::AnadirBotonesAccion(*barra, *this,
                                  {{"Eliminar registro seleccionado", [this] { EliminarRegistro(); }},
                                   {"Eliminar todos los registros", [this] { EliminarTodos(); }},
                                   {"Cerrar", [this] { reject(); }}});
  barra->addStretch(1);
  raiz->addLayout(barra);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(entradas ? "GridHistoEntraCombus" : "GridHistoSaleCombus");
  app::lists::PrepararRejillaLineas(*grid_, TitulosHistoTanque(tabla_, ctx_.Config().F_Cantidad));
  raiz->addWidget(grid_, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  tot_cantidad_ = new QLabel(this);
  tot_cantidad_->setObjectName("LblTotCantidad");
  pie->addWidget(tot_cantidad_);
  total_ = new QLabel(this);
  total_->setObjectName("LblTotal");
  pie->addWidget(total_);
  raiz->addLayout(pie);
}

void TFormHistoTanque::FormShow() { Llenar(); }

void TFormHistoTanque::Llenar() {
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  app::lists::VaciarRejillaLineas(*grid_);
  for (const TFilaHistoTanque& f : FilasHistoTanque(ctx_, tabla_, por_cantidad))
    app::lists::AnadirFilaLinea(*grid_, f.codigo, f.textos);
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  const TTotalesCombus t = TotalesHistoTanque(ctx_, tabla_, por_cantidad);
  tot_cantidad_->setText(t.cantidad);
  total_->setText(t.importe);
  num_reg_->setText(QString::number(grid_->rowCount()));
  const bool hay = grid_->rowCount() > 0;
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->text().startsWith("Eliminar")) b->setEnabled(hay);
  }
}

void TFormHistoTanque::EliminarRegistro() {
  common::EjecutarProtegido([&] {
    EliminarHistoTanque(ctx_, tabla_, app::lists::CodigoLineaActual(*grid_));
    return true;
  });
  Llenar();
}

void TFormHistoTanque::EliminarTodos() {
  common::EjecutarProtegido([&] {
    VaciarHistoTanque(ctx_, tabla_);
    return true;
  });
  Llenar();
}

TFormPasaHistoTanque::TFormPasaHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int registro,
                                           QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), tabla_(tabla), registro_(registro) {
  setObjectName(tabla == TTablaTanque::Entradas ? "TFormPasaDatosHistoEntraCombus" : "TFormPasaDatosHistoSaleCombus");
  setWindowTitle("Opciones de Filtro");
  auto* raiz = new QVBoxLayout(this);
  registro_chk_ = new QCheckBox("Registro Selccionado", this);
  registro_chk_->setObjectName("ChkRegistro");
  registro_chk_->setEnabled(registro > 0);
  raiz->addWidget(registro_chk_);
  auto* form = new QFormLayout;
  deposito_ = new QComboBox(this);
  deposito_->setObjectName("CbDeposito");
  app::lists::LlenarComboCatalogo(*deposito_, ctx_, "DepoCombus", "DEPOSITO");
  form->addRow(QString::fromUtf8("Depósito"), deposito_);
  del_ = new QLineEdit(this);
  del_->setObjectName("MeDel");
  al_ = new QLineEdit(this);
  al_->setObjectName("MeAl");
  for (QLineEdit* e : {del_, al_}) common::PrepararEditFecha(e, true);
  form->addRow("Desde", del_);
  form->addRow("Hasta", al_);
  raiz->addLayout(form);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  raiz->addLayout(pie);
}

void TFormPasaHistoTanque::Aceptar() {
  const bool uno = registro_chk_->isChecked();
  if (uno && registro_ <= 0) return;
  common::EjecutarProtegido([&] {
    movidos_ = PasarTanqueAHistorico(ctx_, tabla_, uno ? registro_ : 0, deposito_->currentData().toInt(),
                                     common::FechaDeEdit(del_), common::FechaDeEdit(al_), ctx_.Config().F_Cantidad);
    return true;
  });
  if (movidos_ >= 0) accept();
}

bool AbrirPasoHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, QWidget* padre) {
  TFormPasaHistoTanque dialogo(ctx, tabla, registro, padre);
  dialogo.ShowModal();
  return dialogo.Movidos() > 0;
}

void AbrirHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* padre) {
  TFormHistoTanque ventana(ctx, tabla, padre);
  ventana.ShowModal();
}

}  // namespace fuel
