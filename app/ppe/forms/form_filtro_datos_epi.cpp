/*
 * Edits a copy of the equipment criteria, c_, which the caller reads through Criterios after
 * accepting; its own object stays untouched if the user cancels. Source, family and item handlers
 * change c_ and then call Pintar, which derives the state of those controls from it. The dates
 * work the other way: Leer copies all four from their inputs. pintando_ stops Leer while the code
 * itself is filling widgets.
 */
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
#include "app/lists/forms/controles_ventana.h"
#include "app/ppe/familia_epi.h"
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
    // origen 0 means warehouse stock and 1 the equipment catalogue. Families belong to the stock,
    // so leaving it drops the family, which would otherwise go on filtering from a disabled combo.
    connect(b, &QRadioButton::clicked, this, [this] {
      c_.origen = stock_si_->isChecked() ? 0 : 1;
      if (c_.origen == 1) {
        c_.familia = 0;
        c_.s_familia.clear();
      }
      Pintar();
    });
  }
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  lbl_familia_ = new QLabel("Familia");
  lbl_familia_->setObjectName("LblFamilia");
  rejilla->addWidget(lbl_familia_, 0, 0);
  familia_ = new QComboBox;
  familia_->setObjectName("CbFamilia");
  rejilla->addWidget(familia_, 0, 1);
  quitar_familia_ = BotonQuitarCriterioEpi(this, "BtnEliminaFiltroFamilia");
  rejilla->addWidget(quitar_familia_, 0, 2);
  connect(familia_, qOverload<int>(&QComboBox::activated), this, &TFormFiltroDatosEpi::ElegirFamilia);
  // The article was chosen within the family, so removing the family removes the article with it.
  connect(quitar_familia_, &QToolButton::clicked, this, [this] {
    c_.familia = 0;
    c_.s_familia.clear();
    c_.equipo = 0;
    c_.s_equipo.clear();
    Pintar();
  });
  rejilla->addWidget(new QLabel("Equipo:"), 1, 0);
  equipo_ = new QComboBox;
  equipo_->setObjectName("CbEquipoEpi");
  articulo_ = new QLineEdit;
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  elegir_ = new QPushButton("...");
  elegir_->setObjectName("BtnEditArticulo");
  auto* item = new QHBoxLayout;
  item->addWidget(equipo_, 1);
  item->addWidget(articulo_, 1);
  item->addWidget(elegir_);
  rejilla->addLayout(item, 1, 1);
  quitar_equipo_ = BotonQuitarCriterioEpi(this, "BtnEliminaFiltroE");
  rejilla->addWidget(quitar_equipo_, 1, 2);
  // The name is kept only beside a real code, so a blank row leaves both the code and its text
  // empty.
  connect(equipo_, qOverload<int>(&QComboBox::activated), this, [this] {
    c_.equipo = equipo_->currentData().toInt();
    c_.s_equipo = c_.equipo > 0 ? equipo_->currentText() : QString();
    Pintar();
  });
  connect(elegir_, &QPushButton::clicked, this, &TFormFiltroDatosEpi::ElegirArticulo);
  connect(quitar_equipo_, &QToolButton::clicked, this, [this] {
    c_.equipo = 0;
    c_.s_equipo.clear();
    Pintar();
  });
  const char* const nombres[] = {"MeEntreDel", "MeEntreAl", "MeCaduDel", "MeCaduAl"};
  const char* const quitar[] = {"BtnEliminaFiltroEntreDel", "BtnEliminaFiltroEntreAl", "BtnEliminaFiltroCaduDel",
                                "BtnEliminaFiltroCaduAl"};
  const char* const etiquetas[] = {"Entregado: Del", "Al", "Caducado: Del", "Al"};
  // The position in the array is the meaning of each date: 0 and 1 are the delivery range, 2 and 3
  // the expiry range. FormShow and Leer rely on this order. Rows start at 2, below family and
  // item, so the last date lands in row 5.
  for (int i = 0; i < 4; ++i) {
    fechas_[i] = CrearFechaCriterioEpi(this, rejilla, 2 + i, 0, etiquetas[i], nombres[i], quitar[i], [this] { Leer(); });
  }
  // Dates are read once more before closing, so the accepted criteria match what is on screen.
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] {
    Leer();
    accept();
  });
}

// The flag matters here because setting one date may call back into Leer, which would overwrite c_
// with the dates not yet filled in. The combos are loaded before Pintar so that it can find the
// current codes in them.
void TFormFiltroDatosEpi::FormShow() {
  app::lists::LlenarComboCatalogo(*familia_, ctx_, "GruposRepu", "GRUPO");
  app::lists::LlenarComboCatalogo(*equipo_, ctx_, "EquiposEpi", "EQUIPO");
  pintando_ = true;
  const QDate fechas[] = {c_.entrega_desde, c_.entrega_hasta, c_.caduca_desde, c_.caduca_hasta};
  for (int i = 0; i < 4; ++i) fechas_[i].Poner(fechas[i]);
  pintando_ = false;
  Pintar();
}

void TFormFiltroDatosEpi::Leer() {
  if (pintando_) return;
  c_.entrega_desde = fechas_[0].Fecha();
  c_.entrega_hasta = fechas_[1].Fecha();
  c_.caduca_desde = fechas_[2].Fecha();
  c_.caduca_hasta = fechas_[3].Fecha();
}

// A blank row does not clear the family: the repaint puts the combo back on the one in c_, and the
// remove button is the way to drop it. A real family discards the previous item and opens the
// article picker at once; if the user cancels there, the family stays as the criterion with no
// article.
void TFormFiltroDatosEpi::ElegirFamilia() {
  const int familia = familia_->currentData().toInt();
  if (familia <= 0 || !FamiliasEpi(ctx_)) {
    Pintar();
    return;
  }
  c_.familia = familia;
  c_.s_familia = familia_->currentText().left(30);
  c_.equipo = 0;
  c_.s_equipo.clear();
  ElegirArticulo();
}

// With a family chosen the picker is limited to it; otherwise it gets an empty filter. The name is
// read from the stock table, and the code is stored only if the row is found, so a cancelled or
// failed choice keeps the earlier item.
void TFormFiltroDatosEpi::ElegirArticulo() {
  const int articulo = warehouse::ElegirArticuloRep(
      ctx_, c_.familia > 0 ? FiltroFamiliaEpi(ctx_.estado->RutaConfigIni(), c_.familia) : warehouse::TFiltroStock{},
      this);
  if (articulo > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Articulo Into Memory DbArticuloEpi from StockRep", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(articulo);
    q.Abrir();
    if (!q.q().IsEmpty()) {
      c_.equipo = articulo;
      c_.s_equipo = calc::Texto(q.Campo("ARTICULO")).left(40);
    }
  }
  Pintar();
}

// The item has one code in c_ but two controls: the read-only article box for stock, the combo for
// the catalogue. The one not in use is hidden and emptied.
void TFormFiltroDatosEpi::Pintar() {
  pintando_ = true;
  const bool stock = c_.origen == 0;
  const bool familias = stock && FamiliasEpi(ctx_);
  stock_si_->setChecked(stock);
  stock_no_->setChecked(!stock);
  lbl_familia_->setEnabled(familias);
  familia_->setEnabled(familias);
  app::lists::ElegirEnCombo(*familia_, stock ? c_.familia : 0);
  quitar_familia_->setEnabled(familias && c_.familia > 0);
  equipo_->setVisible(!stock);
  app::lists::ElegirEnCombo(*equipo_, stock ? 0 : c_.equipo);
  articulo_->setVisible(stock);
  // When families are in use and none is chosen, the picker button is disabled; choosing a family
  // opens the picker by itself. Without families the button stays enabled.
  elegir_->setVisible(stock);
  // With families the article is chosen within one.
  elegir_->setEnabled(!familias || c_.familia > 0);
  articulo_->setText(stock ? c_.s_equipo : QString());
  quitar_equipo_->setEnabled(c_.equipo > 0);
  pintando_ = false;
}

}  // namespace ppe
