/*
 * Provides the common list window of the warehouse: a toolbar, a grid of records, and a panel with
 * the amounts and notes of the current row. FormShow reads the saved order and filter and then
 * calls Llenar, which opens the rows, fills the grid and updates the count, total and detail. Rows
 * come either from a query loaded into memory or from a table the grid reads as it paints,
 * depending on the definition. The record's CODIGO links the parts, since the current row, the
 * search and the detail are all found by it. Sorting saves the new order and goes through Llenar
 * again, and derived forms supply the filter and the total.
 */
#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/form_lista_almacen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <string>

#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/informe_stock.h"
#include "app/warehouse/salidas.h"
#include "app/warehouse/vista_tabla.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/flow_layout.h"
#include "platform/grid/header_titles.h"
#include "platform/ini_file.h"

namespace warehouse {

TFormListaAlmacen::TFormListaAlmacen(const calc::CalcContext& ctx, TDefinicionLista definicion, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), def_(std::move(definicion)) {
  setObjectName(def_.clase);
  setWindowTitle(def_.titulo);
  auto* raiz = new QVBoxLayout(this);
  // The toolbar wraps onto further rows rather than clipping its buttons.
  barra_ = new platform::TFlowLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  num_reg_->setStyleSheet("color: navy; font-weight: bold;");
  barra_->addWidget(num_reg_);
  // The stretch stays the last item. Later widgets are inserted at count() - 1, just before it,
  // which keeps the buttons together on the left.
  barra_->addStretch(1);
  grid_ = new TRejillaDatos(this);
  grid_->setObjectName(def_.rejilla);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  // Grid columns are created in the order of the definition, so one number serves as an index into
  // both; OrdenarPor and the bold titles rely on it.
  for (const TColumnaLista& c : def_.columnas) columnas_rejilla_.push_back({c.campo, c.titulo, c.importe});
  PrepararRejilla(*grid_, columnas_rejilla_);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  barra_->insertWidget(barra_->count() - 1, BotonOcultarColumnas(this, *columnas_));
  auto* abajo = new QHBoxLayout;
  detalle_ = new QLabel(this);
  detalle_->setObjectName("PnlDetalle");
  detalle_->setWordWrap(true);  // the line's nine amounts on a narrow window
  notas_ = new QPlainTextEdit(this);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(70);
  abajo->addWidget(detalle_, 2);
  abajo->addWidget(notas_, 1);
  info_ = new QLabel(this);
  info_->setObjectName("PnlInfo");
  info_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  info_->setStyleSheet("color: maroon; font-weight: bold;");
  raiz->addLayout(barra_);
  raiz->addWidget(grid_, 1);
  raiz->addLayout(abajo);
  raiz->addWidget(info_);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormListaAlmacen::OrdenarPor);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarDetalle(); });
}

// The name is also the key by which Boton finds the button later.
QPushButton* TFormListaAlmacen::NuevoBoton(const char* nombre, const QString& texto) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(nombre);
  barra_->insertWidget(barra_->count() - 1, b);
  return b;
}

// Gives null when the form has no button of that name, so callers must check, as Llenar does.
QPushButton* TFormListaAlmacen::Boton(const char* nombre) const { return findChild<QPushButton*>(nombre); }

// The qualified name is needed because this member hides the free function of the same name.
bool TFormListaAlmacen::ConDerecho(bool derecho) const { return warehouse::ConDerecho(ctx_, derecho); }

int TFormListaAlmacen::CodigoActual() const { return grid_->Codigo(grid_->currentRow()); }

// The order and the filter must be read before Llenar, which uses both. The saved order is cut to
// 60 characters.
void TFormListaAlmacen::FormShow() {
  ctx_.estado->PantallaActual = def_.pantalla;
  indice_ = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString(def_.seccion, def_.clave_indice, {}).left(60);
  LeerFiltro();
  Llenar();
  columnas_->Aplicar();
  // The newest rows last, the last one current.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  grid_->setFocus();
}

TFormListaAlmacen::~TFormListaAlmacen() = default;

// Returns the definition's own text, not the saved one. A saved name that belongs to no column
// gives null, and the table is then opened with an empty index name.
const char* TFormListaAlmacen::IndiceOrden() const {
  for (const TColumnaLista& c : def_.columnas) {
    if (c.indice != nullptr && indice_ == c.indice) return c.indice;
  }
  return nullptr;
}

// The filter's lines go in first because Order By must come after Where. A query sorts by field,
// so the index name is translated back to its column: "Orden_Ref" in the entries history gives
// "Order By REFERENCIA".
void TFormListaAlmacen::ConsultaLista(calc::TConsulta& q) {
  AplicarFiltro(q);
  const char* orden = nullptr;
  for (const TColumnaLista& c : def_.columnas) {
    if (c.indice != nullptr && indice_ == c.indice) orden = c.campo;
  }
  if (orden != nullptr) q.Linea(std::string("Order By ") + orden);
}

engine::TDataSet& TFormListaAlmacen::AbrirFilas() {
  if (!def_.filas_al_pintar) {
    // Each fill makes a new query and destroys the previous one, so nothing may still be reading
    // the old rows at this point; Llenar empties the grid first for that reason.
    lista_ = std::make_unique<calc::TConsulta>(ctx_, calc::TBase::Principal);
    lista_->Linea(std::string("Select * Into Memory DbLista from ") + def_.tabla);
    ConsultaLista(*lista_);
    return lista_->Abrir();
  }
  // The table object is created once and kept. Later calls only apply the current index and filter
  // to it.
  if (!tabla_) {
    tabla_ = std::make_unique<calc::TTabla>(ctx_, calc::TBase::Principal, def_.tabla, false);
    // A grid row brings its code and the grid's columns; the text search
    // and the detail panel read the whole record of the rows they look at.
    std::string campos = "CODIGO";
    for (const TColumnaLista& c : def_.columnas) campos += std::string(";") + c.campo;
    tabla_->t().SetRowFields(campos);
  }
  engine::TEngineTable& t = tabla_->t();
  const char* orden = IndiceOrden();
  const std::string indice = orden != nullptr ? orden : "";
  const std::string filtro = calc::Ansi(CondicionTabla());
  return AbrirVistaTabla(t, indice, filtro);
}

// Gives null until the first fill, which Buscar has to allow for. Pointers taken from here do not
// survive the next Llenar in query mode.
engine::TDataSet* TFormListaAlmacen::Filas() const {
  if (tabla_ && tabla_->t().Active()) return &tabla_->t();
  if (lista_) return &lista_->q();
  return nullptr;
}

// Finding the row moves the dataset to that record, and -1 means it is not there. Record numbers
// start at 1 and grid rows at 0, so RecNo 5 is row 4.
int TFormListaAlmacen::FilaDe(engine::TDataSet& filas, int codigo) {
  if (codigo <= 0 || !filas.Locate("CODIGO", codigo)) return -1;
  // A filtered table in an index's order numbers its rows by their place
  // in the index, the rows the filter leaves out included: there the grid
  // reads the rows down to it (the grid's columns only). Elsewhere the row
  // number is its place, and no row above it is read.
  if (&filas == Filas() && tabla_ && tabla_->t().Filtered() && !tabla_->t().IndexName().empty())
    return grid_->FilaDeCodigo(codigo);
  return filas.RecNo() > 0 ? static_cast<int>(filas.RecNo() - 1) : -1;
}

void TFormListaAlmacen::Buscar(bool repetir) {
  engine::TDataSet* datos = Filas();
  if (!common::HayRegistros(grid_->rowCount()) || datos == nullptr) return;
  engine::TDataSet& filas = *datos;
  // The search starts from the grid's row (a new one from the first).
  if (const int actual = CodigoActual(); actual > 0) filas.Locate("CODIGO", actual);
  // After a hit the dataset stands on the record found, and its code is turned back into a grid
  // row. The bounds check keeps a row number outside the grid from being selected.
  if (kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QString::fromUtf8(def_.busqueda))) {
    const int fila = FilaDe(filas, calc::Entero(filas.FieldByName("CODIGO")));
    if (fila >= 0 && fila < grid_->rowCount()) grid_->setCurrentCell(fila, 0);
  }
  // Called directly because the grid sends no change signal when the match is on the row already
  // current.
  MostrarDetalle();
}

void TFormListaAlmacen::Llenar() {
  // Must be read before the grid is emptied, since afterwards there is no current row to take the
  // code from.
  const int actual = CodigoActual();
  // The grid lets go of the rows before they close or change.
  grid_->Mostrar(nullptr, columnas_rejilla_, "CODIGO");
  engine::TDataSet& r = AbrirFilas();
  // In the painting mode the grid keeps reading from `r`. Otherwise the cells are filled now, and
  // each carries its record's code in UserRole.
  const int filas = def_.filas_al_pintar
                        ? grid_->Mostrar(&r, columnas_rejilla_, "CODIGO")
                        : LlenarRejilla(*grid_, lista_->q(), columnas_rejilla_,
                                        [](QTableWidgetItem& celda, const engine::TDataSet& f) {
                                          celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
                                        });
  // The current row stays; the last row when it is gone.
  int fila_actual = filas > 0 ? FilaDe(r, actual) : -1;
  // With 10 rows and the old one gone this selects row 9. With no rows it stays at -1 and nothing
  // is selected.
  if (fila_actual < 0) fila_actual = filas - 1;
  if (fila_actual >= 0) grid_->setCurrentCell(fila_actual, 0);
  // Every title bold but the sorting column's.
  int normal = -1;
  for (int c = 0; c < static_cast<int>(def_.columnas.size()) && normal < 0; ++c) {
    if (def_.columnas[c].indice != nullptr && indice_ == def_.columnas[c].indice) normal = c;
  }
  platform::grid::BoldTitlesBut(*grid_, normal);
  num_reg_->setText(QString::number(filas));
  const std::optional<TCurrency> total = Total();
  info_->setText(total ? TextoTotalSalidas(*total) : QString());
  // Lists without this button are allowed, hence the null check.
  if (QPushButton* quitar = Boton("BtnEliminarFiltro")) quitar->setEnabled(HayFiltro());
  MostrarDetalle();
}

// The header reports the logical column, so the lookup still holds if columns are shown in another
// order. A column without an index keeps the present order, and the list is read again all the
// same.
void TFormListaAlmacen::OrdenarPor(int columna) {
  if (columna < 0 || columna >= static_cast<int>(def_.columnas.size())) return;
  if (const char* indice = def_.columnas[columna].indice) indice_ = indice;
  platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteString(def_.seccion, def_.clave_indice, indice_);
  Llenar();
}

void TFormListaAlmacen::MostrarDetalle() {
  const int codigo = CodigoActual();
  if (codigo == 0) {
    detalle_->clear();
    notas_->clear();
    return;
  }
  // The record is read again by its code because the grid's rows may hold only the listed columns,
  // while the panel needs the remaining amounts and the notes.
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbFila from ") + def_.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  const calc::TTasas tasas(ctx_);
  const auto m = [&](const char* campo) { return TextoImporte(LeerMonedaCero(q.Campo(campo))); };
  // Some tables store the rate itself and others a code for it. The definition says which, and a
  // code is looked up among the taxes or the discounts according to `impuesto`.
  const auto tasa = [&](const char* campo, bool impuesto) {
    if (def_.tasas_en_porcentaje) return m(campo);
    const int codigo = calc::Entero(q.Campo(campo));
    return TextoImporte(impuesto ? tasas.Impuesto(codigo) : tasas.Descuento(codigo));
  };
  // All nine values go in a single arg call, which replaces the markers in one pass, so text
  // inside a value cannot be taken for a marker. The "% " in the labels is not followed by a digit
  // and stays as written.
  detalle_->setText(
      QString("Cantidad: %1  Precio: %2  Importe: %3  % Descto.: %4  Descto.: %5  Base Imponible: %6  "
              "% Impuestos: %7  Impuestos: %8  Total: %9")
          .arg(m("CANTIDAD"), m("PRECIO"), m("IMPORTE"), tasa("TIPO_DESCUENTO", false), m("DESCUENTO"),
               m("BASE_IMPONIBLE"), tasa("TIPO_IMPUESTO", true), m("IMPUESTOS"), m("TOTAL")));
  notas_->setPlainText(calc::Texto(q.Campo(def_.campo_notas)));
}

}  // namespace warehouse
