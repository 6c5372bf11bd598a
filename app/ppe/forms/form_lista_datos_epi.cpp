/*
 * Collects the criteria for the equipment reports and previews the one chosen. The constructor
 * builds the controls and handlers, and FormShow fills the combos and sets the starting state.
 * Accepting runs Leer to fill c_, works out type and order from the radio buttons and calls
 * Imprimir, which stages the rows and shows the preview. historico_ changes the captions, the
 * source of the persons and whether stock articles can be chosen.
 */
#include "app/ppe/forms/form_lista_datos_epi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/ppe/forms/informe_acta_epi.h"
#include "app/ppe/lista_datos_epi.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

#include "app/ppe/forms/criterio_fecha_epi.h"

#include "app/kit/forms/dialogo_criterios.h"

namespace ppe {
TFormFiltroListaDatosEpi::TFormFiltroListaDatosEpi(const calc::CalcContext& ctx, QString ini, int actual,
                                                   bool historico, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(ini)), actual_(actual), historico_(historico) {
  setObjectName(historico ? "FormFiltroListaHistoEpi" : "FormFiltroListaDatosEpi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  const char* const nombres[] = {"MeEntreDel", "MeEntreAl", "MeCaduDel", "MeCaduAl"};
  const char* const quitar[] = {"BtnEliminaFiltroEntreDel", "BtnEliminaFiltroEntreAl", "BtnEliminaFiltroCaduDel",
                                "BtnEliminaFiltroCaduAl"};
  const char* const etiquetas[] = {"Entregado: Del", "Al", "Caducado: Del", "Al"};
  for (int i = 0; i < 4; ++i) {
    // Two dates per row: i / 2 is the row and (i % 2) * 3 the starting column, so i = 3 lands on
    // row 1, column 3. The same index is used in Leer.
    fechas_[i] = CrearFechaCriterioEpi(this, rejilla, i / 2, (i % 2) * 3, etiquetas[i], nombres[i], quitar[i], {});
  }
  // A combo with its remove button: picking a row enables it; the button
  // empties the combo.
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* boton, int fila) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    rejilla->addWidget(new QLabel(etiqueta), fila, 0);
    rejilla->addWidget(c, fila, 1, 1, 4);
    QToolButton* b = BotonQuitarCriterioEpi(this, boton);
    rejilla->addWidget(b, fila, 5);
    // activated fires only when the user picks a row, so filling or resetting the combo from code
    // does not enable the button. A row without a code above zero leaves it disabled.
    connect(c, qOverload<int>(&QComboBox::activated), b, [c, b] { b->setEnabled(c->currentData().toInt() > 0); });
    connect(b, &QToolButton::clicked, c, [c, b] {
      c->setCurrentIndex(0);
      b->setEnabled(false);
    });
    return c;
  };
  personal_ = combo("CbPersonal", "Personal:", "BtnEliminaFiltroP", 2);
  if (!historico) {
    auto* caja = new QGroupBox(" Equipo de Almacén ");
    caja->setObjectName("RgEquipo");
    auto* l = new QHBoxLayout(caja);
    for (int i = 0; i < 2; ++i) {
      almacen_[i] = new QRadioButton(i == 0 ? "SI" : "NO");
      l->addWidget(almacen_[i]);
      // equipo_ and articulo_ are still null when this is connected. It works because the lambda
      // captures this and reads the members at the click, after both combos exist. "SI" (i = 0)
      // opens the article combo and closes the equipment one; "NO" does the reverse.
      connect(almacen_[i], &QRadioButton::clicked, this, [this, i] {
        // The other kind's choice stays as it was.
        QComboBox* elegido = i == 0 ? articulo_ : equipo_;
        elegido->setEnabled(true);
        (i == 0 ? equipo_ : articulo_)->setEnabled(false);
        elegido->setCurrentIndex(0);
        findChild<QToolButton*>(i == 0 ? "BtnEliminaFiltroA" : "BtnEliminaFiltroE")->setEnabled(false);
      });
    }
    rejilla->addWidget(caja, 3, 0, 1, 6);
  }
  equipo_ = combo("CbEquipoEpi", "Equipo:", "BtnEliminaFiltroE", 4);
  articulo_ = combo("CbEquipoAlma", "Equipo de Almacén:", "BtnEliminaFiltroA", 5);
  // In history mode the article combo is still created and merely hidden, because FormShow fills
  // and disables it without a null check.
  articulo_->setVisible(!historico);
  findChild<QToolButton*>("BtnEliminaFiltroA")->setVisible(!historico);
  if (!historico) {
    // Removing an item or an article also clears the kind chosen.
    for (const char* boton : {"BtnEliminaFiltroE", "BtnEliminaFiltroA"}) {
      // This is a second handler on the same button. The one made in combo was connected first and
      // so runs first: it empties the combo, then this one clears "SI"/"NO" and closes both combos
      // until a kind is chosen again.
      connect(findChild<QToolButton*>(boton), &QToolButton::clicked, this, [this] {
        for (QRadioButton* r : almacen_) {
          // A checked radio button in an exclusive set cannot be unchecked by setChecked(false),
          // so exclusivity is lifted for the change and restored afterwards.
          r->setAutoExclusive(false);
          r->setChecked(false);
          r->setAutoExclusive(true);
        }
        equipo_->setEnabled(false);
        articulo_->setEnabled(false);
      });
    }
  }
  const auto grupo = [&](const char* nombre, const char* titulo, std::initializer_list<const char*> textos,
                         QRadioButton** botones) {
    auto* caja = new QGroupBox(titulo);
    caja->setObjectName(nombre);
    auto* l = new QHBoxLayout(caja);
    auto* g = new QButtonGroup(caja);
    int i = 0;
    for (const char* t : textos) {
      // The position in textos becomes both the array index and the group id. The array passed
      // must hold at least as many pointers as there are texts, and reordering the texts changes
      // what the handlers below understand.
      botones[i] = new QRadioButton(QString::fromUtf8(t));
      g->addButton(botones[i], i);
      l->addWidget(botones[i]);
      ++i;
    }
    raiz->addWidget(caja);
    return g;
  };
  // History offers two types, so tipos_[2] stays null there; the search in the accept handler
  // tests for that.
  QButtonGroup* tipo = historico ? grupo("RgTipoListado", " Tipo de Listado ", {"Equipo seleccionado", "Todos"}, tipos_)
                                 : grupo("RgTipoListado", " Tipo de Listado ",
                                         {"Seleccionado", "Todos", "Acta de entrega"}, tipos_);
  grupo("RgOrdenar", " Ordenar por... ", {"Personal", "Equipo", "Fecha de entrega", "Fecha de caducidad"}, ordenes_);
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  connect(tipo, &QButtonGroup::idClicked, this, [this](int id) {
    for (QRadioButton* o : ordenes_) o->setEnabled(id == 1);
    aceptar_->setEnabled(true);
  });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    // The criteria are read again on each acceptance, because the dialog stays open and they may
    // have changed since the last print.
    Leer();
    // Finds the checked type: "Acta de entrega" gives t = 2, and t = 3 means none is checked, so
    // nothing is printed. The index is cast to TTipoListadoEpi, so the enumerators must follow the
    // order of the buttons.
    int t = 0;
    while (t < 3 && (tipos_[t] == nullptr || !tipos_[t]->isChecked())) ++t;
    if (t == 3) return;
    // Stays Ninguno when no order is checked. Otherwise the button's index, 0 to 3, is cast to the
    // enumeration, which must keep the same order as the captions.
    TOrdenListaEpi orden = TOrdenListaEpi::Ninguno;
    for (int o = 0; o < 4; ++o) {
      if (ordenes_[o]->isChecked()) orden = static_cast<TOrdenListaEpi>(o);
    }
    Imprimir(static_cast<TTipoListadoEpi>(t), orden, c_);
  });
}

void TFormFiltroListaDatosEpi::FormShow() {
  // The history query renames Cod_Conductor to Codigo, so both sources give the combo the same two
  // columns.
  LlenarComboEpi(ctx_, personal_,
                   historico_ ? "Select Cod_Conductor as Codigo, Conductor Into Memory DbCondu from HistoConductores "
                                "Order By Conductor"
                              : "Select Codigo, Conductor Into Memory DbCondu from Conductores Order By Conductor",
                   "CONDUCTOR");
  LlenarComboEpi(ctx_, equipo_, "Select Codigo, Equipo Into Memory DbEqui from EquiposEpi Order By Equipo", "EQUIPO");
  LlenarComboEpi(ctx_, articulo_, "Select Codigo, Articulo Into Memory DbArti from StockRep Order By Articulo",
                   "ARTICULO");
  for (QRadioButton* o : ordenes_) o->setEnabled(false);
  aceptar_->setEnabled(false);
  for (const TFechaCriterioEpi& f : fechas_) f.Poner({});
  // The pattern ends right after one letter, so it takes the buttons of the three combos and skips
  // the date ones, such as BtnEliminaFiltroEntreDel.
  for (QToolButton* b : findChildren<QToolButton*>(QRegularExpression("^BtnEliminaFiltro[PEA]$"))) b->setEnabled(false);
  // The item and the article are chosen after their kind.
  equipo_->setEnabled(historico_);
  articulo_->setEnabled(false);
}

void TFormFiltroListaDatosEpi::Leer() {
  // A combo with no current row yields an invalid value, which toInt turns into 0, the same as no
  // code chosen.
  c_.persona = personal_->currentData().toInt();
  c_.equipo = equipo_->currentData().toInt();
  c_.articulo = historico_ ? 0 : articulo_->currentData().toInt();
  c_.entrega_desde = fechas_[0].Fecha();
  c_.entrega_hasta = fechas_[1].Fecha();
  c_.caduca_desde = fechas_[2].Fecha();
  c_.caduca_hasta = fechas_[3].Fecha();
}

bool TFormFiltroListaDatosEpi::Imprimir(TTipoListadoEpi tipo, TOrdenListaEpi orden, const TCriteriosListaEpi& c) {
  // Uses the criteria passed in, not c_, so a caller can print through this method without
  // touching the controls. The result says which preview to show, if any.
  const TImpresionEpi que = PrepararImpresionEpi(ctx_, ini_, tipo, orden, actual_, c, historico_);
  switch (que.Que) {
    case TImpresionEpi::TQue::Acta:
      ImprimirActaEntregaEpi(ctx_);
      // The staged receipt rows are emptied only after the preview, which is built from them.
      VaciarActaEntregaEpi(ctx_);
      return true;
    case TImpresionEpi::TQue::Lista:
      common::MostrarVistaPreviaPreparada(InformeListaDatosEpi(ctx_, que.Orden),
                                          QStringLiteral("Informe Asignación Equipos EPI"));
      return true;
    case TImpresionEpi::TQue::Nada:
      // Nothing was staged for printing: the method falls through to false without opening a
      // preview.
      break;
  }
  return false;
}

}  // namespace ppe
