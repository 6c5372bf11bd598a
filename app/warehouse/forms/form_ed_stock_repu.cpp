/*
 * Edits one stock article: its data, amounts, inventory check, vehicle usage, location, scanned
 * document and two pictures. The controls write into the TDatosArticulo held by editor_; Mostrar
 * paints the controls from it, and Actualizar refreshes the amounts and what is enabled. The flag
 * mostrando_ separates a repaint from the user's typing. FormShow must run before use, since it
 * takes the opening copy of the values, fills the lists and sets up the mode; Continuar runs it
 * again over a new controller. MostrarEditorArticulo creates the window, deals with locked records
 * and returns the saved code.
 */
#include "app/warehouse/forms/form_ed_stock_repu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <tuple>

#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/ficheros_articulo.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/reintento.h"
#include "app/warehouse/salidas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/fichero_elegido.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

// The file dialog starts on the first entry, so pictures open on *.jpg, whereas the documents
// below open on all files.
const QString kFiltroImagenes =
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;All (*.*)";
const QString kFiltroDocumentos =
    "All (*.*);;PDF (*.pdf);;Documento de Word (*.doc);;Documento de Word (*.docx);;Documento XPS (*.xps);;"
    "Texto sin formato (*.txt);;Documento XML (*.xml);;OpenDocument (*.odt);;Documento Excel (*.xls);;"
    "Documento Excel (*.xlsx)";

// Each button's id is its position in items, and callers use that id as a value: the order of the
// texts is part of the data's meaning. The group belongs to the box and is destroyed with it.
QButtonGroup* Radios(QWidget* padre, const char* nombre, const QString& titulo, const QStringList& items,
                     QVBoxLayout* destino) {
  auto* caja = new QGroupBox(titulo, padre);
  caja->setObjectName(nombre);
  auto* capa = new QVBoxLayout(caja);
  auto* grupo = new QButtonGroup(caja);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], caja);
    grupo->addButton(r, i);
    capa->addWidget(r);
  }
  destino->addWidget(caja);
  return grupo;
}

}  // namespace

// The controller is created before any control, so a failure to open the article, such as a lock
// held by another user, leaves as an exception that MostrarEditorArticulo handles. The constructor
// just builds and connects; the values appear in FormShow.
TFormEdStockRepu::TFormEdStockRepu(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      modo_(modo),
      editor_(std::make_unique<TEdicionArticulo>(ctx, modo, codigo)) {
  setObjectName("TFormEdStockRepu");
  setWindowTitle("Editar Stock de Repuestos");
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* columnas = new QHBoxLayout(datos_);
  auto* izq = new QFormLayout;
  auto* der = new QVBoxLayout;
  columnas->addLayout(izq, 1);
  columnas->addLayout(der, 1);

  cod_barras_ = NuevoEdit("EditCodBarras", &TDatosArticulo::cod_barras, false);
  cod_barras_->installEventFilter(this);
  izq->addRow("Cod. de Barras", cod_barras_);
  izq->addRow("Albarán", NuevoEdit("EditAlbaran", &TDatosArticulo::factura, false));
  familia_ = NuevoCombo("CbFamilia");
  izq->addRow("Familia", familia_);
  QLineEdit* articulo = NuevoEdit("EditArticulo", &TDatosArticulo::articulo, true);
  articulo->setToolTip("Artículo (Campo obligatorio)");
  izq->addRow("Artículo", articulo);
  izq->addRow("Referencia", NuevoEdit("EditReferencia", &TDatosArticulo::referencia, false));
  izq->addRow("Marca", NuevoEdit("EditMarca", &TDatosArticulo::marca, true));
  izq->addRow("Modelo", NuevoEdit("EditModelo", &TDatosArticulo::modelo, true));
  izq->addRow("Tipo", NuevoEdit("EditTipo", &TDatosArticulo::tipo, true));
  izq->addRow("Medida", NuevoEdit("EditMedida", &TDatosArticulo::medida, true));
  medida_neu_ = NuevoCombo("CbMedidaNeu");
  izq->addRow("Medida Neumático",
              ListaConCatalogo(ctx_, medida_neu_, "BtnBdAuxMedidasNeu", catalogos::TCatalogo::MedidasNeu, this,
                               [this](int elegida) {
                                 // A size chosen in the catalogue becomes the article's own. Its
                                 // text is looked up from the code so that the pair stays
                                 // consistent. The lists are refilled even when nothing was
                                 // chosen, because the catalogue may have been edited.
                                 if (elegida > 0 && modo_ != TModoEdicion::Eliminar) {
                                   editor_->Datos().medida_neu = {
                                       elegida, TextoDeCodigo(ctx_, "Neumaticos", "MEDIDA", elegida)};
                                 }
                                 RellenarListas();
                               }));
  proveedor_ = NuevoCombo("CbProveedor");
  // Here the catalogue's choice is not taken over: the list is read again and the article keeps
  // its supplier.
  izq->addRow("Proveedor",
              ListaConCatalogo(ctx_, proveedor_, "BtnBdAuxProveedores", catalogos::TCatalogo::Proveedores,
                               this, [this](int) { RellenarListas(); }));
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *izq, "EditCantidad", "Cantidad");
  precio_ = app::lists::NuevoEditMoneda(datos_, *izq, "EditPrecio", "Precio");
  stock_minimo_ = app::lists::NuevoEditMoneda(datos_, *izq, "EditStockMinimo", "Stock Mínimo");
  descuento_ = NuevoCombo("CbDescuento");
  impuestos_ = NuevoCombo("CbImpuestos");
  // The helper gets a reference to the tax code for true and to the discount code for false, and
  // calls RellenarListas when the lists have to be read again.
  cifras_ = AnadirCifrasConCatalogos(
      ctx_, datos_, *izq, descuento_, "BtnTipoDescuento", impuestos_, "BtnTipoImpuesto", this,
      {[this] { return modo_; },
       [this](bool impuestos) -> int& {
         return impuestos ? editor_->Datos().tipo_impuesto : editor_->Datos().tipo_descuento;
       },
       [this] { RellenarListas(); }});

  // "SI" has id 0 and "NO" id 1, the reverse of the usual numbers for true and false; the click
  // handler and Mostrar both convert with this in mind.
  revisado_ = Radios(datos_, "RgRevisado", " Revisado Inventario ", {"SI", "NO"}, der);
  fecha_rev_ = new QLineEdit(datos_);
  fecha_rev_->setObjectName("EditFechaRev");
  common::PrepararEditFecha(fecha_rev_, true);
  der->addWidget(fecha_rev_);
  // The ids 0 to 4 are cast to and from TUsoArticulo, so these texts must keep the order of its
  // values.
  uso_ = Radios(datos_, "RgUso", "  Usa el Repuesto  ",
                {"Vehículo Seleccionado", "Todos los Vehículos", "Misma Marca / Modelo", "Tipo Seleccionado",
                 "No Asignado"},
                der);
  auto* vehiculos = new QFormLayout;
  matricula_ = NuevoCombo("CbMatricula");
  marca_ = NuevoCombo("CbMarca");
  modelo_ = NuevoCombo("CbModelo");
  tipo_vehi_ = NuevoCombo("CbTipoVehi");
  vehiculos->addRow("Matrícula", matricula_);
  vehiculos->addRow("Marca", marca_);
  vehiculos->addRow("Modelo", modelo_);
  vehiculos->addRow("Tipo", tipo_vehi_);
  der->addLayout(vehiculos);
  auto* localizacion = new QFormLayout;
  localizacion->addRow("Estantería", NuevoEdit("EditEstanteria", &TDatosArticulo::estanteria, true));
  localizacion->addRow("Fila", NuevoEdit("EditFila", &TDatosArticulo::fila, true));
  localizacion->addRow("Columna", NuevoEdit("EditColumna", &TDatosArticulo::columna, true));
  localizacion->addRow("Caja", NuevoEdit("EditCaja", &TDatosArticulo::caja, true));
  auto* documento = new QHBoxLayout;
  documento->addWidget(NuevoEdit("EditDocEscaneado", &TDatosArticulo::doc_escaneado, false), 1);
  auto* elegir_documento = new QPushButton("...", datos_);
  elegir_documento->setObjectName("BtnSelDocEscaneado");
  elegir_documento->setToolTip("Seleccionar documento escaneado");
  documento->addWidget(elegir_documento);
  localizacion->addRow("Documento", documento);
  der->addLayout(localizacion);
  auto* fotos = new QHBoxLayout;
  // The slot counts from 0 but the names from 1: slot 0 is "Imagen1" and holds imagen1. The
  // picture is stretched to 160 by 120 whatever its proportions, and the event filter is what
  // receives the double click.
  for (int i = 0; i < 2; ++i) {
    imagenes_[i] = new QLabel(datos_);
    imagenes_[i]->setObjectName(QString("Imagen%1").arg(i + 1));
    imagenes_[i]->setToolTip(QString("Imagen %1 (Doble Click para Capturar)").arg(i + 1));
    imagenes_[i]->setFixedSize(160, 120);
    imagenes_[i]->setScaledContents(true);
    imagenes_[i]->setFrameShape(QFrame::Box);
    imagenes_[i]->installEventFilter(this);
    fotos->addWidget(imagenes_[i]);
  }
  der->addLayout(fotos);
  observaciones_ = new QPlainTextEdit(datos_);
  observaciones_->setObjectName("DbmObservaciones");
  der->addWidget(observaciones_);
  raiz->addWidget(datos_);

  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz,
      {.consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .a_la_derecha = true});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  // Every change goes to the controller's values.
  for (auto [edit, miembro] : {std::pair{cantidad_, &TDatosArticulo::cantidad},
                               std::pair{precio_, &TDatosArticulo::precio},
                               std::pair{stock_minimo_, &TDatosArticulo::stock_minimo}}) {
    // textChanged is also sent by setText. Without the mostrando_ test, a repaint would write the
    // boxes back into the data while it is still being shown, and would refresh the amounts at
    // every box.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, miembro] {
      if (mostrando_) return;
      editor_->Datos().*miembro = MonedaDeEdit(*edit);
      Actualizar();
    });
  }
  connect(fecha_rev_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_->Datos().fecha_rev = common::FechaDeEdit(fecha_rev_);
    Actualizar();
  });
  connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_->Datos().observaciones = observaciones_->toPlainText();
    Actualizar();
  });
  // No mostrando_ test is needed: idClicked comes from a click, not from the setChecked in
  // Mostrar.
  connect(revisado_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_->Datos().revisado = id == 0;
    Actualizar();
  });
  connect(uso_, &QButtonGroup::idClicked, this, &TFormEdStockRepu::CambiarUso);
  // Stores the code and its name together, so the two cannot drift apart. activated is sent for
  // the user's choice, not for a selection made by ElegirCodigo.
  const auto codigo_nombre = [this](QComboBox* combo, TCodigoNombre TDatosArticulo::*miembro) {
    connect(combo, &QComboBox::activated, this, [this, combo, miembro] {
      editor_->Datos().*miembro = {CodigoCombo(*combo), TextoCombo(*combo)};
      // The new make must already be in the data, because LlenarModelos reads it from there to
      // decide which models to list.
      if (combo == marca_) LlenarModelos();
      Actualizar();
    });
  };
  codigo_nombre(familia_, &TDatosArticulo::familia);
  codigo_nombre(medida_neu_, &TDatosArticulo::medida_neu);
  codigo_nombre(proveedor_, &TDatosArticulo::proveedor);
  codigo_nombre(matricula_, &TDatosArticulo::vehiculo);
  codigo_nombre(marca_, &TDatosArticulo::marca_vehi);
  codigo_nombre(modelo_, &TDatosArticulo::modelo_vehi);
  codigo_nombre(tipo_vehi_, &TDatosArticulo::tipo_vehi);
  // The rates are kept as a bare code, without a name, and so cannot use codigo_nombre.
  for (auto [combo, miembro] : {std::pair{descuento_, &TDatosArticulo::tipo_descuento},
                                std::pair{impuestos_, &TDatosArticulo::tipo_impuesto}}) {
    connect(combo, &QComboBox::activated, this, [this, combo, miembro] {
      editor_->Datos().*miembro = CodigoCombo(*combo);
      Actualizar();
    });
  }
  connect(elegir_documento, &QPushButton::clicked, this, [this] {
    // Cancelling the file dialog gives an empty name, which ElegirDocumento ignores.
    ElegirDocumento(QFileDialog::getOpenFileName(
        this, "Documento escaneado", RutaDocumentos(ctx_.estado->CarpetaPrograma), kFiltroDocumentos));
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdStockRepu::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdStockRepu::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdStockRepu::Cancelar);
}

TFormEdStockRepu::~TFormEdStockRepu() = default;

// Typing goes into the given member, and the pair is recorded in textos_, which Mostrar walks to
// repaint. An edit created some other way would not be repainted there.
QLineEdit* TFormEdStockRepu::NuevoEdit(const char* nombre, QString TDatosArticulo::*campo, bool mayusculas) {
  QLineEdit* edit = EditTexto(
      datos_, nombre, mayusculas, [this] { return mostrando_; },
      [this, campo](const QString& texto) {
        editor_->Datos().*campo = texto;
        Actualizar();
      });
  textos_.emplace_back(edit, campo);
  return edit;
}

QComboBox* TFormEdStockRepu::NuevoCombo(const char* nombre) {
  auto* combo = new QComboBox(datos_);
  combo->setObjectName(nombre);
  return combo;
}

// Prepares the window for the current controller, both on opening and after Continuar. The lists
// are filled before Mostrar because a row can be selected only once it exists.
void TFormEdStockRepu::FormShow() {
  // This copy has to be taken before the user changes anything: CambiarUso goes back to it when
  // the usage is switched.
  apertura_ = editor_->Datos();
  LlenarListas();
  switch (modo_) {
    case TModoEdicion::Anadir:
      setWindowTitle("Añadir Artículo");
      break;
    case TModoEdicion::Editar:
      setWindowTitle("Editar Artículo");
      break;
    case TModoEdicion::Eliminar:
      setWindowTitle("Eliminar Artículo");
      break;
  }
  // Disabling the panel blocks the boxes, lists and buttons inside it at once, so an article about
  // to be deleted can be read but not changed.
  datos_->setEnabled(modo_ != TModoEdicion::Eliminar);
  continuar_->setVisible(modo_ == TModoEdicion::Anadir);
  Mostrar();
  if (modo_ == TModoEdicion::Eliminar) {
    // The data panel is disabled in this mode and cannot take the focus, which goes to Cancelar
    // and not to the button that deletes.
    cancelar_->setFocus();
  } else {
    findChild<QLineEdit*>("EditCodBarras")->setFocus();
  }
}

// Used after a catalogue button: the refilled lists need Mostrar to select again the codes held in
// the data.
void TFormEdStockRepu::RellenarListas() {
  LlenarListas();
  Mostrar();
}

// Without families in use, the combo is neither read nor enabled.
void TFormEdStockRepu::LlenarListas() {
  const bool familias = ctx_.Config().Familia_Repu;
  if (familias) LlenarComboCodigos(*familia_, ctx_, "GruposRepu", "GRUPO");
  familia_->setEnabled(familias);
  LlenarComboCodigos(*medida_neu_, ctx_, "Neumaticos", "MEDIDA");
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
  LlenarComboCodigos(*matricula_, ctx_, "Matriculas", "MATRICULA");
  LlenarComboCodigos(*marca_, ctx_, "Marcas", "MARCA");
  LlenarComboCodigos(*tipo_vehi_, ctx_, "TipoVehi", "TIPO_VEHI");
  LlenarModelos();
}

// Lists the models of the chosen make: code 7 adds " Where CodMarca = 7". With no make, code 0,
// there is no condition and the list is not limited by make.
void TFormEdStockRepu::LlenarModelos() {
  const int marca = editor_->Datos().marca_vehi.codigo;
  LlenarComboCodigos(*modelo_, ctx_, "Modelos", "MODELO", false,
                     marca > 0 ? QString(" Where CodMarca = %1").arg(marca) : QString());
}

// Paints the controls from the data. The flag stays set until the last control is filled, so their
// change signals are ignored, and Actualizar runs once at the end over complete values.
void TFormEdStockRepu::Mostrar() {
  mostrando_ = true;
  const TDatosArticulo& d = editor_->Datos();
  for (auto& [edit, campo] : textos_) {
    // setText moves the cursor to the end, so a box that already shows the right text is left
    // alone.
    if (edit->text() != d.*campo) edit->setText(d.*campo);
  }
  PonerMonedaEnEdit(*cantidad_, d.cantidad);
  PonerMonedaEnEdit(*precio_, d.precio);
  PonerMonedaEnEdit(*stock_minimo_, d.stock_minimo);
  if (common::FechaDeEdit(fecha_rev_) != d.fecha_rev) common::PonerFechaEnEdit(fecha_rev_, d.fecha_rev);
  if (observaciones_->toPlainText() != d.observaciones) observaciones_->setPlainText(d.observaciones);
  ElegirCodigo(*familia_, d.familia.codigo);
  ElegirCodigo(*medida_neu_, d.medida_neu.codigo);
  ElegirCodigo(*proveedor_, d.proveedor.codigo);
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
  ElegirCodigo(*matricula_, d.vehiculo.codigo);
  ElegirCodigo(*marca_, d.marca_vehi.codigo);
  ElegirCodigo(*modelo_, d.modelo_vehi.codigo);
  ElegirCodigo(*tipo_vehi_, d.tipo_vehi.codigo);
  revisado_->button(d.revisado ? 0 : 1)->setChecked(true);
  // The usage must be one of the five values that have a button, since the result of button() is
  // used directly.
  uso_->button(static_cast<int>(d.uso))->setChecked(true);
  MostrarImagenes();
  mostrando_ = false;
  Actualizar();
}

// Refreshes what follows from the data without touching what the user types, so it can run at each
// keystroke.
void TFormEdStockRepu::Actualizar() {
  const TDatosArticulo& d = editor_->Datos();
  cifras_.Mostrar(editor_->Importes());
  fecha_rev_->setEnabled(d.revisado);
  // Just the lists that belong to the chosen usage are enabled: the plate, the make with its
  // model, or the type. The other usages leave the four disabled.
  matricula_->setEnabled(d.uso == TUsoArticulo::Vehiculo);
  marca_->setEnabled(d.uso == TUsoArticulo::MarcaModelo);
  modelo_->setEnabled(d.uso == TUsoArticulo::MarcaModelo);
  tipo_vehi_->setEnabled(d.uso == TUsoArticulo::Tipo);
  // Both buttons follow the controller's check, and Continuar also requires the add mode.
  const bool puede = editor_->PuedeAceptar();
  aceptar_->setEnabled(puede);
  continuar_->setEnabled(modo_ == TModoEdicion::Anadir && puede);
}

// Suppose an article was opened with vehicle 12. Choosing "Tipo Seleccionado" empties the vehicle
// and brings back the type it was opened with; returning to "Vehículo Seleccionado" brings back
// 12, even if the user had picked 15 in between.
void TFormEdStockRepu::CambiarUso(int uso) {
  TDatosArticulo& d = editor_->Datos();
  d.uso = static_cast<TUsoArticulo>(uso);
  // The chosen usage starts from the article's own values; the others are
  // forgotten.
  d.vehiculo = d.uso == TUsoArticulo::Vehiculo ? apertura_.vehiculo : TCodigoNombre{};
  d.marca_vehi = d.uso == TUsoArticulo::MarcaModelo ? apertura_.marca_vehi : TCodigoNombre{};
  d.modelo_vehi = d.uso == TUsoArticulo::MarcaModelo ? apertura_.modelo_vehi : TCodigoNombre{};
  d.tipo_vehi = d.uso == TUsoArticulo::Tipo ? apertura_.tipo_vehi : TCodigoNombre{};
  // The make may just have changed, so the models are listed again before Mostrar looks for the
  // current one.
  LlenarModelos();
  Mostrar();
}

// When the controller does not accept, the window stays open with the values as typed. The code is
// read after the acceptance, when the controller has finished with the record.
void TFormEdStockRepu::Aceptar() {
  if (!AceptarDesdeVentana([this] { return editor_->Aceptar(); })) return;
  guardado_ = editor_->Codigo();
  ctx_.estado->DialogoAceptado = true;
  accept();
}

// Saves like Aceptar but keeps the window open for another new article. If article 40 is saved and
// the next one is abandoned, guardado_ is still 40.
void TFormEdStockRepu::Continuar() {
  if (modo_ != TModoEdicion::Anadir) return;
  if (!AceptarDesdeVentana([this] { return editor_->Aceptar(); })) return;
  guardado_ = editor_->Codigo();
  ctx_.estado->DialogoAceptado = true;
  // The accepted controller is replaced by a blank one, and FormShow then takes a new opening
  // copy, so nothing of the previous article is left in the usage values.
  editor_ = std::make_unique<TEdicionArticulo>(ctx_, TModoEdicion::Anadir);
  FormShow();
}

// The controller decides first; when it answers false the window stays open.
void TFormEdStockRepu::Cancelar() {
  if (editor_->Cancelar()) reject();
}

// An empty name gives an empty pixmap, which clears the picture left by a previous article. A file
// that cannot be loaded also shows as empty.
void TFormEdStockRepu::MostrarImagenes() {
  const TDatosArticulo& d = editor_->Datos();
  for (int i = 0; i < 2; ++i) {
    const QString& fichero = i == 0 ? d.imagen1 : d.imagen2;
    imagenes_[i]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
}

// Slot 0 is the first picture and 1 the second; another slot, an empty name or the delete mode
// changes nothing. What is stored is the result of ImagenMostrada and not the chosen path itself.
void TFormEdStockRepu::ElegirImagen(int slot, const QString& fichero) {
  if (fichero.isEmpty() || slot < 0 || slot > 1 || modo_ == TModoEdicion::Eliminar) return;
  // A missing file shows the default picture, as a stored one does.
  if (const QString rechazo = common::ComprobarImagenElegida(fichero, {.ancho = 250, .existe = false});
      !rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return;
  }
  (slot == 0 ? editor_->Datos().imagen1 : editor_->Datos().imagen2) =
      ImagenMostrada(fichero, ctx_.estado->RutaImagenes());
  MostrarImagenes();
  Actualizar();
}

void TFormEdStockRepu::ElegirDocumento(const QString& fichero) {
  if (fichero.isEmpty() || modo_ == TModoEdicion::Eliminar) return;
  // A refused path is reported and the previous document is kept.
  if (const QString rechazo = common::ComprobarRutaElegida(fichero, {.ancho = 250}); !rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return;
  }
  editor_->Datos().doc_escaneado = fichero;
  // The path is shown in one of the textos_ boxes, so a repaint is needed, whereas a picture needs
  // just MostrarImagenes.
  Mostrar();
}

bool TFormEdStockRepu::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == cod_barras_ && evento->type() == QEvent::KeyPress) {
    // Enter, Tab or Ctrl+K after a barcode: a barcode already in the stock
    // is only told (the focus stays); otherwise on to the family.
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool fin = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                     tecla->key() == Qt::Key_Tab ||
                     (tecla->key() == Qt::Key_K && (tecla->modifiers() & Qt::ControlModifier));
    // With an empty box the key keeps its normal effect, so Tab moves on as usual. With a barcode
    // the key is consumed whether or not it is repeated, because the focus has already been
    // decided here.
    if (fin && !cod_barras_->text().isEmpty()) {
      if (editor_->CodBarrasRepetido(cod_barras_->text())) {
        common::MostrarMensaje("Atención", "El código de barras ya existe", common::TipoMensaje::Atencion);
        cod_barras_->setFocus();
      } else {
        familia_->setFocus();
      }
      return true;
    }
  }
  if (evento->type() == QEvent::MouseButtonDblClick) {
    // Finds which of the two labels was double-clicked and uses its index as the slot. Cancelling
    // the file dialog gives an empty name, and ElegirImagen then leaves the picture as it was.
    for (int i = 0; i < 2; ++i) {
      if (objeto != imagenes_[i]) continue;
      ElegirImagen(
          i, QFileDialog::getOpenFileName(this, "Imagen", ctx_.estado->RutaImagenes(), kFiltroImagenes));
      return true;
    }
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

// Escape takes the same path as the Cancelar button, so the controller is asked before the window
// closes.
void TFormEdStockRepu::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    Cancelar();
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

// The shared flag is cleared before opening, so an acceptance left by an earlier dialog is not
// taken for this one.
int MostrarEditorArticulo(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  ctx.estado->DialogoAceptado = false;
  std::unique_ptr<TFormEdStockRepu> editor;
  try {
    editor = common::CrearFormulario<TFormEdStockRepu>(ctx, modo, codigo, owner);
  } catch (const std::exception& e) {
    // A lock held by another user is an expected case with its own message; other errors go to the
    // general handler with the text for this mode. Both return 0 without showing the window.
    if (CodigoBloqueo(e) != 0) {
      common::MostrarMensaje("Atención",
                             "El registro que está intentando editar se encuentra bloqueado por otro usuario.",
                             common::TipoMensaje::Error);
    } else {
      common::tExcepcion::Procesar(std::current_exception(), TextoErrorAbrir(modo));
    }
    return 0;
  }
  editor->ShowModal();
  return editor->Guardado();
}

// Entry point for the list's current article. Code 0 means that there is no current record, and it
// is reported here, with a title for the mode, before an editor is created.
int EditarArticuloActual(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  if (codigo == 0) {
    common::MostrarMensaje(modo == TModoEdicion::Eliminar ? "Error al eliminar Stock de Repuestos."
                                                         : "Error al editar Stock de Repuestos.",
                           "La base de datos de Stock de Repuestos está vacía.", common::TipoMensaje::Error);
    return 0;
  }
  return MostrarEditorArticulo(ctx, modo, codigo, owner);
}

}  // namespace warehouse
