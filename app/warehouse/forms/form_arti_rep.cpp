/*
 * Shows the spare parts of StockRep in a grid, as a modal dialog from which one is picked.
 * ElegirArticuloAlmacen creates the window, runs it and returns the picked code. FormShow resets
 * the state and calls Llenar, which queries with the filter and the saved order, fills the grid
 * and chooses the current row; sorting, adding and editing end in Llenar again, with the code of
 * the article to stay on. An article is followed by its CODIGO, kept in the cells' user data,
 * because its row number can change with each refill.
 */
#include "app/warehouse/forms/form_arti_rep.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/ficheros_articulo.h"
#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/pagina_almacen.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"
#include "platform/ini_file.h"

namespace warehouse {
namespace {

// The order of these rows is the order of the grid's columns: OrdenarPor uses the clicked column
// as an index into this table.
constexpr TColumnaRejilla kColumnas[] = {
    {"REFERENCIA", "Referencia", false}, {"ARTICULO", "Artículo", false}, {"CANTIDAD", "Cantidad", true},
    {"S_MARCA_ARTI", "Marca", false},    {"S_MODELO_ARTI", "Modelo", false}, {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida", false},         {"S_PROVEEDOR", "Proveedor", false},
};

// The orders a column title chooses.
constexpr TOrdenColumna kOrdenes[] = {{"REFERENCIA", "Orden_Referencia"}, {"ARTICULO", "Orden_Articulo"},
                                      {"TIPO", "Orden_Tipo"},             {"MEDIDA", "Orden_Medida"},
                                      {"S_PROVEEDOR", "Orden_Proveedor"}};

}  // namespace

TFormArtiRep::TFormArtiRep(const calc::CalcContext& ctx, TFiltroStock filtro, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      filtro_(std::move(filtro)),
      orden_(QStringLiteral("ArtiRep"), QStringLiteral("OrdenIndice"), kOrdenes) {
  setObjectName("TFormArtiRep");
  setWindowTitle("Repuestos");
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  // Makes an action and its button as a pair: the button triggers the action and follows its
  // enabled state. The rest of the class therefore switches the action alone.
  const auto accion = [this, barra](const char* nombre, const QString& texto, const char* boton,
                                    const QString& pista) {
    auto* a = new QAction(texto, this);
    a->setObjectName(nombre);
    addAction(a);
    auto* b = new QPushButton(pista, this);
    b->setObjectName(boton);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    // The changed signal reports later changes only; this line copies the state the action starts
    // with.
    b->setEnabled(a->isEnabled());
    barra->addWidget(b);
    return a;
  };
  connect(accion("AccionAnadeRep", "Añadir Repuesto al Stock", "BtnAnadir", "Añadir Registro"), &QAction::triggered,
          this, &TFormArtiRep::AnadirArticulo);
  connect(accion("AccionEditaRep", "Editar Repuesto del Stock", "BtnEditar", "Editar Registro"), &QAction::triggered,
          this, &TFormArtiRep::EditarArticulo);
  connect(accion("AccionBuscaRep", "Buscar Repuesto", "BtnBuscar", "Buscar"), &QAction::triggered, this,
          [this] { Buscar(false); });
  repite_buscar_ =
      accion("AccionRepiteBuscarRep", "Repetir Busqueda", "BtnRepetirBuscar", "Repetir Busqueda");
  connect(repite_buscar_, &QAction::triggered, this, [this] { Buscar(true); });
  ver_documento_ =
      accion("AccionDocEscaneadoA", "Ver Documento Escaneado", "BtnDocEscaneado", "Ver documento escaneado");
  connect(ver_documento_, &QAction::triggered, this, &TFormArtiRep::VerDocumento);
  ver_imagenes_ = accion("AccionAmpliarImagen1", "Ver Imágenes", "BtnImagenes", "Ver Imágenes");
  connect(ver_imagenes_, &QAction::triggered, this, &TFormArtiRep::VerImagenes);
  barra->addStretch(1);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("GridArtiRep");
  grid_->setToolTip("Un CLICK para Aceptar, Escape para Cancelar");
  PrepararRejilla(*grid_, kColumnas);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  // Goes in before the last entry, the stretch, so it stays next to the other buttons: a label,
  // six buttons and the stretch make 8 entries, and the index is 7.
  barra->insertWidget(barra->count() - 1, BotonOcultarColumnas(this, *columnas_));
  // The grid holds the focus and receives the keys first, so the dialog has to filter its events
  // to give them another meaning.
  grid_->installEventFilter(this);
  auto* botones = new QHBoxLayout;
  auto* aceptar = new QPushButton("&Aceptar", this);
  aceptar->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BtnCancelar");
  botones->addStretch(1);
  botones->addWidget(aceptar);
  botones->addWidget(cancelar);
  botones->addStretch(1);
  raiz->addLayout(barra);
  raiz->addWidget(grid_, 1);
  raiz->addLayout(botones);
  // One click both selects and closes the dialog. The movement keys change the current row without
  // choosing it, which is how a user reaches a row to edit it or to see its files.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int fila, int) { Elegir(fila); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormArtiRep::OrdenarPor);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ActivarFicheros(); });
  connect(aceptar, &QPushButton::clicked, this, [this] { Elegir(grid_->currentRow()); });
  connect(cancelar, &QPushButton::clicked, this, &TFormArtiRep::Cancelar);
}

TFormArtiRep::~TFormArtiRep() = default;

// Clears the earlier pick so that a second showing cannot return it, and keeps the repeat search
// off until a first search has run. The order must be read before Llenar, which puts it in the
// query.
void TFormArtiRep::FormShow() {
  elegido_ = 0;
  repite_buscar_->setEnabled(false);
  orden_.Leer(ctx_.estado->RutaConfigIni());
  Llenar(0);
  columnas_->Aplicar();
  grid_->setFocus();
}

// codigo_actual is the article to stay on. If it is not among the new rows, for example because
// the filter leaves it out, the first row becomes current; an empty result leaves no current row
// to set.
void TFormArtiRep::Llenar(int codigo_actual) {
  const QString filtro = TextoFiltroStock(filtro_, ctx_.Config().Familia_Repu);
  // The old query is destroyed before the new one is built. Assigning directly would have both
  // alive for a moment, each with a memory table named DbArtiRep.
  filas_.reset();
  filas_ = std::make_unique<calc::TConsulta>(
      ctx_, calc::TBase::Principal,
      std::initializer_list<std::string_view>{"Select * Into Memory DbArtiRep from StockRep"});
  calc::TConsulta& q = *filas_;
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  orden_.Ordenar(q);
  engine::TEngineQuery& r = q.Abrir();
  const int filas = LlenarRejilla(*grid_, r, kColumnas, [](QTableWidgetItem& celda, const engine::TDataSet& f) {
    celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
  });
  num_reg_->setText(QString::number(filas));
  // With codes 4, 9 and 15 and codigo_actual 9, the loop ends on row 1; with 20 nothing matches
  // and row 0 stays. No rows gives -1, which skips setCurrentCell.
  int actual = filas > 0 ? 0 : -1;
  for (int i = 0; i < filas; ++i) {
    if (CodigoFila(i) == codigo_actual) actual = i;
  }
  if (actual >= 0) grid_->setCurrentCell(actual, 0);
  // Called directly because currentCellChanged is not emitted when the current cell stays where it
  // was, as when row 0 is current before and after the refill but now holds another article.
  ActivarFicheros();
  MarcarOrden(*grid_, kColumnas, orden_.Campo());
}

// Callers pass currentRow(), which is -1 when nothing is current, and take a result of 0 as no
// article.
int TFormArtiRep::CodigoFila(int fila) const { return CodigoFilaRejilla(*grid_, fila); }

// Without an article under the row the dialog stays open with elegido_ at 0, so pressing Aceptar
// on an empty grid does nothing.
void TFormArtiRep::Elegir(int fila) {
  elegido_ = CodigoFila(fila);
  if (elegido_ == 0) return;
  accept();
}

void TFormArtiRep::Cancelar() {
  elegido_ = 0;
  reject();
}

void TFormArtiRep::OrdenarPor(int columna) {
  if (columna < 0 || columna >= grid_->columnCount()) return;
  // sectionClicked reports the logical column, so the index into kColumnas holds even where
  // columns have been moved on screen.
  orden_.Elegir(kColumnas[columna].campo, ctx_.estado->RutaConfigIni());
  // The argument is evaluated before the refill starts, so the code comes from the old rows and
  // the selection follows the article to its new position.
  Llenar(CodigoFila(grid_->currentRow()));
}

void TFormArtiRep::AnadirArticulo() {
  const int nuevo = MostrarEditorArticulo(ctx_, TModoEdicion::Anadir, 0, this);
  // A positive result is the code of the new article, which becomes the current one; otherwise the
  // selection stays on the article that was current before.
  Llenar(nuevo > 0 ? nuevo : CodigoFila(grid_->currentRow()));
}

void TFormArtiRep::EditarArticulo() {
  // Read before the editor opens and used again for the refill, which runs however the editor was
  // closed.
  const int codigo = CodigoFila(grid_->currentRow());
  EditarArticuloActual(ctx_, TModoEdicion::Editar, codigo, this);
  Llenar(codigo);
}

// The search works over the query behind the grid, which is why filas_ stays alive after Llenar.
// buscar_ is handed to each search, first or repeated, so its contents carry over from one call to
// the next.
void TFormArtiRep::Buscar(bool repetir) {
  if (filas_ == nullptr || !common::HayRegistros(grid_->rowCount())) return;
  BuscarEnRejilla(*grid_, filas_->q(), repetir, buscar_, this);
  if (!repetir) repite_buscar_->setEnabled(true);
}

namespace {
// The current article's files (empty texts when there is none).
struct TFicheros {
  QString documento, imagen1, imagen2;
};
// Asks the table by code on each call and does not use the grid's query, so it reflects what the
// table holds now. The fields come back as texts of their own, so q can go at the end of the
// function.
TFicheros FicherosArticulo(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta q(
      ctx, calc::TBase::Principal,
      {"Select Doc_Escaneado, Imagen1, Imagen2 Into Memory DbFicheros from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  return {calc::Texto(q.Campo("Doc_Escaneado")), calc::Texto(q.Campo("Imagen1")),
          calc::Texto(q.Campo("Imagen2"))};
}
}  // namespace

void TFormArtiRep::VerDocumento() {
  VerDocumentoEscaneado(FicherosArticulo(ctx_, CodigoFila(grid_->currentRow())).documento);
}

void TFormArtiRep::VerImagenes() {
  const TFicheros f = FicherosArticulo(ctx_, CodigoFila(grid_->currentRow()));
  VerImagenesArticulo(f.imagen1, f.imagen2);
}

void TFormArtiRep::ActivarFicheros() {
  // The stock screen shows the article's pictures and document itself.
  const bool stock = ctx_.estado->PantallaActual == kPantallaStock;
  const int codigo = CodigoFila(grid_->currentRow());
  // On the stock screen, or with no current article, the query is skipped and the empty texts
  // switch both actions off. This runs at each change of the current cell, so moving through the
  // list costs one small query per step. One picture out of two is enough to enable the images
  // action.
  const TFicheros f = stock || codigo == 0 ? TFicheros{} : FicherosArticulo(ctx_, codigo);
  ver_documento_->setEnabled(!f.documento.isEmpty());
  ver_imagenes_->setEnabled(!f.imagen1.isEmpty() || !f.imagen2.isEmpty());
}

// Escape cancels, the movement keys go on to the grid, and Enter or a key that produces text picks
// the current row. Space yields " " and so picks; F5 or Shift alone yields no text and passes
// through to the base class.
bool TFormArtiRep::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grid_ && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Escape) {
      Cancelar();
      return true;
    }
    const bool mover = tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_PageUp ||
                       tecla->key() == Qt::Key_PageDown || tecla->key() == Qt::Key_Home || tecla->key() == Qt::Key_End;
    if (!mover && (!tecla->text().isEmpty() || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
      Elegir(grid_->currentRow());
      // Returning true stops the key here, even when Elegir found no article, so neither the grid
      // nor the dialog handles it a second time.
      return true;
    }
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

int ElegirArticuloAlmacen(const calc::CalcContext& ctx, const TFiltroStock& filtro, QWidget* owner) {
  auto picker = common::CrearFormulario<TFormArtiRep>(ctx, filtro, owner);
  // Closing the window in a way that does not accept it gives 0, so callers need to test a single
  // value for nothing chosen.
  if (picker->ShowModal() != QDialog::Accepted) return 0;
  return picker->Elegido();
}

}  // namespace warehouse
