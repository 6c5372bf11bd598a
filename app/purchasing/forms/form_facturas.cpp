/*
 * Shows the invoices in a grid with a detail panel below, and holds the window that adds, edits or
 * deletes one of them. FormShow loads the saved criteria and order, and Llenar turns them into a
 * query, fills the grid and ends in MostrarActual, which reads the current invoice for the panel.
 * Actions that change invoices, criteria or order finish by calling Llenar again. Search and
 * report use the same filtro_ and indice_ as the grid, so they cover the same selection. In the
 * editor, widgets write to the controller's data, and the amounts shown are read back from the
 * controller.
 */
#include "app/purchasing/forms/form_facturas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "app/kit/cabecera_informe.h"
#include <QFileDialog>
#include <QFileInfo>

#include "app/kit/documento_lineas.h"
#include "app/kit/forms/abrir_ficha.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/purchasing/forms/informe_facturas.h"
#include "app/purchasing/forms/rejilla_compras.h"
#include "app/warehouse/moneda.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/util_sistema.h"
#include "common/vista_previa.h"
#include "platform/grid/header_titles.h"

namespace purchasing {
namespace {

using app::lists::CodigoCombo;
using app::lists::ElegirCodigo;
using app::lists::LlenarComboCodigos;
using app::lists::PonerMonedaEnEdit;
using T = TColumnaCompras::TTipo;

// Each entry gives the field, the title and, where it is not plain text, the type. The same table
// builds the grid in the constructor and fills it in Llenar, so columns and values stay aligned as
// long as both use it. The field names also matter to the title click, which compares them with
// FECHA and S_PROVEEDOR.
const std::vector<TColumnaCompras>& ColumnasFacturas() {
  static const std::vector<TColumnaCompras> c = {
      {"NUM_FACTURA", "Nº Factura"},
      {"FECHA", "Fecha", T::Fecha},
      {"S_PROVEEDOR", "Proveedor"},
      {"S_TALLER", "Taller"},
      {"IMPORTE", "Importe", T::Importe},
      {"TipoDescuento", "% Descto.", T::Tasa},
      {"DESCUENTO", "Descuento", T::Importe},
      {"BASE_IMPONIBLE", "Base Imponible", T::Importe},
      {"TipoImpuesto", "% Impuestos", T::Tasa},
      {"IMPUESTOS", "Impuestos", T::Importe},
      {"TOTAL", "Total", T::Importe},
      {"S_IMPUTADA", "Imputada"},
      {"S_TIPO_IMPU", "Tipo"},
      {"IMPORTE_PAR", "Importe Parcial", T::Importe},
      {"TipoDescto_Par", "% Descto Parcial", T::Tasa},
      {"DESCUENTO_PAR", "Descuento Parcial", T::Importe},
      {"BASE_IMPO_PAR", "Base Impo. Parcial", T::Importe},
      {"TipoImpu_Par", "% Impuesto Parcial", T::Tasa},
      {"IMPUESTOS_PAR", "Impuestos Parcial", T::Importe},
      {"TOTAL_PAR", "Total Parcial", T::Importe},
      {"DIFERENCIA", "Diferencia", T::Importe}};
  return c;
}

// Two radio buttons in a group box; the first one's index is 0.
std::pair<QRadioButton*, QRadioButton*> Opciones(QWidget* padre, QFormLayout& f, const char* nombre, const char* titulo,
                                                 const char* a, const char* b, QButtonGroup*& grupo) {
  auto* caja = new QGroupBox(titulo, padre);
  caja->setObjectName(nombre);
  auto* l = new QHBoxLayout(caja);
  auto* primera = new QRadioButton(a, caja);
  auto* segunda = new QRadioButton(b, caja);
  grupo = new QButtonGroup(caja);
  // Callers rely on these ids: for " Imputada " 0 means SI, and for " Tipo" 1 means Parcial.
  // Swapping the buttons would invert what the handlers store.
  grupo->addButton(primera, 0);
  grupo->addButton(segunda, 1);
  l->addWidget(primera);
  l->addWidget(segunda);
  f.addRow(caja);
  return {primera, segunda};
}

}  // namespace

// Creates the widgets and their bindings; the combos stay empty until LlenarListas. The small
// lambdas take a pointer to a member of TDatosFactura, so that the total side and the partial side
// share the same code with different fields.
TFormEdFacturas::TFormEdFacturas(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdFacturas", owner, modo, codigo) {
  using D = TDatosFactura;
  QFormLayout* f = &Filas();
  // Ties a line edit to a text field in both directions: typing stores the text and refreshes the
  // amounts, and MostrarTexto covers the way from data to widget. The field pointer is captured by
  // value because the callback outlives this lambda's call.
  const auto texto = [this](const char* nombre, QString D::*campo) {
    QLineEdit* e = app::lists::EditTexto(datos_, nombre, false, [this] { return Mostrando(); },
                                         [this, campo](const QString& t) {
                                           editor_.Datos().*campo = t;
                                           Actualizar();
                                         });
    MostrarTexto(e, campo);
    return e;
  };
  numero_ = texto("EditNumFactura", &D::num_factura);
  f->addRow("Num. Factura", numero_);
  auto* fecha = new QLineEdit(datos_);
  fecha->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha, true);
  f->addRow("Fecha", fecha);
  EnlazarFecha(fecha, &D::fecha);
  // A supplier clears the workshop and the other way round: both show again.
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  f->addRow("Proveedor", proveedor_);
  EnlazarCodigo(proveedor_, &D::proveedor, [this](int codigo, const QString& nombre) {
    editor_.ElegirProveedor(codigo, nombre);
    Mostrar();
  });
  taller_ = new QComboBox(datos_);
  taller_->setObjectName("CbTaller");
  f->addRow("Taller", taller_);
  EnlazarCodigo(taller_, &D::taller, [this](int codigo, const QString& nombre) {
    editor_.ElegirTaller(codigo, nombre);
    Mostrar();
  });
  documento_ = texto("EditDocEscaneado", &D::doc_escaneado);
  {
    // "Seleccionar fichero": a file of the documents folder.
    auto* fila = new QHBoxLayout;
    fila->addWidget(documento_, 1);
    auto* elegir = new QToolButton(datos_);
    elegir->setObjectName("BtnSelFichero");
    elegir->setText("...");
    elegir->setToolTip("Seleccionar fichero");
    fila->addWidget(elegir);
    f->addRow("Doc. Escaneado", fila);
    connect(elegir, &QToolButton::clicked, this, [this] {
      const QString fichero = QFileDialog::getOpenFileName(this, "Seleccionar fichero",
                                                           ctx_.estado->CarpetaPrograma + "/Documentos");
      // A cancelled dialog returns an empty name, and the path already entered then stays.
      if (fichero.isEmpty()) return;
      documento_->setText(fichero);
      // Stored here explicitly as well as shown, so the data holds the chosen path without
      // depending on how the edit reports a text set by code.
      editor_.Datos().doc_escaneado = fichero;
      Actualizar();
    });
  }
  QButtonGroup *imputada = nullptr, *tipo = nullptr;
  std::tie(si_, no_) = Opciones(datos_, *f, "RgImputada", " Imputada ", "SI", "NO", imputada);
  std::tie(total_tipo_, parcial_tipo_) = Opciones(datos_, *f, "RgTipo", " Tipo", "Total", "Parcial", tipo);
  // Credit invoices: amounts may be negative.
  const auto importe = [this](QWidget* padre, QFormLayout& filas, const char* nombre,
                              std::optional<TCurrency> D::*campo) {
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(nombre);
    filas.addRow("Importe", edit);
    // textChanged also fires when the program sets the text, hence the Mostrando test: without it,
    // showing a record would write its own formatted amount back into the data. Text that cannot
    // be read as a number stores no value, which is kept apart from an amount of zero.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, campo] {
      if (Mostrando()) return;
      const std::optional<double> v = common::LeerTextoNumero(edit->text(), true, true);
      editor_.Datos().*campo = v ? std::optional<TCurrency>(app::shell::Moneda(*v)) : std::nullopt;
      Actualizar();
    });
    AlMostrar([this, edit, campo] { PonerMonedaEnEdit(*edit, editor_.Datos().*campo); });
  };
  const auto tasa = [this](QWidget* padre, QFormLayout& filas, const char* nombre, const char* titulo,
                           int D::*campo) {
    auto* combo = new QComboBox(padre);
    combo->setObjectName(nombre);
    filas.addRow(titulo, combo);
    EnlazarCodigo(combo, campo);
    return combo;
  };
  importe(datos_, *f, "EditImporte", &D::importe);
  descuento_ = tasa(datos_, *f, "CbDescuento", "% Dcto", &D::tipo_descuento);
  impuestos_ = tasa(datos_, *f, "CbImpuestos", "% Impuestos", &D::tipo_impuesto);
  total_ = new QLabel(datos_);
  total_->setObjectName("EditTotal");
  f->addRow("Total", total_);
  parcial_ = new QGroupBox(" Importe Parcial", datos_);
  parcial_->setObjectName("GrupoImpoParcial");
  auto* fp = new QFormLayout(parcial_);
  // The partial fields are children of parcial_ and not of datos_, so ActualizarOtros can enable
  // or disable them all through the box.
  importe(parcial_, *fp, "EditImportePar", &D::importe_par);
  descuento_par_ = tasa(parcial_, *fp, "CbDescuentoPar", "% Dcto", &D::tipo_descto_par);
  impuestos_par_ = tasa(parcial_, *fp, "CbImpuestosPar", "% Impuestos", &D::tipo_impu_par);
  total_par_ = new QLabel(parcial_);
  total_par_->setObjectName("EditTotalPar");
  fp->addRow("Total", total_par_);
  f->addRow(parcial_);
  diferencia_ = new QLabel(datos_);
  diferencia_->setObjectName("LblDiferencia");
  f->addRow("DIFEFENCIA:", diferencia_);
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmNotas");
  f->addRow("Notas", notas);
  EnlazarNotas(notas, &D::notas);
  AnadirDatos();
  AnadirPie();
  connect(imputada, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().imputada = id == 0;
    Actualizar();
  });
  // The type goes through the controller's ElegirTipo instead of a plain assignment, and Mostrar
  // then shows the data again, in case the choice altered other fields.
  connect(tipo, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.ElegirTipo(id == 1);
    Mostrar();
  });
}

// Total and partial sides take their rates from the same two catalogues, so each list is loaded
// into both of its combos.
void TFormEdFacturas::LlenarListas() {
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  LlenarComboCodigos(*taller_, ctx_, "Talleres", "TALLER");
  for (QComboBox* c : {descuento_, descuento_par_}) LlenarComboCodigos(*c, ctx_, "Descuentos", "DESCUENTO", true);
  for (QComboBox* c : {impuestos_, impuestos_par_}) LlenarComboCodigos(*c, ctx_, "Impuestos", "IMPUESTOS", true);
}

// setChecked does not emit idClicked. That matters here: the type's handler calls Mostrar, so a
// signal from this method would start another round of showing.
void TFormEdFacturas::MostrarOtros() {
  const TDatosFactura& d = editor_.Datos();
  (d.imputada ? si_ : no_)->setChecked(true);
  (d.parcial ? parcial_tipo_ : total_tipo_)->setChecked(true);
}

// Recomputes the amounts from the current data. The partial total and the difference are optional
// and show blank when the controller gives none. The type can be chosen only for an imputed
// invoice, and the partial box needs both flags: with imputada false and parcial true, both are
// disabled although parcial keeps its value.
void TFormEdFacturas::ActualizarOtros() {
  const TDatosFactura& d = editor_.Datos();
  const TImportesFactura imp = editor_.Importes();
  total_->setText(app::shell::TextoImporte(imp.total.Total));
  total_par_->setText(imp.parcial ? app::shell::TextoImporte(imp.parcial->Total) : QString());
  diferencia_->setText(imp.diferencia ? app::shell::TextoImporte(*imp.diferencia) : QString());
  // The button's parent is the group box that Opciones made, so this switches the whole " Tipo"
  // choice.
  total_tipo_->parentWidget()->setEnabled(d.imputada);
  parcial_->setEnabled(d.imputada && d.parcial);
}

// Only builds the page; no invoice is read until FormShow. ctx_ is a copy of the context, but the
// settings and rights are reached through its estado pointer.
TFormFacturas::TFormFacturas(const calc::CalcContext& ctx, QWidget* owner,
                             std::function<void(platform::report::Report&)> mostrar)
    : common::tFormBase(owner), ctx_(ctx), mostrar_(std::move(mostrar)) {
  // A caller can pass its own function to receive the report; an empty one is replaced by the
  // preview, so Imprimir can call mostrar_ without testing it.
  if (!mostrar_) mostrar_ = [](platform::report::Report& r) { common::MostrarVistaPrevia(r); };
  setObjectName("TFormFacturas");
  setWindowTitle("Facturas");
  auto* raiz = new QVBoxLayout(this);
  // The first text of each entry is the key by which SetEnabled finds the action later, so a
  // change of name has to be made in both places. The bar also returns the label in which Llenar
  // writes the count.
  num_reg_ = BarraCompras<TFormFacturas>(
      *this, *raiz,
      {{"AccionAnadir", "Añadir", &TFormFacturas::Anadir},
       {"AccionEditar", "Editar", &TFormFacturas::Editar},
       {"AccionEliminar", "Eliminar", &TFormFacturas::Eliminar},
       {"AccionImprimir", "Imprimir", &TFormFacturas::Imprimir},
       {"AccionFiltro", "Filtro", &TFormFacturas::Filtrar},
       {"AccionEliminarFiltro", "Eliminar Filtro", &TFormFacturas::EliminarFiltro},
       {"AccionDocEscaneadoA", "Documento escaneado", &TFormFacturas::DocumentoEscaneado},
       {"AccionBuscar", "Buscar Factura", &TFormFacturas::Buscar},
       {"AccionRepiteBucar", "Repetir Busqueda", &TFormFacturas::RepetirBusqueda}});
  grid_ = NuevaRejilla(this, "GridFacturas", ColumnasFacturas());
  raiz->addWidget(grid_, 1);
  // Under the grid: the current invoice's notes and the stored money of
  // both sides with the difference (the totals in maroon).
  auto* pie = new QHBoxLayout;
  notas_ = new QPlainTextEdit(this);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(140);
  pie->addWidget(notas_, 1);
  // Makes one box of five amounts and stores its labels in the member array passed in. The order
  // of the rows is the order of total[i] and parcial[i] in MostrarActual, so the two must change
  // together. The layout is returned so that the partial box can take the difference as a sixth
  // row.
  const auto bloque = [this, pie](const char* titulo, const char* sufijo, std::array<QLabel*, 5>& valores) {
    auto* caja = new QGroupBox(QString::fromUtf8(titulo), this);
    auto* filas = new QFormLayout(caja);
    const char* const etiquetas[] = {"Importe:", "Descto.:", "Base Imponible:", "Impuestos:", "Total:"};
    const char* const nombres[] = {"Importe", "Descuento", "BaseImponible", "Impuestos", "Total"};
    for (std::size_t i = 0; i < valores.size(); ++i) {
      valores[i] = new QLabel(caja);
      // The suffix keeps the two boxes' names apart: the third label is "DbtBaseImponible" in the
      // first and "DbtBaseImponiblePar" in the second.
      valores[i]->setObjectName(QStringLiteral("Dbt") + QString::fromLatin1(nombres[i]) + QString::fromLatin1(sufijo));
      valores[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      filas->addRow(QString::fromUtf8(etiquetas[i]), valores[i]);
    }
    valores[4]->setStyleSheet("color: maroon");
    pie->addWidget(caja);
    return filas;
  };
  bloque("IMPORTE TOTAL", "", importes_);
  QFormLayout* parcial = bloque("IMPORTE PARCIAL", "Par", importes_par_);
  diferencia_ = new QLabel(this);
  diferencia_->setObjectName("DbtDiferencia");
  diferencia_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  diferencia_->setStyleSheet("color: maroon");
  parcial->addRow("DIFEFENCIA:", diferencia_);
  raiz->addLayout(pie);
  // A double click runs the same Editar as the bar, including its check of the right; the signal's
  // row and column are dropped.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFormFacturas::Editar);
  connect(grid_, &QTableWidget::itemSelectionChanged, this, &TFormFacturas::MostrarActual);
  // The date's and the supplier's titles order the list (and its report).
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // The field name comes from the header item's data and not from its title, so titles can be
    // reworded freely. ClicTituloFacturas receives the present order and returns the one to use.
    // Clicking "Fecha" passes column 1 to BoldTitlesBut, while clicking "Total" passes -1, which
    // is no column. The list is filled again in both cases.
    const QString campo = grid_->horizontalHeaderItem(columna)->data(Qt::UserRole).toString();
    indice_ = ClicTituloFacturas(ctx_.estado->RutaConfigIni(), indice_, campo.toStdString());
    const bool ordena = campo == "FECHA" || campo == "S_PROVEEDOR";
    platform::grid::BoldTitlesBut(*grid_, ordena ? columna : -1);
    Llenar();
  });
}

namespace {

// The listed invoices' query (the screen's criteria and order).
void ConsultaFacturas(calc::TConsulta& q, const TFiltroFacturas& filtro, const QString& indice) {
  // Llenar and BuscarFactura both build their query here, so a search goes through the same
  // selection in the same order as the grid. Without criteria the Where line is left out, since
  // the word alone would not be a valid query.
  const QString condicion = TextoFiltroFacturas(filtro);
  q.Linea("Select * Into Memory BdFacturas from Facturas");
  if (!condicion.isEmpty()) q.Linea("Where " + calc::Ansi(condicion));
  q.Linea(OrdenFacturas(indice));
}

}  // namespace

// Reads the current invoice from the database on each change of selection. With none, the panel is
// blanked and the document action disabled. An amount without a value shows blank, not as zero.
// The action depends only on a path being stored; whether the file exists is tested when it is
// used.
void TFormFacturas::MostrarActual() {
  const std::optional<TFacturaActual> f = LeerFacturaActual(ctx_, FacturaActual());
  const auto texto = [](const std::optional<TCurrency>& v) { return v ? warehouse::TextoImporte(*v) : QString(); };
  for (std::size_t i = 0; i < importes_.size(); ++i) {
    importes_[i]->setText(f ? texto(f->total[i]) : QString());
    importes_par_[i]->setText(f ? texto(f->parcial[i]) : QString());
  }
  diferencia_->setText(f ? texto(f->diferencia) : QString());
  notas_->setPlainText(f ? f->notas : QString());
  Acciones().SetEnabled("AccionDocEscaneadoA", f && !f->documento.isEmpty());
}

// Reads the invoice again instead of keeping the path from MostrarActual. No current invoice, no
// stored path and a file that is gone all end in the same message.
void TFormFacturas::DocumentoEscaneado() {
  const std::optional<TFacturaActual> f = LeerFacturaActual(ctx_, FacturaActual());
  const QString ruta = f ? f->documento : QString();
  if (ruta.isEmpty() || !QFileInfo::exists(ruta)) {
    common::MostrarMensaje("Atención", "No encuentro el fichero", common::TipoMensaje::Atencion);
    return;
  }
  common::AbrirDocumento(ruta);
}

void TFormFacturas::Buscar() { BuscarFactura(false); }
void TFormFacturas::RepetirBusqueda() { BuscarFactura(true); }

// Shared by both search actions; repetir tells a repeat from a new search. The query is run again
// because the search needs its records beside the grid's rows. buscar_ is a member so that the
// search dialog lasts from one call to the next, which a repeat relies on.
void TFormFacturas::BuscarFactura(bool repetir) {
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "La base de datos de Facturas está vacía.", common::TipoMensaje::Atencion);
    return;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal);
  ConsultaFacturas(q, filtro_, indice_);
  q.Abrir();
  kit::BuscarEnRejilla(*grid_, q.q(), repetir, buscar_, this, QStringLiteral("Facturas"));
  // Enabled after the first search whether or not it found something, and disabled again by
  // FormShow.
  Acciones().SetEnabled("AccionRepiteBucar", true);
}

// The code of the grid's current row; Editar and Eliminar take 0 as no current invoice.
int TFormFacturas::FacturaActual() const { return CodigoFila(*grid_); }

// Criteria and order are read from the ini file at each showing, and before Llenar, which builds
// its query from them.
void TFormFacturas::FormShow() {
  ctx_.estado->PantallaActual = 101;
  filtro_ = LeerFiltroFacturas(ctx_.estado->RutaConfigIni());
  indice_ = LeerIndiceFacturas(ctx_.estado->RutaConfigIni());
  Acciones().SetEnabled("AccionRepiteBucar", false);
  Llenar();
}

void TFormFacturas::Llenar() {
  calc::TConsulta q(ctx_, calc::TBase::Principal);
  ConsultaFacturas(q, filtro_, indice_);
  // The rate columns are the catalogues' rates of the invoice's codes.
  const TTasasFacturas tasas(ctx_);
  // FacturaActual is evaluated before the call starts, so it still gives the row that was current
  // before the refill. The rates object is made once for the whole fill, and the lambda may hold
  // it by reference because it is used only during this call.
  const int n = LlenarRejillaCompras(*grid_, q, ColumnasFacturas(), FacturaActual(),
                                     [&tasas](const char* campo, const engine::TEngineQuery& fila) {
                                       return tasas.Tasa(campo, fila);
                                     });
  num_reg_->setText(QString::number(n));
  Acciones().SetEnabled("AccionEliminarFiltro", HayFiltroFacturas(filtro_));
  Acciones().SetEnabled("AccionBuscar", n > 0);
  // Called directly and not left to the selection signal: after an edit the same invoice may still
  // be selected, and its panel would otherwise keep the old amounts.
  MostrarActual();
}

namespace {

// Returns false both when the window could not be opened and when it was closed without accepting.
// The three callers ignore the answer and refill the grid in any case.
bool EditarFactura(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdFacturas>(
      common::tExcepcion::Registrar, warehouse::TextoErrorAbrir(modo), ctx, modo, codigo, owner);
  if (!editor) return false;
  return editor->ShowModal() == QDialog::Accepted;
}

}  // namespace

// The right is checked before anything opens. Code 0 stands for an invoice that does not exist
// yet.
void TFormFacturas::Anadir() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  EditarFactura(ctx_, TModoEdicion::Anadir, 0, this);
  Llenar();
}

void TFormFacturas::Editar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  if (FacturaActual() == 0) {
    common::MostrarMensaje("Error al editar Facturas.", "La base de datos de Facturas está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  EditarFactura(ctx_, TModoEdicion::Editar, FacturaActual(), this);
  Llenar();
}

// Deletes nothing itself: it opens the editor on the current invoice in Eliminar mode and leaves
// the deletion to it.
void TFormFacturas::Eliminar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (FacturaActual() == 0) {
    common::MostrarMensaje("Error al eliminar Facturas.", "La base de datos de Facturas está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  EditarFactura(ctx_, TModoEdicion::Eliminar, FacturaActual(), this);
  Llenar();
}

void TFormFacturas::Filtrar() {
  // The criteria dialog: a copy, handed back on Aceptar only.
  TFiltroFacturas f = filtro_;
  // Owned by the unique_ptr, so the dialog goes when the method returns instead of staying until
  // the page is destroyed. Its widgets are still alive after ShowModal, which is why they can be
  // read below.
  auto dialogo = std::make_unique<common::tFormBase>(this);
  dialogo->setObjectName("TFormFiltroFacturas");
  dialogo->setWindowTitle("Criterios de filtrado");
  auto* l = new QFormLayout(dialogo.get());
  auto* proveedor = new QComboBox(dialogo.get());
  proveedor->setObjectName("CbProveedor");
  LlenarComboCodigos(*proveedor, ctx_, "Proveedores", "PROVEEDOR");
  // The list must be filled first, or there would be no entry to select for the saved code.
  ElegirCodigo(*proveedor, f.proveedor);
  auto* taller = new QComboBox(dialogo.get());
  taller->setObjectName("CbTaller");
  LlenarComboCodigos(*taller, ctx_, "Talleres", "TALLER");
  ElegirCodigo(*taller, f.taller);
  auto* desde = new QLineEdit(dialogo.get());
  desde->setObjectName("MeDel");
  common::PrepararEditFecha(desde, true);
  common::PonerFechaEnEdit(desde, f.desde);
  auto* hasta = new QLineEdit(dialogo.get());
  hasta->setObjectName("MeAl");
  common::PrepararEditFecha(hasta, true);
  common::PonerFechaEnEdit(hasta, f.hasta);
  auto* imputada = new QComboBox(dialogo.get());
  imputada->setObjectName("RgImputada");
  // The item texts are themselves the saved criteria, and the empty one means no criterion. A
  // saved text that is not in the list leaves the empty first item selected.
  imputada->addItems({"", "SI", "NO"});
  imputada->setCurrentText(f.imputada);
  auto* tipo = new QComboBox(dialogo.get());
  tipo->setObjectName("RgTipoImpu");
  tipo->addItems({"", "Total", "Parcial"});
  tipo->setCurrentText(f.tipo);
  l->addRow("Proveedor", proveedor);
  l->addRow("Taller", taller);
  l->addRow("Desde", desde);
  l->addRow("Hasta", hasta);
  l->addRow(" Imputada ", imputada);
  l->addRow(" Tipo ", tipo);
  auto* aceptar = new QPushButton("&Aceptar", dialogo.get());
  aceptar->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar", dialogo.get());
  cancelar->setObjectName("BtnCancelar");
  l->addRow(aceptar, cancelar);
  connect(aceptar, &QPushButton::clicked, dialogo.get(), &QDialog::accept);
  connect(cancelar, &QPushButton::clicked, dialogo.get(), &QDialog::reject);
  if (dialogo->ShowModal() != QDialog::Accepted) return;
  f.proveedor = CodigoCombo(*proveedor);
  // Supplier and workshop exclude each other and the supplier wins: with supplier 7 and workshop 3
  // chosen, the filter keeps 7 and 0.
  f.taller = f.proveedor > 0 ? 0 : CodigoCombo(*taller);
  f.desde = common::FechaDeEdit(desde);
  f.hasta = common::FechaDeEdit(hasta);
  f.imputada = imputada->currentText();
  // The type counts only with imputed invoices: "NO" with "Parcial" is stored as "NO" and an empty
  // type.
  f.tipo = f.imputada == "SI" ? tipo->currentText() : QString();
  filtro_ = f;
  GuardarFiltroFacturas(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

// Reads the invoices anew with the page's criteria and order, not from the grid's cells. The
// report belongs to the local informe, so mostrar_ has to be done with it before returning and
// must not keep the reference.
void TFormFacturas::Imprimir() {
  TInformeFacturas informe(LeerFacturas(ctx_, filtro_, indice_), [ctx = ctx_] { return kit::CabeceraInforme(ctx); });
  mostrar_(informe.Informe());
}

// The empty criteria are saved too; otherwise the next FormShow would bring the old ones back. The
// order in indice_ is left as it was.
void TFormFacturas::EliminarFiltro() {
  filtro_ = {};
  GuardarFiltroFacturas(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

}  // namespace purchasing
