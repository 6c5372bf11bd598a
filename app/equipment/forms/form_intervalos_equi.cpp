/*
 * Shows the maintenance intervals of one machine in a grid and changes them one at a time through
 * a modal editor. The grid's rows mirror filas_: Pintar reloads and sorts that vector, and the
 * current row is the index Actual uses to find the interval. Adding, editing and deleting check
 * the user's right, open the editor with a mode number and repaint once it closes. In the editor,
 * Leer copies the controls into i_ and decides which buttons are enabled, while Grabar does the
 * writing. With a session in edicion_ the writes go to it, otherwise they go straight to the
 * machine's intervals.
 */
#include "app/equipment/forms/form_intervalos_equi.h"

#include <QComboBox>
#include <algorithm>
#include <iterator>
#include <utility>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/ventanas_equipos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

// The columns whose title sorts, with their index.
constexpr kit::TOrdenColumna kOrdenesIntervalosEqui[] = {{"S_TAREA", "Orden_Tarea"},
                                                         {"INTERVALOMESES", "Orden_Meses"},
                                                         {"INTERVALODIAS", "Orden_Dias"},
                                                         {"INTERVALOHORAS", "Orden_Horas"}};
constexpr const char* kSeccionIntervalosEqui = "IntervalosEqui";

}  // namespace

TFormIntervalosEqui::TFormIntervalosEqui(const calc::CalcContext& ctx, int equipo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), equipo_(equipo) {
  setObjectName("FormIntervalosEqui");
  setWindowTitle(" Intervalos de Mantenimiento de Equipos");
  setMinimumSize(565, 531);
  // Built before anything can paint, because Pintar dereferences orden_. The saved choice is not
  // loaded until FormShow.
  orden_ = std::make_unique<kit::TOrdenColumnas>(kSeccionIntervalosEqui, "OrdenIndice", kOrdenesIntervalosEqui);
  auto* raiz = new QVBoxLayout(this);
  // The action names given here are the keys that findChild uses later in this class, and its
  // results are dereferenced unchecked, so a renamed action must be renamed there too. num_
  // receives the row count from Pintar.
  num_ = kit::CrearBarra<TFormIntervalosEqui>(this, raiz, "PnlRegistros",
                                              {{"AccionAnadir", "Añadir", &TFormIntervalosEqui::Anadir},
                                               {"AccionEditar", "Editar", &TFormIntervalosEqui::Editar},
                                               {"AccionEliminar", "Eliminar", &TFormIntervalosEqui::Eliminar},
                                               {"AccionTareasMantto", "Tareas", &TFormIntervalosEqui::Tareas},
                                               {"AccionCerrar", "Cerrar", &TFormIntervalosEqui::Cerrar}});
  findChild<QToolButton*>("AccionTareasMantto")->setToolTip("Tareas de mantenimiento");
  // The columns must keep the order of kOrdenesIntervalosEqui, because a clicked title's index is
  // used directly as an index into that table.
  GridIntervalosEqui = new QTableWidget(0, 4);
  GridIntervalosEqui->setObjectName("GridIntervalosEqui");
  GridIntervalosEqui->setHorizontalHeaderLabels({"Tarea", "Meses", "Días", "Horas"});
  GridIntervalosEqui->horizontalHeader()->setStretchLastSection(true);
  GridIntervalosEqui->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridIntervalosEqui->setSelectionMode(QAbstractItemView::SingleSelection);
  GridIntervalosEqui->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridIntervalosEqui->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  platform::grid::WidenToTitles(*GridIntervalosEqui);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *GridIntervalosEqui);
  DbmNotas = new QPlainTextEdit;
  DbmNotas->setObjectName("DbmNotas");
  DbmNotas->setReadOnly(true);
  auto* panel_notas = new QWidget;
  panel_notas->setObjectName("Panel1");
  // These limits are the same 70 and 140 that FormShow clamps the stored height to; change them
  // together.
  panel_notas->setMinimumHeight(70);
  panel_notas->setMaximumHeight(140);
  auto* capa_notas = new QVBoxLayout(panel_notas);
  capa_notas->setContentsMargins(0, 0, 0, 0);
  capa_notas->addWidget(new QLabel("Notas"));
  capa_notas->addWidget(DbmNotas);
  division_ = new QSplitter(Qt::Vertical);
  division_->setObjectName("Splitter1");
  division_->addWidget(GridIntervalosEqui);
  division_->addWidget(panel_notas);
  division_->setStretchFactor(0, 1);
  raiz->addWidget(division_, 1);
  auto* pie = new QHBoxLayout;
  pie->addWidget(kit::NavegadorRejilla(this, *GridIntervalosEqui, "NavIntervalosEqui"));
  pie->addStretch();
  raiz->addLayout(pie);
  connect(GridIntervalosEqui, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // This also fires while Pintar resizes the grid. By then filas_ already holds the new rows, and
  // the bounds check in Actual covers a row that has no interval.
  connect(GridIntervalosEqui, &QTableWidget::currentCellChanged, this, [this] { PintarNotas(); });
  // Qt reports the main Return key and the keypad Enter as two different keys, hence two
  // shortcuts. The widget context limits them to the moments when the grid itself has the focus.
  for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(QKeySequence(tecla), GridIntervalosEqui);
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { Editar(); });
  }
  connect(GridIntervalosEqui->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int columna) { OrdenarPorColumna(columna); });
  // Dragging the handle emits this signal but setSizes does not, so restoring the height in
  // FormShow writes nothing back. Entry 1 of the sizes is the notes panel, the second widget added
  // to the splitter.
  connect(division_, &QSplitter::splitterMoved, this, [this] {
    platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteInteger(kSeccionIntervalosEqui, "PnlNotas", division_->sizes().value(1));
  });
}

// Turns the window into an embedded list. A null session is a valid state: incrustada_ is true and
// edicion_ null, so Pintar disables adding and AbrirEditor returns without opening anything. The
// session is held as a plain pointer and must stay alive while the list can use it.
void TFormIntervalosEqui::EditarEn(TIntervalosEnEdicion* edicion, std::function<void()> cambio) {
  edicion_ = edicion;
  incrustada_ = true;
  cambio_ = std::move(cambio);
  // Lifts the 565 by 531 minimum of the standalone window, which would otherwise force that size
  // on the host.
  setMinimumSize(0, 0);
  findChild<QToolButton*>("AccionCerrar")->setVisible(false);
  Pintar();
}

// The saved order is read before Pintar because the rows are sorted by it.
void TFormIntervalosEqui::FormShow() {
  const QString ini = ctx_.estado->RutaConfigIni();
  orden_->Leer(ini);
  // A stored height of 200 becomes 140, and in a splitter 500 high the grid then gets 360. The
  // lower bound of 1 below keeps the grid's share positive when the splitter is shorter than the
  // notes panel.
  const int alto = std::clamp(platform::TIniFile(ini).ReadInteger(kSeccionIntervalosEqui, "PnlNotas", 70), 70, 140);
  division_->setSizes({std::max(1, division_->height() - alto), alto});
  Pintar();
  columnas_->Aplicar();
}

void TFormIntervalosEqui::OrdenarPorColumna(int columna) {
  // The titles past the end of the order table do not sort, and a negative index is ignored as
  // well.
  if (columna < 0 || columna >= static_cast<int>(std::size(kOrdenesIntervalosEqui))) return;
  orden_->Elegir(kOrdenesIntervalosEqui[columna].columna, ctx_.estado->RutaConfigIni());
  Pintar();
}

// Replaces filas_ as a whole, so a pointer obtained from Actual before this call dangles after it.
// The vector is refilled before the grid is touched because the grid's signals read it.
void TFormIntervalosEqui::Pintar() {
  filas_ = IntervalosDeEquipo(ctx_, equipo_);
  OrdenarIntervalos(filas_, orden_->Indice());
  // Finds the column in use for sorting, the one title left out of the bold ones. The match
  // ignores case, so "orden_dias" gives column 2; an index that matches no entry leaves -1.
  int normal = -1;
  for (int c = 0; c < static_cast<int>(std::size(kOrdenesIntervalosEqui)); ++c)
    if (orden_->Indice().compare(kOrdenesIntervalosEqui[c].indice, Qt::CaseInsensitive) == 0) normal = c;
  platform::grid::BoldTitlesBut(*GridIntervalosEqui, normal);
  // Read before the row count changes, since shrinking the grid can move or drop the current row.
  const int actual = GridIntervalosEqui->currentRow();
  GridIntervalosEqui->setRowCount(static_cast<int>(filas_.size()));
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
    const TIntervaloFila& f = filas_[i];
    // Zero and negative values show as an empty cell, meaning that the interval does not use that
    // unit.
    auto valor = [](int v) { return v > 0 ? common::FormatearNumero(v, 2) : QString(); };
    const QString textos[] = {f.STarea, valor(f.Meses), valor(f.Dias), valor(f.Horas)};
    for (int c = 0; c < 4; ++c) {
      auto* celda = new QTableWidgetItem(textos[c]);
      if (c > 0) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership of the item and deletes the one it replaces, so repainting does
      // not pile up cells.
      GridIntervalosEqui->setItem(i, c, celda);
    }
  }
  // Keeps the selection near where it was. After deleting the last of 5 rows the remembered row 4
  // is clamped to 3, and the -1 of a grid with no current row becomes 0. An empty list is skipped
  // because the clamp's upper bound would be -1, below its lower one.
  if (!filas_.empty()) GridIntervalosEqui->setCurrentCell(std::clamp(actual, 0, static_cast<int>(filas_.size()) - 1), 0);
  num_->setText(QString::number(filas_.size()));
  // Adding needs a machine with a nonzero id and, when embedded, a session to stage the new
  // interval in.
  findChild<QToolButton*>("AccionAnadir")->setEnabled(equipo_ != 0 && (!incrustada_ || edicion_ != nullptr));
  findChild<QToolButton*>("AccionEditar")
      ->setEnabled(!filas_.empty() && (!con_catalogos_ || CatalogosIntervaloLlenos(ctx_)));
  findChild<QToolButton*>("AccionEliminar")->setEnabled(!filas_.empty());
  // Called explicitly because choosing the cell that is already current emits no signal, although
  // its notes may have changed in the reload.
  PintarNotas();
}

void TFormIntervalosEqui::PintarNotas() {
  const TIntervaloFila* f = Actual();
  DbmNotas->setPlainText(f ? f->Notas : QString());
}

// Returns a pointer into filas_, good until the next Pintar, or null when no row is current.
const TIntervaloFila* TFormIntervalosEqui::Actual() const {
  const int fila = GridIntervalosEqui->currentRow();
  return fila >= 0 && fila < static_cast<int>(filas_.size()) ? &filas_[fila] : nullptr;
}

// Hands back the right it was given and adds the message when it is missing, so callers can test
// and warn in one condition.
bool TFormIntervalosEqui::Derecho(bool derecho) const {
  if (!derecho)
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
  return derecho;
}

// Repaints even after a cancel, because Continuar may already have saved intervals before the user
// cancelled. For the same reason Guardado is consulted rather than the dialog's result. cambio_
// runs once per dialog, after the repaint, however many intervals were saved in it.
void TFormIntervalosEqui::AbrirEditor(int modo, const TIntervaloEqui& intervalo) {
  if (incrustada_ && edicion_ == nullptr) return;
  TFormEdIntervalosEqui editor(ctx_, equipo_, modo, intervalo, this, edicion_);
  editor.ShowModal();
  cambiado_ = cambiado_ || editor.Guardado();
  Pintar();
  if (editor.Guardado() && cambio_) cambio_();
}

// Copies the row into a separate interval before opening the editor, because the Pintar that
// follows replaces filas_.
void TFormIntervalosEqui::AbrirActual(int modo, bool derecho) {
  const TIntervaloFila* f = Actual();
  if (!Derecho(derecho) || f == nullptr) return;
  TIntervaloEqui i;
  i.Tarea = f->Tarea;
  i.STarea = f->STarea;
  i.Meses = f->Meses;
  i.Dias = f->Dias;
  i.Horas = f->Horas;
  if (modo == 2) i.Notas = f->Notas;  // the deletion's editor starts without the notes
  AbrirEditor(modo, i);
}

void TFormIntervalosEqui::Anadir() {
  if (!Derecho(ctx_.estado->fCrear()) || equipo_ == 0) return;
  AbrirEditor(1, TIntervaloEqui{});
}

void TFormIntervalosEqui::Editar() { AbrirActual(2, ctx_.estado->fModificar()); }

void TFormIntervalosEqui::Eliminar() { AbrirActual(3, ctx_.estado->fEliminar()); }

// con_catalogos_ is set only when the catalogue call returns true, and nothing here resets it, so
// the stricter condition on Editar lasts as long as the window. The repaint applies it at once.
void TFormIntervalosEqui::Tareas() {
  common::EjecutarProtegido([&] {
    if (!AbrirListaCatalogoEqui(ctx_, TCatalogoEqui::Tareas, this)) return false;
    con_catalogos_ = true;
    Pintar();
    return true;
  });
}

// Keeps two copies of the interval: i_ follows the controls, while original_ stays as received and
// is what a deletion sends. The controls are filled first and Leer runs at the very end, when all
// those it reads exist.
TFormEdIntervalosEqui::TFormEdIntervalosEqui(const calc::CalcContext& ctx, int equipo, int modo,
                                             const TIntervaloEqui& actual, QWidget* owner,
                                             TIntervalosEnEdicion* edicion)
    : tFormBase(owner), ctx_(ctx), equipo_(equipo), modo_(modo), i_(actual), original_(actual), edicion_(edicion) {
  setObjectName("FormEdIntervalosEqui");
  setWindowTitle("Intervalos de Mantenimiento de Equipos");
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QFormLayout;
  raiz->addLayout(forma);
  CbTarea = new QComboBox;
  CbTarea->setObjectName("CbTarea");
  kit::LlenarComboCatalogo(*CbTarea, ctx_, "TareasManttoEqui", "TAREA");
  kit::ElegirEnCombo(*CbTarea, i_.Tarea);
  QLineEdit** edits[] = {&EditMeses, &EditDias, &EditHoras};
  const char* const nombres[] = {"EditMeses", "EditDias", "EditHoras"};
  const int valores[] = {i_.Meses, i_.Dias, i_.Horas};
  for (int k = 0; k < 3; ++k) {
    QLineEdit* e = *edits[k] = new QLineEdit;
    e->setObjectName(nombres[k]);
    common::PrepararEditNumero(e, false, false);
    // The text is set before the signal is connected. Connected earlier, it would call Leer while
    // RgAplicar and the later edits are still null.
    if (valores[k] > 0) e->setText(QString::number(valores[k]));
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
  }
  RgAplicar = new QComboBox;
  RgAplicar->setObjectName("RgAplicar");
  // The blank first entry stands for no scope chosen. Leer subtracts one from the index, so blank
  // gives -1 and the first real scope gives 0.
  RgAplicar->addItem(QString());
  RgAplicar->addItems(AlcancesIntervalo());
  notas_ = new QPlainTextEdit(i_.Notas);
  notas_->setObjectName("DbmNotas");
  forma->addRow("Tarea", kit::ListaConBoton(CbTarea, "BtnBdAuxTareas", this, [this] {
                  // The task list as a picker; its rows read again after it.
                  const int elegida = ElegirCatalogoEqui(ctx_, TCatalogoEqui::Tareas, i_.Tarea, this);
                  // Refilling the combo loses its selection. i_.Tarea still holds the old task,
                  // since a change made by code does not emit activated, and it is restored when
                  // the picker returns no positive id. Leer then has to be called by hand.
                  kit::LlenarComboCatalogo(*CbTarea, ctx_, "TareasManttoEqui", "TAREA");
                  kit::ElegirEnCombo(*CbTarea, elegida > 0 ? elegida : i_.Tarea);
                  Leer();
                }));
  forma->addRow("Cada (Meses)", EditMeses);
  forma->addRow("Cada (Días)", EditDias);
  forma->addRow("Cada (Horas)", EditHoras);
  forma->addRow("Aplicar a", RgAplicar);
  forma->addRow("Notas", notas_);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = new QPushButton("&Aceptar");
  BtnAceptar->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  BtnContinuar = new QPushButton("C&ontinuar");
  BtnContinuar->setObjectName("BtnContinuar");
  BtnContinuar->setToolTip("Aceptar los datos y abrir nuevo dialogo para continuar");
  BtnContinuar->setVisible(modo_ == 1);
  botones->addWidget(BtnAceptar);
  botones->addWidget(BtnContinuar);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormEdIntervalosEqui::Aceptar);
  connect(BtnContinuar, &QPushButton::clicked, this, &TFormEdIntervalosEqui::Continuar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(CbTarea, qOverload<int>(&QComboBox::activated), this, [this] { Leer(); });
  connect(RgAplicar, qOverload<int>(&QComboBox::activated), this, [this] { Leer(); });
  // A deletion locks the interval's data but leaves RgAplicar usable, because the scope must still
  // be chosen.
  if (modo_ == 3) {
    for (QWidget* w : std::initializer_list<QWidget*>{CbTarea, EditMeses, EditDias, EditHoras, notas_}) w->setEnabled(false);
  }
  if (modo_ == 2) CbTarea->setEnabled(false);
  // Looked up by name, so this has to come after the row that creates the button.
  auto* aux_tareas = findChild<QToolButton*>("BtnBdAuxTareas");
  aux_tareas->setToolTip("Base de datos auxiliar de Talleres");
  aux_tareas->setEnabled(modo_ == 1);
  // Sets the initial button states. A deletion opens with Aceptar disabled, as the blank scope
  // reads as -1.
  Leer();
}

// Brings i_ up to date with the controls, except the notes, which Grabar takes just before
// writing. Empty or unreadable numbers become 0.
void TFormEdIntervalosEqui::Leer() {
  i_.Tarea = CbTarea->currentData().toInt();
  i_.STarea = i_.Tarea > 0 ? CbTarea->currentText() : QString();
  i_.Meses = static_cast<int>(common::LeerTextoNumero(EditMeses->text(), false, false).value_or(0));
  i_.Dias = static_cast<int>(common::LeerTextoNumero(EditDias->text(), false, false).value_or(0));
  i_.Horas = static_cast<int>(common::LeerTextoNumero(EditHoras->text(), false, false).value_or(0));
  i_.Alcance = RgAplicar->currentIndex() - 1;
  // A deletion needs just a scope, since its data cannot be edited; adding and editing depend on
  // IntervaloCompleto.
  BtnAceptar->setEnabled(modo_ == 3 ? i_.Alcance >= 0 : IntervaloCompleto(i_));
  BtnContinuar->setEnabled(modo_ == 1 && IntervaloCompleto(i_));
}

// Returns true only once the write has gone through. A refused confirmation and an error both
// return false, which leaves the dialog open with its data.
bool TFormEdIntervalosEqui::Grabar() {
  Leer();
  i_.Notas = notas_->toPlainText();
  const char* fallo = modo_ == 1 ? "Error al AÑADIR registro." : modo_ == 2 ? "Error al EDITAR registro." : "Error al ELIMINAR registro.";
  if (modo_ == 3 && !common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                            common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  try {
    // The deletion is described by the interval as it was opened, plus the chosen scope, so it
    // does not depend on what the controls could represent.
    TIntervaloEqui borrado = original_;
    borrado.Alcance = i_.Alcance;
    if (edicion_ != nullptr) {
      if (modo_ == 1) edicion_->Anadir(i_);
      if (modo_ == 2) edicion_->Modificar(i_);
      if (modo_ == 3) edicion_->Borrar(borrado);
    } else {
      if (modo_ == 1) AnadirIntervalo(ctx_, equipo_, i_);
      if (modo_ == 2) ModificarIntervalo(ctx_, equipo_, i_);
      if (modo_ == 3) BorrarIntervalo(ctx_, equipo_, borrado);
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), fallo);
    return false;
  }
  // Stays true from the first save on, so cancelling after Continuar still tells the list that
  // something changed.
  guardado_ = true;
  return true;
}

void TFormEdIntervalosEqui::Aceptar() {
  if (Grabar()) accept();
}

void TFormEdIntervalosEqui::Continuar() {
  if (modo_ != 1 || !Grabar()) return;
  Limpiar();
}

// Escape is kept from the base class, where QDialog would close at once; here the dialog is
// rejected only if EscaparEdicion agrees. Other keys follow the normal route.
void TFormEdIntervalosEqui::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() != Qt::Key_Escape) {
    tFormBase::keyPressEvent(evento);
    return;
  }
  calc::TTablasEscritas escritas;  // nothing staged: the editor writes only on Accept
  if (kit::EscaparEdicion(nullptr, escritas)) reject();
}

void TFormEdIntervalosEqui::Limpiar() {
  // The next interval: nothing kept but the scope.
  CbTarea->setCurrentIndex(0);
  // Clearing an edit that held text triggers Leer with the form half emptied. The call after the
  // notes are cleared settles i_ and the buttons, and also picks up the combo change, which emits
  // no activated signal.
  for (QLineEdit* e : {EditMeses, EditDias, EditHoras}) e->clear();
  notas_->clear();
  Leer();
  CbTarea->setFocus();
}

}  // namespace equipos
