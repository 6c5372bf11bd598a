/*
 * Runs two windows over controllers that hold the data: a dialog that edits one control, and a
 * page that lists the controls of one master, a vehicle or a machine according to the
 * TLadoControles given. In the dialog a user's change goes through Leer into editor_.Datos and
 * back out through Pintar, which also refreshes the computed amounts and the accept button. On the
 * page, the editing actions ask pagina_ for permission, open a modal window and then reload and
 * repaint. FormShow has to run before either window holds data, since the constructors only build
 * widgets.
 */
#include "app/controls/forms/form_datos_controles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/documento_escaneado.h"
#include "app/calc/calc_datos.h"
#include "app/controls/forms/form_notas_controles.h"
#include "app/controls/forms/form_notas_controles_equi.h"
#include "app/controls/forms/form_excel_controles_equi.h"
#include "app/controls/forms/form_histo_controles_equi.h"
#include "app/controls/forms/form_tipos_control.h"
#include "app/controls/forms/form_dialogos_controles.h"
#include "app/controls/forms/form_histo_controles.h"
#include "app/controls/informe_controles_equi.h"
#include "app/equipment/forms/botones_editores_equi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace controles {

namespace {

// A control's scanned document: opened when the file exists, else "No
// encuentro el fichero".
void AbrirDocumentoControl(const QString& ruta) {
  // An empty result means there is no file to open, so the action ends here.
  const QString fichero = kit::DocumentoEscaneado(ruta);
  if (!fichero.isEmpty()) common::AbrirDocumento(fichero);
}

}  // namespace

namespace {

// Indexed by the grid's logical column, so the order must match the header titles in the
// constructor and the textos array in TFormDatosControles::Pintar. A click on "Caducidad", column
// 4, sorts by CADUCIDAD.
const char* const kColumnas[] = {"HAY_NOTAS", "S_EMPRE_SERV", "S_TIPO_CONTROL", "RENOVACION", "CADUCIDAD", "DIAS_FALTAN"};

// Zero and negative values give an empty text, so an amount that was not entered shows as a blank
// field instead of a zero.
QString Importe(double v) { return v > 0 ? common::FormatearImporte(v) : QString(); }
// Text that gives no number counts as 0.0, which Importe turns back into a blank.
double Numero(const QLineEdit* e) { return common::LeerTextoNumero(e->text(), true, false).value_or(0.0); }

}  // namespace

TFormEdDatosControles::TFormEdDatosControles(const calc::CalcContext& ctx, TModoControl modo, int vehiculo, int tipo,
                                             QWidget* owner)
    : TFormEdDatosControles(LadoVehiculos(), ctx, modo, vehiculo, tipo, owner) {}

TFormEdDatosControles::TFormEdDatosControles(const TLadoControles& lado, const calc::CalcContext& ctx,
                                             TModoControl modo, int maestro, int tipo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(lado, ctx, modo, maestro, tipo) {
  setObjectName(lado.Equipos ? "FormEdDatosControlesEqui" : "FormEdDatosControles");
  setWindowTitle("Editar Datos de Controles");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  // QComboBox::activated fires only on a user's choice, so filling the combos from code does not
  // start a Leer and Pintar round.
  const auto combo = [&](const char* nombre, const char* etiqueta) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    datos->addRow(etiqueta, c);
    connect(c, qOverload<int>(&QComboBox::activated), this, [this] {
      Leer();
      Pintar();
    });
    return c;
  };
  // The clase argument picks the input helper: 1 prepares a date, 2 a number, 0 leaves plain text.
  // textEdited ignores setText, so the writes made by Pintar do not come back here.
  const auto edit = [&](const char* nombre, const char* etiqueta, int clase) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    if (clase == 1) common::PrepararEditFecha(e, true);
    if (clase == 2) common::PrepararEditNumero(e, true, false);
    datos->addRow(etiqueta, e);
    connect(e, &QLineEdit::textEdited, this, [this] {
      Leer();
      Pintar();
    });
    return e;
  };
  tipo_ = combo("CbControl", "Tipo de Control");
  auto* tipos = new QPushButton("...");
  tipos->setObjectName("BtnControles");
  datos->addRow("", tipos);
  // Running FormShow again refills the type combo from its table, so types changed in the list can
  // be chosen at once.
  connect(tipos, &QPushButton::clicked, this, [this] {
    TFormControles lista(editor_.Lado(), ctx_, true, this);
    lista.ShowModal();
    FormShow();
  });
  empresa_ = combo("CbEmpresa", "Empresa que presta el Servicio");
  poliza_ = edit("EditPoliza", "Nº Póliza Seguro", 0);
  renovacion_ = edit("EditRenovacion", "Renovación", 1);
  caducidad_ = edit("EditCaducidad", "Caducidad", 1);
  importe_ = edit("EditImporte", "Importe / Prima:", 2);
  emisiones_ = edit("EditControlEmi", "Control de Emisiones:", 2);
  descuento_ = edit("EditDescuento", "Descuento:", 2);
  // Base and total are labels because they are results: Pintar fills them from editor_.Importes()
  // and Leer does not read them.
  base_ = new QLabel;
  base_->setObjectName("EditBaseImpo");
  datos->addRow("Base Imponible:", base_);
  impuesto_ = combo("CbImpuestos", "% Impuestos:");
  tasa_ = edit("EditTasaTrafico", "Tasa de Tráfico:", 2);
  consorcio_ = edit("EditConsorcio", "Consorcio:", 2);
  total_ = new QLabel;
  total_->setObjectName("EditTotal");
  datos->addRow("Total:", total_);
  // The scanned documents: typed or chosen in the documents folder.
  auto* documentos = new QGroupBox(lado.Equipos ? " Documentos Escaneados " : " Documentos escaneados ");
  documentos->setObjectName("GbDocumentos");
  auto* capa_documentos = new QFormLayout(documentos);
  const auto documento = [&](const char* nombre, const char* boton, const char* etiqueta) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    // One handler serves both typing a path and the selector beside the field, so either way the
    // path reaches the editor's values.
    const auto leido = [this] {
      Leer();
      Pintar();
    };
    connect(e, &QLineEdit::textEdited, this, leido);
    capa_documentos->addRow(etiqueta, equipos::DocumentoConSelectorEqui(ctx_, e, boton, {}, this, leido));
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Documento 1");
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Documento 2");
  datos->addRow(documentos);
  observaciones_ = new QPlainTextEdit;
  observaciones_->setObjectName("DbmObservaci");
  datos->addRow("Observaciones", observaciones_);
  // Unlike textEdited, textChanged also fires for setPlainText, so the write made by Pintar has to
  // be filtered out with pintando_. Only the accept button is refreshed, as the remarks take no
  // part in the amounts shown.
  connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] {
    if (pintando_) return;
    Leer();
    aceptar_->setEnabled(editor_.PuedeAceptar());
  });
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  // The inputs are read once more so that Aceptar works on what is on screen. The dialog closes
  // only when Aceptar returns true; otherwise it stays open with the values kept.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Aceptar()) accept();
  });
}

// Refills a combo with a blank entry of code 0 followed by one entry for each row, the row's
// CODIGO kept as item data for Leer. Every query passed here must return CODIGO and the field
// named in campo. Clearing first lets FormShow run repeatedly without duplicate entries.
void TFormEdDatosControles::Combo(QComboBox* combo, const char* sql, const char* campo, int actual) {
  combo->clear();
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // The string_view makes this a comparison of characters, not of pointers. The tax rate is a
    // number and is formatted; the other fields are shown as text.
    const QString texto = std::string_view(campo) == "IMPUESTOS" ? Importe(calc::Numero(q.Campo(campo)))
                                                                   : calc::Texto(q.Campo(campo));
    combo->addItem(texto, calc::Entero(q.Campo("CODIGO")));
  }
  // findData gives -1 for a code that is not listed, and the max turns that into 0, the blank
  // entry.
  combo->setCurrentIndex(std::max(0, combo->findData(actual)));
}

// Loads the control and prepares the inputs for the mode. When the editor cannot show the control,
// accepting is disabled and the rest is left as it was.
void TFormEdDatosControles::FormShow() {
  if (!editor_.Mostrar()) {
    aceptar_->setEnabled(false);
    return;
  }
  setWindowTitle(editor_.Titulo());
  // The side names its own table of types, so the same dialog lists vehicle or machine control
  // types.
  const std::string tipos =
      std::string("Select * Into Memory DbControles from ") + editor_.Lado().Tipos + " Order By Control";
  // The selections are set here and not in Pintar, so the combos must be filled before any Leer,
  // which takes their current codes as the user's choice.
  Combo(tipo_, tipos.c_str(), "CONTROL", editor_.Datos.tipo);
  Combo(empresa_, "Select * Into Memory DbEmpreServ from EmpreServ Order By Empresa", "EMPRESA", editor_.Datos.empresa);
  Combo(impuesto_, "Select * Into Memory DbImpuestos from Impuestos", "IMPUESTOS", editor_.Datos.tipo_impuesto);
  // When deleting, these inputs only display the control. findChildren searches recursively, so
  // the document paths inside the group box are included.
  const bool datos = editor_.Modo() != TModoControl::Eliminar;
  for (QWidget* w : findChildren<QLineEdit*>()) w->setEnabled(datos);
  for (QWidget* w : findChildren<QComboBox*>()) w->setEnabled(datos);
  // A renewal keeps its control type. This must follow the loop above, which would otherwise
  // enable the combo again.
  tipo_->setEnabled(datos && editor_.Modo() != TModoControl::Renovar);
  Pintar();
}

// Copies the inputs into editor_.Datos. It does nothing during Pintar, when some widgets still
// hold old values that would overwrite the new ones.
void TFormEdDatosControles::Leer() {
  if (pintando_) return;
  TDatosControl& d = editor_.Datos;
  // Type and company are passed on only when the code differs, so typing in another field does not
  // repeat the choice.
  if (tipo_->currentData().toInt() != d.tipo) editor_.ElegirTipo(tipo_->currentData().toInt());
  if (empresa_->currentData().toInt() != d.empresa) editor_.ElegirEmpresa(empresa_->currentData().toInt());
  editor_.ElegirImpuesto(impuesto_->currentData().toInt());
  d.poliza = poliza_->text();
  d.renovacion = common::FechaDeEdit(renovacion_);
  d.caducidad = common::FechaDeEdit(caducidad_);
  d.importe = Numero(importe_);
  d.emisiones = Numero(emisiones_);
  d.descuento = Numero(descuento_);
  d.tasa_trafico = Numero(tasa_);
  d.consorcio = Numero(consorcio_);
  d.anverso = anverso_->text();
  d.reverso = reverso_->text();
  d.observaciones = observaciones_->toPlainText();
}

// Writes editor_.Datos to the widgets. The field with the focus is left alone so that its text is
// not reformatted under the cursor: typing 5 in the amount stores 5.0 and updates base and total,
// while the field keeps the typed 5.
void TFormEdDatosControles::Pintar() {
  pintando_ = true;
  const TDatosControl& d = editor_.Datos;
  const auto poner = [](QLineEdit* e, const QString& t) {
    if (e->text() != t && !e->hasFocus()) e->setText(t);
  };
  poner(poliza_, d.poliza);
  if (!renovacion_->hasFocus()) common::PonerFechaEnEdit(renovacion_, d.renovacion);
  if (!caducidad_->hasFocus()) common::PonerFechaEnEdit(caducidad_, d.caducidad);
  poner(importe_, Importe(d.importe));
  poner(emisiones_, Importe(d.emisiones));
  poner(descuento_, Importe(d.descuento));
  poner(tasa_, Importe(d.tasa_trafico));
  poner(consorcio_, Importe(d.consorcio));
  poner(anverso_, d.anverso);
  poner(reverso_, d.reverso);
  // setPlainText resets the cursor and the undo history, so it is called only when the text really
  // differs.
  if (observaciones_->toPlainText() != d.observaciones) observaciones_->setPlainText(d.observaciones);
  const TImportesControl imp = editor_.Importes();
  base_->setText(common::FormatearImporte(imp.base));
  total_->setText(common::FormatearImporte(imp.total));
  aceptar_->setEnabled(editor_.PuedeAceptar());
  pintando_ = false;
}

TFormDatosControles::TFormDatosControles(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                                         QWidget* owner)
    : TFormDatosControles(LadoVehiculos(), ctx, std::move(rutaIni), std::move(vehiculo), owner) {}

// The side is kept by reference and must outlive the page. ini_ copies the path before pagina_
// takes it by move, which holds because members are initialised in declaration order, ini_ first.
TFormDatosControles::TFormDatosControles(const TLadoControles& lado, const calc::CalcContext& ctx, QString rutaIni,
                                         std::function<int()> maestro, QWidget* owner)
    : tFormBase(owner),
      lado_(lado),
      ctx_(ctx),
      ini_(rutaIni),
      vehiculo_(std::move(maestro)),
      pagina_(lado, ctx, std::move(rutaIni)) {
  setObjectName(lado.Equipos ? "FormDatosControlesEqui" : "FormDatosControles");
  setWindowTitle("Datos Controles");
  auto* raiz = new QVBoxLayout(this);
  // The first text of each entry is the name later looked up with findChild to enable the button.
  // A renamed entry would not fail; its button would just stop following the page's state.
  num_reg_ = kit::CrearBarra<TFormDatosControles>(
      this, raiz, "PnlNumReg",
      {{"AccionAnadeControl", "Añadir", &TFormDatosControles::Anadir},
       {"AccionEditar", "Editar", &TFormDatosControles::Editar},
       {"AccionEliminar", "Eliminar", &TFormDatosControles::Eliminar},
       {"AccionRenovar", "Renovar", &TFormDatosControles::Renovar},
       {"AccionNotasControles", "Notas", &TFormDatosControles::Notas},
       {"AccionTiposControles", "Tipos de Controles", &TFormDatosControles::Tipos},
       {"AccionFiltroControles", "Filtro", &TFormDatosControles::Filtrar},
       {"AccionEliminarFiltroControles", "Eliminar Filtro", &TFormDatosControles::QuitarFiltro},
       {"AccionImprimir", "Imprimir", &TFormDatosControles::Imprimir},
       {"AccionHistorico", "Histórico", &TFormDatosControles::Historico},
       {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormDatosControles::VerAnverso},
       {"AccionDocEscaneadoR", "Ver documento escaneado", &TFormDatosControles::VerReverso},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormDatosControles::PasaDatosExcel}});
  grid_ = kit::CrearRejillaLista(lado.Equipos ? "GridDatosControlesEqui" : "GridDatosControles",
                                 {"Notas", "Empresa que presta el servicio", "Control", "Renovación",
                                  "Caducidad", "Para Caducar o Caducado"},
                                 this);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  raiz->addWidget(grid_, 1);
  // The grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // The header reports the logical column, so sorting stays right after the user has moved
  // columns.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    pagina_.ClicTitulo(kColumnas[c]);
    Pintar();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // Renewing and the two documents depend on the current row, so these buttons are updated on each
  // move without repainting the grid.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
    if (auto* b = findChild<QToolButton*>("AccionRenovar")) b->setEnabled(pagina_.PuedeRenovar(FilaActual()));
    ActivarDocumentos();
  });
  const kit::TPieInfo pie = kit::PieInfoTotal(*raiz);
  info_ = pie.info;
  total_ = pie.total;
}

void TFormDatosControles::FormShow() {
  columnas_->Aplicar();
  MostrarMaestro();
}

// Asks for the master anew on each call, so a changed selection is picked up here. Without a
// function the master is 0.
void TFormDatosControles::MostrarMaestro() {
  pagina_.Mostrar(vehiculo_ ? vehiculo_() : 0);
  Pintar();
}

// With no current row the first one stands in, and -1 is returned only for an empty list. With
// three rows and no selection the result is 0, so callers need only check for a negative value
// before indexing Filas().
int TFormDatosControles::FilaActual() const {
  const int fila = grid_->currentRow();
  return fila >= 0 ? fila : (pagina_.Filas().empty() ? -1 : 0);
}

// Rebuilds the grid from pagina_.Filas(), one grid row per element in the same order, which lets
// FilaActual serve as an index into that list.
void TFormDatosControles::Pintar() {
  const auto& filas = pagina_.Filas();
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaControl& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.HayNotas, f.EmpreServ, f.STipo, common::TextoFecha(f.Renovacion),
                              common::TextoFecha(f.Caducidad), f.DiasFaltan};
    // setItem takes ownership of the new item and deletes the one it replaces.
    for (int c = 0; c < 6; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  grid_->resizeColumnsToContents();
  num_reg_->setText(pagina_.NumReg());
  info_->setText(pagina_.Info());
  total_->setText(pagina_.Total());
  grid_->setToolTip(pagina_.Filtrado() ? pagina_.HintRejilla()
                                       : QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  // These buttons follow only whether there are rows; the right to use them is checked on the
  // click.
  const bool hay = !filas.empty();
  for (const char* a : {"AccionEditar", "AccionEliminar", "AccionNotasControles"}) {
    if (auto* b = findChild<QToolButton*>(a)) b->setEnabled(hay);
  }
  if (auto* b = findChild<QToolButton*>("AccionRenovar")) b->setEnabled(pagina_.PuedeRenovar(FilaActual()));
  if (auto* b = findChild<QToolButton*>("AccionEliminarFiltroControles")) b->setEnabled(pagina_.Filtrado());
  ActivarDocumentos();
}

// A path made only of spaces counts as no document, and with no rows both buttons are disabled.
void TFormDatosControles::ActivarDocumentos() {
  const int fila = FilaActual();
  const TFilaControl* f = fila >= 0 ? &pagina_.Filas()[static_cast<std::size_t>(fila)] : nullptr;
  if (auto* b = findChild<QToolButton*>("AccionDocEscaneadoA")) b->setEnabled(f && !f->Anverso.trimmed().isEmpty());
  if (auto* b = findChild<QToolButton*>("AccionDocEscaneadoR")) b->setEnabled(f && !f->Reverso.trimmed().isEmpty());
}

// The control is identified by master and type, the type taken from the current row or 0 when
// there is none. The list is reloaded however the dialog was closed.
void TFormDatosControles::AbrirEditor(TModoControl modo) {
  const int fila = FilaActual();
  const int tipo = fila >= 0 ? pagina_.Filas()[static_cast<std::size_t>(fila)].Tipo : 0;
  TFormEdDatosControles editor(lado_, ctx_, modo, pagina_.Vehiculo(), tipo, this);
  editor.ShowModal();
  pagina_.Refrescar();
  Pintar();
}

// Needs a chosen master, as a new control would otherwise belong to nothing; the permission is
// asked only after that.
void TFormDatosControles::Anadir() {
  if (pagina_.Vehiculo() > 0 && pagina_.PuedeAnadir()) AbrirEditor(TModoControl::Anadir);
}
void TFormDatosControles::Editar() {
  if (pagina_.PuedeEditar()) AbrirEditor(TModoControl::Editar);
}
void TFormDatosControles::Eliminar() {
  if (pagina_.PuedeEliminar()) AbrirEditor(TModoControl::Eliminar);
}
void TFormDatosControles::Renovar() {
  if (pagina_.PuedeRenovarConDerecho(FilaActual())) AbrirEditor(TModoControl::Renovar);
}
// Each side has its own notes window. The reload afterwards brings the notes column up to date.
void TFormDatosControles::Notas() {
  const int fila = FilaActual();
  if (!pagina_.PuedeNotas() || fila < 0) return;
  const int tipo = pagina_.Filas()[static_cast<std::size_t>(fila)].Tipo;
  if (lado_.Equipos) {
    TFormNotasControlesEqui notas(ctx_, pagina_.Vehiculo(), tipo, this);
    notas.ShowModal();
  } else {
    TFormNotasControles notas(ctx_, pagina_.Vehiculo(), tipo, this);
    notas.ShowModal();
  }
  pagina_.Refrescar();
  Pintar();
}
void TFormDatosControles::Tipos() {
  TFormControles lista(lado_, ctx_, false, this);
  lista.ShowModal();
  pagina_.Refrescar();
  Pintar();
}
void TFormDatosControles::QuitarFiltro() {
  pagina_.QuitarFiltro();
  Pintar();
}

// The dialog starts from the filter in force. Cancelling leaves it untouched; accepting sets all
// three criteria before Filtrar applies them together.
void TFormDatosControles::Filtrar() {
  TFormFiltroControlesVehi dialogo(ctx_, {pagina_.Tipo, pagina_.Desde, pagina_.Hasta}, this,
                                   lado_.Equipos ? QStringLiteral("FormFiltroControlesEqui")
                                                 : QStringLiteral("FormFiltroControlesVehi"),
                                   lado_.Tipos);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  const TCriteriosControles c = dialogo.Criterios();
  pagina_.Tipo = c.Tipo;
  pagina_.Desde = c.Desde;
  pagina_.Hasta = c.Hasta;
  pagina_.Filtrar();
  Pintar();
}

// A listing set in ImprimirLado replaces the dialog entirely.
void TFormDatosControles::Imprimir() {
  if (ImprimirLado) {
    ImprimirLado();
    return;
  }
  TFormFiltroListaControles dialogo(ctx_, pagina_.Vehiculo(), this);
  dialogo.ShowModal();
}

// Shows the side's history and then marks this page as the current screen again. The inner blocks
// destroy the history window first, so nothing done in its destruction can override the code set
// afterwards. Each side keeps its code in its own field of the shared state.
void TFormDatosControles::Historico() {
  if (lado_.Equipos) {
    {
      TFormHistoControlesEqui historico(ctx_, ini_, this);
      historico.ShowModal();
    }
    ctx_.estado->PantallaEquiActual = lado_.Pagina;
    pagina_.Refrescar();
    Pintar();
    return;
  }
  {
    TFormHistoControles historico(ctx_, ini_, this);
    historico.ShowModal();
  }
  ctx_.estado->PantallaActual = kPaginaControles;
  pagina_.Refrescar();
  Pintar();
}

void TFormDatosControles::VerAnverso() {
  const int fila = FilaActual();
  if (fila >= 0) AbrirDocumentoControl(pagina_.Filas()[static_cast<std::size_t>(fila)].Anverso);
}

void TFormDatosControles::VerReverso() {
  const int fila = FilaActual();
  if (fila >= 0) AbrirDocumentoControl(pagina_.Filas()[static_cast<std::size_t>(fila)].Reverso);
}

// The machines' export also receives the condition read through the ini path. The grid is not
// reloaded, it only gets the focus back.
void TFormDatosControles::PasaDatosExcel() {
  if (lado_.Equipos) {
    TFormFiltroExcelControlesEqui dialogo(ctx_, pagina_.Vehiculo(),
                                          CondicionMaquinasRegistro(ini_), this);
    dialogo.ShowModal();
    grid_->setFocus();
    return;
  }
  TFormFiltroExcelControlesVehi dialogo(ctx_, pagina_.Vehiculo(), this);
  dialogo.ShowModal();
  grid_->setFocus();
}

}  // namespace controles
