#include "app/ppe/forms/form_filtro_caduca_epi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace ppe {

TFormFiltroCaducaEpi::TFormFiltroCaducaEpi(const calc::CalcContext& ctx, QWidget* owner) : tFormBase(owner), ctx_(ctx) {
  setObjectName("FormFiltroCaducaEpi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  articulo_ = new QComboBox;
  articulo_->setObjectName("CbEquipoAlma");
  datos->addRow("Equipo de Almacén", articulo_);
  equipo_ = new QComboBox;
  equipo_->setObjectName("CbEquipoEpi");
  datos->addRow("Otros Equipos", equipo_);
  // One item criterion: choosing one kind clears the other.
  connect(articulo_, qOverload<int>(&QComboBox::activated), this, [this] { equipo_->setCurrentIndex(0); });
  connect(equipo_, qOverload<int>(&QComboBox::activated), this, [this] { articulo_->setCurrentIndex(0); });
  desde_ = new QLineEdit;
  desde_->setObjectName("MeDel");
  common::PrepararEditFecha(desde_, true);
  datos->addRow("Desde", desde_);
  hasta_ = new QLineEdit;
  hasta_->setObjectName("MeAl");
  common::PrepararEditFecha(hasta_, true);
  datos->addRow("Hasta", hasta_);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFiltroCaducaEpi::FormShow() {
  const auto llenar = [this](QComboBox* combo, const char* sql, const char* campo) {
    combo->clear();
    combo->addItem(QString(), 0);
    calc::TConsulta q(ctx_, calc::TBase::Principal, {sql});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
  };
  llenar(articulo_, "Select Codigo, Articulo Into Memory BdTabla from StockRep Order By Articulo", "ARTICULO");
  llenar(equipo_, "Select Codigo, Equipo Into Memory BdTabla from EquiposEpi Order By Equipo", "EQUIPO");
  desde_->clear();
  hasta_->clear();
}

TCriteriosCaducaEpi TFormFiltroCaducaEpi::Criterios() const {
  TCriteriosCaducaEpi c;
  c.equipo = articulo_->currentData().toInt() > 0 ? articulo_->currentData().toInt() : equipo_->currentData().toInt();
  c.desde = common::FechaDeEdit(desde_);
  c.hasta = common::FechaDeEdit(hasta_);
  return c;
}

}  // namespace ppe
