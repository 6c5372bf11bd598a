/*
 * Builds one window for a document's lines, used either as an editor or as a read-only detail
 * grid, and keeps its grid, notes and actions in step with the list controller. Cambiar names the
 * document; Refrescar reads the lines and Mostrar puts them on screen. A hidden detail grid puts
 * the reading off with pendiente_ until FormShow. Anadir, Editar and Eliminar go through Abrir,
 * which runs the line dialog, repaints after a change and then calls tras_dialogo_.
 */
#include "app/kit/forms/form_lineas.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/lists/forms/columnas_lineas.h"
#include "platform/grid/header_titles.h"

namespace kit {

namespace {

// The totals groups at the right: their titles and label captions.
void CrearTotales(QHBoxLayout* fila, const TDescripcionLineas& d) {
  // A kind without label names gets no totals. Otherwise the fixed ranges below need at least 6
  // names, or 11 for external work.
  if (d.etiquetas.empty()) return;
  static const char* const kManoObra[] = {"Horas Trab.:", "Importe:", "Descuento:", "Base Impon:", "Impuestos:",
                                          "Total:"};
  static const char* const kMateriales[] = {"Importe:", "Descuento", "Base Impon:", "Impuestos:", "Total:"};
  // The range indexes d.etiquetas, while captions and grid rows count from 0: the materials group
  // takes names 6 to 10 and puts them in rows 0 to 4. The value labels start empty and carry the
  // object names by which Etiqueta finds them.
  auto grupo = [&](const QString& titulo, std::size_t desde, std::size_t hasta, const char* const* textos) {
    auto* caja = new QGroupBox(titulo);
    auto* rejilla = new QGridLayout(caja);
    for (std::size_t i = desde; i < hasta; ++i) {
      auto* valor = new QLabel;
      valor->setObjectName(d.etiquetas[i]);
      valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(QString::fromUtf8(textos[i - desde])), static_cast<int>(i - desde), 0);
      rejilla->addWidget(valor, static_cast<int>(i - desde), 1);
    }
    fila->addWidget(caja);
  };
  const bool externo = d.totales == kit::TTotalesLineas::TrabajoExterno;
  grupo(externo ? QStringLiteral(" Mano de obra  ") : QStringLiteral(" Total Mano de Obra "), 0, 6, kManoObra);
  if (externo) grupo(QStringLiteral(" Materiales  "), 6, 11, kMateriales);
}

}  // namespace

TFormLineas::TFormLineas(const calc::CalcContext& ctx, const char* nombre, TCrearLista crear, bool editor,
                         TDialogoLinea dialogo, std::function<void()> trasDialogo, std::vector<TBotonLista> extras,
                         QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      estado_(nombre),
      dialogo_(std::move(dialogo)),
      tras_dialogo_(std::move(trasDialogo)),
      detalle_(!editor) {
  // The controller is made over estado_, which is declared before lista_ and so outlives it.
  // Construir needs lista_ already set, because it reads the description from it.
  lista_ = crear(estado_);
  Construir(nombre, editor, extras);
}

void TFormLineas::Construir(const char* ventana, bool editor, const std::vector<TBotonLista>& extras) {
  const TDescripcionLineas& d = lista_->Descripcion();
  setObjectName(ventana);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  if (editor) {
    CrearBarra<TFormLineas>(this, raiz, "PnlNumReg",
                            {{"AccionAnadir", "Añadir", &TFormLineas::Anadir},
                             {"AccionEditar", "Editar", &TFormLineas::Editar},
                             {"AccionEliminar", "Eliminar", &TFormLineas::Eliminar}});
    // A kind's own buttons, before the stretch at the end.
    auto* barra = static_cast<QBoxLayout*>(raiz->itemAt(0)->layout());
    for (const TBotonLista& b : extras) {
      auto* boton = new QToolButton;
      boton->setObjectName(b.nombre);
      boton->setText(QString::fromUtf8(b.texto));
      connect(boton, &QToolButton::clicked, this, b.accion);
      // The position is counted again for each button, so the extras keep their order: with four
      // items in the bar the first goes in at 3 and the second at 4, the stretch staying last.
      barra->insertWidget(barra->count() - 1, boton);
    }
  }
  auto* cuerpo = new QHBoxLayout;
  raiz->addLayout(cuerpo, 1);
  auto* partido = new QSplitter(Qt::Vertical, this);
  cuerpo->addWidget(partido, 1);
  grid_ = new QTableWidget(0, static_cast<int>(d.columnas.size()), partido);
  grid_->setObjectName(d.rejilla);
  QStringList titulos;
  for (const TColumnaLinea& c : d.columnas) titulos << QString::fromUtf8(c.titulo);
  grid_->setHorizontalHeaderLabels(titulos);
  platform::grid::WidenToTitles(*grid_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  if (editor) {
    // First in the toolbar, before the count.
    navegador_ = new TNavegadorLineas(*grid_, this);
    // The cast relies on the toolbar being the first item of raiz, so nothing may be added to raiz
    // before CrearBarra.
    static_cast<QBoxLayout*>(raiz->itemAt(0)->layout())->insertWidget(0, navegador_);
  }
  // Laid out from the grid's saved rows each time the list shows; a move of
  // a parts column without the modify right says so.
  const QString nombre = QString::fromLatin1(d.rejilla);
  columnas_ = new app::lists::TColumnasLinea(ctx_, *grid_, nombre, QStringLiteral("fConfig") + nombre,
                                             d.piezas);
  columnas_->Accion()->setText(QStringLiteral("Ocultar/Visualizar Columnas"));
  notas_ = new QPlainTextEdit(partido);
  notas_->setObjectName("PnlNotas");
  notas_->setReadOnly(true);
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(150);
  // A dragged notes height is handed to the controller from an editor alone; FormShow takes it
  // back through AlturaNotas.
  if (editor) connect(partido, &QSplitter::splitterMoved, this, [this] { lista_->MoverNotas(notas_->height()); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // The notes follow the current row. Row -1, or a row beyond the list, clears them.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = lista_->Filas();
    notas_->setPlainText(fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Notas
                                                                             : QString());
  });
  if (editor) CrearTotales(cuerpo, d);
  EnlazarEstado(*this, estado_);
}

// The callback is cleared before the members and child widgets go, so a late state change cannot
// reach a window that is being destroyed.
TFormLineas::~TFormLineas() { estado_.AlCambiar = nullptr; }

QLabel* TFormLineas::Etiqueta(const QString& nombre) const { return findChild<QLabel*>(nombre); }

void TFormLineas::FormShow() {
  // Fixing the height forces the pane to the stored size; the two limits after it free the
  // splitter again between 74 and 150. In the opposite order the pane would stay pinned. A stored
  // height of 200 ends up as 150.
  notas_->setFixedHeight(lista_->AlturaNotas());
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(150);
  // A page's detail grid holds the lines of the page's current document
  // (Cambiar reads them while the grid shows): shown again, it reads only
  // when the document changed while it was hidden. An editor's lines are
  // read again at each show.
  if (detalle_ && !pendiente_) {
    Mostrar();
  } else {
    Pintar();
  }
  columnas_->Aplicar();
  grid_->setFocus();
}

void TFormLineas::Pintar() {
  lista_->Refrescar();
  pendiente_ = false;
  Mostrar();
}

void TFormLineas::Mostrar() {
  const auto& filas = lista_->Filas();
  // With the grid's signals blocked, replacing rows does not run the currentCellChanged handler
  // against a half-filled grid. The price is that the notes have to be set by hand below.
  const QSignalBlocker bloqueo(grid_);
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaLinea& f = filas[static_cast<std::size_t>(i)];
    for (int c = 0; c < f.Textos.size(); ++c) grid_->setItem(i, c, new QTableWidgetItem(f.Textos[c]));
  }
  grid_->setToolTip(estado_.HintRejilla(lista_->Descripcion().rejilla));
  columnas_->Accion()->setEnabled(estado_.AccionHabilitada(QStringLiteral("AccionOcultarColumnas")));
  // A reload makes the first line current, whichever line was current before.
  if (!filas.empty()) grid_->setCurrentCell(0, 0);
  notas_->setPlainText(filas.empty() ? QString() : filas.front().Notas);
  // Called last, so that whoever listens finds the rows, the current line and the notes already in
  // place.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

int TFormLineas::LineaActual() const {
  const auto& filas = lista_->Filas();
  const int fila = grid_->currentRow();
  if (fila >= 0 && fila < static_cast<int>(filas.size())) return filas[static_cast<std::size_t>(fila)].Codigo;
  return filas.empty() ? 0 : filas.front().Codigo;
}

void TFormLineas::Abrir(int modo) {
  if (!lista_->AccionesHabilitadas() || !dialogo_) return;
  bool cambio = false;
  try {
    // An added line has no code yet, so mode 1 passes 0.
    cambio = dialogo_(modo, modo == 1 ? 0 : LineaActual());
  } catch (...) {
    // Without a failure handler the exception leaves from here, and neither Pintar nor
    // tras_dialogo_ runs.
    if (!fallo_) throw;
    fallo_(std::current_exception());
    // Whatever the dialog wrote before it failed shows as stored.
    cambio = true;
  }
  if (cambio) Pintar();
  // Runs after a cancelled dialog too, not just after a change.
  if (tras_dialogo_) tras_dialogo_();
}

void TFormLineas::Cambiar(int propietario, int documento) {
  // A page's detail grid on a hidden tab reads its lines when it shows.
  lista_->Fijar(propietario, documento);
  // An editor's lines are read at once even while it is hidden, so Lista() already holds the new
  // document; filling the grid waits for the show. A hidden detail grid reads nothing and just
  // marks itself pending, which spares a read for each document passed over.
  if (!detalle_ || isVisible()) {
    lista_->Refrescar();
    pendiente_ = false;
    if (isVisible()) Mostrar();
  } else {
    pendiente_ = true;
  }
}

// This and the next two actions ask the controller for permission first; Abrir then checks that
// actions are enabled and that a dialog exists. A refusal at either point is silent.
void TFormLineas::Anadir() {
  if (lista_->PuedeAnadir()) Abrir(1);
}

void TFormLineas::Editar() {
  if (lista_->PuedeEditar()) Abrir(2);
}

void TFormLineas::Eliminar() {
  if (lista_->PuedeEliminar()) Abrir(3);
}

}  // namespace kit
