#include "app/ppe/forms/form_filtro_datos_epi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"

namespace ppe {

TFormFiltroDatosEpi::TFormFiltroDatosEpi(const calc::CalcContext& ctx, const TCriteriosEpi& criterios, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), c_(criterios) {
  setObjectName("FormFiltroDatosEpi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* origen = new QHBoxLayout;
  origen->addWidget(new QLabel(" Del Stock "));
  stock_si_ = new QRadioButton("SI");
  stock_si_->setObjectName("RbStockSi");
  stock_no_ = new QRadioButton("NO");
  stock_no_->setObjectName("RbStockNo");
  origen->addWidget(stock_si_);
  origen->addWidget(stock_no_);
  origen->addStretch();
  raiz->addLayout(origen);
  for (QRadioButton* b : {stock_si_, stock_no_}) {
    connect(b, &QRadioButton::clicked, this, [this] {
      c_.origen = stock_si_->isChecked() ? 0 : 1;
      Pintar();
    });
  }
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  rejilla->addWidget(new QLabel("Equipo:"), 0, 0);
  equipo_ = new QComboBox;
  equipo_->setObjectName("CbEquipoEpi");
  rejilla->addWidget(equipo_, 0, 1);
  articulo_ = new QLineEdit;
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  rejilla->addWidget(articulo_, 1, 1);
  elegir_ = new QPushButton("...");
  elegir_->setObjectName("BtnEditArticulo");
  rejilla->addWidget(elegir_, 1, 2);
  quitar_equipo_ = new QToolButton;
  quitar_equipo_->setObjectName("BtnEliminaFiltroE");
  quitar_equipo_->setText("X");
  quitar_equipo_->setToolTip("Eliminar Filtro");
  rejilla->addWidget(quitar_equipo_, 0, 2);
  connect(equipo_, qOverload<int>(&QComboBox::activated), this, [this] {
    c_.equipo = equipo_->currentData().toInt();
    c_.s_equipo = c_.equipo > 0 ? equipo_->currentText() : QString();
    Pintar();
  });
  connect(elegir_, &QPushButton::clicked, this, [this] {
    const int articulo = warehouse::ElegirArticuloRep(ctx_, {}, this);
    if (articulo <= 0) return;
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Articulo Into Memory DbArticuloEpi from StockRep", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(articulo);
    q.Abrir();
    if (q.q().IsEmpty()) return;
    c_.equipo = articulo;
    c_.s_equipo = calc::Texto(q.Campo("ARTICULO")).left(40);
    Pintar();
  });
  connect(quitar_equipo_, &QToolButton::clicked, this, [this] {
    c_.equipo = 0;
    c_.s_equipo.clear();
    Pintar();
  });
  const char* const nombres[] = {"MeEntreDel", "MeEntreAl", "MeCaduDel", "MeCaduAl"};
  const char* const etiquetas[] = {"Entregado: Del", "Al", "Caducado: Del", "Al"};
  for (int i = 0; i < 4; ++i) {
    rejilla->addWidget(new QLabel(etiquetas[i]), 2 + i, 0);
    fechas_[i] = new QLineEdit;
    fechas_[i]->setObjectName(nombres[i]);
    common::PrepararEditFecha(fechas_[i], true);
    rejilla->addWidget(fechas_[i], 2 + i, 1);
    auto* quitar = new QToolButton;
    quitar->setObjectName(QString("BtnEliminaFiltro") + nombres[i]);
    quitar->setText("X");
    quitar->setToolTip("Eliminar Filtro");
    rejilla->addWidget(quitar, 2 + i, 2);
    connect(fechas_[i], &QLineEdit::textEdited, this, [this] { Leer(); });
    connect(quitar, &QToolButton::clicked, this, [this, i] {
      fechas_[i]->clear();
      Leer();
    });
  }
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    accept();
  });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFiltroDatosEpi::FormShow() {
  equipo_->clear();
  equipo_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Equipo Into Memory DbEquiposEpi from EquiposEpi Order By Equipo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    equipo_->addItem(calc::Texto(q.Campo("EQUIPO")), calc::Entero(q.Campo("CODIGO")));
  }
  const QDate fechas[] = {c_.entrega_desde, c_.entrega_hasta, c_.caduca_desde, c_.caduca_hasta};
  for (int i = 0; i < 4; ++i) common::PonerFechaEnEdit(fechas_[i], fechas[i]);
  Pintar();
}

void TFormFiltroDatosEpi::Leer() {
  if (pintando_) return;
  c_.entrega_desde = common::FechaDeEdit(fechas_[0]);
  c_.entrega_hasta = common::FechaDeEdit(fechas_[1]);
  c_.caduca_desde = common::FechaDeEdit(fechas_[2]);
  c_.caduca_hasta = common::FechaDeEdit(fechas_[3]);
}

void TFormFiltroDatosEpi::Pintar() {
  pintando_ = true;
  const bool stock = c_.origen == 0;
  stock_si_->setChecked(stock);
  stock_no_->setChecked(!stock);
  equipo_->setVisible(!stock);
  equipo_->setCurrentIndex(stock ? 0 : std::max(0, equipo_->findData(c_.equipo)));
  articulo_->setVisible(stock);
  elegir_->setVisible(stock);
  articulo_->setText(stock ? c_.s_equipo : QString());
  quitar_equipo_->setEnabled(c_.equipo > 0);
  pintando_ = false;
}

}  // namespace ppe
