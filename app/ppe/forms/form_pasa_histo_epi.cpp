#include "app/ppe/forms/form_pasa_histo_epi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace ppe {
namespace {

void LlenarComboPasa(const calc::CalcContext& ctx, QComboBox* combo, const char* sql, const char* campo) {
  combo->clear();
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
}

}  // namespace

TFormFiltroPasaHistoEpi::TFormFiltroPasaHistoEpi(const calc::CalcContext& ctx, int lineas_vista, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pasa_(ctx), lineas_vista_(lineas_vista) {
  setObjectName("FormFiltroPasaHistoEpi");
  setWindowTitle("Criterio de Filtro");
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  const auto combo = [&](const char* nombre, const char* etiqueta, int fila) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    rejilla->addWidget(new QLabel(etiqueta), fila, 0);
    rejilla->addWidget(c, fila, 1, 1, 3);
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, c] {
      const int codigo = c->currentData().toInt();
      if (c == conductor_) codigo > 0 ? pasa_.ElegirPersona(codigo) : pasa_.QuitarPersona();
      if (c == empresa_) pasa_.Criterios.empresa = codigo;
      if (c == equipo_) {
        pasa_.Criterios.equipo = 0;
        codigo > 0 ? pasa_.ElegirEquipo(codigo) : void();
      }
      if (c == articulo_) {
        pasa_.Criterios.articulo = 0;
        codigo > 0 ? pasa_.ElegirArticulo(codigo) : void();
      }
      Pintar();
    });
    return c;
  };
  conductor_ = combo("CbConductor", "Conductor", 0);
  empresa_ = combo("CbEmpresa", "Empresa", 1);
  equipo_ = combo("CbEquipoEpi", "Otros Equipos", 2);
  articulo_ = combo("CbEquipoAlma", "Equipos de Almacen", 3);
  const char* const nombres[] = {"MeEntreDel", "MeEntreAl", "MeCaduDel", "MeCaduAl"};
  const char* const etiquetas[] = {"Entregado: Del", "Al", "Caducado: Del", "Al"};
  for (int i = 0; i < 4; ++i) {
    fechas_[i] = new QLineEdit;
    fechas_[i]->setObjectName(nombres[i]);
    common::PrepararEditFecha(fechas_[i], true);
    rejilla->addWidget(new QLabel(etiquetas[i]), 4 + i / 2, (i % 2) * 2);
    rejilla->addWidget(fechas_[i], 4 + i / 2, (i % 2) * 2 + 1);
    connect(fechas_[i], &QLineEdit::textEdited, this, [this] { Leer(); });
  }
  auto* seleccion = new QGroupBox;
  seleccion->setObjectName("GbSeleccion");
  auto* sel = new QGridLayout(seleccion);
  conduSele_ = new QCheckBox("Conductor Seleccionado");
  conduSele_->setObjectName("CheckBoxConduSele");
  todosCondu_ = new QCheckBox("Todos los Conductores");
  todosCondu_->setObjectName("CheckBoxTodosCondu");
  equiSele_ = new QCheckBox("Equipo Seleccionado");
  equiSele_->setObjectName("CheckBoxEquiSele");
  todosEqui_ = new QCheckBox("Todos los Equipos");
  todosEqui_->setObjectName("CheckBoxTodosEqui");
  sel->addWidget(conduSele_, 0, 0);
  sel->addWidget(todosCondu_, 0, 1);
  sel->addWidget(equiSele_, 1, 0);
  sel->addWidget(todosEqui_, 1, 1);
  raiz->addWidget(seleccion);
  for (QCheckBox* c : {conduSele_, todosCondu_, equiSele_, todosEqui_}) {
    connect(c, &QCheckBox::clicked, this, [this] { Leer(); });
  }
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  cancelar->setToolTip("Rechazar los datos y cerrar el diálogo");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    const int movidas = pasa_.Aceptar(lineas_vista_);
    if (movidas > 0) movidas_ += movidas;
  });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFiltroPasaHistoEpi::FormShow() {
  pasa_.Criterios = {};
  LlenarComboPasa(ctx_, conductor_, "Select Codigo, Conductor Into Memory DbCondu from Conductores Order By Conductor",
                  "CONDUCTOR");
  LlenarComboPasa(ctx_, empresa_, "Select Codigo, Empresa Into Memory DbEmpre from Empresas Order By Empresa", "EMPRESA");
  LlenarComboPasa(ctx_, equipo_, "Select Codigo, Equipo Into Memory DbEqui from EquiposEpi Order By Equipo", "EQUIPO");
  LlenarComboPasa(ctx_, articulo_, "Select Codigo, Articulo Into Memory DbArti from StockRep Order By Articulo",
                  "ARTICULO");
  for (QLineEdit* e : fechas_) e->clear();
  Pintar();
}

void TFormFiltroPasaHistoEpi::Leer() {
  if (pintando_) return;
  TCriteriosPasaHistoEpi& c = pasa_.Criterios;
  c.entrega_desde = common::FechaDeEdit(fechas_[0]);
  c.entrega_hasta = common::FechaDeEdit(fechas_[1]);
  c.caduca_desde = common::FechaDeEdit(fechas_[2]);
  c.caduca_hasta = common::FechaDeEdit(fechas_[3]);
  c.conductor_sele = conduSele_->isChecked();
  c.todos_conductores = todosCondu_->isChecked();
  c.equipo_sele = equiSele_->isChecked();
  c.todos_equipos = todosEqui_->isChecked();
}

void TFormFiltroPasaHistoEpi::Pintar() {
  pintando_ = true;
  const TCriteriosPasaHistoEpi& c = pasa_.Criterios;
  conduSele_->setChecked(c.conductor_sele);
  conduSele_->setEnabled(c.persona > 0);
  equiSele_->setChecked(c.equipo_sele);
  equiSele_->setEnabled(c.equipo > 0 || c.articulo > 0);
  pintando_ = false;
}

}  // namespace ppe
