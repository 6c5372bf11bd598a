/*
 * Shows the fuel issues in a grid with totals and lets the user filter, sort, print, archive and
 * delete them. On showing, the criteria and the sort are read from the configuration ini, and
 * `Llenar` then rebuilds grid, totals and row count from `criterios_` and `orden_`. Actions that
 * change the data, the filter or the sort end in `Llenar`, so the screen follows that shared
 * state. The filter dialog edits a copy, which is saved to the ini when accepted and only then
 * adopted by `Filtrar`.
 */
#include "app/fuel/forms/form_sale_combus.h"

#include <QComboBox>
#include <QHeaderView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/fuel/forms/informe_salidas_combus.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"

namespace fuel {
namespace {

// The sorting columns of the issues grid and the index each selects.
constexpr kit::TOrdenColumna kOrdenesSaleCombus[] = {{"FECHA", "Orden_Fecha"},
                                                     {"DEPOSITO", "Orden_Deposito"},
                                                     {"S_MATRICULA", "Orden_Matri"},
                                                     {"COD_UNIDAD", "Orden_CodVehi"},
                                                     {"S_TIPO_VEHI", "Orden_TipoVehi"}};
// The grid's columns by field (the titles follow).
const char* const kCamposSaleCombus[] = {"FECHA",       "DEPOSITO",   "CANTIDAD", "PRECIO",   "IMPORTE",
                                         "TIPO_DESCUENTO", "DESCUENTO", "TOTAL",   "S_MATRICULA", "COD_UNIDAD",
                                         "S_TIPO_VEHI", "S_MARCA",    "S_MODELO"};

}  // namespace

// Keeps a reference to the caller's criteria, which must outlive the dialog. The controls are
// loaded from it here, and it is written again only in `Aceptar`.
TFormFiltraSaleCombus::TFormFiltraSaleCombus(const calc::CalcContext& ctx, TCriteriosSalidaCombus& criterios,
                                             QWidget* owner)
    : common::tFormBase(owner), criterios_(criterios) {
  setObjectName("TFormFiltraSaleCombus");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  deposito_ = new QComboBox(this);
  deposito_->setObjectName("CbDeposito");
  app::lists::LlenarComboCatalogo(*deposito_, ctx, "DepoCombus", "DEPOSITO");
  app::lists::ElegirEnCombo(*deposito_, criterios.deposito);
  form->addRow("Depósito", deposito_);
  desde_ = new QLineEdit(this);
  desde_->setObjectName("EditFechaDel");
  common::PrepararEditFecha(desde_, true);
  common::PonerFechaEnEdit(desde_, criterios.desde);
  form->addRow("Desde", desde_);
  hasta_ = new QLineEdit(this);
  hasta_->setObjectName("EditFechaAl");
  common::PrepararEditFecha(hasta_, true);
  common::PonerFechaEnEdit(hasta_, criterios.hasta);
  form->addRow("Hasta", hasta_);
  raiz->addLayout(form);
  auto* pie = new QHBoxLayout;
  auto* quitar = new QPushButton("Eliminar Filtro", this);
  quitar->setObjectName("BtnEliminarFiltro");
  connect(quitar, &QPushButton::clicked, this, [this] { EliminarFiltro(); });
  pie->addWidget(quitar);
  pie->addStretch(1);
  app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  raiz->addLayout(pie);
}

// Resets the controls only: tank code 0 and two empty dates. The criteria keep their old values
// until Aceptar, so cancelling after this still leaves the previous filter in force.
void TFormFiltraSaleCombus::EliminarFiltro() {
  app::lists::ElegirEnCombo(*deposito_, 0);
  common::PonerFechaEnEdit(desde_, {});
  common::PonerFechaEnEdit(hasta_, {});
}

void TFormFiltraSaleCombus::Aceptar() {
  // With no item selected `currentData()` is an invalid variant and `toInt()` gives 0, the same
  // code `EliminarFiltro` selects.
  criterios_.deposito = deposito_->currentData().toInt();
  criterios_.desde = common::FechaDeEdit(desde_);
  criterios_.hasta = common::FechaDeEdit(hasta_);
  accept();
}

// Builds the controls without loading any rows; that waits for `FormShow`, once the saved criteria
// and sort have been read.
TFormSaleCombus::TFormSaleCombus(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), orden_("SaleCombus", "Indice", kOrdenesSaleCombus) {
  setObjectName("TFormSaleCombus");
  setWindowTitle("Salidas de Combustible");
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  // The button actions read `grid_` when they are clicked, not now, so the bar can be created
  // before the grid exists.
  num_reg_ = CrearBarraTanque(
      *this, *raiz,
      {{"Imprimir", [this] { Imprimir(); }},
       {"Filtrar", [this] { Filtrar(); }},
       {"Eliminar registro seleccionado", [this] { EliminarRegistro(); }},
       {"Eliminar todos los registros", [this] { EliminarTodos(); }},
       {"Pasar datos al Histórico",
        [this] {
          // The code of the current row goes along to the archiving dialog. The grid is reloaded
          // only when that reports true; otherwise the rows and the current position stay.
          if (AbrirPasoHistoTanque(ctx_, TTablaTanque::Salidas, app::lists::CodigoLineaActual(*grid_), this))
            Llenar();
        }},
       {"Histórico", [this] { AbrirHistoTanque(ctx_, TTablaTanque::Salidas, this); }},
       {"Cerrar", [this] { reject(); }}});
  // These titles, `kCamposSaleCombus` and the cells added in `Llenar` share one column order.
  // Change all three together, or a title click will sort by another column's field.
  grid_ = kit::CrearRejillaHisto(this, "GridSaleCombus",
                                 {"Fecha", "Depósito", "Cantidad", "Precio", "Importe", "% Descuento",
                                  "Descuento", "Total", "Matrícula", "Código", "Tipo", "Marca", "Modelo"});
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int columna) { OrdenarPorColumna(columna); });
  raiz->addWidget(grid_, 1);
  const TPieTanque pie = CrearPieTanque(*this, *raiz);
  tot_cantidad_ = pie.cantidad;
  total_ = pie.total;
}

// Both reads must come before `Llenar`, which builds its query from the criteria and the sort.
void TFormSaleCombus::FormShow() {
  criterios_ = LeerCriteriosSalida(ctx_.estado->RutaConfigIni());
  orden_.Leer(ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormSaleCombus::OrdenarPorColumna(int columna) {
  // Valid columns are 0 to 12. Column 8, "Matrícula", maps to S_MATRICULA and so to Orden_Matri;
  // column 2, "Cantidad", maps to CANTIDAD, which has no entry in `kOrdenesSaleCombus`, so the
  // rows are just reloaded in the order they had.
  if (columna < 0 || columna >= static_cast<int>(std::size(kCamposSaleCombus))) return;
  orden_.Elegir(kCamposSaleCombus[columna], ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormSaleCombus::Imprimir() {
  const auto mostrar = MostrarInforme ? MostrarInforme
                                      : TMostrarInformeCombus([](platform::report::Report& r) {
                                          common::MostrarVistaPrevia(r);
                                        });
  // The report gets the criteria and the index rather than the grid's rows, so a change to the
  // cells in `Llenar` does not reach the printout.
  common::EjecutarProtegido([&] { return ImprimirSalidasCombus(ctx_, criterios_, orden_.Indice(), mostrar); });
}

void TFormSaleCombus::Llenar() {
  app::lists::VaciarRejillaLineas(*grid_);
  // The statement grows line by line, and the Where must go in before the Order By. With no filter
  // and no saved index it reads "Select * Into Memory BdSalidas from SaleCombus" followed by
  // "Order By Fecha".
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdSalidas from SaleCombus"});
  const QString filtro = FiltroSalidas(criterios_);
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  q.Linea(orden_.Indice().isEmpty() ? std::string("Order By Fecha") : OrdenSalidas(orden_.Indice()));
  engine::TEngineQuery& r = q.Abrir();
  const auto n = [&](const char* c, int dec) {
    return common::FormatearNumero(calc::Numero(r.FieldByName(c)), dec);
  };
  const auto t = [&](const char* c) { return calc::Texto(r.FieldByName(c)); };
  for (r.First(); !r.Eof(); r.Next()) {
    // The row carries its CODIGO, which `CodigoLineaActual` later gives back to delete or archive
    // that issue.
    app::lists::AnadirFilaLinea(
        *grid_, calc::Entero(r.FieldByName("CODIGO")),
        {calc::Fecha(r.FieldByName("FECHA")).toString("dd/MM/yyyy"), t("DEPOSITO"), n("CANTIDAD", 2),
         n("PRECIO", 6), n("IMPORTE", 2), n("TIPO_DESCUENTO", 2), n("DESCUENTO", 2), n("TOTAL", 2),
         t("S_MATRICULA"), t("COD_UNIDAD"), t("S_TIPO_VEHI"), t("S_MARCA"), t("S_MODELO")});
  }
  // The last row becomes the current one, which under the default date order is the latest issue.
  // An empty grid has no row to select, hence the check.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  // The totals come from the criteria, not from adding up the formatted cells, so both this call
  // and the query above must use the same `criterios_`.
  const TTotalesCombus tot = TotalesSalidas(ctx_, criterios_);
  tot_cantidad_->setText(tot.cantidad);
  total_->setText(tot.importe);
  num_reg_->setText(QString::number(grid_->rowCount()));
}

// Shared by `Filtrar` and `EliminarTodos`. Accepting saves the criteria to the ini here, but
// making them the screen's own is left to the caller; cancelling saves nothing.
bool TFormSaleCombus::DialogoFiltro(TCriteriosSalidaCombus& copia) {
  TFormFiltraSaleCombus dialogo(ctx_, copia, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  GuardarCriteriosSalida(ctx_.estado->RutaConfigIni(), copia);
  return true;
}

void TFormSaleCombus::Filtrar() {
  TCriteriosSalidaCombus copia = criterios_;
  if (!DialogoFiltro(copia)) return;
  criterios_ = copia;
  Llenar();
}

namespace {

// Gate for both deletions: without the delete right the user gets a message and the caller must
// stop on false.
bool DerechoEliminar(const calc::CalcContext& ctx) {
  if (ctx.estado->Derechos.fEliminar) return true;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario),
                         common::TipoMensaje::Atencion);
  return false;
}

}  // namespace

void TFormSaleCombus::EliminarRegistro() {
  if (!DerechoEliminar(ctx_)) return;
  const int codigo = app::lists::CodigoLineaActual(*grid_);
  // A code of 0 or less means there is no current issue to delete, as happens with an empty grid.
  if (codigo <= 0) {
    common::MostrarMensaje("Error al eliminar Salidas de Combustible.",
                           "La base de datos de Salidas de Combustible está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  // Reloading moves the current row to the last one, so it is done only when the issue was
  // deleted.
  if (EliminarSalida(ctx_, codigo)) Llenar();
}

void TFormSaleCombus::EliminarTodos() {
  if (!DerechoEliminar(ctx_)) return;
  // The callback lets the deletion open the filter dialog on a criteria copy of its own. The
  // outcome is not checked here, so the grid is reloaded in any case.
  EliminarTodasSalidas(ctx_, criterios_,
                       [this](TCriteriosSalidaCombus& copia) { return DialogoFiltro(copia); });
  Llenar();
}

}  // namespace fuel
