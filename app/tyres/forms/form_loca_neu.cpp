/*
 * Maintains the catalogue of wheel positions through a list window and one modal editor that
 * serves adding, renaming and deleting. The list window checks the user's right, takes the row
 * under the cursor and opens the editor with a mode number and a copy of that row. The editor
 * calls the catalogue function for its mode and closes as accepted only when that call reports
 * success. Once the editor has closed, whatever the outcome, the list is read again from the
 * catalogue, so rows are not patched by hand.
 */
#include "app/tyres/forms/form_loca_neu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace ruedas {

namespace {

bool Preguntar(const QString& titulo, const QString& texto) {
  return common::MostrarPregunta(titulo, texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

TFormEdLocaNeu::TFormEdLocaNeu(const calc::CalcContext& ctx, int modo, int vehiculo, const TPosicionNeu& posicion,
                               QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), modo_(modo), vehiculo_(vehiculo), posicion_(posicion) {
  setObjectName(QStringLiteral("FormEdLocaNeu"));
  const char* titulos[] = {"Añadir Localización de Neumático", "Editar Localización de Neumático",
                           "Eliminar Localización de Neumático"};
  // The mode is clamped to 1..3 before it indexes the titles: mode 3 picks titulos[2], and a stray
  // 0 would pick titulos[0] rather than read outside the array.
  setWindowTitle(QString::fromUtf8(titulos[std::clamp(modo_, 1, 3) - 1]));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* campos = new QFormLayout(datos);
  nombre_ = new QLineEdit(datos);
  nombre_->setObjectName(QStringLiteral("EdLocalizacion"));
  nombre_->setMaxLength(30);
  numero_ = new QLineEdit(datos);
  numero_->setObjectName(QStringLiteral("EdNumOrden"));
  numero_->setReadOnly(true);
  numero_->setFocusPolicy(Qt::NoFocus);
  numero_->setToolTip(QStringLiteral("Número de orden del neumático"));
  campos->addRow(QStringLiteral("Localización"), nombre_);
  campos->addRow(QStringLiteral("Número"), numero_);
  raiz->addWidget(datos);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setObjectName(QStringLiteral("BtnAceptar"));
  aceptar_->setDefault(true);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("BtnCancelar"));
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);

  // The number fetched here is for display only, as Aceptar hands AnadirPosicion just the vehicle
  // and the name. A failure to get it is therefore logged and the dialog still opens.
  if (modo_ == 1) {
    try {
      posicion_.NumOrden = SiguienteNumOrden(ctx_);
    } catch (...) {
      common::tExcepcion::Registrar(std::current_exception(), QStringLiteral("Error al intentar AÑADIR registro."));
    }
    // With the stored name empty, any typed text counts as a change when the user cancels or
    // presses Escape.
    posicion_.Localizacion.clear();
  }
  nombre_->setText(posicion_.Localizacion);
  // A number of zero or less means there is none to show, so the field stays blank.
  numero_->setText(posicion_.NumOrden > 0 ? QString::number(posicion_.NumOrden) : QString());
  datos->setEnabled(modo_ != 3);
  // setText puts the cursor at the end, so its place is saved and restored: typing "c" between "A"
  // and "B" gives "AcB" with the cursor at 2, and it stays at 2 in "ACB". setText does not emit
  // textEdited, so the handler does not call itself.
  connect(nombre_, &QLineEdit::textEdited, this, [this](const QString& texto) {
    const int cursor = nombre_->cursorPosition();
    nombre_->setText(texto.toUpper());
    nombre_->setCursorPosition(cursor);
    ActualizarAceptar();
  });
  connect(aceptar_, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
  // The texts set above did not emit textEdited, so the button's first state has to be worked out
  // here.
  ActualizarAceptar();
  // When deleting, the data panel is disabled and its name field cannot take the focus, so it
  // starts on Cancel.
  if (modo_ == 3) {
    cancelar->setFocus();
  } else {
    nombre_->setFocus();
  }
}

// Adding needs a name that is not blank. Editing also needs one that differs from the stored name,
// so opening a row and changing nothing leaves the button disabled. Deleting has nothing to fill
// in.
void TFormEdLocaNeu::ActualizarAceptar() {
  const QString texto = nombre_->text().trimmed();
  if (modo_ == 1) aceptar_->setEnabled(!texto.isEmpty());
  if (modo_ == 2) aceptar_->setEnabled(!texto.isEmpty() && nombre_->text() != posicion_.Localizacion);
  if (modo_ == 3) aceptar_->setEnabled(true);
}

// Runs the operation of the current mode and turns its result into accept or reject. hecho_ starts
// false and is set only by a successful call, so an exception, once processed, ends in reject.
void TFormEdLocaNeu::Aceptar() {
  const char* errores[] = {"Error al AÑADIR registro.", "Error al EDITAR registro.", "Error al ELIMINAR registro."};
  try {
    if (modo_ == 1) {
      // Each result of adding returns from here. Only Excede keeps the dialog open with the typed
      // name; without wheels or without the right another name would not help, so the dialog
      // closes.
      switch (AnadirPosicion(ctx_, vehiculo_, nombre_->text())) {
        case TResultadoPosicion::Anadida:
          hecho_ = true;
          accept();
          return;
        case TResultadoPosicion::Excede:
          return;  // the dialog stays open
        case TResultadoPosicion::SinRuedas:
        case TResultadoPosicion::SinDerecho:
          reject();
          return;
      }
    }
    // Renaming and deleting address the row by its Codigo, not by the order number shown.
    if (modo_ == 2) hecho_ = RenombrarPosicion(ctx_, posicion_.Codigo, nombre_->text());
    if (modo_ == 3) hecho_ = EliminarPosicion(ctx_, posicion_.Codigo);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString::fromUtf8(errores[std::clamp(modo_, 1, 3) - 1]));
  }
  if (hecho_) {
    accept();
  } else {
    reject();
  }
}

// Asks only if the name differs from the stored one; answering no keeps the dialog open with the
// text intact.
void TFormEdLocaNeu::Cancelar() {
  const bool cambiado = modo_ != 3 && nombre_->text() != posicion_.Localizacion;
  if (cambiado && !Preguntar(QStringLiteral("Atención"), QStringLiteral("¿Desea cancelar las modificaciones realizadas?"))) {
    return;
  }
  reject();
}

// Escape is caught before the base class sees it, so unsaved text is not dropped without a
// question. Deleting or an unchanged name closes at once; other keys go on to the base class.
void TFormEdLocaNeu::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() != Qt::Key_Escape) {
    common::tFormBase::keyPressEvent(evento);
    return;
  }
  if (modo_ == 3 || nombre_->text() == posicion_.Localizacion ||
      Preguntar(QStringLiteral("Cerrar diálogo"), QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"))) {
    reject();
  }
}

TFormLocaNeu::TFormLocaNeu(const calc::CalcContext& ctx, int vehiculo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo) {
  setObjectName(QStringLiteral("FormLocaNeu"));
  setWindowTitle(QStringLiteral("Localización de Neumáticos"));
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionCerrar"});
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormLocaNeu>(this, raiz, "PnlReg",
                                {{"AccionAnadir", "Añadir", &TFormLocaNeu::Anadir},
                                 {"AccionEditar", "Editar", &TFormLocaNeu::Editar},
                                 {"AccionEliminar", "Eliminar", &TFormLocaNeu::Eliminar},
                                 {"AccionCerrar", "Cerrar", &TFormLocaNeu::Cerrar}});
  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName(QStringLiteral("GridLocaNeu"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Localización")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->setVisible(false);
  raiz->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // Ins adds, Enter edits, Del deletes, Ctrl+S closes; the popup holds the
  // four. The delete button is hidden: deleting is reached by Del and the
  // popup only.
  const std::pair<QKeySequence, void (TFormLocaNeu::*)()> teclas[] = {
      {QKeySequence(Qt::Key_Insert), &TFormLocaNeu::Anadir},
      {QKeySequence(Qt::Key_Return), &TFormLocaNeu::Editar},
      {QKeySequence(Qt::Key_Enter), &TFormLocaNeu::Editar},
      {QKeySequence(Qt::Key_Delete), &TFormLocaNeu::Eliminar},
      {QKeySequence(Qt::CTRL | Qt::Key_S), &TFormLocaNeu::Cerrar}};
  // Shortcuts call the methods directly and do not look at the enabled state of the bar's actions,
  // so Editar and Eliminar must cope with an empty list themselves.
  for (const auto& [tecla, accion] : teclas) {
    auto* atajo = new QShortcut(tecla, this);
    connect(atajo, &QShortcut::activated, this, accion);
  }
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point arrives in viewport coordinates, hence the mapping through the viewport and not the
  // grid, whose header would shift the menu.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Añadir"), this, &TFormLocaNeu::Anadir);
    menu.addAction(QStringLiteral("Editar"), this, &TFormLocaNeu::Editar);
    menu.addAction(QStringLiteral("Eliminar"), this, &TFormLocaNeu::Eliminar);
    menu.addAction(QStringLiteral("Cerrar"), this, &TFormLocaNeu::Cerrar);
    menu.exec(grid_->viewport()->mapToGlobal(punto));
  });
  if (auto* eliminar = findChild<QToolButton*>(QStringLiteral("AccionEliminar"))) eliminar->setVisible(false);
  kit::EnlazarEstado(*this, estado_);
  resize(420, 480);
}

// The callback is dropped while the window is still whole, so no state change can reach it during
// the destruction of members and child widgets.
TFormLocaNeu::~TFormLocaNeu() { estado_.AlCambiar = nullptr; }

void TFormLocaNeu::FormShow() { Pintar(); }

// Reloads filas_ and the grid together: grid row i must stay filas_[i], because Actual uses the
// cursor's row as an index into filas_.
void TFormLocaNeu::Pintar() {
  // Read before the row count changes, since shrinking the grid can move the cursor.
  const int antes = grid_->currentRow();
  filas_ = ListaPosiciones(ctx_);
  grid_->setRowCount(static_cast<int>(filas_.size()));
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
    const TPosicionNeu& p = filas_[static_cast<std::size_t>(i)];
    grid_->setItem(i, 0, new QTableWidgetItem(QString::number(p.NumOrden)));
    grid_->setItem(i, 1, new QTableWidgetItem(p.Localizacion));
  }
  // Keeps the cursor near its old place: after deleting the last of five rows, row 4 is clamped to
  // 3, and the -1 of a first showing becomes 0. An empty list is skipped because its upper limit
  // would be -1, below the lower one.
  if (!filas_.empty()) grid_->setCurrentCell(std::clamp(antes, 0, static_cast<int>(filas_.size()) - 1), 0);
  estado_.PonerTexto("PnlReg", QString::number(filas_.size()));
  // Adding and closing are always there (adding checks its right itself).
  estado_.HabilitarAccion("AccionAnadir", true);
  estado_.HabilitarAccion("AccionCerrar", true);
  estado_.HabilitarAccion("AccionEditar", !filas_.empty());
  estado_.HabilitarAccion("AccionEliminar", !filas_.empty());
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Copies the row out, so the editor does not depend on filas_, which Pintar replaces. A cursor on
// no row gives the same message as an empty list and leaves `posicion` untouched.
bool TFormLocaNeu::Actual(const char* error, TPosicionNeu& posicion) const {
  const int fila = grid_->currentRow();
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) {
    common::MostrarMensaje(QString::fromUtf8(error),
                           QStringLiteral("La base de datos de Localización de Neumáticos está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  posicion = filas_[static_cast<std::size_t>(fila)];
  return true;
}

// The inner block destroys the editor before the list is read again, which happens after a cancel
// too.
void TFormLocaNeu::AbrirEditor(int modo, const TPosicionNeu& posicion) {
  {
    TFormEdLocaNeu editor(ctx_, modo, vehiculo_, posicion, this);
    editor.ShowModal();
  }
  Pintar();
}

// The empty position is enough for mode 1, as the editor finds the order number itself.
void TFormLocaNeu::Anadir() {
  if (kit::ConDerecho(ctx_, ctx_.estado->fCrear())) AbrirEditor(1, {});
}

// The right is checked before the row, so a user without it does not get the empty-list message.
void TFormLocaNeu::Editar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fModificar())) return;
  TPosicionNeu p;
  if (Actual("Error al editar Localización de Neumático.", p)) AbrirEditor(2, p);
}

void TFormLocaNeu::Eliminar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return;
  TPosicionNeu p;
  if (Actual("Error al eliminar Localización de Neumático.", p)) AbrirEditor(3, p);
}

void TFormLocaNeu::Cerrar() { reject(); }

}  // namespace ruedas
