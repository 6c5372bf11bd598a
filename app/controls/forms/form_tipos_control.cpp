/*
 * Maintains the list of control types of vehicles or of machines, the side object supplying the
 * table and the window title. Loading fills the grid and a vector of codes in the same order, and
 * the three actions go through one method that checks rights, opens the name dialog for the
 * current code and loads again. In the dialog the editor object holds the name and decides when it
 * can be accepted and whether the dialog may be closed. A list opened for adding only refuses to
 * edit or delete.
 */
#include "app/controls/forms/form_tipos_control.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/mensajes.h"

namespace controles {

TFormEdControles::TFormEdControles(const calc::CalcContext& ctx, TModoTipo modo, int tipo, QWidget* owner)
    : TFormEdControles(LadoVehiculos(), ctx, modo, tipo, owner) {}

TFormEdControles::TFormEdControles(const TLadoControles& lado, const calc::CalcContext& ctx, TModoTipo modo, int tipo,
                                   QWidget* owner)
    : tFormBase(owner), editor_(lado, ctx, modo, tipo) {
  setObjectName("FormEdControles");
  setWindowTitle("Editar tipo de control");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  nombre_ = new QLineEdit;
  nombre_->setObjectName("EditControl");
  nombre_->setMaxLength(40);
  datos->addRow("Tipo de Control", nombre_);
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, true).aceptar;
  // textEdited fires for the user's typing but not for setText, so filling the box in FormShow
  // does not write back to the editor. The editor gets capitals while the box keeps what was
  // typed: "frenos" is held as "FRENOS".
  connect(nombre_, &QLineEdit::textEdited, this, [this](const QString& t) {
    editor_.Nombre = t.toUpper();
    aceptar_->setEnabled(editor_.PuedeAceptar());
  });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    // A refusal by the editor leaves the dialog open with the name still in the box.
    if (editor_.Aceptar()) accept();
  });
}

void TFormEdControles::FormShow() {
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  nombre_->setText(editor_.Nombre);
  // Deletion is recognised by the title text, so rewording that title in the editor would leave
  // the name editable while deleting.
  nombre_->setEnabled(editor_.Titulo() != "Eliminar Control");
  aceptar_->setEnabled(editor_.PuedeAceptar());
}

// The base version is called by name because a plain reject() would come back here and ask the
// editor again.
void TFormEdControles::reject() {
  if (editor_.Cancelar()) QDialog::reject();
}

void TFormEdControles::keyPressEvent(QKeyEvent* evento) {
  // Escape is caught before QDialog sees it, as QDialog would turn it into reject() and ask
  // Cancelar instead of Escapar. When Escapar agrees, the dialog closes through the base directly,
  // without a second question.
  if (evento->key() == Qt::Key_Escape) {
    if (editor_.Escapar()) QDialog::reject();
    return;
  }
  tFormBase::keyPressEvent(evento);
}

TFormControles::TFormControles(const calc::CalcContext& ctx, bool soloAnadir, QWidget* owner)
    : TFormControles(LadoVehiculos(), ctx, soloAnadir, owner) {}

// The side is kept by reference, so the object passed in must outlive the window.
TFormControles::TFormControles(const TLadoControles& lado, const calc::CalcContext& ctx, bool soloAnadir,
                               QWidget* owner)
    : tFormBase(owner), lado_(lado), ctx_(ctx), solo_anadir_(soloAnadir) {
  setObjectName(lado.Equipos ? "FormControlesEqui" : "FormControles");
  setWindowTitle(lado.TituloTipos);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormControles>(this, raiz, "PnlNumReg",
                                             {{"AccionAnadeControl", "Añadir", &TFormControles::Anadir},
                                              {"AccionEditaControl", "Editar", &TFormControles::Editar},
                                              {"AccionEliminaControl", "Eliminar", &TFormControles::Eliminar}});
  grid_ = kit::CrearRejillaLista("DBGrid", {"Controles"}, this);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  raiz->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
}

// Runs on first show and after each dialog. The codes are stored in row order, which is how Abrir
// gets from the current row to a type.
void TFormControles::FormShow() {
  tipos_.clear();
  grid_->setRowCount(0);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbControles from ") + lado_.Tipos + " Order By Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int fila = grid_->rowCount();
    grid_->insertRow(fila);
    grid_->setItem(fila, 0, new QTableWidgetItem(calc::Texto(q.Campo("CONTROL"))));
    tipos_.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  grid_->resizeColumnsToContents();
  num_reg_->setText(QString::number(tipos_.size()));
  // Only the add-only flag counts here. On an empty list both buttons stay enabled, and Abrir
  // answers with its message.
  for (const char* a : {"AccionEditaControl", "AccionEliminaControl"}) {
    if (auto* b = findChild<QToolButton*>(a)) b->setEnabled(!solo_anadir_);
  }
}

// The right is tested before the add-only flag, so a user without it is told so in either kind of
// list.
void TFormControles::Abrir(TModoTipo modo) {
  const app::shell::TEstadoPrograma& e = *ctx_.estado;
  const bool derecho = modo == TModoTipo::Anadir ? e.fCrear() : modo == TModoTipo::Editar ? e.fModificar() : e.fEliminar();
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(e.sUsuario), common::TipoMensaje::Atencion);
    return;
  }
  // The disabled buttons do not cover a double click on the grid, which calls Editar directly;
  // this stops it.
  if (modo != TModoTipo::Anadir && solo_anadir_) return;
  int tipo = 0;
  if (modo != TModoTipo::Anadir) {
    if (tipos_.empty()) {
      common::MostrarMensaje(modo == TModoTipo::Editar ? "Error al editar Tipo de Control."
                                                       : "Error al eliminar Tipo de Control.",
                             "La base de datos de Tipos de Controles está vacía.", common::TipoMensaje::Error);
      return;
    }
    // With no current row, as after each reload, -1 becomes 0 and the first type is taken.
    tipo = tipos_[static_cast<std::size_t>(std::max(0, grid_->currentRow()))];
  }
  TFormEdControles dialogo(lado_, ctx_, modo, tipo, this);
  dialogo.ShowModal();
  // Loaded again whatever the dialog's result, so the grid matches the table even after a cancel.
  FormShow();
}

void TFormControles::Anadir() { Abrir(TModoTipo::Anadir); }
void TFormControles::Editar() { Abrir(TModoTipo::Editar); }
void TFormControles::Eliminar() { Abrir(TModoTipo::Eliminar); }

}  // namespace controles
