/*
 * Shows the machines beside the works of the current one, and offers dialogs to edit, filter,
 * print and archive those works. Selection and data live in pagina_; the grids only mirror it, row
 * i standing for element i of the page's lists. Commands change the page first and then repaint
 * downwards: Pintar redraws the machines and calls PintarTrabajos, which calls PintarTrabajo for
 * the two texts. The flag pintando_ silences the change handlers while widgets are being filled.
 * The dialogs are modal, and their results are read before they go out of scope.
 */
#include "app/equipment/forms/form_trabajos_equi.h"

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/forms/menu_equipos_rejilla.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/informe_histo_trabajos_equipo.h"
#include "app/equipment/informe_trabajos_equipo.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// The button is created without a parent; it becomes a child of the dialog when the caller adds
// the row to the dialog's main layout.
QPushButton* BotonDialogo(QHBoxLayout* fila, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto));
  b->setObjectName(nombre);
  fila->addWidget(b);
  return b;
}

}  // namespace

// Builds the widgets and connects the handlers but paints nothing: the first data arrive in
// FormShow. The three public callbacks are still empty while this runs, so the handlers here test
// them when they fire.
TFormTrabajosEqui::TFormTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(ctx_, std::move(ini)) {
  setObjectName("FormTrabajosEqui");
  setWindowTitle("Trabajos de Equipos");
  auto* raiz = new QVBoxLayout(this);
  num_trabajos_ = kit::CrearBarra<TFormTrabajosEqui>(
      this, raiz, "PnlRegistros",
      {{"AccionAnadir", "Añadir", &TFormTrabajosEqui::Anadir},
       {"AccionEditar", "Editar", &TFormTrabajosEqui::Editar},
       {"AccionEliminar", "Eliminar", &TFormTrabajosEqui::Eliminar},
       {"AccionFiltroTrabajosEqui", "Filtro", &TFormTrabajosEqui::Filtro},
       {"AccionEliminarFiltroTrabajosEqui", "Eliminar Filtro", &TFormTrabajosEqui::EliminarFiltro},
       {"AccionImprimir", "Imprimir", &TFormTrabajosEqui::Imprimir},
       {"BtnVerHisto", "Histórico", &TFormTrabajosEqui::Historico}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  GridEqui = RejillaListaEqui("GridEqui", {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo",
                                           "Matrícula Vehículo"});
  GridEqui->setToolTip("Doble Click para editar registro");
  // PanelEquipos receives num_equipos_ along with the grid; Pintar writes the machine count to
  // that label, so the panel has to be built before any painting.
  division->addWidget(PanelEquipos(GridEqui, num_equipos_));
  auto* derecha = new QSplitter(Qt::Vertical);
  GridTrabajosEqui =
      RejillaListaEqui("GridTrabajosEqui", {"Fecha", "Horas Anteriores", "Horas Actuales", "Horas Trabajo"});
  GridTrabajosEqui->setToolTip("Doble Click para editar");
  derecha->addWidget(GridTrabajosEqui);
  auto* abajo = new QWidget;
  auto* memos = new QHBoxLayout(abajo);
  memos->setContentsMargins(0, 0, 0, 0);
  auto* caja_notas = new QVBoxLayout;
  caja_notas->addWidget(new QLabel(" Notas"));
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  caja_notas->addWidget(notas_);
  auto* caja_trabajo = new QVBoxLayout;
  caja_trabajo->addWidget(new QLabel(" Trabajo realizado"));
  trabajo_ = new QPlainTextEdit;
  trabajo_->setObjectName("DbmTrabajos");
  trabajo_->setReadOnly(true);
  caja_trabajo->addWidget(trabajo_);
  memos->addLayout(caja_notas);
  memos->addLayout(caja_trabajo);
  derecha->addWidget(abajo);
  derecha->setStretchFactor(0, 1);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  info_ = new QLabel;
  info_->setObjectName("PnlInfo");
  raiz->addWidget(info_);

  connect(GridEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_.Equipos().Filas();
    // Filling the grid also moves its current cell, and acting on that would change the page's
    // chosen machine halfway through a repaint. Row -1 means that the grid has no current cell.
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_.ElegirEquipo(filas[fila].Codigo);
    PintarTrabajos();
  });
  // The machines' pop-up (PmEquipos): the register's commands.
  menu_equipos_ = new TMenuEquiposRejilla(ctx_, *GridEqui, *this, pagina_.MenuEquipos(), [this] { Pintar(); });
  // Wrapped in a lambda instead of copied, because the form's own RefrescarAvisos is assigned
  // after construction; a copy taken here would stay empty.
  menu_equipos_->RefrescarAvisos = [this] {
    if (RefrescarAvisos) RefrescarAvisos();
  };
  // After the register's commands, the machines' column chooser on the
  // works page's own request; the saved layout is applied on every show.
  columnas_equipos_ = new kit::TColumnasAlmacen(
      ctx_, *GridEqui, {QStringLiteral("fConfigGridEquiTrabajos"), kPaginaTrabajosEqui});
  auto* columnas = new QAction(QStringLiteral("Ocultar/Visualizar Columnas"), GridEqui);
  columnas->setObjectName("AccionOcultarColumnasEqui");
  connect(columnas, &QAction::triggered, this, [this] { columnas_equipos_->OcultarVisualizar(this); });
  GridEqui->addAction(columnas);
  connect(GridEqui, &QTableWidget::cellDoubleClicked, this, [this] {
    // Without an external editor the pop-up's editor is used, and the pop-up was given Pintar as
    // its callback. An external editor knows nothing of this page, so the data are reread and
    // repainted here.
    if (!EditarEquipo) {
      menu_equipos_->Editar();
      return;
    }
    EditarEquipo();
    pagina_.Refrescar();
    Pintar();
  });
  // The header reports the logical column, which indexes kCampos directly, so its order must match
  // the titles given to GridEqui: a click on column 3, "Horas Trabajo", passes HORAS_TRABAJO.
  // Repainting happens only if the page says that the click changed something.
  connect(GridEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    static constexpr const char* kCampos[] = {"MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI", "HORAS_TRABAJO",
                                              "S_MATRI_VEHI"};
    if (columna >= 0 && columna < 5 && pagina_.ClickTituloEquipos(QLatin1String(kCampos[columna]))) Pintar();
  });
  // Moving through the works changes only the two texts below, so PintarTrabajo is enough; the
  // rows themselves stay as they are.
  connect(GridTrabajosEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_.Trabajos();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_.ElegirTrabajo(filas[fila].Codigo);
    PintarTrabajo();
  });
  connect(GridTrabajosEqui, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // The works' pop-up (PmTrabajosEqui): add, edit, delete, the move to the
  // history and the history itself.
  GridTrabajosEqui->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Creates a named action on `en`, a grid or a menu, and connects it. With ActionsContextMenu the
  // grid's pop-up lists its actions in the order they were added, so the order of these calls is
  // the order of the menu.
  auto accion = [this](QWidget* en, const char* nombre, const char* texto, std::function<void()> hacer) {
    auto* a = new QAction(QString::fromUtf8(texto), en);
    a->setObjectName(nombre);
    connect(a, &QAction::triggered, this, std::move(hacer));
    en->addAction(a);
    return a;
  };
  accion(GridTrabajosEqui, "AccionAnadirTrabajo", "Añadir", [this] { Anadir(); });
  accion(GridTrabajosEqui, "AccionEditarTrabajo", "Editar", [this] { Editar(); });
  accion(GridTrabajosEqui, "AccionEliminarTrabajo", "Eliminar", [this] { Eliminar(); });
  auto* pasar = new QMenu(GridTrabajosEqui);
  accion(pasar, "AccionPasaHistoEquiSele", "Equipo Seleccionado", [this] { PasarHistoUno(); });
  accion(pasar, "AccionPasaHistoTodos", "Todos los Equipos", [this] { PasarHistoTodos(); });
  QAction* submenu = accion(GridTrabajosEqui, "AccionPasarDatosHisto", "Pasar Datos al Histórico", {});
  // With a menu attached, this entry opens the two choices of machines, and those carry the
  // commands.
  submenu->setMenu(pasar);
  accion(GridTrabajosEqui, "AccionVerHistorico", "Ver Histórico", [this] {
    if (VerHistorico) VerHistorico();
  });
  // Only the date column, index 0, reacts to a click; the machines are not affected, so the works
  // alone are repainted.
  connect(GridTrabajosEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna == 0 && pagina_.ClickTitulo("FECHA_INI")) PintarTrabajos();
  });
}

// The page is prepared first because Pintar draws whatever pagina_ holds at that moment.
void TFormTrabajosEqui::FormShow() {
  pagina_.Mostrar();
  columnas_equipos_->Aplicar();
  Pintar();
}

// Repaints everything from pagina_ without rereading it; callers that changed stored data call
// Refrescar first.
void TFormTrabajosEqui::Pintar() {
  pintando_ = true;
  PintarRejillaEquipos(*GridEqui, pagina_.Equipos());
  num_equipos_->setText(QString::number(pagina_.Equipos().Filas().size()));
  menu_equipos_->Actualizar();
  // Cleared before PintarTrabajos, which sets and clears the same flag itself. It is a plain bool,
  // not a counter, so a nested call would end the outer protection early.
  pintando_ = false;
  PintarTrabajos();
}

// Redraws the works grid, the counter, the info line and the enabled state of the commands. It is
// also the entry point when only the works changed, as after choosing a machine, sorting by date
// or filtering.
void TFormTrabajosEqui::PintarTrabajos() {
  pintando_ = true;
  const auto& filas = pagina_.Trabajos();
  GridTrabajosEqui->setRowCount(static_cast<int>(filas.size()));
  int actual = -1;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaTrabajo& t = filas[i];
    const QString textos[] = {common::TextoFecha(t.Fecha), common::FormatearNumero(t.Anterior, 2),
                              common::FormatearNumero(t.Actual, 2), common::FormatearNumero(t.Trabajadas, 2)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership of the item and deletes the one it replaces, so repainting over
      // existing rows leaves nothing behind.
      GridTrabajosEqui->setItem(i, c, item);
    }
    // The page remembers the current work by its code, not its row, so the same work is found
    // again after sorting or filtering has moved it.
    if (t.Codigo == pagina_.Trabajo()) actual = i;
  }
  // If the page's work is not in the list, the grid's current cell is left where it is; the texts
  // still come from the page.
  if (actual >= 0) GridTrabajosEqui->setCurrentCell(actual, 0);
  num_trabajos_->setText(QString::number(filas.size()));
  info_->setText(pagina_.LineaInfo());
  const bool hay = !filas.empty();
  // Buttons and actions are found by object name, so a name changed in the constructor has to be
  // changed here too. Adding needs a chosen machine (code other than 0), while editing and
  // deleting need at least one work.
  findChild<QToolButton*>("AccionAnadir")->setEnabled(pagina_.Equipos().Equipo() != 0);
  findChild<QToolButton*>("AccionEditar")->setEnabled(hay);
  findChild<QToolButton*>("AccionEliminar")->setEnabled(hay);
  findChild<QAction*>("AccionAnadirTrabajo")->setEnabled(pagina_.Equipos().Equipo() != 0);
  findChild<QAction*>("AccionEditarTrabajo")->setEnabled(hay);
  findChild<QAction*>("AccionEliminarTrabajo")->setEnabled(hay);
  // Evaluated on each repaint because the callback is assigned after construction; until then the
  // entry stays disabled.
  findChild<QAction*>("AccionVerHistorico")->setEnabled(static_cast<bool>(VerHistorico));
  findChild<QToolButton*>("AccionEliminarFiltroTrabajosEqui")->setEnabled(pagina_.HayFiltro());
  pintando_ = false;
  PintarTrabajo();
}

// With no current work the page returns null and both texts are emptied, so the previous work's
// texts do not linger.
void TFormTrabajosEqui::PintarTrabajo() {
  const TFilaTrabajo* t = pagina_.TrabajoActual();
  notas_->setPlainText(t ? t->Notas : QString());
  trabajo_->setPlainText(t ? t->Trabajo : QString());
}

// Opens the editor with work 0, which means a new record, for the current machine.
void TFormTrabajosEqui::Anadir() {
  if (!pagina_.PuedeAnadir()) return;
  // Declared outside the guarded block because the editor is gone by the time the page is
  // refreshed. It stays 0 if the dialog is cancelled, and otherwise takes the code the editor
  // holds after saving.
  int nuevo = 0;
  common::EjecutarProtegido([&] {
    TFormEdTrabajosEqui editor(ctx_, pagina_.Equipos().Equipo(), 0, this);
    editor.ShowModal();
    if (editor.Guardado()) nuevo = editor.Editor().Trabajo();
    return true;
  });
  pagina_.Refrescar(0, nuevo);
  Pintar();
}

void TFormTrabajosEqui::Editar() {
  if (!pagina_.PuedeEditar()) return;
  // Remembered before the dialog opens, so that the refresh can be given the same work whether or
  // not the edit was saved.
  const int trabajo = pagina_.Trabajo();
  common::EjecutarProtegido([&] {
    TFormEdTrabajosEqui editor(ctx_, pagina_.Equipos().Equipo(), trabajo, this);
    editor.ShowModal();
    return true;
  });
  pagina_.Refrescar(0, trabajo);
  Pintar();
}

void TFormTrabajosEqui::Eliminar() {
  if (!pagina_.PuedeEliminar()) return;
  const int trabajo = pagina_.Trabajo();
  common::EjecutarProtegido([&] {
    // The last argument opens the editor in delete mode, where the question and the deletion
    // itself are handled by its Aceptar.
    TFormEdTrabajosEqui editor(ctx_, pagina_.Equipos().Equipo(), trabajo, this, true);
    editor.ShowModal();
    return true;
  });
  // No work code is passed, unlike in Editar, since the one just shown may no longer exist.
  pagina_.Refrescar();
  Pintar();
}

// The dialog starts from the limits in force. Cancelling leaves the page's filter untouched, and
// the repaint then shows the same works again.
void TFormTrabajosEqui::Filtro() {
  TFormFiltroTrabajosEqui dialogo(pagina_.Desde(), pagina_.Hasta(), this);
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_.Filtrar(dialogo.Desde(), dialogo.Hasta());
  PintarTrabajos();
}

void TFormTrabajosEqui::EliminarFiltro() {
  pagina_.EliminarFiltro();
  PintarTrabajos();
}

void TFormTrabajosEqui::Historico() {
  std::vector<std::pair<QString, std::function<void()>>> entradas = {
      {"Pasar Datos al Histórico: Equipo Seleccionado", [this] { PasarHistoUno(); }},
      {"Pasar Datos al Histórico: Todos los Equipos", [this] { PasarHistoTodos(); }}};
  // The entry is left out when no history window is connected, whereas the grid's pop-up keeps its
  // entry and disables it.
  if (VerHistorico) entradas.push_back({"Ver Histórico", VerHistorico});
  kit::MenuDesplegable(this, entradas);
}

void TFormTrabajosEqui::Imprimir() {
  // The dialog keeps a reference to the context, so it is given this form's own ctx_, which
  // outlives the modal call.
  TFormListaHorasEqui dialogo(ctx_, pagina_.Equipos().Equipo(), this);
  dialogo.ShowModal();
}

// Moves the works of the selected machine; PasarHistoTodos passes false for all of them. The
// outcome of the guarded call is not examined: the page is reread and repainted afterwards in
// either case.
void TFormTrabajosEqui::PasarHistoUno() {
  common::EjecutarProtegido([&] {
    pagina_.PasarHistorico(true);
    return true;
  });
  pagina_.Refrescar();
  Pintar();
}

void TFormTrabajosEqui::PasarHistoTodos() {
  common::EjecutarProtegido([&] {
    pagina_.PasarHistorico(false);
    return true;
  });
  pagina_.Refrescar();
  Pintar();
}

// Work 0 picks the editor's constructor for a new record, any other code the one for an existing
// record. Delete mode needs an existing work, so `eliminar` with work 0 simply opens the form for
// adding.
TFormEdTrabajosEqui::TFormEdTrabajosEqui(const calc::CalcContext& ctx, int equipo, int trabajo, QWidget* owner,
                                         bool eliminar)
    : tFormBase(owner),
      editor_(trabajo == 0 ? TEditorTrabajo(ctx, equipo) : TEditorTrabajo(ctx, equipo, trabajo)),
      eliminar_(eliminar && trabajo != 0) {
  setObjectName("FormEdTrabajosEqui");
  setWindowTitle(editor_.Titulo(eliminar_));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget;
  datos->setObjectName("PnlDatos");
  auto* forma = new QFormLayout(datos);
  raiz->addWidget(datos);
  MeFecha = new QLineEdit;
  MeFecha->setObjectName("MeFecha");
  common::PrepararEditFecha(MeFecha, false);
  anterior_ = new QLineEdit;
  anterior_->setObjectName("EditHorasAnt");
  common::PrepararEditNumero(anterior_, true, false);
  EditHorasActual = new QLineEdit;
  EditHorasActual->setObjectName("EditHorasActual");
  common::PrepararEditNumero(EditHorasActual, true, false);
  trabajadas_ = new QLineEdit;
  trabajadas_->setObjectName("EditHorasTrabajo");
  trabajadas_->setReadOnly(true);
  trabajo_ = new QPlainTextEdit;
  trabajo_->setObjectName("DbmTrabajo");
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  forma->addRow("Fecha Inicio", MeFecha);
  forma->addRow("Horas Anteriores", anterior_);
  forma->addRow("Horas Actuales", EditHorasActual);
  forma->addRow("Horas Trabajo", trabajadas_);
  forma->addRow("Trabajo realizado", trabajo_);
  forma->addRow("Notas", notas_);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = BotonDialogo(botones, "BtnAceptar", "&Aceptar");
  QPushButton* cancelar = BotonDialogo(botones, "BtnCancelar", "&Cancelar");
  raiz->addLayout(botones);
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormEdTrabajosEqui::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  // An unfinished date is ignored, and the last valid one stays in the data. A new valid date goes
  // through CambiarFecha, which may propose another previous reading, so the whole form is
  // repainted.
  connect(MeFecha, &QLineEdit::textChanged, this, [this] {
    if (pintando_) return;
    const QDate fecha = common::FechaDeEdit(MeFecha);
    if (fecha.isValid() && fecha != editor_.Datos().Fecha) {
      editor_.CambiarFecha(fecha);
      Pintar();
    }
  });
  for (QLineEdit* horas : {anterior_, EditHorasActual}) {
    // Either field updates both readings, and text that is not a number counts as 0. The hours
    // worked stay blank until the current reading is above 0. The typed fields are not rewritten,
    // so the cursor does not jump while typing.
    connect(horas, &QLineEdit::textChanged, this, [this] {
      if (pintando_) return;
      editor_.Datos().Anterior = common::LeerTextoNumero(anterior_->text(), true, false).value_or(0);
      editor_.Datos().Actual = common::LeerTextoNumero(EditHorasActual->text(), true, false).value_or(0);
      trabajadas_->setText(editor_.Datos().Actual > 0 ? common::FormatearNumero(editor_.Datos().Trabajadas(), 2)
                                                      : QString());
      BtnAceptar->setEnabled(TEditorTrabajo::PuedeAceptar(anterior_->text(), EditHorasActual->text()));
    });
  }
  Pintar();
  // Has to follow Pintar, which sets Accept from the readings. In delete mode the button must work
  // whatever they are, and with the data panel disabled no typing can switch it off again. Focus
  // starts on Cancel.
  if (eliminar_) {
    datos->setEnabled(false);
    BtnAceptar->setEnabled(true);
    cancelar->setFocus();
  }
}

// Copies the editor's data into the fields. The flag matters because `d` refers to the live data:
// without it, setting the previous hours would fire the hours handler, which would read the still
// outdated current-hours field and overwrite d.Actual before it is shown.
void TFormEdTrabajosEqui::Pintar() {
  pintando_ = true;
  const TDatosTrabajo& d = editor_.Datos();
  common::PonerFechaEnEdit(MeFecha, d.Fecha);
  anterior_->setText(common::FormatearNumero(d.Anterior, 2));
  EditHorasActual->setText(d.Actual > 0 ? common::FormatearNumero(d.Actual, 2) : QString());
  trabajadas_->setText(d.Actual > 0 ? common::FormatearNumero(d.Trabajadas(), 2) : QString());
  if (trabajo_->toPlainText() != d.Trabajo) trabajo_->setPlainText(d.Trabajo);
  if (notas_->toPlainText() != d.Notas) notas_->setPlainText(d.Notas);
  BtnAceptar->setEnabled(TEditorTrabajo::PuedeAceptar(anterior_->text(), EditHorasActual->text()));
  pintando_ = false;
}

// Deletes or saves, depending on the mode. After an error the message is shown and the dialog
// stays open with its contents, so the user can try again or cancel.
void TFormEdTrabajosEqui::Aceptar() {
  if (eliminar_) {
    // No keeps the dialog open.
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
      return;
    try {
      editor_.Eliminar();
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), "Error al ELIMINAR registro.");
      return;
    }
    // Also set after a deletion, so Guardado means that the operation was carried out, not only
    // that a record was written.
    guardado_ = true;
    accept();
    return;
  }
  // The two texts have no change handler, so they are collected here; the date and the readings
  // were stored as they were typed.
  editor_.Datos().Trabajo = trabajo_->toPlainText();
  editor_.Datos().Notas = notas_->toPlainText();
  // Read before saving, because afterwards the editor may already hold the new record's code, and
  // the error message has to name the operation that was started.
  const bool anadiendo = editor_.Trabajo() == 0;
  try {
    editor_.Aceptar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(),
                                 anadiendo ? "Error al AÑADIR registro." : "Error al EDITAR registro.");
    return;
  }
  guardado_ = true;
  accept();
}

TFormFiltroTrabajosEqui::TFormFiltroTrabajosEqui(const QDate& desde, const QDate& hasta, QWidget* owner)
    : tFormBase(owner) {
  setObjectName("FormFiltroTrabajosEqui");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QFormLayout;
  raiz->addLayout(forma);
  const char* const quitar[] = {"BtnEliminaFiltroDel", "BtnEliminaFiltroAl"};
  // Pointers to the members, so the loop can create both rows and still assign MeDel and MeAl; the
  // four arrays must keep the same order.
  QLineEdit** edits[] = {&MeDel, &MeAl};
  const QDate fechas[] = {desde, hasta};
  const char* const etiquetas[] = {"Desde", "Hasta"};
  for (int i = 0; i < 2; ++i) {
    auto* fila = new QHBoxLayout;
    QLineEdit* e = *edits[i] = new QLineEdit;
    e->setObjectName(i == 0 ? "MeDel" : "MeAl");
    common::PrepararEditFecha(e, true);
    common::PonerFechaEnEdit(e, fechas[i]);
    auto* b = new QToolButton;
    b->setObjectName(quitar[i]);
    b->setText("X");
    b->setToolTip("Eliminar Filtro");
    b->setAutoRaise(true);
    // The initial state is set by hand because the date was written before the textChanged handler
    // below is connected.
    b->setEnabled(fechas[i].isValid());
    fila->addWidget(e, 1);
    fila->addWidget(b);
    forma->addRow(etiquetas[i], fila);
    connect(b, &QToolButton::clicked, this, [e, b] {
      common::PonerFechaEnEdit(e, QDate());
      b->setEnabled(false);
    });
    // The remove button is available only while the field holds a valid date, including one that
    // is being typed.
    connect(e, &QLineEdit::textChanged, this, [e, b] { b->setEnabled(common::FechaDeEdit(e).isValid()); });
  }
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  QPushButton* aceptar = BotonDialogo(botones, "BtnAceptar", "&Aceptar");
  QPushButton* cancelar = BotonDialogo(botones, "BtnCancelar", "&Cancelar");
  raiz->addLayout(botones);
  connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormListaHorasEqui::TFormListaHorasEqui(const calc::CalcContext& ctx, int equipo, QWidget* owner, bool historico)
    : tFormBase(owner), ctx_(ctx), equipo_(equipo), historico_(historico) {
  setObjectName(historico ? "FormListaHistoHorasEqui" : "FormListaHorasEqui");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QFormLayout;
  raiz->addLayout(forma);
  MeDel = new QLineEdit;
  MeDel->setObjectName("MeDel");
  MeAl = new QLineEdit;
  MeAl->setObjectName("MeAl");
  for (QLineEdit* e : {MeDel, MeAl}) common::PrepararEditFecha(e, true);
  RgEquiSele = new QComboBox;
  RgEquiSele->setObjectName("RgEquiSele");
  // The position carries the meaning: 0 is the blank start, 1 the selected machine and 2 all of
  // them. Aceptar relies on these indexes, so the entries cannot be reordered on their own.
  RgEquiSele->addItems({QString(), QStringLiteral("Selccionado"), QStringLiteral("Todos ")});
  forma->addRow("Desde", MeDel);
  forma->addRow("Hasta", MeAl);
  forma->addRow(" Equipos ", RgEquiSele);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = BotonDialogo(botones, "BtnAceptar", "&Aceptar");
  QPushButton* cancelar = BotonDialogo(botones, "BtnCancelar", "&Cancelar");
  raiz->addLayout(botones);
  BtnAceptar->setEnabled(false);
  connect(RgEquiSele, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { BtnAceptar->setEnabled(i > 0); });
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormListaHorasEqui::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Only the dates of the last history print are restored; the machines have to be chosen again,
  // so Accept starts disabled here too.
  if (historico_) {
    const TCriteriosHorasEqui& antes = CriteriosHistoHorasEqui();
    common::PonerFechaEnEdit(MeDel, antes.Desde);
    common::PonerFechaEnEdit(MeAl, antes.Hasta);
  }
}

// Repeats the check on the choice because the method is public and can be called without the
// button. Nothing here closes the dialog.
void TFormListaHorasEqui::Aceptar() {
  if (RgEquiSele->currentIndex() < 1) return;
  // Index 1 gives true, the single machine in equipo_; index 2 gives false. The machine's code is
  // filled in for both.
  const TCriteriosHorasEqui c{RgEquiSele->currentIndex() == 1, equipo_, common::FechaDeEdit(MeDel),
                              common::FechaDeEdit(MeAl)};
  // Stored before the report is generated, so the dates are remembered even when there is nothing
  // to preview.
  if (historico_) CriteriosHistoHorasEqui() = c;
  common::EjecutarProtegido([&] {
    const auto informe = historico_ ? GenerarInformeHistoHorasEqui(ctx_, c) : GenerarInformeHorasEqui(ctx_, c);
    // A null report means there is nothing to show, and the preview is skipped.
    if (informe)
      common::MostrarVistaPreviaPreparada(*informe, historico_ ? QStringLiteral("Trabajos de Equipos (Histórico)")
                                                               : QStringLiteral("Trabajos de Equipos"));
    return true;
  });
}

// Both read the fields at the time of the call, so the dialog must still exist; Filtro asks for
// them right after ShowModal.
QDate TFormFiltroTrabajosEqui::Desde() const { return common::FechaDeEdit(MeDel); }
QDate TFormFiltroTrabajosEqui::Hasta() const { return common::FechaDeEdit(MeAl); }

}  // namespace equipos
