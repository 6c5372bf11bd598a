/*
 * Shows the spare parts stock: the families on the left when they are in use, the articles on the
 * right, and the current article's figures, pictures and notes below. vista_ holds the chosen
 * family, filter and order and opens the table; the handlers change vista_ and then call
 * LlenarFamilias and Llenar to redraw the grids from it. Llenar ends in MostrarNotas, which caches
 * the current article in actual_ for the picture and document viewers. The actions are created in
 * the constructor and found again by object name, and the toolbar buttons follow their state.
 * Editing, adding and deleting articles check the user's rights first.
 */
#include "app/warehouse/forms/form_stock_repu.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/calc/calc_datos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/warehouse/ficheros_articulo.h"
#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/form_buscar_stock_todos.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/pagina_almacen.h"
#include "app/warehouse/salidas.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/flow_layout.h"
#include "platform/ini_file.h"

namespace warehouse {
namespace {

// A column's position here is its number in the grid; OrdenarPor uses it to get from a clicked
// title to the field to sort by.
constexpr TColumnaRejilla kColumnas[] = {
    {"REVISADO", "Revisado", false, false, true},
    {"FECHA_REV", "Fecha", false, true},
    {"REFERENCIA", "Referencia", false},
    {"ARTICULO", "Artículo", false},
    {"CANTIDAD", "Cantidad", true},
    {"S_MARCA_ARTI", "Marca", false},
    {"S_MODELO_ARTI", "Modelo", false},
    {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida Artículo", false},
    {"MEDIDA_NEU", "Medida Rueda", false},
    {"S_PROVEEDOR", "Proveedor", false},
    {"ESTANTERIA", "Estantería", false},
    {"FILA", "Fila", false},
    {"COLUMNA", "Columna", false},
    {"CAJA", "Caja", false},
};

const QString kSeccion = QStringLiteral("StockRepu");
// Limits applied to the saved width of the families panel when the window is shown.
constexpr int kFamiliaMin = 330;
constexpr int kFamiliaMax = 500;

// The panel under the list: label and the article's figure.
struct TCifra {
  const char* etiqueta;
  const char* nombre;
  // A pointer to member, so one loop in MostrarNotas can read every figure from whichever article
  // is current.
  std::optional<TCurrency> TNotasArticulo::*valor;
};
// The sequence decides the place on screen: the constructor lays the figures out five to a column,
// so inserting one shifts those after it.
const TCifra kCifras[] = {
    {"Cantidad:", "DbCantidad", &TNotasArticulo::cantidad},
    {"Precio:", "DbPrecio", &TNotasArticulo::precio},
    {"Importe:", "DbImporte", &TNotasArticulo::importe},
    {"% Descto.:", "DbTipoDescuento", &TNotasArticulo::tipo_descuento},
    {"Descto.:", "DbDescuento", &TNotasArticulo::descuento},
    {"Base Imponible:", "DbBaseImponible", &TNotasArticulo::base_imponible},
    {"% Impuestos:", "DbTipoImpuesto", &TNotasArticulo::tipo_impuesto},
    {"Impuestos:", "DbImpuestos", &TNotasArticulo::impuestos},
    {"Total:", "DbTotal", &TNotasArticulo::total},
    {"Stock Mínimo:", "DbStockMinimo", &TNotasArticulo::stock_minimo},
};

// The stock filter's criteria, also the first ones of the stock reports'
// dialog, with the hints of their remove buttons.
std::vector<TCriterioAlmacen> CriteriosStock(int& familia, int& articulo, int& proveedor, QDate& del, QDate& al,
                                             QString& revisado, QString& existencias) {
  using T = TCriterioAlmacen::TTipo;
  // The entries hold pointers to the caller's variables, where the dialog leaves the choices.
  // Those variables must outlive the returned vector.
  std::vector<TCriterioAlmacen> criterios = {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProv", "Proveedores", "PROVEEDOR", false, &proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &al},
      {T::SiNo, " Revisado ", "RgRevisado", nullptr, nullptr, nullptr, false, nullptr, nullptr, &revisado},
      {T::SiNo, " Con Existencias ", "RgExistencias", nullptr, nullptr, nullptr, false, nullptr, nullptr,
       &existencias},
  };
  // The hints go by position, so they must be kept in step with the list above. The two yes/no
  // criteria at the end have no remove button and get none.
  criterios[0].pista = "Eliminar Filtro Familia de repuestos";
  criterios[1].pista = "Eliminar Filtro Artículo";
  criterios[2].pista = "Eliminar Filtro";
  criterios[3].pista = "Eliminar Filtro Fecha";
  criterios[4].pista = "Eliminar Filtro Fecha";
  return criterios;
}

}  // namespace

// Builds the widgets, actions and connections but loads no data; FormShow does that, once the
// view's state has been read.
TFormStockRepu::TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner, std::function<void()> mostrado,
                               TMostrarInforme mostrar)
    : common::tFormBase(owner),
      ctx_(ctx),
      mostrado_(std::move(mostrado)),
      mostrar_(std::move(mostrar)),
      vista_(ctx) {
  setObjectName("TFormStockRepu");
  setWindowTitle("Stock de Repuestos");
  auto* layout = new QVBoxLayout(this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("Splitter1");
  layout->addWidget(splitter_, 1);

  // The families.
  pnl_familia_ = new QWidget(splitter_);
  pnl_familia_->setObjectName("PnlFamilia");
  auto* capa_familia = new QVBoxLayout(pnl_familia_);
  capa_familia->setContentsMargins(0, 0, 0, 0);
  num_familias_ = new QLabel(pnl_familia_);
  num_familias_->setObjectName("PnlNumRegFamilia");
  capa_familia->addWidget(num_familias_);
  familias_ = new QTableWidget(pnl_familia_);
  familias_->setObjectName("GridFamiliaRepu");
  constexpr TColumnaRejilla kFamilia[] = {{"GRUPO", "Familia", false}};
  PrepararRejilla(*familias_, kFamilia);
  familias_->horizontalHeader()->setStretchLastSection(true);
  familias_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Enter on the grid is handled in eventFilter, which sees the key before the table does.
  familias_->installEventFilter(this);
  capa_familia->addWidget(familias_, 1);
  // The families go in first, as index 0 of the splitter: the sizes set in FormShow list the
  // families' width first.
  splitter_->addWidget(pnl_familia_);

  // The articles.
  auto* derecha = new QWidget(splitter_);
  auto* capa = new QVBoxLayout(derecha);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* barra = new platform::TFlowLayout;
  num_reg_ = new QLabel(derecha);
  num_reg_->setObjectName("PnlNumRegStock");
  barra->addWidget(num_reg_);
  grid_ = new TRejillaDatos(derecha);
  grid_->setObjectName("GridStockRep");
  PrepararRejilla(*grid_, kColumnas);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid_->installEventFilter(this);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);

  QAction* anadir = NuevaAccion("AccionAnadeArticulo", "Añadir", &TFormStockRepu::Anadir);
  anadir->setShortcut(Qt::Key_Insert);
  QAction* editar = NuevaAccion("AccionEditaArticulo", "Editar", &TFormStockRepu::Editar);
  QAction* eliminar = NuevaAccion("AccionEliminaArticulo", "Eliminar", &TFormStockRepu::Eliminar);
  eliminar->setShortcut(Qt::Key_Delete);
  QAction* imprimir = NuevaAccion("AccionImprimeFamilia", "Imprimir", &TFormStockRepu::Imprimir);
  // Passing nullptr leaves the action unconnected, because Buscar takes an argument; the lambda
  // below supplies it. The repeat and enlarge actions do the same.
  QAction* buscar = NuevaAccion("AccionBuscaRepuesto", "Buscar", nullptr);
  buscar->setShortcut(QKeySequence("Ctrl+B"));
  connect(buscar, &QAction::triggered, this, [this] { Buscar(false); });
  QAction* repetir = NuevaAccion("AccionRepiteBuscarRepuesto", "Repetir Busqueda", nullptr);
  connect(repetir, &QAction::triggered, this, [this] { Buscar(true); });
  QAction* filtro = NuevaAccion("AccionFiltroStock", "Filtro Stock", &TFormStockRepu::Filtrar);
  QAction* quitar = NuevaAccion("AccionEliminarFiltroStock", "Eliminar Filtro", &TFormStockRepu::EliminarFiltro);
  QAction* todos = NuevaAccion("AccionBucarTodos", "Buscar sin Filtros", &TFormStockRepu::BuscarSinFiltros);
  QAction* documento = NuevaAccion("AccionDocEscaneadoA", "Ver Documento Escaneado", &TFormStockRepu::VerDocumento);
  QAction* ocultar = new QAction("Ocultar/Visualizar Columnas", this);
  ocultar->setObjectName("AccionOcultarColumnas");
  connect(ocultar, &QAction::triggered, this, [this] { columnas_->OcultarVisualizar(this); });
  for (int i = 0; i < 2; ++i) {
    QAction* ampliar = NuevaAccion(i == 0 ? "AccionAmpliarImagen1" : "AccionAmpliarImagen2", "Ampliar Imagen", nullptr);
    connect(ampliar, &QAction::triggered, this, [this, i] { AmpliarImagen(i); });
  }
  QAction* anadir_grupo = NuevaAccion("AccionAnadeGrupo", "Añadir Familia", &TFormStockRepu::AnadirFamilia);
  anadir_grupo->setShortcut(Qt::Key_Insert);
  QAction* editar_grupo = NuevaAccion("AccionEditarGrupo", "Editar Familia", &TFormStockRepu::EditarFamilia);
  QAction* eliminar_grupo = NuevaAccion("AccionEliminaGrupo", "Eliminar Familia", &TFormStockRepu::EliminarFamilia);
  eliminar_grupo->setShortcut(Qt::Key_Delete);
  // Ins and Del act on the grid that has the focus.
  for (QAction* a : {anadir, eliminar}) {
    // Both grids use Ins and Del. With the default window-wide context the two actions on each key
    // would be ambiguous and Qt would run neither.
    a->setShortcutContext(Qt::WidgetShortcut);
    grid_->addAction(a);
  }
  for (QAction* a : {editar, buscar, repetir}) grid_->addAction(a);
  grid_->addAction(ocultar);
  addAction(ocultar);
  for (QAction* a : {anadir_grupo, editar_grupo, eliminar_grupo}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    familias_->addAction(a);
  }
  addAction(buscar);

  // The toolbar: buttons over the actions, hinted.
  const auto boton = [&](const char* nombre, const char* texto, const char* pista, QAction* accion) {
    // The button triggers the action, so a click, a shortcut and the context menu run the same
    // code and a disabled action also stops the button.
    auto* b = new QPushButton(texto, derecha);
    b->setObjectName(nombre);
    b->setToolTip(pista);
    barra->addWidget(b);
    connect(b, &QPushButton::clicked, accion, &QAction::trigger);
    // The button shows its action's state from the start, not only after
    // the action's first change.
    const auto seguir = [accion, b] {
      // Visibility is copied as well as the enabled state: when FormShow hides the search without
      // filters, its button disappears with it.
      b->setEnabled(accion->isEnabled());
      b->setVisible(accion->isVisible());
    };
    connect(accion, &QAction::changed, b, seguir);
    seguir();
    return b;
  };
  boton("BtnAnadir", "Añadir", "Añadir Registro", anadir);
  boton("BtnEditar", "Editar", "Editar Registro", editar);
  boton("BtnEliminar", "Eliminar", "Eliminar Registro", eliminar);
  boton("BtnImprimir", "Imprimir", "Imprimir", imprimir);
  boton("BtnFiltrar", "Filtrar", "Filtro", filtro);
  boton("BtnEliminarFiltro", "Eliminar Filtro", "Eliminar Filtro", quitar);
  boton("BtnBuscar", "Buscar", "Buscar en la Vista Actual", buscar);
  boton("BtnRepetirBuscar", "Repetir Busqueda", "Repetir Busqueda en Vista Actual", repetir);
  boton("BtnBuscarTodos", "Buscar en Stock", "Buscar en Stock", todos);
  boton("BtnDocEscaneado", "Documento", "Ver documento escaneado", documento);
  barra->addWidget(BotonOcultarColumnas(derecha, *columnas_));
  barra->addStretch(1);
  capa->addLayout(barra);
  capa->addWidget(grid_, 1);

  // The current article under the list.
  auto* notas = new QWidget(derecha);
  notas->setObjectName("PnlNotasStockRep");
  notas->setMinimumHeight(200);
  notas->setMaximumHeight(300);
  auto* capa_notas = new QHBoxLayout(notas);
  auto* cifras = new QGridLayout;
  int fila = 0;
  for (const TCifra& c : kCifras) {
    auto* valor = new QLabel(notas);
    valor->setObjectName(c.nombre);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Five rows to a column, and each figure takes two grid columns, label and value. The eighth,
    // fila 7, goes to row 7 % 5 = 2 with its label in column (7 / 5) * 2 = 2 and its value in
    // column 3.
    cifras->addWidget(new QLabel(QString::fromUtf8(c.etiqueta), notas), fila % 5, (fila / 5) * 2);
    cifras->addWidget(valor, fila % 5, (fila / 5) * 2 + 1);
    // Keeps the label with the member it shows, so MostrarNotas can fill it without knowing which
    // figure it is.
    cifras_.emplace_back(valor, c.valor);
    ++fila;
  }
  capa_notas->addLayout(cifras);
  for (int i = 0; i < 2; ++i) {
    imagenes_[i] = new QLabel(notas);
    imagenes_[i]->setObjectName(QString("Imagen%1").arg(i + 1));
    imagenes_[i]->setToolTip(i == 0 ? "Imagen 1 (Doble Click para Ampliar)" : "Imagen 2  (Doble Click para Ampliar)");
    imagenes_[i]->setFixedSize(160, 120);
    imagenes_[i]->setScaledContents(true);
    imagenes_[i]->setFrameShape(QFrame::Box);
    // QLabel has no double click signal, so the pictures are watched through the event filter.
    imagenes_[i]->installEventFilter(this);
    capa_notas->addWidget(imagenes_[i]);
  }
  auto* capa_memo = new QVBoxLayout;
  capa_memo->addWidget(new QLabel("Notas", notas));
  notas_ = new QPlainTextEdit(notas);
  notas_->setObjectName("DbmObservaciones");
  notas_->setReadOnly(true);
  capa_memo->addWidget(notas_, 1);
  capa_notas->addLayout(capa_memo, 1);
  capa->addWidget(notas);
  splitter_->addWidget(derecha);
  splitter_->setStretchFactor(1, 1);

  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFormStockRepu::Editar);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarNotas(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormStockRepu::OrdenarPor);
  connect(familias_, &QTableWidget::currentCellChanged, this, [this](int fila_actual) {
    // LlenarFamilias empties and refills this grid, which moves its current cell. Without this
    // test the refill itself would choose families and reload the articles.
    if (llenando_) return;
    vista_.ElegirFamilia(CodigoFilaRejilla(*familias_, fila_actual));
    // The current article's code is read before the refill, so it stays current if the new family
    // also lists it.
    Llenar(CodigoActual());
  });
  connect(familias_, &QTableWidget::cellDoubleClicked, this, &TFormStockRepu::EditarFamilia);
  // Sorting the families redraws their grid alone; the chosen family does not change, so the
  // articles need no reload.
  connect(familias_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
    vista_.OrdenarFamilias();
    LlenarFamilias();
  });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteInteger(kSeccion, "PnlFamilia", pnl_familia_->width());
  });
}

TFormStockRepu::~TFormStockRepu() = default;

// The form is the action's parent, which frees it and lets Accion find it by the name set here. A
// null method leaves the connection to the caller.
QAction* TFormStockRepu::NuevaAccion(const char* nombre, const QString& texto, void (TFormStockRepu::*ejecutar)()) {
  auto* a = new QAction(texto, this);
  a->setObjectName(nombre);
  if (ejecutar != nullptr) connect(a, &QAction::triggered, this, ejecutar);
  return a;
}

// findChild gives null for an unknown name and the callers use the result directly, so a name must
// match the one given in the constructor to the letter.
QAction* TFormStockRepu::Accion(const char* nombre) const { return findChild<QAction*>(nombre); }

void TFormStockRepu::FormShow() {
  ctx_.estado->PantallaActual = kPantallaStock;
  // The view is prepared first, because the questions asked of it below and both refills depend on
  // its state.
  vista_.Mostrar();
  const bool familias = vista_.ConFamilias();
  pnl_familia_->setVisible(familias);
  // The search without filters is offered only while the articles are split by family.
  Accion("AccionBucarTodos")->setVisible(familias);
  if (familias) {
    const int ancho = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadInteger(kSeccion, "PnlFamilia", 0);
    // A width never saved reads as 0 and becomes 330; a saved 700 becomes 500. The articles ask
    // for the whole window's width and the splitter scales both to the room there is.
    splitter_->setSizes({std::clamp(ancho, kFamiliaMin, kFamiliaMax), std::max(width(), 1)});
  }
  LlenarFamilias();
  Llenar(CodigoActual());
  columnas_->Aplicar();
  // There is nothing to repeat until Buscar has run once.
  Accion("AccionRepiteBuscarRepuesto")->setEnabled(false);
  if (mostrado_) mostrado_();
  grid_->setFocus();
}

int TFormStockRepu::CodigoActual() const { return grid_->Codigo(grid_->currentRow()); }

void TFormStockRepu::LlenarFamilias() {
  // Raised around the whole refill, as both emptying the grid and setting the current cell emit
  // the signal that would otherwise choose a family.
  llenando_ = true;
  familias_->setRowCount(0);
  int fila = 0;
  // With families off the grid stays empty and the counter shows 0.
  if (vista_.ConFamilias()) {
    for (const auto& [codigo, nombre] : vista_.Familias()) {
      familias_->insertRow(fila);
      auto* celda = new QTableWidgetItem(nombre);
      celda->setData(Qt::UserRole, codigo);
      familias_->setItem(fila, 0, celda);
      // Marks the family the view has chosen; if it is not in the list, no row is marked here.
      if (codigo == vista_.Familia()) familias_->setCurrentCell(fila, 0);
      ++fila;
    }
  }
  num_familias_->setText(QString::number(fila));
  llenando_ = false;
  ActivarFamilias();
}

// Editing and deleting need a family to act on. Adding is left out, since the first family has to
// be added from an empty list.
void TFormStockRepu::ActivarFamilias() {
  const bool hay = familias_->rowCount() > 0;
  Accion("AccionEditarGrupo")->setEnabled(hay);
  Accion("AccionEliminaGrupo")->setEnabled(hay);
}

// Opens the view's table again and shows it in the grid, with the article whose CODIGO is actual
// as the current one; 0 asks for the first row.
void TFormStockRepu::Llenar(int actual) {
  engine::TEngineTable& t = vista_.Abrir();
  const int filas = grid_->Mostrar(&t, kColumnas, "CODIGO");
  // The article that was current when it is still listed, else the first:
  // the rows are read down to it only when the view has it.
  int fila = actual > 0 && filas > 0 && t.Locate("CODIGO", actual) ? grid_->FilaDeCodigo(actual) : -1;
  // If the article stood in row 12 it is found there again; if the filter now leaves it out,
  // Locate fails, fila is -1 and row 0 is taken. With no rows fila stays at -1 and no cell is set.
  if (fila < 0 && filas > 0) fila = 0;
  if (fila >= 0) {
    // Its notes are shown once, below.
    const QSignalBlocker callar(grid_);
    grid_->setCurrentCell(std::clamp(fila, 0, filas - 1), 0);
  }
  num_reg_->setText(QString::number(filas));
  Accion("AccionEliminarFiltroStock")->setEnabled(vista_.Filtro().Hay());
  // The sorted column is the one in regular weight.
  MarcarOrden(*grid_, kColumnas, vista_.Orden().Campo());
  // Needed even when no row was chosen: it clears the panel of an empty list and disables the
  // actions that need an article.
  MostrarNotas();
}

void TFormStockRepu::MostrarNotas() {
  // Keeps the whole record, because AmpliarImagen and VerDocumento later take their file names
  // from it. It has to be renewed whenever the current row changes.
  actual_ = NotasArticulo(ctx_, CodigoActual());
  for (auto& [etiqueta, valor] : cifras_) {
    const std::optional<TCurrency>& v = actual_.*valor;
    // A figure without a value shows blank, which keeps it apart from a real zero.
    etiqueta->setText(v ? TextoImporte(*v) : QString());
  }
  const QString carpeta = ctx_.estado->RutaImagenes();
  for (int i = 0; i < 2; ++i) {
    const QString& fichero = i == 0 ? actual_.imagen1 : actual_.imagen2;
    const QString mostrada = CodigoActual() > 0 ? ImagenMostrada(fichero, carpeta) : QString();
    // The empty pixmap removes the previous article's picture.
    imagenes_[i]->setPixmap(mostrada.isEmpty() ? QPixmap() : QPixmap(mostrada));
  }
  notas_->setPlainText(actual_.observaciones);
  // Adding does not depend on a current article, so its action is not touched here.
  const bool hay = CodigoActual() > 0;
  Accion("AccionEditaArticulo")->setEnabled(hay);
  Accion("AccionEliminaArticulo")->setEnabled(hay);
  Accion("AccionDocEscaneadoA")->setEnabled(hay);
}

void TFormStockRepu::Anadir() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  // When families are in use an article has to go into one, so the editor is not opened until one
  // exists.
  if (vista_.ConFamilias() && familias_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "Debe añadir una Familia", common::TipoMensaje::Atencion);
    return;
  }
  const int nuevo = MostrarEditorArticulo(ctx_, TModoEdicion::Anadir, 0, this);
  // A positive result is the new article's code, which becomes current; otherwise the present one
  // is kept.
  Llenar(nuevo > 0 ? nuevo : CodigoActual());
}

void TFormStockRepu::Editar() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  // The code is taken before the editor opens, so the same article is made current again after the
  // refill, even if the edit moved it in the order.
  const int codigo = CodigoActual();
  EditarArticuloActual(ctx_, TModoEdicion::Editar, codigo, this);
  Llenar(codigo);
}

void TFormStockRepu::Eliminar() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  // The list is refilled only after a deletion took place. Llenar(0) goes to the first row, as the
  // deleted code can no longer be found.
  if (EditarArticuloActual(ctx_, TModoEdicion::Eliminar, CodigoActual(), this) > 0) Llenar(0);
}

void TFormStockRepu::Filtrar() {
  // The dialog works on a copy, so the view's filter stays as it was until the callback hands the
  // new one over.
  TFiltroStock f = vista_.Filtro();
  std::vector<TCriterioAlmacen> criterios =
      CriteriosStock(f.familia, f.articulo, f.proveedor, f.del, f.al, f.revisado, f.existencias);
  MostrarCriterios(
      "TFormFiltroStock", ctx_, "Criterios de filtrado", std::move(criterios),
      [&] {
        GuardarFiltroStock(ctx_.estado->RutaConfigIni(), f);
        // Saving and applying go together, so Config.ini and the view hold the same filter.
        vista_.FijarFiltro(f);
      },
      this);
  LlenarFamilias();
  Llenar(CodigoActual());
}

void TFormStockRepu::EliminarFiltro() {
  vista_.EliminarFiltro();
  Llenar(CodigoActual());
}

void TFormStockRepu::Buscar(bool repetir) {
  if (!common::HayRegistros(grid_->rowCount())) return;
  // The search runs over the view's table and not over the grid's cells, so without an open table
  // there is nothing to search.
  engine::TEngineTable* t = vista_.Filas();
  if (t == nullptr) return;
  // The search starts from the grid's row (a new one from the first).
  if (const int actual = CodigoActual(); actual > 0) t->Locate("CODIGO", actual);
  if (kit::BuscarTextoEnDatos(*t, repetir, buscar_, this, QStringLiteral("Repuestos"))) {
    // A match leaves the table on the found record; its CODIGO is turned into a grid row, which is
    // made current if the grid has it.
    const int fila = grid_->FilaDeCodigo(calc::Entero(t->FieldByName("CODIGO")));
    if (fila >= 0) grid_->setCurrentCell(fila, 0);
  }
  // A first search that finds nothing also enables the repeat.
  if (!repetir) Accion("AccionRepiteBuscarRepuesto")->setEnabled(true);
}

void TFormStockRepu::BuscarSinFiltros() {
  // The dialog gets a callback that looks the text up and says whether it was found, so it needs
  // no knowledge of the view or the grids.
  auto dialogo = common::CrearFormulario<TFormBuscarStockTodos>(
      [this](const QString& texto) { return BuscarReferencia(texto); }, this);
  dialogo->ShowModal();
}

bool TFormStockRepu::BuscarReferencia(const QString& texto) {
  // 0 means not found, and then both grids are left as they are. Otherwise they are redrawn from
  // the view and the article found becomes current.
  const int codigo = vista_.BuscarSinFiltros(texto);
  if (codigo == 0) return false;
  LlenarFamilias();
  Llenar(codigo);
  return true;
}

void TFormStockRepu::Imprimir() {
  using T = TCriterioAlmacen::TTipo;
  // The report starts from blank criteria of its own, so the filter on screen neither limits it
  // nor is changed by it.
  TCriteriosStock c;
  int todos = -1;
  std::vector<TCriterioAlmacen> criterios =
      CriteriosStock(c.familia, c.articulo, c.proveedor, c.del, c.al, c.revisado, c.existencias);
  // The four location texts differ only in label, control names and destination, and each
  // destination is a field of c.
  for (auto [etiqueta, control, boton, texto] :
       {std::tuple{"Estantería", "EditEstanteria", "BtnEliminaFiltroEstanteria", &c.estanteria},
        std::tuple{"Fila", "EditFila", "BtnEliminaFiltroFila", &c.fila},
        std::tuple{"Columna", "EditColumna", "BtnEliminaFiltroColumna", &c.columna},
        std::tuple{"Caja", "EditCaja", "BtnEliminaFiltroCaja", &c.caja}}) {
    criterios.push_back({T::Texto, etiqueta, control, boton, nullptr, nullptr, false, nullptr, nullptr, texto});
  }
  criterios.push_back({T::Opcion, "Todos los Reg. ", "RgTodos", nullptr, nullptr, nullptr, false, &todos, nullptr,
                       nullptr, 0, {"Familias", "Proveedores"}});
  // Row, column and box only within a shelf.
  for (TCriterioAlmacen& criterio : criterios) {
    // The string_view makes the comparisons below look at the text; comparing the char pointers
    // with literals would compare addresses.
    const std::string_view control = criterio.control;
    if (control == "EditFila" || control == "EditColumna" || control == "EditCaja")
      criterio.requiere = "EditEstanteria";
  }
  MostrarCriterios(
      "TFormFiltroListaStockRepu", ctx_, "Criterios de filtrado", std::move(criterios),
      [&] {
        // The names the subtitle prints.
        c.s_familia = ctx_.Config().Familia_Repu ? TextoDeCodigo(ctx_, "GruposRepu", "GRUPO", c.familia) : QString();
        c.s_proveedor = TextoDeCodigo(ctx_, "Proveedores", "PROVEEDOR", c.proveedor);
        ImprimirInformeStock(ctx_, c, static_cast<TTodosStock>(todos), mostrar_);
      },
      this, true);
}

// Opens the catalogue editor on a table of its own, separate from the one behind the grid, and
// then redraws both grids whether or not the editor was accepted.
void TFormStockRepu::AbrirFamilia(bool editar) {
  calc::TTabla tabla(ctx_, calc::TBase::Principal, "GruposRepu");
  // Editing acts on the table's current record, so it is first moved to the family chosen in the
  // view.
  if (vista_.Familia() > 0) tabla->Locate("CODIGO", vista_.Familia());
  catalogos::TListaCatalogo lista(ctx_, catalogos::Catalogo(catalogos::TCatalogo::GruposRepu), tabla.t());
  const auto abrir = [this](catalogos::TEditorCatalogo& editor) { catalogos::AbrirEdCatalogo(editor, this); };
  if (editar) {
    lista.Editar(abrir);
  } else {
    lista.Anadir(abrir);
    // The family added is the one on screen.
    if (ctx_.estado->DialogoAceptado && tabla->Active() && !tabla->IsEmpty())
      vista_.ElegirFamilia(tabla.Campo("CODIGO").AsInteger());
  }
  LlenarFamilias();
  Llenar(CodigoActual());
}

void TFormStockRepu::AnadirFamilia() { AbrirFamilia(false); }

void TFormStockRepu::EditarFamilia() {
  // A double click and Enter come here without going through the action, so its disabled state
  // does not cover them and the empty list is tested again.
  if (familias_->rowCount() == 0) return;
  AbrirFamilia(true);
}

void TFormStockRepu::EliminarFamilia() {
  // False means that no family was deleted, so the grids stay as they are. After a deletion the
  // first article listed becomes current.
  if (!vista_.EliminarFamilia()) return;
  LlenarFamilias();
  Llenar(0);
}

void TFormStockRepu::OrdenarPor(int columna) {
  if (columna < 0 || columna >= grid_->columnCount()) return;
  vista_.OrdenarPor(kColumnas[columna].campo);
  // The current article is kept through the new order, although its row number usually changes.
  Llenar(CodigoActual());
}

void TFormStockRepu::AmpliarImagen(int slot) {
  // Without a current article there is no file to open. The name comes from actual_, which
  // MostrarNotas keeps in step with the row.
  if (CodigoActual() == 0) return;
  VerDocumentoEscaneado(slot == 0 ? actual_.imagen1 : actual_.imagen2);
}

void TFormStockRepu::VerDocumento() {
  if (CodigoActual() == 0) return;
  VerDocumentoEscaneado(actual_.documento);
}

bool TFormStockRepu::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 2; ++i) {
      if (objeto == imagenes_[i]) {
        AmpliarImagen(i);
        // Returning true ends the event here; the label does not receive it.
        return true;
      }
    }
  }
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Key_Return is the main key and Key_Enter the one on the keypad; both open the editor of the
    // grid that has the focus.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      if (objeto == grid_) {
        Editar();
        // The key is consumed so that the table or the dialog does not act on it as well.
        return true;
      }
      if (objeto == familias_) {
        EditarFamilia();
        return true;
      }
    }
  }
  // Other events go on to the base class, so the form keeps its own filtering and the widgets
  // their normal behaviour.
  return common::tFormBase::eventFilter(objeto, evento);
}

}  // namespace warehouse
