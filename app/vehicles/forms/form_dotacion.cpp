/*
 * Shows the tools assigned to one vehicle and runs the actions on them. `pagina_` holds the rows,
 * their order and the filter; Llenar copies it into the grid and sets the buttons, so whatever
 * alters the page must be followed by Llenar. Adding, editing and deleting pass through Linea to
 * the replaceable `editor_`, while renewing has its own dialog. Both ways end in Cambio, which
 * reloads the page, refills the grid and then notifies LineasCambiadas.
 */
#include "app/vehicles/forms/form_dotacion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_acta.h"
#include "app/vehicles/forms/form_dotacion_filtro.h"
#include "app/vehicles/forms/form_dotacion_linea.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/vehicles/forms/form_histo_dotacion.h"
#include "common/controles_fecha.h"
#include "common/vista_previa.h"
#include "platform/flow_layout.h"

namespace vehicles {

TFormDotacion::TFormDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                             QWidget* owner)
    : TFormLineasVehiculo(ctx, owner),
      sesion_(sesion),
      vehiculo_(vehiculo),
      pagina_(ctx, vehiculo.codigo),
      editor_([this](warehouse::TModoEdicion modo, int linea) {
        return EditarLineaDotacion(ctx_, sesion_, vehiculo_, modo, linea, this);
      }) {
  setObjectName("TFormDotacion");
  setWindowTitle("Dotación de Herramientas");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  // Llenar looks up several of these buttons through Boton with the same strings and uses the
  // result unchecked, so a caption changed here has to change there too.
  AnadirBotonesAccion(*barra, *this,
                      {{"Añadir", [this] { Anadir(); }},
                       {"Editar", [this] { Editar(); }},
                       {"Eliminar", [this] { Eliminar(); }},
                       {"Renovar herramientas", [this] { Renovar(); }},
                       {"Filtro", [this] { Filtro(); }},
                       {"Eliminar Filtro", [this] { EliminarFiltro(); }},
                       {"Imprimir Acta de Entrega", [this] { ImprimirActa(); }},
                       {"Histórico", [this] { Historico(); }}});
  barra->addStretch(1);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  auto* partido = new QSplitter(Qt::Vertical, this);
  grid_ = new QTableWidget(partido);
  grid_->setObjectName("GridDotacion");
  PrepararRejillaLineas(*grid_, {"Fecha Alta", "Herramientas", "Cantidad", "Tipo", "Medida", "Precio", "Importe",
                                 "% Aplicado", "Impuestos", "Total"});
  notas_ = new QPlainTextEdit(partido);
  notas_->setObjectName("DbMemoNotas");
  notas_->setReadOnly(true);
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(120);
  layout->addLayout(barra);
  layout->addWidget(partido, 1);
  // Sorts by the title's text, not by its position, so renaming a column affects what
  // OrdenarPorColumna receives.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    pagina_.OrdenarPorColumna(grid_->horizontalHeaderItem(columna)->text());
    Llenar();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  columnas_ = new TColumnasLinea(ctx_, *grid_, QStringLiteral("GridDotacion"), QStringLiteral("fConfigGridDotacion"),
                                 true);
  // Grid row and index in Filas() are the same number, because Llenar adds one row per element in
  // order. With three lines, row 2 shows filas[2].notas; row -1, which Qt reports when no cell is
  // current, blanks the memo.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_.Filas();
    notas_->setPlainText(fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].notas
                                                                             : QString());
  });
}

// Null when no button has that object name.
QPushButton* TFormDotacion::Boton(const QString& nombre) const { return findChild<QPushButton*>(nombre); }

// An empty function is allowed: the refill then disables "Añadir", "Editar" and "Eliminar", and
// Linea does nothing.
void TFormDotacion::FijarEditorLinea(TEditorLinea editor) {
  editor_ = std::move(editor);
  Llenar();
}

// The page goes before Llenar, which only copies the rows the page already holds.
void TFormDotacion::FormShow() {
  columnas_->AplicarAlMostrar();
  pagina_.Mostrar();
  Llenar();
}

void TFormDotacion::Llenar() {
  VaciarRejillaLineas(*grid_);
  for (const TFilaDotacion& f : pagina_.Filas()) {
    AnadirFilaLinea(*grid_, f.codigo,
                    {common::TextoFecha(f.fecha_alta), f.herramienta, common::FormatearImporte(f.cantidad), f.tipo,
                     f.medida, common::FormatearImporte(f.precio), common::FormatearImporte(f.base),
                     common::FormatearImporte(f.tipo_impuesto), common::FormatearImporte(f.impuestos),
                     common::FormatearImporte(f.total)});
  }
  num_reg_->setText(QString::number(grid_->rowCount()));
  // Adding needs only an editor, so it works on an empty list; editing and deleting also need a
  // line. Renewing does not use `editor_` and depends on the lines alone.
  const bool hay = pagina_.HayLineas();
  Boton("Añadir")->setEnabled(static_cast<bool>(editor_));
  Boton("Editar")->setEnabled(editor_ && hay);
  Boton("Eliminar")->setEnabled(editor_ && hay);
  Boton("Renovar herramientas")->setEnabled(hay);
  Boton("Eliminar Filtro")->setEnabled(pagina_.FiltroActivo());
}

// The listener is called last, so it finds the page and the grid already up to date. It is
// optional and may be unset.
void TFormDotacion::Cambio() {
  pagina_.Refrescar();
  Llenar();
  if (LineasCambiadas) LineasCambiadas();
}

// The editor is tested first, so without one the page is not even asked. A new line has no code
// yet and is passed as 0; the other modes pass the code of the current row. Only a true result
// from the editor counts as a change.
void TFormDotacion::Linea(warehouse::TModoEdicion modo, TPaginaDotacion::TAccion accion) {
  if (!editor_ || !pagina_.PuedeEjecutar(accion)) return;
  if (editor_(modo, modo == warehouse::TModoEdicion::Anadir ? 0 : CodigoLineaActual(*grid_))) Cambio();
}

void TFormDotacion::Anadir() { Linea(warehouse::TModoEdicion::Anadir, TPaginaDotacion::TAccion::Anadir); }
void TFormDotacion::Editar() { Linea(warehouse::TModoEdicion::Editar, TPaginaDotacion::TAccion::Editar); }
void TFormDotacion::Eliminar() { Linea(warehouse::TModoEdicion::Eliminar, TPaginaDotacion::TAccion::Eliminar); }

// `renovada_` is cleared before the dialog and set only on acceptance, so a cancelled renewal
// leaves it false. When the page refuses the action the function returns earlier and the previous
// value stays. It is set before Cambio, so the LineasCambiadas listener already sees it true.
void TFormDotacion::Renovar() {
  if (!pagina_.PuedeEjecutar(TPaginaDotacion::TAccion::Renovar)) return;
  renovada_ = false;
  TRenovacionDotacion ren(ctx_, sesion_, CodigoLineaActual(*grid_));
  TFormRenovarDotacion form(ren, this);
  if (form.ShowModal() != QDialog::Accepted) return;
  renovada_ = true;
  Cambio();
}

// A filter changes which lines are seen, not the lines themselves, so this calls Llenar and not
// Cambio: LineasCambiadas is not notified. Cancelling the dialog keeps the filter in force.
void TFormDotacion::Filtro() {
  TFormFiltroDotacion form(ctx_, this);
  if (form.ShowModal() != QDialog::Accepted) return;
  pagina_.AplicarFiltro(form.Criterios());
  Llenar();
}

void TFormDotacion::EliminarFiltro() {
  pagina_.EliminarFiltro();
  Llenar();
}

void TFormDotacion::ImprimirActa() {
  if (!pagina_.PuedeEjecutar(TPaginaDotacion::TAccion::Acta)) return;
  // The record covers the rows now in the page and takes its date from the current one. With no
  // current row, currentRow() is -1 and row 0 is used, so its fecha_alta is the date; this relies
  // on the check above letting through only a page with at least one row.
  const int fila = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
  TInformeActaDotacion acta(ctx_, vehiculo_, pagina_.Filas(), pagina_.Filas()[static_cast<std::size_t>(fila)].fecha_alta);
  common::MostrarVistaPrevia(acta.Informe(), true, true);
}

// Nothing is reloaded afterwards: the history window receives only the context, not this page or
// its session.
void TFormDotacion::Historico() {
  TFormHistoDotacion form(ctx_, this);
  form.ShowModal();
}

}  // namespace vehicles
