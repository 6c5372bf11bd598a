/*
 * Lists a vehicle's kilometre and hour readings and opens the modal dialogs that add, edit or
 * delete one of them. Each dialog copies its fields into the Datos of its editor object, asks the
 * editor whether they can be accepted, and leaves the actual change to the editor's Aceptar. The
 * page works in the same way over pagina_: Pintar copies its vectors into the grids in order, so a
 * grid row number is also the index of its reading. Actions that change the readings, the filter
 * or the sort order end in Pintar, which also decides the visible tabs and the enabled buttons.
 */
#include "app/controls/forms/form_lecturas.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/controls/forms/form_dialogos_lecturas.h"
#include "app/controls/forms/form_histo_lecturas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "platform/grid/header_titles.h"

namespace controles {

namespace {

// Zero and negative values become an empty text, so an unset reading shows as a blank field.
// LeerEntero turns that blank back into 0, which lets a value go to the screen and back unchanged.
QString Entero(int v) { return v > 0 ? common::FormatearNumero(v, 0) : QString(); }
// Unlike Entero, a zero is formatted here and not left blank.
QString Horas(double v) { return common::FormatearNumero(v, 2); }
// Text that gives no number counts as 0, and the cast drops any decimals: a parsed 12.9 becomes
// 12.
int LeerEntero(const QLineEdit* e) { return static_cast<int>(common::LeerTextoNumero(e->text(), true, false).value_or(0)); }
double LeerReal(const QLineEdit* e) { return common::LeerTextoNumero(e->text(), true, false).value_or(0); }

// The fields of the kilometre (hour) grid's columns, in its order.
const QStringList& CamposLecturas(bool horas) {
  // The position in each list is the column number of the grid, and a title click looks its field
  // up by that number. Adding or moving a column means changing the grid's titles, this list and
  // the texts Pintar passes to Fila together.
  static const QStringList km = {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO", "MOTIVO"};
  static const QStringList h = {"FECHA", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO"};
  return horas ? h : km;
}

// The row must already exist, so callers set the row count first. The grid takes ownership of each
// new item and deletes the one it replaces, so repainting does not pile up items.
void Fila(QTableWidget* g, int fila, const QStringList& textos) {
  for (int c = 0; c < textos.size(); ++c) g->setItem(fila, c, new QTableWidgetItem(textos[c]));
}

}  // namespace

// Builds the fields and connects them to the editor; the values arrive later, in FormShow. The
// handlers share one pattern: read the fields into Datos, let the editor react, then paint back
// what it decided.
TFormEdKilometros::TFormEdKilometros(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura,
                                     QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(ctx, modo, vehiculo, lectura) {
  setObjectName("FormEdKilometros");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  fecha_ = kit::FilaFecha(*datos, "EditFecha", "Fecha:");
  anterior_ = kit::FilaNumero(*datos, "EditKmAnteriorVehi", "Km. Anterior");
  actual_ = kit::FilaNumero(*datos, "EditKmActualVehi", "Km. Actual");
  recorrido_ = new QLabel;
  datos->addRow("Recorrido:", recorrido_);
  notas_ = kit::FilaMemo(*datos, "DbmNotasVehi", "Notas");
  remolque_ = new QComboBox;
  remolque_->setObjectName("CbMatricula");
  datos->addRow("Remolque - Matrícula", remolque_);
  inicio_ = kit::FilaNumero(*datos, "EditKmAnteriorRemol", "Km. Anterior");
  fin_ = kit::FilaNumero(*datos, "EditKmActualRemol", "Km. Actual");
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false, true).aceptar;
  connect(fecha_, &QLineEdit::editingFinished, this, [this] {
    editor_.CambiarFecha(common::FechaDeEdit(fecha_));
    Pintar();
  });
  // Leaving the field is when the editor may react to the new reading. Leer goes first so that it
  // works on what was typed, and Pintar then shows the outcome, including the distance covered.
  connect(actual_, &QLineEdit::editingFinished, this, [this] {
    Leer();
    editor_.SalirKmActual();
    Pintar();
  });
  // While typing, only the data and the accept button are refreshed. A full Pintar here would
  // reformat the number under the user's cursor, so the distance label waits until a field is
  // left. The signal textEdited comes from user edits only, so the setText calls in Pintar do not
  // set it off.
  for (QLineEdit* e : {anterior_, actual_, inicio_, fin_}) {
    connect(e, &QLineEdit::textEdited, this, [this] {
      Leer();
      aceptar_->setEnabled(editor_.PuedeAceptar());
    });
  }
  // The signal activated answers only to a choice by the user, not to the setCurrentIndex in
  // Pintar, so painting cannot choose a trailer again. The other fields are read first because
  // Pintar overwrites them from Datos.
  connect(remolque_, qOverload<int>(&QComboBox::activated), this, [this] {
    Leer();
    editor_.ElegirRemolque(remolque_->currentData().toInt());
    Pintar();
  });
  // The notes have no signal of their own, so this last Leer is what picks up their final text. If
  // the editor refuses, the dialog stays open with the fields as they were typed.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Aceptar()) accept();
  });
}

// The editor is loaded first, since the title and the data come from it, and the trailer list is
// filled before Pintar, which looks up the current trailer in that list.
void TFormEdKilometros::FormShow() {
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  remolque_->clear();
  // The blank entry carries code 0 and must stay first: it means no trailer, and Pintar falls back
  // on position 0 when a code is not in the list.
  remolque_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbRemolques from Remolques Order By Matricula"});
  // Each entry shows the trailer's plate and carries its CODIGO, the value handed to
  // ElegirRemolque and searched for by Pintar.
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    remolque_->addItem(calc::Texto(q.Campo("MATRICULA")), calc::Entero(q.Campo("CODIGO")));
  }
  // Deletion is recognised by the exact window title, so this text has to match the one the editor
  // gives. When deleting, the reading is shown with its fields locked.
  const bool datos = editor_.Titulo() != "Eliminar Kilómetros";
  for (QWidget* w : std::initializer_list<QWidget*>{fecha_, anterior_, actual_, notas_, remolque_, inicio_, fin_}) {
    w->setEnabled(datos);
  }
  Pintar();
}

// Copies the fields into Datos, except the trailer, which goes through ElegirRemolque so that the
// editor can react to the change.
void TFormEdKilometros::Leer() {
  // Pintar fills the fields one by one; a read in the middle would copy old fields over Datos
  // values that are still waiting to be shown.
  if (pintando_) return;
  TDatosKm& d = editor_.Datos;
  d.fecha = common::FechaDeEdit(fecha_);
  d.km_anterior = LeerEntero(anterior_);
  d.km_actual = LeerEntero(actual_);
  d.notas = notas_->toPlainText();
  d.km_inicio = LeerEntero(inicio_);
  d.km_fin = LeerEntero(fin_);
}

// Shows Datos in the fields, with pintando_ raised for the whole run so that Leer does nothing
// meanwhile. The flag must be lowered on any way out, or later edits would no longer reach Datos.
void TFormEdKilometros::Pintar() {
  pintando_ = true;
  const TDatosKm& d = editor_.Datos;
  common::PonerFechaEnEdit(fecha_, d.fecha);
  anterior_->setText(Entero(d.km_anterior));
  actual_->setText(Entero(d.km_actual));
  recorrido_->setText(Entero(editor_.Recorrido()));
  // Setting the text again would move the cursor to the start and clear the undo history, so equal
  // text is left alone.
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  // findData gives -1 for a code that is not in the list, and the maximum with 0 turns that into
  // the blank entry.
  remolque_->setCurrentIndex(std::max(0, remolque_->findData(d.remolque)));
  inicio_->setText(Entero(d.km_inicio));
  fin_->setText(Entero(d.km_fin));
  aceptar_->setEnabled(editor_.PuedeAceptar());
  pintando_ = false;
}

// Simpler than the kilometre dialog: every edit of the date or the readings runs Leer, which never
// writes back to those fields, so no painting flag is needed.
TFormEdHorasTrabajo::TFormEdHorasTrabajo(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura,
                                         QWidget* owner)
    : tFormBase(owner), editor_(ctx, modo, vehiculo, lectura) {
  setObjectName("FormEdHorasTrabajo");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  fecha_ = kit::FilaFecha(*datos, "EditFecha", "Fecha");
  anterior_ = kit::FilaNumero(*datos, "EditHorasAnt", "Horas anterior");
  actual_ = kit::FilaNumero(*datos, "EditHorasAct", "Horas actual");
  trabajo_ = new QLabel;
  datos->addRow("Horas trabajo:", trabajo_);
  notas_ = kit::FilaMemo(*datos, "DbmNotas", "Notas");
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false, true).aceptar;
  for (QLineEdit* e : {fecha_, anterior_, actual_}) connect(e, &QLineEdit::textEdited, this, [this] { Leer(); });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    // The dialog closes after Aceptar whatever happened.
    editor_.Aceptar() ? accept() : reject();
  });
}

// The fields must be filled before the closing Leer, because it copies them back over Datos. That
// call is what first works out the hours worked and sets the accept button.
void TFormEdHorasTrabajo::FormShow() {
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  common::PonerFechaEnEdit(fecha_, editor_.Datos.fecha);
  anterior_->setText(QString::number(editor_.Datos.horas_ant));
  // A current reading of zero is shown as an empty field, and Leer keeps the accept button off
  // until something is typed there.
  actual_->setText(editor_.Datos.horas_act > 0 ? QString::number(editor_.Datos.horas_act) : QString());
  notas_->setPlainText(editor_.Datos.notas);
  // As in the kilometre dialog, the exact title marks a deletion and locks the fields.
  const bool datos = editor_.Titulo() != "Eliminar Horas de Trabajo";
  for (QWidget* w : std::initializer_list<QWidget*>{fecha_, anterior_, actual_, notas_}) w->setEnabled(datos);
  Leer();
}

// Besides reading the fields, this refreshes the hours worked and the accept button, so both
// follow each keystroke.
void TFormEdHorasTrabajo::Leer() {
  editor_.Datos.fecha = common::FechaDeEdit(fecha_);
  editor_.Datos.horas_ant = LeerReal(anterior_);
  editor_.Datos.horas_act = LeerReal(actual_);
  editor_.Datos.notas = notas_->toPlainText();
  trabajo_->setText(Horas(editor_.HorasTrabajo()));
  // An empty field and a typed 0 both read as 0, so the text itself is checked to tell a missing
  // reading from a real zero.
  aceptar_->setEnabled(editor_.PuedeAceptar() && !actual_->text().isEmpty());
}

// The vehicle comes as a function, asked on each FormShow, so the page follows the caller's
// current vehicle. The path is also kept in ini_ because VerHistorico hands it to the history
// form.
TFormHorasTrabajo::TFormHorasTrabajo(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                                     QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(rutaIni), vehiculo_(std::move(vehiculo)), pagina_(ctx, std::move(rutaIni)) {
  setObjectName("FormHorasTrabajo");
  setWindowTitle("Actualizar Kilómetros / Horas de Trabajo");
  auto* raiz = new QVBoxLayout(this);
  // A page for the kilometres and one for the hours; the vehicle's counting
  // shows one or both.
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName("PcKmHoras");
  raiz->addWidget(paginas_, 1);
  auto* hoja_km = new QWidget;
  hoja_km->setObjectName("TsKilometros");
  auto* capa_km = new QVBoxLayout(hoja_km);
  paginas_->addTab(hoja_km, QStringLiteral("Kilómetros"));
  // The first text of each entry names its button; the hints below and the enabling in Pintar find
  // the buttons by these names, so a renamed one must change there too. The returned label shows
  // the number of readings.
  num_km_ = kit::CrearBarra<TFormHorasTrabajo>(this, capa_km, "PnlNumRegKm",
                                               {{"AccionAnadirKm", "Añadir", &TFormHorasTrabajo::AnadirKm},
                                                {"AccionEditarKm", "Editar", &TFormHorasTrabajo::EditarKm},
                                                {"AccionEliminarKm", "Eliminar", &TFormHorasTrabajo::EliminarKm},
                                                {"AccionFiltroKmVehi", "Filtro", &TFormHorasTrabajo::FiltrarKm},
                                                {"AccionEliminarFiltroKmVehi", "Eliminar Filtro",
                                                 &TFormHorasTrabajo::QuitarFiltroKm},
                                                {"AccionImprimir", "Imprimir", &TFormHorasTrabajo::Imprimir},
                                                {"AccionPasarDatosHistoKm", "Pasar Datos al Histórico",
                                                 &TFormHorasTrabajo::MenuHistoKm},
                                                {"AccionVerHistoKm", "Ver Histórico", &TFormHorasTrabajo::VerHistorico}});
  // These titles follow the order of CamposLecturas(false) and of the texts Pintar writes in each
  // row.
  km_ = kit::CrearRejillaLista("GridKilometros",
                               {"Fecha", "Km. Anterior", "Km. Actual", "Recorrido", "Motivo"});
  capa_km->addWidget(km_, 2);
  remolques_ = kit::CrearRejillaLista("GridRemolques",
                                      {"Fecha", "Remolque", "Km. Anterior", "Km. Actual", "Recorrido"});
  capa_km->addWidget(remolques_, 1);
  total_km_ = new QLabel;
  total_km_->setObjectName("LblTotalKm");
  capa_km->addWidget(total_km_);
  auto* hoja_horas = new QWidget;
  hoja_horas->setObjectName("TsHorasTrabajo");
  auto* capa_horas = new QVBoxLayout(hoja_horas);
  paginas_->addTab(hoja_horas, QStringLiteral("Horas de Trabajo"));
  num_horas_ = kit::CrearBarra<TFormHorasTrabajo>(this, capa_horas, "PnlNumRegHoras",
                                                  {{"AccionAnadirHoras", "Añadir", &TFormHorasTrabajo::AnadirHoras},
                                                   {"AccionEditarHoras", "Editar", &TFormHorasTrabajo::EditarHoras},
                                                   {"AccionEliminarHoras", "Eliminar", &TFormHorasTrabajo::EliminarHoras},
                                                   {"AccionFiltroHorasVehi", "Filtro", &TFormHorasTrabajo::FiltrarHoras},
                                                   {"AccionEliminarFiltroHorasVehi", "Eliminar Filtro",
                                                    &TFormHorasTrabajo::QuitarFiltroHoras},
                                                   {"AccionPasarDatosHistoHoras", "Pasar Datos al Histórico",
                                                    &TFormHorasTrabajo::MenuHistoHoras},
                                                   {"AccionVerHistoHoras", "Ver Histórico",
                                                    &TFormHorasTrabajo::VerHistorico}});
  // Both bars' hints (the kilometres' add hint spelled right).
  kit::PonerPistasBarra(*this, {{"AccionAnadirKm", "Añadir Registro"},
                                {"AccionEditarKm", "Editar Registro"},
                                {"AccionEliminarKm", "Eliminar Registro"},
                                {"AccionFiltroKmVehi", "Filtros"},
                                {"AccionEliminarFiltroKmVehi", "Eliminar Filtro"},
                                {"AccionImprimir", "Imprimir"},
                                {"AccionAnadirHoras", "Añadir Registro"},
                                {"AccionEditarHoras", "Editar Registro"},
                                {"AccionEliminarHoras", "Eliminar Registro"},
                                {"AccionFiltroHorasVehi", "Filtros"},
                                {"AccionEliminarFiltroHorasVehi", "Eliminar Filtro"}});
  horas_ = kit::CrearRejillaLista("GridHorasTrabajo",
                                  {"Fecha", "Horas Anterior", "Horas Actual", "Horas Trabajo"});
  capa_horas->addWidget(horas_, 1);
  columnas_km_ = new kit::TColumnasAlmacen(ctx_, *km_);
  columnas_horas_ = new kit::TColumnasAlmacen(ctx_, *horas_);
  total_horas_ = new QLabel;
  total_horas_->setObjectName("LblTotHorasTrab");
  capa_horas->addWidget(total_horas_);
  // A title click sorts by the date or a reading (kept for the next showing).
  for (const bool horas : {false, true}) {
    QTableWidget* grid = horas ? horas_ : km_;
    // Qt passes the logical column, which stays the same if columns are moved on screen, so it
    // still matches the field list. Column 1, for example, gives KM_ANTERIOR in one grid and
    // HORAS_ANT in the other.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, horas](int columna) {
      const QStringList& campos = CamposLecturas(horas);
      if (columna >= 0 && columna < campos.size()) pagina_.ClicTitulo(horas, campos[columna]);
      Pintar();
    });
  }
  connect(km_, &QTableWidget::currentCellChanged, this, [this] { PintarRemolques(); });
  // A double click follows the same route as the button, so the permission check in Lectura covers
  // it as well.
  connect(km_, &QTableWidget::cellDoubleClicked, this, [this] { EditarKm(); });
  connect(horas_, &QTableWidget::cellDoubleClicked, this, [this] { EditarHoras(); });
}

// Runs at opening and again after each reading dialog, so it must stay repeatable: it asks for the
// vehicle anew and reloads the page before painting.
void TFormHorasTrabajo::FormShow() {
  columnas_km_->Aplicar();
  columnas_horas_->Aplicar();
  // Without a function to ask, the page is shown for vehicle 0.
  pagina_.Mostrar(vehiculo_ ? vehiculo_() : 0);
  Pintar();
}

// Rebuilds everything visible from pagina_ without reloading it, so callers must have updated
// pagina_ first.
void TFormHorasTrabajo::Pintar() {
  // The pages the vehicle counts by; one alone is the one shown.
  const THojasLecturas hojas = pagina_.Hojas();
  // Tab 0 is the kilometres and tab 1 the hours, in the order the constructor adds them.
  paginas_->setTabVisible(0, hojas.Km);
  paginas_->setTabVisible(1, hojas.Horas);
  if (!hojas.Km) paginas_->setCurrentIndex(1);
  if (!hojas.Horas) paginas_->setCurrentIndex(0);
  const auto& km = pagina_.Km();
  km_->setRowCount(static_cast<int>(km.size()));
  for (int i = 0; i < static_cast<int>(km.size()); ++i) {
    const TFilaKm& f = km[static_cast<std::size_t>(i)];
    Fila(km_, i, {common::TextoFecha(f.Fecha), Entero(f.Anterior), Entero(f.Actual), Entero(f.Recorrido), f.Motivo});
  }
  const auto& horas = pagina_.Horas();
  horas_->setRowCount(static_cast<int>(horas.size()));
  for (int i = 0; i < static_cast<int>(horas.size()); ++i) {
    const TFilaHoras& f = horas[static_cast<std::size_t>(i)];
    Fila(horas_, i, {common::TextoFecha(f.Fecha), Horas(f.Anterior), Horas(f.Actual), Horas(f.Trabajo)});
  }
  num_km_->setText(QString::number(km.size()));
  num_horas_->setText(QString::number(horas.size()));
  total_km_->setText("Total Recorrido: " + common::FormatearNumero(pagina_.TotalRecorrido(), 0));
  total_horas_->setText("Total Horas Trabajo: " + Horas(pagina_.TotalHoras()));
  // The newest reading is the current one, with its trailer rows below.
  if (!km.empty() && km_->currentRow() < 0) km_->setCurrentCell(static_cast<int>(km.size()) - 1, 0);
  km_->resizeColumnsToContents();
  horas_->resizeColumnsToContents();
  platform::grid::BoldTitlesBut(*km_, pagina_.TituloNormal(false, CamposLecturas(false)));
  platform::grid::BoldTitlesBut(*horas_, pagina_.TituloNormal(true, CamposLecturas(true)));
  // Editing and deleting need a reading to act on.
  for (const auto& [nombre, hay] : {std::pair{"AccionEditarKm", !km.empty()}, std::pair{"AccionEliminarKm", !km.empty()},
                                    std::pair{"AccionEditarHoras", !horas.empty()},
                                    std::pair{"AccionEliminarHoras", !horas.empty()},
                                    std::pair{"AccionEliminarFiltroKmVehi", pagina_.Rango(false).Activo()},
                                    std::pair{"AccionEliminarFiltroHorasVehi", pagina_.Rango(true).Activo()},
                                    std::pair{"AccionPasarDatosHistoKm", !km.empty()},
                                    std::pair{"AccionPasarDatosHistoHoras", !horas.empty()}}) {
    // The button is looked up by name and skipped if absent, so a mistyped name would leave its
    // button unmanaged without any error.
    if (auto* boton = findChild<QToolButton*>(nombre)) boton->setEnabled(hay);
  }
  // Called directly because the current row number may stay the same while another reading now
  // sits in it, after a new sort for example; the grid then sends no change signal.
  PintarRemolques();
}

// Shows the trailer rows of the current kilometre reading. With no reading the code is 0, and the
// empty list clears whatever rows were there before.
void TFormHorasTrabajo::PintarRemolques() {
  const int lectura = Actual(km_, false);
  const std::vector<TFilaRemolque> filas = lectura > 0 ? pagina_.Remolques(lectura) : std::vector<TFilaRemolque>{};
  remolques_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaRemolque& f = filas[static_cast<std::size_t>(i)];
    Fila(remolques_, i, {common::TextoFecha(f.Fecha), f.Remolque, Entero(f.Inicio), Entero(f.Fin), Entero(f.Recorrido)});
  }
  remolques_->resizeColumnsToContents();
}

// Returns the code of the current reading, or 0 if there is none. A grid without a current row
// gives -1, which is raised to 0 and so means the first reading; with an empty list the test 0 < 0
// fails and the result is 0. The bounds check also covers a signal that arrives while the grid and
// the vector differ in length. Sorting must be done in pagina_ and not by the grid, or rows would
// point at other readings.
int TFormHorasTrabajo::Actual(QTableWidget* grid, bool horas) const {
  const int fila = std::max(0, grid->currentRow());
  if (horas) return fila < static_cast<int>(pagina_.Horas().size()) ? pagina_.Horas()[static_cast<std::size_t>(fila)].Codigo : 0;
  return fila < static_cast<int>(pagina_.Km().size()) ? pagina_.Km()[static_cast<std::size_t>(fila)].Codigo : 0;
}

// Shared route for adding, editing and deleting in both grids. TDialogo needs a constructor taking
// context, mode, vehicle, reading code and owner, as the two dialogs above have.
template <class TDialogo>
void TFormHorasTrabajo::Lectura(TModoLectura modo, bool horas) {
  // Checked here as well as through the button states, since a double click gets here without
  // passing through a button.
  const bool puede = modo == TModoLectura::Anadir    ? pagina_.PuedeAnadir(horas)
                     : modo == TModoLectura::Editar ? pagina_.PuedeEditar(horas)
                                                    : pagina_.PuedeEliminar(horas);
  if (!puede) return;
  // A new reading has no code yet, so 0 is passed.
  const int codigo = modo == TModoLectura::Anadir ? 0 : Actual(horas ? horas_ : km_, horas);
  TDialogo d(ctx_, modo, pagina_.Vehiculo(), codigo, this);
  d.ShowModal();
  // The page is reloaded whatever the dialog's result, as the hours dialog closes even when its
  // Aceptar fails.
  FormShow();
}

void TFormHorasTrabajo::AnadirKm() { Lectura<TFormEdKilometros>(TModoLectura::Anadir, false); }
void TFormHorasTrabajo::EditarKm() { Lectura<TFormEdKilometros>(TModoLectura::Editar, false); }
void TFormHorasTrabajo::EliminarKm() { Lectura<TFormEdKilometros>(TModoLectura::Eliminar, false); }
void TFormHorasTrabajo::AnadirHoras() { Lectura<TFormEdHorasTrabajo>(TModoLectura::Anadir, true); }
void TFormHorasTrabajo::EditarHoras() { Lectura<TFormEdHorasTrabajo>(TModoLectura::Editar, true); }
void TFormHorasTrabajo::EliminarHoras() { Lectura<TFormEdHorasTrabajo>(TModoLectura::Eliminar, true); }

// The range goes in as the dialog's starting values and comes back changed only on acceptance; on
// false the caller's range is untouched.
bool TFormHorasTrabajo::DialogoRango(TRangoLecturas& r) {
  TFormFiltroKmVehi dialogo(ctx_, r, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  r = dialogo.Rango();
  return true;
}

// Works on a copy of the current range, so cancelling leaves the active filter as it was.
void TFormHorasTrabajo::Filtrar(bool horas) {
  TRangoLecturas r = pagina_.Rango(horas);
  if (!DialogoRango(r)) return;
  pagina_.Filtrar(horas, r);
  Pintar();
}

void TFormHorasTrabajo::QuitarFiltro(bool horas) {
  pagina_.QuitarFiltro(horas);
  Pintar();
}

void TFormHorasTrabajo::Imprimir() {
  // The dialog receives the address of the MemoriaInforme(false) object, while the history form
  // gets the MemoriaInforme(true) one; both must outlive the dialogs that use them.
  TFormListaHorKmVehi dialogo(ctx_, pagina_.Vehiculo(), this, {}, &MemoriaInforme(false));
  dialogo.ShowModal();
}

void TFormHorasTrabajo::MenuHistoKm() {
  // The two flags are the kind of reading (true for hours) and whether all vehicles are moved or
  // only the selected one.
  kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { PasarHistorico(false, false); }},
                              {QStringLiteral("Todos los Vehículos"), [this] { PasarHistorico(false, true); }}});
}

void TFormHorasTrabajo::MenuHistoHoras() {
  kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { PasarHistorico(true, false); }},
                              {QStringLiteral("Todos los Vehículos"), [this] { PasarHistorico(true, true); }}});
}

// The inner block destroys the history form before the page code is set again, so nothing done
// while it closes can overwrite this page's code.
void TFormHorasTrabajo::VerHistorico() {
  {
    TFormHistoHorasTrabajo historico(ctx_, ini_, pagina_.Vehiculo(), this, &MemoriaInforme(true));
    historico.ShowModal();
  }
  ctx_.estado->PantallaActual = kPaginaLecturas;
  // Readings can be returned from the history to the working tables, so the list is loaded again,
  // for the same vehicle and without asking the caller for its current one.
  pagina_.Mostrar(pagina_.Vehiculo());
  Pintar();
}

void TFormHorasTrabajo::PasarHistorico(bool horas, bool todos) {
  // The page asks for the date range through this function, so it needs to know nothing about
  // dialogs; a false result tells it that the user did not accept.
  pagina_.PasarHistorico(horas, todos, [this](TRangoLecturas& r) { return DialogoRango(r); });
  Pintar();
}

}  // namespace controles
