/*
 * Lists the notes kept for one control of one vehicle and edits them in a modal dialog. Each load
 * reruns the query and fills the grid together with two vectors, the note codes and the note
 * texts, which share the grid's row index. Adding, editing and deleting take one path: check the
 * user's right, pick the code of the current row, open the dialog, load again. The dialog copies
 * its fields into an editor object, which decides whether they can be accepted. Sort order and
 * panel height are read from the configuration ini on each load.
 */
#include "app/controls/forms/form_notas_controles.h"

#include <algorithm>
#include <numeric>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/controls/informe_avisos_controles.h"
#include "app/controls/notas_informe.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/campos_editor.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace controles {

// Vehicle notes use the general constructor with the vehicles' side, so both sides share one
// dialog.
TFormEdNotasControles::TFormEdNotasControles(const calc::CalcContext& ctx, TModoNota modo, int vehiculo, int tipo,
                                             int nota, QWidget* owner)
    : TFormEdNotasControles(LadoVehiculos(), ctx, modo, vehiculo, tipo, nota, owner) {}

// `maestro` is the code of the vehicle or of the machine, according to the side, and `nota` is 0
// when a note is being added.
TFormEdNotasControles::TFormEdNotasControles(const TLadoControles& lado, const calc::CalcContext& ctx, TModoNota modo,
                                             int maestro, int tipo, int nota, QWidget* owner)
    : tFormBase(owner), editor_(lado, ctx, modo, maestro, tipo, nota) {
  setObjectName(lado.Equipos ? "FormEdNotasConEqui" : "FormEdNotasControles");
  setWindowTitle("Editar Notas para Controles");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  fecha_ = kit::FilaFecha(*datos, "EditFecha", "Nueva  Fecha\nde Caducidad");
  notas_ = kit::FilaMemo(*datos, "DbmNotas", "Notas");
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  connect(fecha_, &QLineEdit::textChanged, this, [this] { Leer(); });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Leer(); });
  // The fields are read once more before saving, and the dialog closes only if the editor accepts;
  // otherwise it stays open with what was typed.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Aceptar()) accept();
  });
}

void TFormEdNotasControles::FormShow() {
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  common::PonerFechaEnEdit(fecha_, editor_.NuevaFecha);
  notas_->setPlainText(editor_.Notas);
  Leer();
}

// Both fields are copied before the editor is asked, because PuedeAceptar has to judge the values
// now on screen.
void TFormEdNotasControles::Leer() {
  editor_.NuevaFecha = common::FechaDeEdit(fecha_);
  editor_.Notas = notas_->toPlainText();
  aceptar_->setEnabled(editor_.PuedeAceptar());
}

TFormNotasControles::TFormNotasControles(const calc::CalcContext& ctx, int vehiculo, int tipo, QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      vehiculo_(vehiculo),
      tipo_(tipo),
      orden_("NotasControlesVehi", "Indice", OrdenesNotasControles()) {
  setObjectName("FormNotasControles");
  setWindowTitle("Notas de Controles");
  resize(790, 490);
  auto* raiz = new QVBoxLayout(this);
  // FormShow looks the buttons up by these action names to enable or disable them, so a name
  // changed here must be changed there too.
  num_reg_ = kit::CrearBarra<TFormNotasControles>(this, raiz, "PnlNumReg",
                                                  {{"AccionAnadir", "Añadir", &TFormNotasControles::Anadir},
                                                   {"AccionEditar", "Editar", &TFormNotasControles::Editar},
                                                   {"AccionEliminar", "Eliminar", &TFormNotasControles::Eliminar},
                                                   {"AccionImprimir", "Imprimir", &TFormNotasControles::Imprimir}});
  grid_ = kit::CrearRejillaLista(
      "GridNotasControles", {"Código", "Matrícula", "Control", "Caduca", "Nueva Fecha", "Modificado"}, this);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  partido_ = new QSplitter(Qt::Vertical, this);
  // Neither pane can be dragged shut, and the limits set below keep the text panel between its
  // minimum and maximum height.
  partido_->setChildrenCollapsible(false);
  partido_->addWidget(grid_);
  panel_ = new QWidget(partido_);
  panel_->setObjectName("Panel3");
  panel_->setMinimumHeight(kPanelNotasMinimo);
  panel_->setMaximumHeight(kPanelNotasMaximo);
  auto* capa_panel = new QVBoxLayout(panel_);
  capa_panel->setContentsMargins(0, 0, 0, 0);
  texto_ = new QPlainTextEdit(panel_);
  texto_->setObjectName("DbmNotas");
  texto_->setReadOnly(true);
  capa_panel->addWidget(texto_);
  partido_->addWidget(panel_);
  // Only the grid stretches, so extra window height goes to the rows and the text panel keeps the
  // height the user gave it.
  partido_->setStretchFactor(0, 1);
  raiz->addWidget(partido_, 1);
  // Qt emits this when the handle is moved, not on setSizes, so applying the saved height in
  // AplicarPanel does not write it back.
  connect(partido_, &QSplitter::splitterMoved, this,
          [this] { GuardarPanelNotas(ctx_.estado->RutaConfigIni(), panel_->height()); });
  // The grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // The row is -1 when no cell is current, and FormShow empties textos_ before it empties the
  // grid, so a row can arrive with no text behind it. Checking both bounds shows an empty text
  // then instead of reading outside the vector.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    texto_->setPlainText(fila >= 0 && fila < static_cast<int>(textos_.size()) ? textos_[static_cast<std::size_t>(fila)]
                                                                             : QString());
  });
  // The header reports the logical column, so the field stays right even after the user has moved
  // columns. `campos` must keep the order of the grid titles: a click on "Caduca" gives 3, which
  // selects FECHA_CADUCA.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    static const char* const campos[] = {"COD_UNIDAD", "S_MATRICULA", "S_CONTROL", "FECHA_CADUCA", "NUEVA_FECHA",
                                         "MODIFICADO"};
    if (columna < 0 || columna >= 6) return;
    orden_.Elegir(QLatin1String(campos[columna]), ctx_.estado->RutaConfigIni());
    // The height is stored before the reload because FormShow reads it back from the ini;
    // otherwise the panel would return to the last height stored.
    GuardarPanelNotas(ctx_.estado->RutaConfigIni(), panel_->height());
    FormShow();
  });
  // Imprimir calls this without testing it, so whoever replaces it must leave a callable function
  // in place.
  Mostrar = [](const platform::report::PreparedReport& p) {
    common::MostrarVistaPreviaPreparada(p, QStringLiteral("Notas de Controles"));
  };
}

// Besides the first show, this is the reload after the note dialog closes and after a header
// click. The order is read before the query is built, since it becomes part of the text.
void TFormNotasControles::FormShow() {
  notas_.clear();
  textos_.clear();
  orden_.Leer(ctx_.estado->RutaConfigIni());
  columnas_->Aplicar();
  AplicarPanel();
  // Campo may give null, and then the expiry date decides. Codigo is appended to settle ties, so
  // the default reads "Order By Fecha_Caduca, Codigo" and notes with equal dates keep a fixed
  // order.
  const char* orden = orden_.Campo();
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbNotas from NotasControles", "Where Matricula = :m and Control = :t",
                     std::string("Order By ") + (orden ? orden : "Fecha_Caduca") + ", Codigo"});
  q.Param("m").SetAsInteger(vehiculo_);
  q.Param("t").SetAsInteger(tipo_);
  engine::TEngineQuery& r = q.Abrir();
  grid_->setRowCount(0);
  for (r.First(); !r.Eof(); r.Next()) {
    const int fila = grid_->rowCount();
    grid_->insertRow(fila);
    const QString textos[] = {calc::Texto(r.FieldByName("COD_UNIDAD")), calc::Texto(r.FieldByName("S_MATRICULA")),
                              calc::Texto(r.FieldByName("S_CONTROL")),
                              common::TextoFecha(calc::Fecha(r.FieldByName("FECHA_CADUCA"))),
                              common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA"))),
                              MomentoNota(r.FieldByName("MODIFICADO"))};
    for (int c = 0; c < 6; ++c) grid_->setItem(fila, c, new QTableWidgetItem(textos[c]));
    // Code and text are added in the same pass as the grid row, so index n means the same note in
    // all three. The grid must not sort its own rows, or the actions would reach the wrong note.
    notas_.push_back(calc::Entero(r.FieldByName("CODIGO")));
    textos_.push_back(calc::Texto(r.FieldByName("NOTAS")));
  }
  grid_->resizeColumnsToContents();
  const int actual = grid_->currentRow();
  // Refilling the grid leaves no current row, so -1 is clamped to 0 and the first note's text is
  // shown; with three notes, 5 would become 2. The empty case is tested first because clamping to
  // an upper bound of -1 is undefined.
  texto_->setPlainText(textos_.empty() ? QString() : textos_[static_cast<std::size_t>(std::clamp(
                                                         actual, 0, static_cast<int>(textos_.size()) - 1))]);
  num_reg_->setText(QString::number(notas_.size()));
  // "AccionAnadir" is left out because a control without notes must still be able to get its first
  // one.
  for (const char* nombre : {"AccionEditar", "AccionEliminar", "AccionImprimir"}) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(!notas_.empty());
  }
}

// The panel gets its saved height and the grid the rest, never less than 1. With 400 pixels in all
// and 120 saved the sizes are 280 and 120; with only 100 in all they are 1 and 120.
void TFormNotasControles::AplicarPanel() {
  // Laid out first so that the splitter gives the saved height in pixels.
  if (layout()) layout()->activate();
  const QList<int> actuales = partido_->sizes();
  const int total = std::accumulate(actuales.begin(), actuales.end(), 0);
  const int alto = LeerPanelNotas(ctx_.estado->RutaConfigIni());
  partido_->setSizes({std::max(1, total - alto), alto});
}

// The right is checked before anything else, and each mode asks for its own: create, modify or
// delete.
void TFormNotasControles::Abrir(TModoNota modo) {
  const app::shell::TEstadoPrograma& e = *ctx_.estado;
  const bool derecho = modo == TModoNota::Anadir ? e.fCrear() : modo == TModoNota::Editar ? e.fModificar() : e.fEliminar();
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(e.sUsuario), common::TipoMensaje::Atencion);
    return;
  }
  int nota = 0;
  if (modo != TModoNota::Anadir) {
    if (notas_.empty()) {
      common::MostrarMensaje("Atención", "No hay notas para este control", common::TipoMensaje::Error);
      return;
    }
    // With no current row the index -1 becomes 0, which is the same first note whose text FormShow
    // displays.
    nota = notas_[static_cast<std::size_t>(std::max(0, grid_->currentRow()))];
  }
  TFormEdNotasControles dialogo(ctx_, modo, vehiculo_, tipo_, nota, this);
  dialogo.ShowModal();
  // The list is loaded again even after a cancelled dialog, and the row that was current is not
  // restored.
  FormShow();
}

void TFormNotasControles::Anadir() { Abrir(TModoNota::Anadir); }
void TFormNotasControles::Editar() { Abrir(TModoNota::Editar); }
void TFormNotasControles::Eliminar() { Abrir(TModoNota::Eliminar); }

// The report gets the same sort field as the grid. An empty result shows nothing, and an exception
// from building or previewing ends in the handler here, so it does not escape into Qt's event
// loop.
void TFormNotasControles::Imprimir() {
  try {
    if (auto informe = InformeNotasControles(ctx_, vehiculo_, tipo_, orden_.Campo())) Mostrar(*informe);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

}  // namespace controles
