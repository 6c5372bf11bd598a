/*
 * Asks for one item and an expiry range and returns them as criteria. The item comes from one of
 * two combos, warehouse articles or catalogue equipment, and picking in one resets the other, so
 * at most one criterion stands. FormShow fills the lists and blanks the dates, and Criterios reads
 * the widgets directly when the caller asks, with no working copy in between.
 */
#include "app/ppe/forms/form_filtro_caduca_epi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

#include "app/kit/forms/dialogo_criterios.h"

namespace ppe {

TFormFiltroCaducaEpi::TFormFiltroCaducaEpi(const calc::CalcContext& ctx, QWidget* owner) : tFormBase(owner), ctx_(ctx) {
  setObjectName("FormFiltroCaducaEpi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QGridLayout;
  raiz->addLayout(datos);
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* boton, int fila) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    datos->addWidget(new QLabel(etiqueta), fila, 0);
    datos->addWidget(c, fila, 1);
    QToolButton* b = BotonQuitarCriterioEpi(this, boton);
    datos->addWidget(b, fila, 2);
    // Resetting the index from code does not emit activated, so the button has to disable itself
    // here.
    connect(b, &QToolButton::clicked, c, [c, b] {
      c->setCurrentIndex(0);
      b->setEnabled(false);
    });
    return c;
  };
  articulo_ = combo("CbEquipoAlma", "Equipo de Almacén", "BtnEliminaFiltroA", 0);
  equipo_ = combo("CbEquipoEpi", "Otros Equipos", "BtnEliminaFiltroE", 1);
  // One item criterion: choosing one kind clears the other.
  const auto elegir = [this](QComboBox* otro) {
    otro->setCurrentIndex(0);
    findChild<QToolButton*>("BtnEliminaFiltroA")->setEnabled(articulo_->currentData().toInt() > 0);
    findChild<QToolButton*>("BtnEliminaFiltroE")->setEnabled(equipo_->currentData().toInt() > 0);
  };
  connect(articulo_, qOverload<int>(&QComboBox::activated), this, [this, elegir] { elegir(equipo_); });
  connect(equipo_, qOverload<int>(&QComboBox::activated), this, [this, elegir] { elegir(articulo_); });
  desde_ = CrearFechaCriterioEpi(this, datos, 2, 0, "Desde", "MeDel", "BtnEliminaFiltroDel", {});
  hasta_ = CrearFechaCriterioEpi(this, datos, 3, 0, "Hasta", "MeAl", "BtnEliminaFiltroAl", {});
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

// Refilling on each show discards any earlier choice, and both remove buttons start disabled to
// match the blank combos.
void TFormFiltroCaducaEpi::FormShow() {
  LlenarComboEpi(ctx_, articulo_, "Select Codigo, Articulo Into Memory BdTabla from StockRep Order By Articulo", "ARTICULO");
  LlenarComboEpi(ctx_, equipo_, "Select Codigo, Equipo Into Memory BdTabla from EquiposEpi Order By Equipo", "EQUIPO");
  desde_.Poner({});
  hasta_.Poner({});
  findChild<QToolButton*>("BtnEliminaFiltroA")->setEnabled(false);
  findChild<QToolButton*>("BtnEliminaFiltroE")->setEnabled(false);
}

// The article wins when its code is above 0; otherwise the catalogue combo's code is used. Article
// 12 with the other combo blank gives equipo 12.
TCriteriosCaducaEpi TFormFiltroCaducaEpi::Criterios() const {
  TCriteriosCaducaEpi c;
  c.equipo = articulo_->currentData().toInt() > 0 ? articulo_->currentData().toInt() : equipo_->currentData().toInt();
  c.desde = desde_.Fecha();
  c.hasta = hasta_.Fecha();
  return c;
}

}  // namespace ppe
