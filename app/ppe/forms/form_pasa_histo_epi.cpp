/*
 * Gathers the criteria for moving equipment lines to history and runs the move through pasa_,
 * which owns those criteria. Picking or removing a combo's value writes to the criteria at once
 * and Pintar shows the result, while the dates and check boxes are copied in by Leer. pintando_
 * stops Leer from reading controls that are being filled from code. FormShow resets the criteria
 * each time the window is shown.
 */
#include "app/ppe/forms/form_pasa_histo_epi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

#include "app/ppe/forms/criterio_fecha_epi.h"

#include "app/kit/forms/dialogo_criterios.h"

namespace ppe {
TFormFiltroPasaHistoEpi::TFormFiltroPasaHistoEpi(const calc::CalcContext& ctx, int lineas_vista, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pasa_(ctx), lineas_vista_(lineas_vista) {
  setObjectName("FormFiltroPasaHistoEpi");
  setWindowTitle("Criterio de Filtro");
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* boton, int fila) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    rejilla->addWidget(new QLabel(etiqueta), fila, 0);
    rejilla->addWidget(c, fila, 1, 1, 4);
    QToolButton* quitar = BotonQuitarCriterioEpi(this, boton);
    quitar->setToolTip("Elimina el filtro");
    rejilla->addWidget(quitar, fila, 5);
    // One handler serves the four combos. It compares c with the members when the user picks a
    // row, by which time they have been assigned; comparing while the combo is being built would
    // find them null.
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, c] {
      const int codigo = c->currentData().toInt();
      if (codigo <= 0) return;
      if (c == conductor_) pasa_.ElegirPersona(codigo);
      if (c == empresa_) pasa_.Criterios.empresa = codigo;
      if (c == equipo_) pasa_.ElegirEquipo(codigo);
      if (c == articulo_) pasa_.ElegirArticulo(codigo);
      // Repaints the combos, their remove buttons and the two "Seleccionado" boxes, so that they
      // agree with the criteria whichever combo was used.
      Pintar();
    });
    connect(quitar, &QToolButton::clicked, this, [this, c] {
      TCriteriosPasaHistoEpi& k = pasa_.Criterios;
      // Removing the person goes through the controller, whereas the company is a plain field set
      // to 0, the value for no choice.
      if (c == conductor_) pasa_.QuitarPersona();
      if (c == empresa_) k.empresa = 0;
      if (c == equipo_ || c == articulo_) {
        (c == equipo_ ? k.equipo : k.articulo) = 0;
        // The mark for the selected item goes together with the code it referred to. Pintar then
        // disables its box if neither an item nor an article remains.
        k.equipo_sele = false;
      }
      Pintar();
    });
    return c;
  };
  conductor_ = combo("CbConductor", "Conductor", "BtnEliminaFiltroConductor", 0);
  empresa_ = combo("CbEmpresa", "Empresa", "BtnEliminaFiltroEmpresa", 1);
  equipo_ = combo("CbEquipoEpi", "Otros Equipos", "BtnEliminaFiltroEquipo", 2);
  articulo_ = combo("CbEquipoAlma", "Equipos de Almacen", "BtnEliminaFiltroAlma", 3);
  const char* const nombres[] = {"MeEntreDel", "MeEntreAl", "MeCaduDel", "MeCaduAl"};
  const char* const quitar[] = {"BtnEliminaFiltroEntreDel", "BtnEliminaFiltroEntreAl", "BtnEliminaFiltroCaduDel",
                                "BtnEliminaFiltroCaduAl"};
  const char* const etiquetas[] = {"Entregado: Del", "Al", "Caducado: Del", "Al"};
  for (int i = 0; i < 4; ++i) {
    // The dates start at row 4, below the four combos: i = 2 gives row 5, column 0, and i = 3
    // gives row 5, column 3. Each date calls Leer through its callback.
    fechas_[i] = CrearFechaCriterioEpi(this, rejilla, 4 + i / 2, (i % 2) * 3, etiquetas[i], nombres[i], quitar[i],
                                       [this] { Leer(); });
    if (i < 2) fechas_[i].quitar->setToolTip("Elimina el filtro");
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
    // clicked, unlike toggled, is not emitted by setChecked, so painting the boxes does not call
    // back into Leer.
    connect(c, &QCheckBox::clicked, this, [this] { Leer(); });
  }
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false, true).aceptar;
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    // The dialog stays open, so several moves can be made and movidas_ adds them up for Movidas():
    // results of 3, 0 and 2 leave 5. A result of zero or less adds nothing.
    const int movidas = pasa_.Aceptar(lineas_vista_);
    if (movidas > 0) movidas_ += movidas;
  });
}

void TFormFiltroPasaHistoEpi::FormShow() {
  // Reset before anything is painted, since the Pintar at the end shows these values.
  pasa_.Criterios = {};
  LlenarComboEpi(ctx_, conductor_, "Select Codigo, Conductor Into Memory DbCondu from Conductores Order By Conductor",
                  "CONDUCTOR");
  LlenarComboEpi(ctx_, empresa_, "Select Codigo, Empresa Into Memory DbEmpre from Empresas Order By Empresa", "EMPRESA");
  LlenarComboEpi(ctx_, equipo_, "Select Codigo, Equipo Into Memory DbEqui from EquiposEpi Order By Equipo", "EQUIPO");
  LlenarComboEpi(ctx_, articulo_, "Select Codigo, Articulo Into Memory DbArti from StockRep Order By Articulo",
                  "ARTICULO");
  // With the flag set, a date callback that reaches Leer during the clearing returns at once.
  // Otherwise it could copy the boxes' earlier state over the criteria just reset.
  pintando_ = true;
  for (const TFechaCriterioEpi& f : fechas_) f.Poner({});
  pintando_ = false;
  Pintar();
}

// Copies only the dates and the four boxes. Person, company, item and article are written by the
// combo handlers and are left untouched here.
void TFormFiltroPasaHistoEpi::Leer() {
  if (pintando_) return;
  TCriteriosPasaHistoEpi& c = pasa_.Criterios;
  c.entrega_desde = fechas_[0].Fecha();
  c.entrega_hasta = fechas_[1].Fecha();
  c.caduca_desde = fechas_[2].Fecha();
  c.caduca_hasta = fechas_[3].Fecha();
  c.conductor_sele = conduSele_->isChecked();
  c.todos_conductores = todosCondu_->isChecked();
  c.equipo_sele = equiSele_->isChecked();
  c.todos_equipos = todosEqui_->isChecked();
}

void TFormFiltroPasaHistoEpi::Pintar() {
  pintando_ = true;
  const TCriteriosPasaHistoEpi& c = pasa_.Criterios;
  conduSele_->setChecked(c.conductor_sele);
  // "Conductor Seleccionado" makes sense only with a person chosen, so the box is closed without
  // one; the item's box below accepts either an item or an article.
  conduSele_->setEnabled(c.persona > 0);
  equiSele_->setChecked(c.equipo_sele);
  equiSele_->setEnabled(c.equipo > 0 || c.articulo > 0);
  // Combos and botones are matched by position, so both arrays must keep the same order. A code
  // above zero enables the remove button beside its combo.
  const std::pair<QComboBox*, int> combos[] = {
      {conductor_, c.persona}, {empresa_, c.empresa}, {equipo_, c.equipo}, {articulo_, c.articulo}};
  const char* const botones[] = {"BtnEliminaFiltroConductor", "BtnEliminaFiltroEmpresa", "BtnEliminaFiltroEquipo",
                                 "BtnEliminaFiltroAlma"};
  for (int i = 0; i < 4; ++i) {
    app::lists::ElegirEnCombo(*combos[i].first, combos[i].second);
    findChild<QToolButton*>(botones[i])->setEnabled(combos[i].second > 0);
  }
  pintando_ = false;
}

}  // namespace ppe
