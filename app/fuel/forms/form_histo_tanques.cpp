/*
 * Shows the archived rows of one tank table, deliveries or issues, and moves rows into that
 * archive. In TFormHistoTanque the table, the sort and the criteria are the shared state: FormShow
 * reads sort and criteria from the ini file, the actions change them or delete rows, and each of
 * those ends in Llenar, which rebuilds the grid, the totals and the button states.
 * TFormPasaHistoTanque is separate and reports its outcome through a count of moved rows. The free
 * functions at the end open both windows and build the bar and footer.
 */
#include "app/fuel/forms/form_histo_tanques.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/catalogues/orden_lista.h"
#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/informe_entradas_combus.h"
#include "app/fuel/forms/informe_salidas_combus.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"

namespace fuel {
namespace {

// The sorting columns of each history grid, by position.
constexpr kit::TOrdenColumna kOrdenHistoSalidas[] = {
    {"0", "Orden_Fecha"}, {"1", "Orden_Deposito"}, {"2", "Orden_Matri"}};
// The first field is the grid column's position as text, so these tables must follow the column
// order of TitulosHistoTanque. The supplier sits at 6 in this layout and at 3 in the next one.
constexpr kit::TOrdenColumna kOrdenHistoEntradas[] = {
    {"0", "Orden_Fecha"}, {"1", "Orden_Depo"}, {"6", "Orden_Proveedor"}};
constexpr kit::TOrdenColumna kOrdenHistoEntradasMoneda[] = {
    {"0", "Orden_Fecha"}, {"1", "Orden_Depo"}, {"3", "Orden_Proveedor"}};

// The window's size, kept in the history's section.
catalogos::TClavesTamano TamanoHistoTanque(TTablaTanque tabla) {
  // The section name is the same one that orden_ gets in the constructor, so size and sort of a
  // history share a section.
  return {tabla == TTablaTanque::Entradas ? "HistoEntraCombus" : "HistoSaleCombus", "FormAncho", "FormAlto", 800, 500};
}

std::span<const kit::TOrdenColumna> OrdenesHisto(TTablaTanque tabla, bool por_cantidad) {
  // The issues have one layout, so por_cantidad plays no part for them. The returned span points
  // at constants of static lifetime and stays valid after the call.
  if (tabla == TTablaTanque::Salidas) return kOrdenHistoSalidas;
  return por_cantidad ? std::span<const kit::TOrdenColumna>(kOrdenHistoEntradas) : kOrdenHistoEntradasMoneda;
}

}  // namespace

// Builds the widgets without any rows; those arrive with FormShow. The sort table and the column
// titles are both chosen here by F_Cantidad, and Llenar passes the same setting for the rows, so
// the three must agree or a title click would sort by another column.
TFormHistoTanque::TFormHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      tabla_(tabla),
      orden_(tabla == TTablaTanque::Entradas ? "HistoEntraCombus" : "HistoSaleCombus", "Indice",
             OrdenesHisto(tabla, ctx.Config().F_Cantidad)) {
  const bool entradas = tabla == TTablaTanque::Entradas;
  setObjectName(entradas ? "TFormHistoEntraCombus" : "TFormHistoSaleCombus");
  setWindowTitle(entradas ? "Histórico de Entrada de Combustible" : "Histórico de Salidas de Combustible");
  resize(900, 500);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  if (entradas) {
    app::lists::AnadirBotonesAccion(*barra, *this,
                                    {{"Imprimir combustible", [this] { Imprimir(false); }},
                                     {"Imprimir proveedor", [this] { Imprimir(true); }}});
  } else {
    app::lists::AnadirBotonesAccion(*barra, *this, {{"Imprimir", [this] { Imprimir(); }}});
  }
  // Llenar switches buttons by the start of their text: a new action whose text begins with
  // "Eliminar" or "Imprimir" is disabled on an empty grid without further code.
  app::lists::AnadirBotonesAccion(*barra, *this,
                                  {{"Filtrar", [this] { Filtrar(); }},
                                   {"Eliminar Filtro", [this] { EliminarFiltro(); }},
                                   {"Eliminar registro seleccionado", [this] { EliminarRegistro(); }},
                                   {"Eliminar todos los registros", [this] { EliminarTodos(); }},
                                   {"Cerrar", [this] { reject(); }}});
  // This lookup needs the button to carry its text as object name, so renaming the action means
  // changing it here too.
  if (entradas) findChild<QPushButton*>("Filtrar")->setToolTip("Aplicar Filtro");
  barra->addStretch(1);
  raiz->addLayout(barra);
  grid_ = kit::CrearRejillaHisto(this, entradas ? "GridHistoEntraCombus" : "GridHistoSaleCombus",
                                 TitulosHistoTanque(tabla_, ctx_.Config().F_Cantidad));
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int columna) { OrdenarPorColumna(columna); });
  raiz->addWidget(grid_, 1);
  // QDialog emits finished on accept and reject alike, so one handler stores the size for both.
  // The height goes first, unlike in resize.
  connect(this, &QDialog::finished, this, [this] {
    catalogos::GuardarTamanoVentana(ctx_.estado->RutaConfigIni(), TamanoHistoTanque(tabla_), {height(), width()});
  });
  const TPieTanque pie = CrearPieTanque(*this, *raiz);
  tot_cantidad_ = pie.cantidad;
  total_ = pie.total;
}

// Sort and criteria are read before Llenar, which takes both for its query.
void TFormHistoTanque::FormShow() {
  // The size kept at the last closing.
  const catalogos::TTamanoVentana t = catalogos::LeerTamanoVentana(ctx_.estado->RutaConfigIni(), TamanoHistoTanque(tabla_));
  // Unless both measures are positive the 900 x 500 of the constructor stays.
  if (t.alto > 0 && t.ancho > 0) resize(t.ancho, t.alto);
  orden_.Leer(ctx_.estado->RutaConfigIni());
  criterios_ = LeerCriteriosHistoTanque(ctx_.estado->RutaConfigIni(), tabla_);
  Llenar();
}

void TFormHistoTanque::Filtrar() {
  // Declared before the dialog so that it outlives it: the dialog edits this copy, and a cancel
  // leaves criterios_, the ini file and the grid as they were.
  TCriteriosHistoTanque copia = criterios_;
  const bool entradas = tabla_ == TTablaTanque::Entradas;
  std::unique_ptr<common::tFormBase> dialogo;
  if (entradas) {
    dialogo = std::make_unique<TFormFiltraEntraCombus>(ctx_, copia.entradas, this);
    dialogo->setObjectName("TFormFiltroHistoEntraCombus");
    dialogo->setWindowTitle("Criterios de Filtrado");
  } else {
    dialogo = std::make_unique<TFormFiltraSaleCombus>(ctx_, copia.salidas, this);
    dialogo->setObjectName("TFormFiltroHistoSaleCombus");
    dialogo->setWindowTitle("Opciones de Filtro");
  }
  if (dialogo->ShowModal() != QDialog::Accepted) return;
  criterios_ = copia;
  GuardarCriteriosHistoTanque(ctx_.estado->RutaConfigIni(), tabla_, criterios_);
  Llenar();
}

// Storing the empty criteria matters as much as clearing them: otherwise the next FormShow would
// read the old filter back.
void TFormHistoTanque::EliminarFiltro() {
  criterios_ = {};
  GuardarCriteriosHistoTanque(ctx_.estado->RutaConfigIni(), tabla_, criterios_);
  Llenar();
}

void TFormHistoTanque::OrdenarPorColumna(int columna) {
  // The position travels as text to match the sort tables. A click on the fourth title passes "3",
  // which is the supplier in kOrdenHistoEntradasMoneda and has no entry in the other two tables.
  orden_.Elegir(QString::number(columna), ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormHistoTanque::Imprimir(bool proveedor) {
  const auto mostrar = MostrarInforme ? MostrarInforme
                                      : std::function<void(platform::report::Report&)>(
                                            [](platform::report::Report& r) { common::MostrarVistaPrevia(r); });
  // Both reports receive criterios_, so the filter in force on the grid goes with the print; the
  // issues' part is first turned into a filter by FiltroSalidas.
  common::EjecutarProtegido([&] {
    if (tabla_ == TTablaTanque::Salidas) {
      ImprimirHistoSalidasCombus(ctx_, FiltroSalidas(criterios_.salidas), orden_.Indice(), mostrar);
      return true;
    }
    return ImprimirHistoEntradasCombus(ctx_, proveedor ? TAgrupaEntradas::Proveedor : TAgrupaEntradas::Deposito,
                                       mostrar, criterios_.entradas);
  });
}

// Rebuilds everything from the stored data instead of patching the grid, so the callers need only
// change sort, criteria or rows and then call it.
void TFormHistoTanque::Llenar() {
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  app::lists::VaciarRejillaLineas(*grid_);
  for (const TFilaHistoTanque& f : FilasHistoTanque(ctx_, tabla_, por_cantidad, orden_.Indice(), criterios_))
    app::lists::AnadirFilaLinea(*grid_, f.codigo, f.textos);
  // The last row becomes current, also after a deletion, so "Eliminar registro seleccionado" acts
  // on that row unless the user picks another. An empty grid has no current row.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  // The totals come from their own query and are not added up from the grid, so both calls must
  // get the same table, setting and criteria to match.
  const TTotalesCombus t = TotalesHistoTanque(ctx_, tabla_, por_cantidad, criterios_);
  tot_cantidad_->setText(t.cantidad);
  total_->setText(t.importe);
  num_reg_->setText(QString::number(grid_->rowCount()));
  const bool hay = grid_->rowCount() > 0;
  // The prefix test also catches "Eliminar Filtro", which is why that button is set again
  // afterwards. With a filter that matches 0 rows this loop disables it, and the line below
  // enables it again, so the user can still leave the empty view.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->text().startsWith("Eliminar") || b->text().startsWith("Imprimir")) b->setEnabled(hay);
  }
  if (auto* b = findChild<QPushButton*>("Eliminar Filtro")) b->setEnabled(HayFiltroHistoTanque(tabla_, criterios_));
}

void TFormHistoTanque::EliminarRegistro() {
  // The row is identified by the code of the grid's current line, not by its position. Llenar
  // follows whatever the outcome, so the grid shows what is stored.
  common::EjecutarProtegido([&] {
    EliminarHistoTanque(ctx_, tabla_, app::lists::CodigoLineaActual(*grid_));
    return true;
  });
  Llenar();
}

void TFormHistoTanque::EliminarTodos() {
  common::EjecutarProtegido([&] {
    // Only the context and the table are passed, not criterios_: a filter that shows 3 rows of 40
    // does not limit what is emptied.
    VaciarHistoTanque(ctx_, tabla_);
    return true;
  });
  Llenar();
}

// A registro of 0 means no current row and leaves only the choice by tank and dates, so the check
// box is disabled.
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
  kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
}

void TFormPasaHistoTanque::Aceptar() {
  const bool uno = registro_chk_->isChecked();
  // Without this return a checked box with no row would pass 0 below, the very value that stands
  // for "no single row", and the move would go by tank and dates instead.
  if (uno && registro_ <= 0) return;
  common::EjecutarProtegido([&] {
    // With the box checked and registro_ 12 the call gets 12; unchecked it gets 0. Tank and dates
    // are passed in both cases, and a combo entry without a number counts as tank 0.
    movidos_ = PasarTanqueAHistorico(ctx_, tabla_, uno ? registro_ : 0, deposito_->currentData().toInt(),
                                     common::FechaDeEdit(del_), common::FechaDeEdit(al_), ctx_.Config().F_Cantidad);
    return true;
  });
  // movidos_ is still -1 when the move did not finish, and the dialog then stays open for another
  // try. A move of 0 rows closes it.
  if (movidos_ >= 0) accept();
}

bool AbrirPasoHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, QWidget* padre) {
  TFormPasaHistoTanque dialogo(ctx, tabla, registro, padre);
  dialogo.ShowModal();
  // A cancel (-1) and a move that found nothing (0) both give false, so the caller learns only
  // whether rows changed place.
  return dialogo.Movidos() > 0;
}

void AbrirHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* padre) {
  TFormHistoTanque ventana(ctx, tabla, padre);
  ventana.ShowModal();
}

// The label belongs to ventana through its parent; the caller keeps the pointer to write the count
// and must not delete it.
QLabel* CrearBarraTanque(QWidget& ventana, QBoxLayout& raiz,
                         std::initializer_list<app::lists::TBotonAccion> botones) {
  auto* barra = new QHBoxLayout;
  auto* num_reg = new QLabel(&ventana);
  num_reg->setObjectName("PnlNumReg");
  barra->addWidget(num_reg);
  app::lists::AnadirBotonesAccion(*barra, ventana, botones);
  barra->addStretch(1);
  raiz.addLayout(barra);
  return num_reg;
}

// Both labels start empty and are owned by ventana. The initialiser follows the field order of
// TPieTanque, quantity first and amount second.
TPieTanque CrearPieTanque(QWidget& ventana, QBoxLayout& raiz) {
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  TPieTanque etiquetas{new QLabel(&ventana), new QLabel(&ventana)};
  etiquetas.cantidad->setObjectName("LblTotCantidad");
  pie->addWidget(etiquetas.cantidad);
  etiquetas.total->setObjectName("LblTotal");
  pie->addWidget(etiquetas.total);
  raiz.addLayout(pie);
  return etiquetas;
}

}  // namespace fuel
