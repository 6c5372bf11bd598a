/*
 * Lists the notes of one machine across its control types, shows the text of the current one and
 * edits them with the dialog shared with vehicles. Loading fills one record per grid row with the
 * note's code, its control type and its text. A new note takes the type the window was opened
 * with, while editing and deleting take the type stored in the row. Accepting any of these dialogs
 * marks the window as changed, and the mark stays until it is destroyed.
 */
#include "app/controls/forms/form_notas_controles_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/controls/forms/form_notas_controles.h"
#include "app/controls/informe_notas_controles_equi.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace controles {

TFormNotasControlesEqui::TFormNotasControlesEqui(const calc::CalcContext& ctx, int equipo, int tipo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), equipo_(equipo), tipo_(tipo) {
  setObjectName("FormNotasControlesEqui");
  setWindowTitle("Notas Controles de Equipos");
  resize(640, 420);
  auto* raiz = new QVBoxLayout(this);
  // The action names are used again in FormShow to find the buttons, so both places must agree.
  num_reg_ = kit::CrearBarra<TFormNotasControlesEqui>(this, raiz, "PnlNumRegNotas",
                                                      {{"AccionAnadir", "Añadir", &TFormNotasControlesEqui::Anadir},
                                                       {"AccionEditar", "Editar", &TFormNotasControlesEqui::Editar},
                                                       {"AccionEliminar", "Eliminar", &TFormNotasControlesEqui::Eliminar},
                                                       {"AccionImprimir", "Imprimir", &TFormNotasControlesEqui::Imprimir}});
  grid_ = kit::CrearRejillaLista("GridNotasConEqui",
                                 {"Código", "Matrícula", "Control", "Fecha Caduca", "Nueva Fecha"}, this);
  raiz->addWidget(grid_, 1);
  texto_ = new QPlainTextEdit(this);
  texto_->setObjectName("DbmNotas");
  texto_->setReadOnly(true);
  // The text box is capped at 140 pixels and the grid has the stretch, so a taller window shows
  // more rows.
  texto_->setMaximumHeight(140);
  raiz->addWidget(texto_);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarTexto(); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
}

// The query filters by machine only, not by tipo_, which is why notes of several controls appear
// together. Codigo comes last in the order to settle notes with the same control and new date.
void TFormNotasControlesEqui::FormShow() {
  filas_.clear();
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbNotasEqui from NotasControlesEqui", "Where Cod_Equipo = :e",
                     "Order By S_Control, Nueva_Fecha, Codigo"});
  q.Param("e").SetAsInteger(equipo_);
  engine::TEngineQuery& r = q.Abrir();
  grid_->setRowCount(0);
  for (r.First(); !r.Eof(); r.Next()) {
    const int fila = grid_->rowCount();
    grid_->insertRow(fila);
    const QString textos[] = {calc::Texto(r.FieldByName("COD_UNIDAD")), calc::Texto(r.FieldByName("MATRI_EQUI")),
                              calc::Texto(r.FieldByName("S_CONTROL")),
                              common::TextoFecha(calc::Fecha(r.FieldByName("FECHA_CADUCA"))),
                              common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA")))};
    for (int c = 0; c < 5; ++c) grid_->setItem(fila, c, new QTableWidgetItem(textos[c]));
    // The braces fill TFilaNota in its declared order: code, type, text. The record's index must
    // equal the grid row, as MostrarTexto and Abrir look it up that way.
    filas_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Entero(r.FieldByName("COD_CONTROL")),
                      calc::Texto(r.FieldByName("NOTAS"))});
  }
  grid_->resizeColumnsToContents();
  // Refilling leaves no current row, so the first note is made current and the text and the
  // actions refer to a visible selection.
  if (!filas_.empty() && grid_->currentRow() < 0) grid_->setCurrentCell(0, 0);
  // Called directly as well as by the signal, to cover an empty list, where no cell becomes
  // current.
  MostrarTexto();
  num_reg_->setText(QString::number(filas_.size()));
  for (const char* nombre : {"AccionEditar", "AccionEliminar", "AccionImprimir"}) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(!filas_.empty());
  }
  // Adding needs a machine and a control type. Opened with type 0, the window still lists, edits
  // and deletes existing notes but cannot add one.
  if (auto* b = findChild<QToolButton*>("AccionAnadir")) b->setEnabled(equipo_ > 0 && tipo_ > 0);
}

void TFormNotasControlesEqui::MostrarTexto() {
  const int fila = grid_->currentRow();
  texto_->setPlainText(fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[std::size_t(fila)].Texto
                                                                            : QString());
}

// 1 adds, 2 edits and any other value asks for the delete right. The number is cast straight to
// TModoNota further down, so that enumeration has to keep the same numbering.
void TFormNotasControlesEqui::Abrir(int modo) {
  const app::shell::TEstadoPrograma& e = *ctx_.estado;
  const bool derecho = modo == 1 ? e.fCrear() : modo == 2 ? e.fModificar() : e.fEliminar();
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(e.sUsuario), common::TipoMensaje::Atencion);
    return;
  }
  int nota = 0, tipo = tipo_;
  if (modo != 1) {
    if (filas_.empty()) {
      common::MostrarMensaje(modo == 2 ? "Error al editar Notas Controles de Equipos."
                                       : "Error al eliminar Notas Controles de Equipos.",
                             "La base de datos de Notas Controles de Equipos está vacía.", common::TipoMensaje::Error);
      return;
    }
    // A current row of -1 is taken as 0, the first note.
    const TFilaNota& f = filas_[static_cast<std::size_t>(std::max(0, grid_->currentRow()))];
    nota = f.Codigo;
    // The note's own type replaces the window's: opened for type 3 with a row of type 7 current,
    // the dialog receives 7.
    tipo = f.Tipo;
  } else if (equipo_ <= 0 || tipo_ <= 0) {
    return;
  }
  TFormEdNotasControles dialogo(LadoEquipos(), ctx_, static_cast<TModoNota>(modo), equipo_, tipo, nota, this);
  // A cancelled dialog leaves the mark as it was, so an earlier accepted change is not forgotten.
  // The reload follows in both cases.
  if (dialogo.ShowModal() == QDialog::Accepted) cambiado_ = true;
  FormShow();
}

void TFormNotasControlesEqui::Anadir() { Abrir(1); }
void TFormNotasControlesEqui::Editar() { Abrir(2); }
void TFormNotasControlesEqui::Eliminar() { Abrir(3); }

void TFormNotasControlesEqui::Imprimir() {
  // Printable notes are counted first, so an empty report is never built and the user gets a
  // message instead.
  if (NotasControlesEquiImprimibles(ctx_, equipo_) == 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  try {
    const platform::report::PreparedReport informe = InformeNotasControlesEqui(ctx_, equipo_);
    // A function set by the caller receives the report; without one it goes to the program's
    // preview window.
    if (MostrarInforme) {
      MostrarInforme(informe);
    } else {
      common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Notas Controles de Equipos"));
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

}  // namespace controles
