/*
 * Shows a task catalogue as a one-column list and lets the user add, rename and delete its tasks.
 * The list window reads the rows straight from the catalogue's table, while changes go through its
 * controller and are followed by a repaint. Adding and renaming first pass through a small name
 * dialog, which normalises the text as it is typed and enables its accept button only for a name
 * the controller allows. Rows and codes are tied by position, so the grid and filas_ must be
 * refilled together.
 */
#include "app/maintenance/forms/form_lineas_mantto_tareas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/maintenance/comun_mantto.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"

namespace mantto {

// ---- Name dialog ---------------------------------------------------------------------

TFormEdTareasMantto::TFormEdTareasMantto(int modo, const QString& nombre, QWidget* owner)
    : tFormBase(owner), modo_(modo), anterior_(NombreTarea(nombre)) {
  // anterior_ was already put through NombreTarea, so later comparisons set a normalised name
  // against another normalised name and do not report a difference of form as a change.
  setObjectName("TFormEdTareasMantto");
  setWindowTitle(modo == 1 ? "Añadir Tarea de Mantenimiento" : "Editar Tarea de Mantenimiento");
  setFixedSize(447, 152);
  auto* raiz = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel("Tarea"));
  tarea_ = new QLineEdit(modo == 1 ? QString() : anterior_);
  tarea_->setObjectName("EditTarea");
  tarea_->setMaxLength(40);
  fila->addWidget(tarea_, 1);
  raiz->addLayout(fila);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
  // Cancelar with a typed change asks first and stays open on No.
  if (auto* cancelar = findChild<QPushButton*>(QStringLiteral("BtnCancelar"))) {
    // Drops the clicked handlers this dialog already has on the button. Left connected, they would
    // run beside the new one and could close the dialog despite a No.
    disconnect(cancelar, &QPushButton::clicked, this, nullptr);
    connect(cancelar, &QPushButton::clicked, this, [this] {
      // The question is evaluated only when the name has changed; an untouched dialog is rejected
      // straight away.
      if (!TListaTareasMantto::NombreCambiado(modo_, tarea_->text(), anterior_) ||
          common::MostrarPregunta(QStringLiteral("Atención"),
                                  QStringLiteral("¿Desea cancelar las modificaciones realizadas?"), true,
                                  common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
        reject();
      }
    });
  }
  // textEdited fires for typing but not for setText, so rewriting the text here does not call this
  // handler again. setText also moves the cursor to the end, hence the saved position: without it,
  // typing in the middle of a name would jump to its end.
  connect(tarea_, &QLineEdit::textEdited, this, [this](const QString& texto) {
    const int cursor = tarea_->cursorPosition();
    tarea_->setText(NombreTarea(texto));
    tarea_->setCursorPosition(cursor);
    aceptar_->setEnabled(TListaTareasMantto::AceptarNombreHabilitado(modo_, tarea_->text(), anterior_));
  });
  // Nothing has been typed yet. From here on the edit handler alone decides when the button is
  // enabled.
  aceptar_->setEnabled(false);
}

QString TFormEdTareasMantto::Nombre() const { return NombreTarea(tarea_->text()); }

// Escape would make the base dialog reject at once, so with a changed name it is caught here. The
// return applies to both answers: Yes has already closed the dialog, and No must not reach the
// base. With an unchanged name the key takes its normal path.
void TFormEdTareasMantto::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape && TListaTareasMantto::NombreCambiado(modo_, tarea_->text(), anterior_)) {
    if (common::MostrarPregunta(QStringLiteral("Cerrar diálogo"),
                                QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"), true,
                                common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      reject();
    }
    return;
  }
  tFormBase::keyPressEvent(evento);
}

// ---- List --------------------------------------------------------------------------

TFormTareasMantto::TFormTareasMantto(const calc::CalcContext& ctx, const TCatalogoTareas& catalogo, bool soloAnadir,
                                     QWidget* owner)
    : tFormBase(owner), ctx_(ctx), catalogo_(catalogo), solo_anadir_(soloAnadir), lista_(ctx, soloAnadir, catalogo) {
  // The controller keeps a pointer to a member of this window, so it must not be used beyond the
  // window's life.
  lista_.Progreso = &progreso_;
  // The table name decides which window this is. OtrasTareasManttoEqui sets both flags,
  // OtrasTareasMantto sets only otras, and another table sets neither and gets the plain task
  // names. The equipment test therefore has to come first in the choices below.
  const bool equipos = QLatin1String(catalogo.tabla) == QLatin1String("OtrasTareasManttoEqui");
  const bool otras = equipos || QLatin1String(catalogo.tabla) == QLatin1String("OtrasTareasMantto");
  setObjectName(equipos ? "TFormOtrasTareasManttoEqui" : otras ? "TFormOtrasTareasMantto" : "TFormTareasMantto");
  setWindowTitle(equipos ? "Otras Tareas de Mantenimiento (Equipos)"
                 : otras ? "Otras Tareas de Mantenimiento"
                         : "Tareas de mantenimiento");
  setFixedSize(397, 504);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  num_reg_ = new QLabel;
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  raiz->addLayout(barra);
  app::lists::AnadirBotonesAccion(*barra, *this,
                                {{"Añadir", [this] { Anadir(); }},
                                 {"Editar", [this] { Editar(); }},
                                 {"Eliminar Tarea Seleccionada", [this] { EliminarSeleccionada(); }},
                                 {"Eliminar Tareas Marcadas", [this] { EliminarMarcadas(); }},
                                 {"Cerrar", [this] { accept(); }}});
  // A catalogue without borrarTodas gets no button for deleting everything.
  if (catalogo.borrarTodas != nullptr) {
    app::lists::AnadirBotonesAccion(*barra, *this, {{"Eliminar Todas las Tareas", [this] { EliminarTodas(); }}});
  }
  grid_ = new QTableWidget(0, 1, this);
  grid_->setObjectName(otras ? "DBGrid" : "GridTareasMantto");
  grid_->setHorizontalHeaderLabels({"Tarea"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  barra->insertWidget(1, new kit::TNavegadorLineas(*grid_, this));  // after the count
  raiz->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // finished is emitted for acceptance and rejection alike, so the current task is recorded
  // however the dialog ends, while the grid and filas_ still exist.
  connect(this, &QDialog::finished, this, [this] { elegida_ = Actual(); });
}

// Buttons are matched by object name. In add-only mode the edit and delete ones are disabled,
// while adding and closing stay available.
void TFormTareasMantto::FormShow() {
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->objectName().startsWith("Eliminar") || b->objectName() == "Editar") b->setEnabled(!solo_anadir_);
  }
  Pintar();
}

// Rereads the table and rebuilds the grid so that row i shows filas_[i]. The row holding actual
// becomes current, otherwise the first. With codes 5, 9 and 12, actual 9 selects row 1 and a code
// that is not listed selects row 0; an empty table selects nothing.
void TFormTareasMantto::Pintar(int actual) {
  filas_.clear();
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select Codigo, Tarea Into Memory DbTareas from ") + catalogo_.tabla, "Order By Tarea"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas_.emplace_back(calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("TAREA")));
  }
  grid_->setRowCount(static_cast<int>(filas_.size()));
  int fila = filas_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
    grid_->setItem(i, 0, new QTableWidgetItem(filas_[static_cast<std::size_t>(i)].second));
    if (filas_[static_cast<std::size_t>(i)].first == actual) fila = i;
  }
  if (fila >= 0) grid_->setCurrentCell(fila, 0);
  num_reg_->setText(QString::number(filas_.size()));
}

// currentRow is -1 when there is no current cell, so the range check comes before the lookup and 0
// stands for no task.
int TFormTareasMantto::Actual() const {
  const int fila = grid_->currentRow();
  return fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[static_cast<std::size_t>(fila)].first : 0;
}

void TFormTareasMantto::Anadir() {
  if (!ConDerecho(ctx_, ctx_.estado->fCrear())) return;
  TFormEdTareasMantto dialogo(1, QString(), this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  // The controller's result is used as the code to select, so the new task is current wherever the
  // ordering by name puts it.
  Pintar(lista_.Anadir(dialogo.Nombre()));
}

void TFormTareasMantto::Editar() {
  // Double click on the grid also arrives here, so disabling the button is not enough to keep
  // add-only mode from editing.
  if (solo_anadir_ || !ConDerecho(ctx_, ctx_.estado->fModificar())) return;
  if (filas_.empty()) {
    common::MostrarMensaje(catalogo_.errorEditar, catalogo_.vaciaEditar, common::TipoMensaje::Error);
    return;
  }
  const int tarea = Actual();
  QString nombre;
  for (const auto& [codigo, texto] : filas_) {
    if (codigo == tarea) nombre = texto;
  }
  TFormEdTareasMantto dialogo(2, nombre, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  lista_.Renombrar(tarea, dialogo.Nombre());
  // Selecting by code matters because the rows are ordered by name and a rename can move the task
  // to another row.
  Pintar(tarea);
}

void TFormTareasMantto::EliminarSeleccionada() {
  if (lista_.EliminarUno(Actual())) Pintar();
}

void TFormTareasMantto::EliminarMarcadas() {
  std::set<int> filas;
  // The set puts the rows in ascending order without repeats. They are turned into codes before
  // the controller runs, as codes identify tasks while row numbers hold only until the next
  // repaint.
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) filas.insert(i.row());
  std::vector<int> tareas;
  for (int f : filas) tareas.push_back(filas_[static_cast<std::size_t>(f)].first);
  if (lista_.EliminarMarcados(tareas)) Pintar();
}

void TFormTareasMantto::EliminarTodas() {
  if (lista_.EliminarTodos()) Pintar();
}

}  // namespace mantto
