/*
 * Shows a vehicle's fines in a grid and runs the dialogs that add, edit, delete, filter, archive
 * and print them, along with the documents linked to a fine. Each window leaves the data rules to
 * a page or editor object and only moves values between it and the widgets. The list windows open
 * a modal dialog, then read their rows again and repaint, whatever the dialog's result. The two
 * edit dialogs load their editor in FormShow, push each user change into it, and let it decide
 * whether Accept is enabled and whether the dialog may close.
 */
#include "app/incidents/forms/form_multas.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/incidents/forms/form_dialogos_incidencias.h"
#include "app/incidents/forms/form_histo_incidencias.h"
#include "app/incidents/informe_multas.h"
#include "common/vista_previa_preparada.h"
#include "app/incidents/pagina_accidentes.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace incidencias {

namespace {

// Must match both the headings given to CrearRejillaLista and the order of the texts in Pintar; a
// new column means changing all three.
constexpr int kNumColumnasMultas = 7;

QPushButton* BotonMultas(const char* nombre, const char* texto, const char* ayuda = nullptr) {
  auto* b = new QPushButton(QString::fromUtf8(texto));
  b->setObjectName(nombre);
  if (ayuda) b->setToolTip(QString::fromUtf8(ayuda));
  return b;
}

}  // namespace

// ---- Page -----------------------------------------------------------------------------

TFormMultas::TFormMultas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(std::move(vehiculo)) {
  setObjectName("FormMultas");
  setWindowTitle("Multas");
  // The page works on this window's estado_, the same object that EnlazarEstado ties to the
  // widgets at the end of the constructor.
  pagina_ = std::make_unique<TPaginaMultas>(ctx_, estado_, std::move(rutaIni));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormMultas>(this, raiz, "PnlNumReg",
                               {{"AccionAnadir", "Añadir", &TFormMultas::Anadir},
                                {"AccionEditar", "Editar", &TFormMultas::Editar},
                                {"AccionEliminar", "Eliminar", &TFormMultas::Eliminar},
                                {"AccionFiltroMultas", "Filtro", &TFormMultas::Filtro},
                                {"AccionEliminarFiltroMultas", "Eliminar filtro", &TFormMultas::EliminarFiltro},
                                {"AccionDocumentosMultas", "Documentos Vinculados", &TFormMultas::Documentos},
                                {"AccionPasarDatosHistoMultas", "Pasar datos al histórico",
                                 &TFormMultas::PasarDatosHisto},
                                {"AccionHistoMultas", "Histórico de Multas", &TFormMultas::Historico},
                                {"AccionImprimirSelec", "Imprimir Vehículo Seleccionado", &TFormMultas::ImprimeSelec},
                                {"AccionImprimirTodos", "Imprimir Todos los Vehículos", &TFormMultas::ImprimeTodos}});
  grid_ = kit::CrearRejillaLista(
      "GridMultas",
      {"Doc.", "Fecha", "Expediente", "Propietario Vehículo", "Identificación", "Conductor", "Importe"},
      this);
  raiz->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // Moving to another row loads that fine in the page and then reports the change, so the widgets
  // tied to the state can follow. The range check drops the row -1 that Qt sends when the grid
  // loses its current cell.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (fila >= 0 && fila < static_cast<int>(pagina_->Filas().size())) {
      pagina_->MostrarDatos(pagina_->Filas()[static_cast<std::size_t>(fila)].Codigo);
      if (estado_.AlCambiar) estado_.AlCambiar();
    }
  });
  auto* notas = new QHBoxLayout;
  for (const char* nombre : {"DbmInfraccion", "DbmNotas"}) {
    auto* l = new QLabel;
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setMinimumHeight(80);
    l->setFrameShape(QFrame::StyledPanel);
    notas->addWidget(l, 1);
  }
  raiz->addLayout(notas);
  auto* pie = new QHBoxLayout;
  auto* info = new QLabel;
  info->setObjectName("LblCaption");
  auto* total = new QLabel;
  total->setObjectName("LblTotalMultas");
  pie->addWidget(info, 1);
  pie->addWidget(total);
  raiz->addLayout(pie);
  // Comes last, when the bar, the grid and the named labels already exist under this window.
  kit::EnlazarEstado(*this, estado_);
}

// The members are destroyed after this body, so the callback is dropped first and no late state
// change can reach a window that is being taken apart.
TFormMultas::~TFormMultas() { estado_.AlCambiar = nullptr; }

// Without a vehicle function the page is shown for vehicle 0. Historico also calls this method to
// start over.
void TFormMultas::FormShow() {
  pagina_->Mostrar(vehiculo_ ? vehiculo_() : 0);
  Pintar();
}

void TFormMultas::Pintar() {
  const std::vector<TFilaMulta>& filas = pagina_->Filas();
  {
    // Filling the grid and choosing a row would fire currentCellChanged and load a fine in the
    // middle of the repaint. Signals stay blocked for this block, and the single AlCambiar call at
    // the end reports the result instead.
    const QSignalBlocker bloqueo(grid_);
    grid_->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
      const TFilaMulta& f = filas[static_cast<std::size_t>(i)];
      const QString textos[kNumColumnasMultas] = {f.DocVin,   common::TextoFecha(f.Fecha), f.Expediente,
                                                  f.Titular,  f.SNif,
                                                  f.SConductor, common::FormatearImporte(f.Importe)};
      for (int c = 0; c < kNumColumnasMultas; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    // Starts on the last fine, the same one Fila falls back on: with 3 fines, row 2 becomes
    // current.
    if (!filas.empty()) grid_->setCurrentCell(static_cast<int>(filas.size()) - 1, 0);
  }
  grid_->resizeColumnsToContents();
  // The saved layout wins over the fitted widths.
  columnas_->Aplicar();
  grid_->setToolTip(estado_.HintRejilla("GridMultas"));
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Code of the current fine. With no valid current row it gives the last fine's code, and 0 only
// when the list is empty: for codes 4, 7 and 9 with no row chosen, the result is 9.
int TFormMultas::Fila() const {
  const int fila = grid_->currentRow();
  const auto& filas = pagina_->Filas();
  if (fila >= 0 && fila < static_cast<int>(filas.size())) return filas[static_cast<std::size_t>(fila)].Codigo;
  return filas.empty() ? 0 : filas.back().Codigo;
}

// Mode 1 adds, 2 edits and 3 deletes, as the three callers pass them; adding sends code 0 because
// there is no fine yet. The inner block destroys the dialog before the page is read again, and
// that happens after a cancel too.
void TFormMultas::AbrirEditor(int modo) {
  {
    TFormEdMultas editor(ctx_, modo, pagina_->Vehiculo(), modo == 1 ? 0 : Fila(), this);
    editor.ShowModal();
  }
  pagina_->Refrescar();
  Pintar();
}

void TFormMultas::Anadir() {
  if (pagina_->PuedeAnadir()) AbrirEditor(1);
}

void TFormMultas::Editar() {
  if (pagina_->PuedeEditar()) AbrirEditor(2);
}

void TFormMultas::Eliminar() {
  if (pagina_->PuedeEliminar()) AbrirEditor(3);
}

void TFormMultas::Filtro() {
  // The dialog is shared with accidents and takes their filter type, so the three fields that
  // fines use are copied in and later copied back. Cancelling leaves the page's filter as it was.
  TFiltroAccidentes copia;
  copia.Conductor = pagina_->Filtro().Conductor;
  copia.Desde = pagina_->Filtro().Desde;
  copia.Hasta = pagina_->Filtro().Hasta;
  TFormFiltroAccidentes dialogo(ctx_, copia, this, false);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  pagina_->AplicarFiltro({dialogo.Filtro().Conductor, dialogo.Filtro().Desde, dialogo.Filtro().Hasta});
  Pintar();
}

void TFormMultas::EliminarFiltro() {
  pagina_->QuitarFiltro();
  Pintar();
}

void TFormMultas::Documentos() {
  const int multa = Fila();
  // Fila gives 0 for an empty list, so no window opens without a fine to attach documents to.
  if (multa <= 0) return;
  {
    TFormDocVinc documentos(ctx_, multa, this);
    documentos.ShowModal();
  }
  pagina_->Refrescar();
  Pintar();
}

void TFormMultas::PasarDatosHisto() {
  if (!pagina_->PuedePasarHistorico()) return;
  {
    // The dialog also receives the number of fines now listed, which therefore reflects the filter
    // the page has applied.
    TFormFiltroHistoIncidencias dialogo(ctx_, TConjuntoIncidencias::Multas, pagina_->Vehiculo(),
                                        static_cast<long long>(pagina_->Filas().size()), this);
    dialogo.ShowModal();
  }
  // The flag lives in the state that the context points to and outlasts this dialog; clearing it
  // keeps code that runs later from taking an old acceptance for its own.
  ctx_.estado->DialogoAceptado = false;
  pagina_->Refrescar();
  Pintar();
}

void TFormMultas::Historico() {
  {
    TFormHistoIncidencias historico(ctx_, TConjuntoIncidencias::Multas, this);
    historico.ShowModal();
  }
  // Goes through FormShow, not just a refresh, so the vehicle is asked for again before the list
  // is loaded.
  FormShow();
}

// The report follows the driver and dates of the page's filter. The page's vehicle is passed in
// both cases, and soloUno tells the report whether to keep to it. When no report comes back, no
// preview opens.
void TFormMultas::Imprimir(bool soloUno) {
  TCriteriosInformeMultas c;
  c.SoloUno = soloUno;
  c.Conductor = pagina_->Filtro().Conductor;
  c.Desde = pagina_->Filtro().Desde;
  c.Hasta = pagina_->Filtro().Hasta;
  if (const auto informe = GenerarInformeMultas(ctx_, c, pagina_->Vehiculo())) {
    common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Listado de Multas"));
  }
}

// ---- Fine editor -----------------------------------------------------------------------

TFormEdMultas::TFormEdMultas(const calc::CalcContext& ctx, int modo, int vehiculo, int multa, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(ctx, modo, vehiculo, multa) {
  setObjectName("FormEdMultas");
  setWindowTitle("Editar Multa");
  auto* raiz = new QVBoxLayout(this);
  auto* panel = new QWidget;
  panel->setObjectName("PnlDatos");
  auto* campos = new QFormLayout(panel);
  raiz->addWidget(panel);
  auto edit = [&](const char* nombre, const char* etiqueta) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    campos->addRow(QString::fromUtf8(etiqueta), e);
    // textEdited fires only for the user's typing, so the setText calls in Pintar do not come back
    // here and read half-painted fields.
    connect(e, &QLineEdit::textEdited, this, [this] { Actualizar(); });
    return e;
  };
  fecha_ = edit("EditFecha", "Fecha");
  fecha_->setInputMask("99/99/9999;_");
  expediente_ = edit("EditExpediente", "Expediente");
  importe_ = edit("EditImporte", "Importe");
  common::PrepararEditNumero(importe_, true, false);
  conductor_ = new QComboBox;
  conductor_->setObjectName("CbConductor");
  campos->addRow("Conductor", conductor_);
  // activated is sent only for a choice made by the user, not for setCurrentIndex in Pintar. Leer
  // runs first because Pintar rewrites all the fields from the editor, and anything typed but not
  // yet stored would be lost.
  connect(conductor_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    Leer();
    editor_.ElegirConductor(conductor_->itemData(i).toInt());
    Pintar();
  });
  nif_ = new QLineEdit;
  nif_->setObjectName("EditNif");
  nif_->setReadOnly(true);
  campos->addRow("Identificación", nif_);
  auto* documento = new QHBoxLayout;
  anverso_ = new QLineEdit;
  anverso_->setObjectName("EditAnverso");
  connect(anverso_, &QLineEdit::textEdited, this, [this] { Actualizar(); });
  documento->addWidget(anverso_, 1);
  auto* elegir = BotonMultas("BtnSelFicheroA", "...", "Seleccionar fichero");
  documento->addWidget(elegir);
  connect(elegir, &QPushButton::clicked, this, [this] {
    ElegirDocumento(QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos",
                                                 "All (*.*)"));
  });
  campos->addRow("Documento", documento);
  auto memo = [&](const char* nombre, const char* etiqueta) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(nombre);
    m->setMinimumHeight(60);
    campos->addRow(QString::fromUtf8(etiqueta), m);
    // Unlike textEdited, textChanged also fires on setPlainText, hence the guard. Without it,
    // painting the infraction would run Leer while the notes box still held its old text: a fine
    // loaded with notes "abc" into an empty box would have them overwritten with "" before they
    // were ever painted.
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
      if (!pintando_) Actualizar();
    });
    return m;
  };
  infraccion_ = memo("DbmInfraccion", "Infracción");
  notas_ = memo("DbmNotas", "Notas");
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = BotonMultas("BtnAceptar", "&Aceptar", "Aceptar los datos y cerrar el diálogo");
  auto* cancelar = BotonMultas("BtnCancelar", "&Cancelar", "Rechazar los datos y cerrar el diálogo");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  // Reads the fields one last time and closes only if the editor accepts; otherwise the dialog
  // stays open with what was typed.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// The order matters: the editor loads its data first, and the drivers must be in the combo before
// Pintar looks for the fine's driver there.
void TFormEdMultas::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  conductor_->clear();
  // Blank entry with code 0, which findData selects when the fine has no driver.
  conductor_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbCondMultas from Conductores Order By Conductor"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    conductor_->addItem(calc::Texto(q.Campo("CONDUCTOR")), calc::Entero(q.Campo("CODIGO")));
  }
  findChild<QWidget*>("PnlDatos")->setEnabled(editor_.DatosHabilitados());
  Pintar();
}

void TFormEdMultas::Pintar() {
  pintando_ = true;
  const TEditorMultas::TDatos& d = editor_.Datos;
  fecha_->setText(common::TextoFecha(d.Fecha));
  expediente_->setText(d.Expediente);
  // An amount of 0 is shown as an empty box, and Leer turns a box without a number back into 0.
  importe_->setText(d.Importe > 0 ? common::FormatearImporte(d.Importe) : QString());
  const int i = conductor_->findData(d.Conductor);
  if (i >= 0) {
    conductor_->setCurrentIndex(i);
  } else {
    conductor_->setEditText(d.SConductor);
  }
  nif_->setText(d.SNif);
  anverso_->setText(d.Anverso);
  // Written only when different, because setPlainText moves the cursor to the start and clears the
  // undo history.
  if (infraccion_->toPlainText() != d.Infraccion) infraccion_->setPlainText(d.Infraccion);
  if (notas_->toPlainText() != d.Notas) notas_->setPlainText(d.Notas);
  pintando_ = false;
  aceptar_->setEnabled(editor_.AceptarHabilitado());
}

// Copies the typed fields into the editor's data. The driver and the identification are not read
// here: they change through ElegirConductor.
void TFormEdMultas::Leer() {
  TEditorMultas::TDatos& d = editor_.Datos;
  // An incomplete date does not match the format and gives an invalid QDate; AceptarHabilitado
  // then works from that value.
  d.Fecha = QDate::fromString(fecha_->text(), "dd/MM/yyyy");
  // Stored in capitals and cut to 20 characters, so a 23-character entry loses its last 3. The box
  // itself shows this only after the next Pintar.
  d.Expediente = expediente_->text().toUpper().left(20);
  d.Importe = common::NumeroDeEdit(importe_).value_or(0);
  d.Anverso = anverso_->text();
  d.Infraccion = infraccion_->toPlainText();
  d.Notas = notas_->toPlainText();
}

// Runs on each keystroke and deliberately does not repaint, since rewriting the boxes would
// disturb the cursor while the user types.
void TFormEdMultas::Actualizar() {
  Leer();
  aceptar_->setEnabled(editor_.AceptarHabilitado());
}

void TFormEdMultas::ElegirDocumento(const QString& fichero) {
  // Saves the typed fields before a possible repaint, which happens only if the editor takes the
  // file.
  Leer();
  if (editor_.ElegirAnverso(fichero)) Pintar();
}

// ---- Linked documents ------------------------------------------------------------------

TFormDocVinc::TFormDocVinc(const calc::CalcContext& ctx, int multa, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), multa_(multa) {
  setObjectName("FormDocVinc");
  setWindowTitle("Documentos Vinculados");
  resize(745, 524);
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormDocVinc>(this, raiz, "PnlNumReg",
                                {{"AccionAnadir", "Añadir", &TFormDocVinc::Anadir},
                                 {"AccionEditar", "Editar", &TFormDocVinc::Editar},
                                 {"AccionEliminar", "Eliminar", &TFormDocVinc::Eliminar},
                                 {"BtnVerDoc", "Ver Documento", &TFormDocVinc::VerDocumento},
                                 {"AccionImprimir", "Imprimir", &TFormDocVinc::Imprimir}});
  lista_ = new QListWidget(this);
  lista_->setObjectName("DBGrid1");
  raiz->addWidget(lista_, 1);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { Editar(); });
  // The actions are declared before the state is tied to the widgets; the names must match those
  // given to CrearBarra and those used in Pintar.
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "BtnVerDoc", "AccionImprimir"});
  kit::EnlazarEstado(*this, estado_);
}

void TFormDocVinc::FormShow() { Pintar(); }

// Reads the documents again on each call, so it serves both as first load and as refresh. The last
// document becomes current, and all actions but Añadir need at least one row.
void TFormDocVinc::Pintar() {
  filas_ = DocumentosMulta(ctx_, multa_);
  lista_->clear();
  for (const TDocumentoVinculado& d : filas_) lista_->addItem(d.Documento);
  if (!filas_.empty()) lista_->setCurrentRow(static_cast<int>(filas_.size()) - 1);
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  estado_.HabilitarAccion("AccionAnadir", true);
  for (const char* accion : {"AccionEditar", "AccionEliminar", "BtnVerDoc", "AccionImprimir"}) {
    estado_.HabilitarAccion(accion, !filas_.empty());
  }
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Gives 0 when no row is current; unlike the fines page, it does not fall back on the last row.
int TFormDocVinc::Fila() const {
  const int fila = lista_->currentRow();
  return fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[static_cast<std::size_t>(fila)].Codigo : 0;
}

// Uses the same modes as the fines page: 1 adds, with document code 0, 2 edits and 3 deletes.
void TFormDocVinc::AbrirEditor(int modo) {
  {
    TFormEdDocVinc editor(ctx_, modo, multa_, modo == 1 ? 0 : Fila(), this);
    editor.ShowModal();
  }
  Pintar();
}

void TFormDocVinc::Anadir() { AbrirEditor(1); }

void TFormDocVinc::Editar() {
  // Pintar already disables the action for an empty list; this check also answers a direct call.
  if (filas_.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al editar Documento Vinculado."),
                           QStringLiteral("La base de datos de Documentos Vinculados está vacía."),
                           common::TipoMensaje::Error);
    return;
  }
  AbrirEditor(2);
}

void TFormDocVinc::Eliminar() {
  if (filas_.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Documento Vinculado."),
                           QStringLiteral("La base de datos de Documentos Vinculados está vacía."),
                           common::TipoMensaje::Error);
    return;
  }
  AbrirEditor(3);
}

void TFormDocVinc::VerDocumento() {
  const int fila = lista_->currentRow();
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
  // An empty result means there is no file to open, and the request ends without a message from
  // this method.
  const QString fichero = FicheroExistente(filas_[static_cast<std::size_t>(fila)].Documento);
  if (!fichero.isEmpty()) common::AbrirDocumento(fichero);
}

void TFormDocVinc::Imprimir() {
  if (const auto informe = InformeDocumentosVinculados(ctx_, multa_, false)) {
    common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Lostado de Documentos Vinculados"));
  }
}

TFormEdDocVinc::TFormEdDocVinc(const calc::CalcContext& ctx, int modo, int multa, int documento, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(ctx, modo, multa, documento) {
  setObjectName("FormEdDocVinc");
  setWindowTitle("Editar Documento Vinculado");
  auto* raiz = new QVBoxLayout(this);
  auto* panel = new QWidget;
  panel->setObjectName("PnlDatos");
  auto* fila = new QHBoxLayout(panel);
  fila->addWidget(new QLabel("Documento"));
  documento_ = new QLineEdit;
  documento_->setObjectName("EditDocumento");
  documento_->setMinimumWidth(360);
  fila->addWidget(documento_, 1);
  auto* elegir = BotonMultas("BtnSelFichero", "Seleccionar fichero");
  fila->addWidget(elegir);
  raiz->addWidget(panel);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = BotonMultas("BtnAceptar", "&Aceptar");
  auto* cancelar = BotonMultas("BtnCancelar", "&Cancelar");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  // Here textChanged is the right signal: a path set by the file button or by FormShow must reach
  // the editor just like a typed one.
  connect(documento_, &QLineEdit::textChanged, this, [this](const QString& texto) {
    editor_.Documento = texto;
    aceptar_->setEnabled(editor_.AceptarHabilitado());
  });
  connect(elegir, &QPushButton::clicked, this, [this] {
    const QString fichero = QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos");
    // Cancelling the file dialog gives an empty path, and the one already in the box is kept.
    if (!fichero.isEmpty()) documento_->setText(fichero);
  });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormEdDocVinc::FormShow() {
  editor_.Mostrar();
  setWindowTitle(editor_.Titulo());
  documento_->setText(editor_.Documento);
  findChild<QWidget*>("PnlDatos")->setEnabled(editor_.DatosHabilitados());
  // Needed even though the text handler does the same: setText with the text already there, such
  // as empty over empty when adding, sends no textChanged.
  aceptar_->setEnabled(editor_.AceptarHabilitado());
}

}  // namespace incidencias
