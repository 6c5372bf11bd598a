/*
 * Shows and edits one vehicle in a tabbed window whose values live in a TEditorVehiculo held by
 * reference. The constructor builds the controls and FormShow fills them; from then on a user's
 * edit is written to the editor first and Refrescar then re-reads it to enable controls, set the
 * radio buttons and match the two price edits. cargando_ marks fills made by code, so that
 * handlers don't take them for edits. Line tabs build their window when chosen, through a factory
 * looked up by tab title. AbrirEditorVehiculo runs it modally and returns the outcome read from
 * the editor.
 */
#include "app/vehicles/forms/form_ed_vehiculo.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <tuple>
#include <utility>

#include "app/kit/documento_escaneado.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
#include "app/vehicles/forms/form_ed_vehiculo_pestanas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/browse_directory.h"
#include "platform/scroll_pane.h"

namespace vehicles {

namespace {

const QString kFiltroImagenes = QStringLiteral(
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;"
    "Metafiles (*.wmf);;All (*.*)");
// These titles are also keys: paginas_lineas_, ventanas_lineas_ and FabricaPestanaVehiculo are
// looked up with them, and PestanaElegida compares two of them as literals. The constructor picks
// them by index, so their order here matters too.
const QString kPestanasLineas[] = {QStringLiteral("Combustible"), QStringLiteral("Conductores"),
                                   QStringLiteral("Dotación"), QStringLiteral("Repuestos")};

// Holds the replacement for the file dialog for the whole process. As a function-local static it
// is built on first use, so it can be set before any window exists.
TElegirFicheroVehiculo& Sustituto() {
  static TElegirFicheroVehiculo sustituto;
  return sustituto;
}

// An installed replacement answers instead of the system dialog. An empty result means that
// nothing was chosen, and the callers then leave the editor's value alone.
QString ElegirFichero(const QString& titulo, const QString& carpeta, const QString& filtro) {
  if (Sustituto()) return Sustituto()(titulo, carpeta, filtro);
  return QFileDialog::getOpenFileName(nullptr, titulo, carpeta, filtro);
}

QString Entero(int v) { return v == 0 ? QStringLiteral("0") : common::FormatearNumero(v, 0); }
// Text that yields no number counts as 0, so the setters of the numeric edits receive a value in
// that case too.
double Numero(const QLineEdit* e) { return common::NumeroDeEdit(e).value_or(0); }

}  // namespace

// Applies to later picks in all vehicle windows; passing an empty function brings the system
// dialog back.
void FijarElegirFicheroVehiculo(TElegirFicheroVehiculo elegir) { Sustituto() = std::move(elegir); }

// Only builds and connects the controls; their values come later, from FormShow. The editor is
// kept by reference and must outlive the window, since the handlers made here write into it.
TFormEdVehiculo::TFormEdVehiculo(TEditorVehiculo& editor, QWidget* owner) : tFormBase(owner), editor_(editor) {
  setObjectName(QStringLiteral("TFormEdMatricula"));
  setWindowTitle(QStringLiteral("Editar Matricula"));
  setFixedWidth(800);
  auto* raiz = new QVBoxLayout(this);
  pestanas_ = new QTabWidget(this);
  pestanas_->setObjectName(QStringLiteral("PcVehiculo"));
  pestanas_->addTab(platform::ScrollPane(CrearVehiculo()), QStringLiteral("Vehículo"));
  pestanas_->addTab(platform::ScrollPane(CrearTecnicos()), QStringLiteral("Datos Técnicos"));
  // The four line pages start empty, with just a layout. Their windows are made in PestanaElegida,
  // so opening the vehicle does not build them.
  for (const QString& titulo : kPestanasLineas) {
    auto* pagina = new QWidget(pestanas_);
    pagina->setObjectName(QStringLiteral("Pestana") + titulo);
    // The layout installs itself on the page, which is why the pointer is not kept; PestanaElegida
    // reaches it through layout().
    new QVBoxLayout(pagina);
    paginas_lineas_[titulo] = pagina;
  }
  // The owner tab sits between the first and second line tabs, so the pages are added one by one
  // instead of in the loop. The tab text must stay equal to the key of the page, because
  // PestanaElegida finds the page by that text.
  pestanas_->addTab(paginas_lineas_[kPestanasLineas[0]], kPestanasLineas[0]);
  pestanas_->addTab(platform::ScrollPane(CrearPropietario()), QStringLiteral("Propietario"));
  pestanas_->addTab(paginas_lineas_[kPestanasLineas[1]], kPestanasLineas[1]);
  const int dotacion = pestanas_->addTab(paginas_lineas_[kPestanasLineas[2]], kPestanasLineas[2]);
  pestanas_->setTabToolTip(dotacion, QStringLiteral("Dotación de Herramientas"));
  pestanas_->addTab(paginas_lineas_[kPestanasLineas[3]], kPestanasLineas[3]);
  {
    auto* pagina = new QWidget(pestanas_);
    auto* capa = new QVBoxLayout(pagina);
    notas_ = new QPlainTextEdit(pagina);
    notas_->setObjectName(QStringLiteral("Notas"));
    capa->addWidget(notas_);
    // QPlainTextEdit emits textChanged for setPlainText as well as for typing, so without the
    // cargando_ test MostrarDatos would write back what it is just showing.
    connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
      if (cargando_) return;
      editor_.Datos().observaciones = notas_->toPlainText();
      Refrescar();
    });
    pestanas_->addTab(pagina, QStringLiteral("Notas"));
  }
  pestanas_->addTab(platform::ScrollPane(CrearImagenes()), QStringLiteral("Imágenes"));
  // Connected after the tabs are added: the first addTab makes its tab current and emits
  // currentChanged, and PestanaElegida would then call Refrescar while aceptar_ does not exist
  // yet.
  connect(pestanas_, &QTabWidget::currentChanged, this, &TFormEdVehiculo::PestanaElegida);
  raiz->addWidget(pestanas_);

  const auto pie = app::lists::CrearBotonesDialogo(*this, *raiz, false, true, false);
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdVehiculo::Aceptar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdVehiculo::Cancelar);
}

// ---- Building the tabs ----------------------------------------------------------

QLineEdit* TFormEdVehiculo::NuevoEdit(QWidget* padre, const QString& nombre,
                                      std::function<void(const QString&)> cambio) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  // The object name is the key under which MostrarDatos, Refrescar and the event filter find the
  // edit, so a second edit with the same name would take the place of the first.
  edits_[nombre] = edit;
  // textEdited reports typing but not setText. The new value is stored before Refrescar runs,
  // because Refrescar works out the enabled controls from the editor's data.
  connect(edit, &QLineEdit::textEdited, this, [this, cambio = std::move(cambio)](const QString& texto) {
    if (cargando_) return;
    cambio(texto);
    Refrescar();
  });
  return edit;
}

QGroupBox* TFormEdVehiculo::NuevaRuta(QWidget* padre, const QString& titulo, const QString& nombre,
                                      const QString& ayuda, QString (TEditorVehiculo::*tomar)(const QString&),
                                      void (TFormEdVehiculo::*elegir)()) {
  auto* caja = new QGroupBox(titulo, padre);
  auto* h = new QHBoxLayout(caja);
  // Typed text and picked paths go through the same editor method. Here it runs at each change of
  // the text, so a refusal shows its message while the user is typing.
  auto* edit = NuevoEdit(caja, nombre, [this, tomar](const QString& t) { Rechazado((editor_.*tomar)(t)); });
  edit->setMaxLength(kAnchoRutaDocumento);
  auto* boton = new QPushButton(QStringLiteral("..."), caja);
  boton->setObjectName(QStringLiteral("Btn") + nombre);
  boton->setToolTip(ayuda);
  connect(boton, &QPushButton::clicked, this, elegir);
  h->addWidget(edit);
  h->addWidget(boton);
  return caja;
}

// An empty string means that the editor accepted the value. Otherwise the reason is shown and true
// is returned, which lets callers stop in the same condition that made the call.
bool TFormEdVehiculo::Rechazado(const QString& rechazo) {
  if (rechazo.isEmpty()) return false;
  common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
  return true;
}

QLineEdit* TFormEdVehiculo::NuevoNumero(QFormLayout* capa, const QString& nombre, const QString& etiqueta,
                                        bool decimales, std::function<void(double)> poner) {
  // The layout must already be installed on its page, since parentWidget() supplies the parent.
  // The handler looks the edit up by name when it fires, because the edit does not exist yet while
  // the lambda is being built; it reads the number through the edit rather than from the text
  // passed in.
  auto* edit = NuevoEdit(capa->parentWidget(), nombre, [poner = std::move(poner), this, nombre](const QString&) {
    poner(Numero(edits_.at(nombre)));
  });
  common::PrepararEditNumero(edit, decimales, false);
  capa->addRow(etiqueta, edit);
  return edit;
}

QComboBox* TFormEdVehiculo::NuevoCombo(QWidget* padre, TCatalogoVehiculo catalogo) {
  auto* combo = new QComboBox(padre);
  combo->setMaxVisibleItems(30);
  // One combo for each catalogue: LlenarCombo, AbrirCatalogo and the event filter reach it by this
  // key.
  combos_[catalogo] = combo;
  // activated is emitted for a choice of the user and not for setCurrentIndex, so filling a combo
  // does not come back here as a choice. The item data carries the catalogue code; the position in
  // the list is not stored.
  connect(combo, &QComboBox::activated, this, [this, catalogo, combo](int indice) {
    if (cargando_) return;
    editor_.Elegir(catalogo, combo->itemData(indice).toInt());
    // The editor already holds the new make here, so the model list is read again from the options
    // that go with it and shows the model the editor now has.
    if (catalogo == TCatalogoVehiculo::Marca) LlenarCombo(TCatalogoVehiculo::Modelo);
    // A new owner changes the address, telephone and other labels of the owner tab, which
    // MostrarDatos fills.
    if (catalogo == TCatalogoVehiculo::Propietario) MostrarDatos();
    Refrescar();
  });
  return combo;
}

QWidget* TFormEdVehiculo::ConCatalogo(QWidget* padre, QComboBox* combo, TCatalogoVehiculo catalogo,
                                      const QString& nombre, const QString& ayuda) {
  auto* fila = new QWidget(padre);
  auto* h = new QHBoxLayout(fila);
  h->setContentsMargins(0, 0, 0, 0);
  // Combo and button share one row widget, so hiding the row hides both; FormShow does this with
  // the company.
  combo->setParent(fila);
  auto* boton = new QPushButton(QStringLiteral("..."), fila);
  boton->setObjectName(nombre);
  boton->setToolTip(ayuda);
  connect(boton, &QPushButton::clicked, this, [this, catalogo] { AbrirCatalogo(catalogo); });
  h->addWidget(combo, 1);
  h->addWidget(boton);
  return fila;
}

void TFormEdVehiculo::AbrirCatalogo(TCatalogoVehiculo catalogo) {
  // Stays 0 when the list throws or closes without a choice. The editor then keeps its value, but
  // the combos are still refilled below.
  int elegido = 0;
  try {
    elegido = forms::AbrirCatalogoVehiculoAuxiliar(editor_.Contexto(), catalogo, editor_.CodigoValor(catalogo), this);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString());
  }
  if (elegido > 0) editor_.Elegir(catalogo, elegido);
  // The list may have gained rows; a model chosen may bring its make.
  for (const auto& [c, combo] : combos_) {
    // The owner is left out: its picker has a handler of its own in CrearPropietario, which
    // refreshes the labels as well.
    if (c != TCatalogoVehiculo::Propietario) LlenarCombo(c);
  }
  LlenarCombo(TCatalogoVehiculo::Modelo);
  Refrescar();
  if (catalogo == TCatalogoVehiculo::Empresa) combos_.at(TCatalogoVehiculo::Empresa)->setFocus();
}

QWidget* TFormEdVehiculo::CrearVehiculo() {
  auto* pagina = new QWidget(pestanas_);
  auto* capa = new QHBoxLayout(pagina);
  auto* datos = new QWidget(pagina);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* f = new QFormLayout(datos);
  // The setters below capture this reference and run long after this method returns, so Datos()
  // must keep returning the same object for as long as the window lives. If the editor replaced
  // that object, typing would write to the old one.
  TDatosVehiculo& d = editor_.Datos();

  auto* empresa = NuevoCombo(datos, TCatalogoVehiculo::Empresa);
  empresa->setObjectName(QStringLiteral("CbEmpresa"));
  QWidget* fila_empresa = ConCatalogo(datos, empresa, TCatalogoVehiculo::Empresa, QStringLiteral("BtnEmpresas"),
                                      QStringLiteral("Base de datos Auxiliar de Empresas"));
  f->addRow(QStringLiteral("Empresa"), fila_empresa);
  // The label and the row are kept together because FormShow shows or hides both, depending on
  // whether companies are active.
  empresa_ = {f->labelForField(fila_empresa), fila_empresa};
  // Lets eventFilter see the Delete key, which clears the company.
  empresa->installEventFilter(this);
  // The stored code is upper case while the edit keeps the letters as typed: "ab12" is stored as
  // "AB12" and appears that way once MostrarDatos runs again. The plate and the chassis number
  // work alike.
  auto* codigo = NuevoEdit(datos, QStringLiteral("Codigo"), [&d](const QString& t) { d.cod_unidad = t.toUpper(); });
  codigo->setToolTip(QStringLiteral("Código del Vehículo"));
  codigo->setMaxLength(10);
  f->addRow(QStringLiteral("Codigo"), codigo);
  auto* matricula = NuevoEdit(datos, QStringLiteral("Matricula"), [&d](const QString& t) { d.matricula = t.toUpper(); });
  matricula->setToolTip(QStringLiteral("Campo Obligatorio"));
  matricula->setMaxLength(12);
  QFont negrita = matricula->font();
  negrita.setBold(true);
  matricula->setFont(negrita);
  f->addRow(QStringLiteral("Matricula"), matricula);
  // Each tuple holds the catalogue, the combo's object name, its label and tooltip, then the
  // button's object name and tooltip. The texts are narrow literals with accents, hence the
  // fromUtf8 conversions below.
  for (const auto& [catalogo, nombre, etiqueta, ayuda, boton, lista] :
       {std::tuple{TCatalogoVehiculo::Tipo, "CbTipo", "Tipo", "Campo Obligatorio", "BtnTipos",
                   "Base de datos Auxiliar de Tipos Auxiliar de Vehículos"},
        std::tuple{TCatalogoVehiculo::Marca, "CbMarca", "Marca", "Campo Obligatorio", "BtnMarcas",
                   "Base de datos Auxiliar de Marcas"},
        std::tuple{TCatalogoVehiculo::Modelo, "CbModelo", "Modelo", "Campo Obligatorio", "BtnModelos",
                   "Base de datos Auxiliar de Modelos"},
        std::tuple{TCatalogoVehiculo::Localizacion, "CbLocalizacion", "Localización", "Localización del Vehículo",
                   "BtnLocalizaciones", "Base de datos Auxiliar de Localizaciones"}}) {
    auto* combo = NuevoCombo(datos, catalogo);
    combo->setObjectName(QString::fromUtf8(nombre));
    combo->setToolTip(QString::fromUtf8(ayuda));
    f->addRow(QString::fromUtf8(etiqueta),
              ConCatalogo(datos, combo, catalogo, QString::fromUtf8(boton), QString::fromUtf8(lista)));
    // Of these four combos only the type can be emptied with the Delete key.
    if (catalogo == TCatalogoVehiculo::Tipo) combo->installEventFilter(this);
  }
  auto numero = [&](const QString& nombre, const QString& etiqueta, bool decimales, std::function<void(double)> poner) {
    return NuevoNumero(f, nombre, etiqueta, decimales, std::move(poner));
  };
  // The edit is prepared without decimals, so the cast to int is not expected to drop a fraction.
  numero(QStringLiteral("KmInicio"), QStringLiteral("Km. Inicio"), false, [&d](double v) { d.km_inicio = int(v); });
  numero(QStringLiteral("KmTotales"), QStringLiteral("Km. Totales"), false, [&d](double v) { d.kilometros = int(v); })
      ->setToolTip(QStringLiteral("Campo Obligatorio"));
  numero(QStringLiteral("HorasInicio"), QStringLiteral("Horas Inicio"), false, [&d](double v) { d.horas_inicio = v; });
  numero(QStringLiteral("HorasTotales"), QStringLiteral("Horas Totales"), false, [&d](double v) { d.total_horas = v; })
      ->setToolTip(QStringLiteral("Campo Obligatorio"));
  auto fecha = [&](const QString& nombre, const QString& etiqueta, const QString& ayuda,
                   std::function<void(const QString&)> poner) {
    auto* fila = new QWidget(datos);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    // The setter receives the whole text at each change, half-typed dates included; what such a
    // text means is left to FechaDeTexto or to the editor.
    auto* edit = NuevoEdit(fila, nombre, std::move(poner));
    edit->setToolTip(ayuda);
    common::PrepararEditFecha(edit, true);
    auto* boton = new common::tBotonFecha(fila);
    boton->setObjectName(QStringLiteral("Bt") + nombre);
    boton->SetEditComp(edit);
    h->addWidget(edit);
    h->addWidget(boton);
    f->addRow(etiqueta, fila);
    // A date chosen in the calendar is an edit of the user too.
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& texto) {
      // setText clears the modified flag and typing sets it, so only text put in by code is passed
      // on as textEdited, which reaches the handler made in NuevoEdit. Typed text has already been
      // reported and is not sent twice; the cargando_ test keeps MostrarDatos from counting as an
      // edit.
      if (!cargando_ && !edit->isModified()) emit edit->textEdited(texto);
    });
    return fila;
  };
  fecha(QStringLiteral("FechaMatricula"), QStringLiteral("Fecha Matricula"), QStringLiteral("Fecha de matriculación"),
        [&d](const QString& t) { d.fecha_matricula = FechaDeTexto(t); });
  // Unlike the registration date, the dates of entry and leaving are not assigned to the data
  // here: the editor takes their text and deals with it itself.
  fecha(QStringLiteral("FechaAlta"), QStringLiteral("Fecha Alta"), QStringLiteral("Fecha de alta en la empresa"),
        [this](const QString& t) { editor_.CambiarFechaAlta(t); });
  fecha(QStringLiteral("FechaBaja"), QStringLiteral("Fecha Baja"), QStringLiteral("Fecha de baja en la empresa"),
        [this](const QString& t) { editor_.CambiarFechaBaja(t); });
  numero(QStringLiteral("Precio"), QStringLiteral("Precio"), true, [&d](double v) { d.precio_compra = v; })
      ->setToolTip(QStringLiteral("Precio del Vehículo"));

  // The position of a text in the list becomes its button id, and the ids are what the handlers
  // below store. Reordering the texts would therefore change the meaning of saved values.
  auto grupo = [&](const QString& titulo, const QString& nombre, const std::vector<QString>& textos, int columnas) {
    auto* caja = new QGroupBox(titulo, datos);
    caja->setObjectName(nombre);
    auto* g = new QGridLayout(caja);
    auto* botones = new QButtonGroup(caja);
    for (int i = 0; i < int(textos.size()); ++i) {
      auto* r = new QRadioButton(textos[i], caja);
      botones->addButton(r, i);
      // Fills row by row: with two columns, the third text (i = 2) goes to row 1, column 0.
      g->addWidget(r, i / columnas, i % columnas);
    }
    f->addRow(caja);
    return botones;
  };
  remolque_ = grupo(QStringLiteral(" Es un Remolque?  "), QStringLiteral("RgRemolque"),
                    {QStringLiteral("SI"), QStringLiteral("NO")}, 2);
  estado_ = grupo(QStringLiteral(" Estado del Vehículo "), QStringLiteral("RgEstado"), EstadosVehiculo(), 1);
  control_ = grupo(QStringLiteral(" Control de Mantenimiento por...  "), QStringLiteral("RgControl"),
                   {QStringLiteral("Kilómetros"), QStringLiteral("Horas"), QStringLiteral("Ambos")}, 2);
  // Id 0 is "SI", so it stands for true; Refrescar maps the value back with the same 0 and 1.
  // idClicked comes from clicks and not from setChecked, so Refrescar can set the buttons without
  // coming back here.
  connect(remolque_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().remolque = id == 0;
    Refrescar();
  });
  connect(estado_, &QButtonGroup::idClicked, this, [this](int id) {
    // The state is kept as the id in text form, for example "2" for the third button; Refrescar
    // turns it back with toInt.
    editor_.Datos().estado = QString::number(id);
    Refrescar();
  });
  connect(control_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().control_mantto = id;
    Refrescar();
  });

  // The same editor method checks the typed folder here and the picked one in ElegirCarpeta.
  auto* carpeta = NuevaRuta(datos, QStringLiteral(" Carpeta de Documentos"), QStringLiteral("CarpetaDoc"),
                            QStringLiteral("Seleccionar Carpeta"), &TEditorVehiculo::ElegirCarpetaDocumentos,
                            &TFormEdVehiculo::ElegirCarpeta);
  f->addRow(carpeta);
  capa->addWidget(datos, 3);

  // The main picture, centred in its panel whenever the panel is resized;
  // the hand cursor over both, the normal one over the data.
  panel_imagen_ = new QWidget(pagina);
  panel_imagen_->setObjectName(QStringLiteral("PnlImagen"));
  panel_imagen_->setToolTip(QStringLiteral("Doble CLICK para añadir Imagen"));
  panel_imagen_->setMinimumSize(250, 190);
  panel_imagen_->setCursor(Qt::PointingHandCursor);
  panel_imagen_->installEventFilter(this);
  datos->setCursor(Qt::ArrowCursor);
  // Slot 0 is the main picture. The panel has no layout, so the label stays where CentrarImagen
  // moves it.
  imagenes_[0] = new QLabel(panel_imagen_);
  imagenes_[0]->setObjectName(QStringLiteral("Imagen"));
  imagenes_[0]->setAlignment(Qt::AlignCenter);
  // The picture is stretched to the fixed 240 x 180 label, whatever its own proportions.
  imagenes_[0]->setScaledContents(true);
  imagenes_[0]->setFixedSize(240, 180);
  imagenes_[0]->setToolTip(QStringLiteral("Doble CLICK para añadir Imagen"));
  imagenes_[0]->installEventFilter(this);
  imagenes_[0]->setCursor(Qt::PointingHandCursor);
  capa->addWidget(panel_imagen_, 2);
  return pagina;
}

QWidget* TFormEdVehiculo::CrearTecnicos() {
  auto* pagina = new QWidget(pestanas_);
  auto* f = new QFormLayout(pagina);
  TDatosVehiculo& d = editor_.Datos();
  auto* chasis = NuevoEdit(pagina, QStringLiteral("NumChasis"), [&d](const QString& t) { d.num_chasis = t.toUpper(); });
  chasis->setMaxLength(40);
  f->addRow(QStringLiteral("Núm. Chasis"), chasis);
  auto* carroceria = NuevoEdit(pagina, QStringLiteral("Carroceria"), [&d](const QString& t) { d.carroceria = t; });
  carroceria->setMaxLength(60);
  f->addRow(QStringLiteral("Carrocería"), carroceria);
  descripcion_ = new QPlainTextEdit(pagina);
  descripcion_->setObjectName(QStringLiteral("Descripcion"));
  f->addRow(QStringLiteral("Descripción"), descripcion_);
  // Same guard as in the notes: setPlainText would otherwise arrive here as an edit.
  connect(descripcion_, &QPlainTextEdit::textChanged, this, [this] {
    if (cargando_) return;
    editor_.Datos().descrip_car = descripcion_->toPlainText();
    Refrescar();
  });
  auto numero = [&](const QString& nombre, const QString& etiqueta, bool decimales, std::function<void(double)> poner) {
    return NuevoNumero(f, nombre, etiqueta, decimales, std::move(poner));
  };
  numero(QStringLiteral("NumRuedas"), QStringLiteral("Núm. de Neumáticos"), false,
         [&d](double v) { d.num_ruedas = int(v); })
      ->setToolTip(QStringLiteral("Campo Obligatorio"));
  datos_tec_ = new QPlainTextEdit(pagina);
  datos_tec_->setObjectName(QStringLiteral("DatosTec"));
  f->addRow(QStringLiteral("Datos Téc."), datos_tec_);
  connect(datos_tec_, &QPlainTextEdit::textChanged, this, [this] {
    if (cargando_) return;
    editor_.Datos().datos_tec = datos_tec_->toPlainText();
    Refrescar();
  });
  numero(QStringLiteral("Capacidad"), QStringLiteral("Capacidad"), true, [&d](double v) { d.capacidad = v; });
  // Writes the same field as "Precio" in the vehicle tab. The two edits need different names as
  // keys, and Refrescar copies the value to the one without the focus.
  numero(QStringLiteral("PrecioTec"), QStringLiteral("Precio"), true, [&d](double v) { d.precio_compra = v; });
  numero(QStringLiteral("AnosVida"), QStringLiteral("Años Vida"), true, [&d](double v) { d.anos_vida = v; });
  numero(QStringLiteral("KmAno"), QStringLiteral("Kilómetros Año"), true, [&d](double v) { d.km_ano = v; });
  numero(QStringLiteral("HorasAno"), QStringLiteral("Horas Año"), true, [&d](double v) { d.horas_ano = v; });
  numero(QStringLiteral("VidaUtil"), QStringLiteral("Vida Util"), true, [&d](double v) { d.vida_util = v; });
  // Leaving this edit recalculates the useful life; see eventFilter.
  edits_[QStringLiteral("HorasAno")]->installEventFilter(this);

  auto* documento = NuevaRuta(pagina, QStringLiteral(" Documento escaneado "), QStringLiteral("Anverso"),
                              QStringLiteral("Seleccionar fichero"), &TEditorVehiculo::ElegirDocumento,
                              &TFormEdVehiculo::ElegirDocumento);
  // The cast relies on NuevaRuta giving its box a QHBoxLayout. Position 0 puts the label to the
  // left of the edit.
  static_cast<QHBoxLayout*>(documento->layout())->insertWidget(0, new QLabel(QStringLiteral("Fichero"), documento));
  f->addRow(documento);
  return pagina;
}

QWidget* TFormEdVehiculo::CrearPropietario() {
  auto* pagina = new QWidget(pestanas_);
  pagina->setObjectName(QStringLiteral("PnlPropietario"));
  pagina->setCursor(Qt::ArrowCursor);
  auto* f = new QFormLayout(pagina);
  auto* fila = new QWidget(pagina);
  auto* h = new QHBoxLayout(fila);
  h->setContentsMargins(0, 0, 0, 0);
  auto* combo = NuevoCombo(fila, TCatalogoVehiculo::Propietario);
  combo->setObjectName(QStringLiteral("CbPropietario"));
  borrar_propietario_ = new QPushButton(QStringLiteral("Borrar Propietario"), fila);
  borrar_propietario_->setObjectName(QStringLiteral("BtnBorrarPropietario"));
  connect(borrar_propietario_, &QPushButton::clicked, this, [this] {
    // Code 0 stands for no owner. MostrarDatos then rewrites the labels from the data the editor
    // is left with.
    editor_.Elegir(TCatalogoVehiculo::Propietario, 0);
    MostrarDatos();
    Refrescar();
  });
  auto* auxiliar = new QPushButton(QStringLiteral("..."), fila);
  auxiliar->setObjectName(QStringLiteral("BtnPropietarios"));
  auxiliar->setToolTip(QStringLiteral("Base de datos Auxiliar de Propietarios"));
  connect(auxiliar, &QPushButton::clicked, this, [this] {
    // The owners list as a picker: the owner current when it closes.
    const int elegido = forms::AbrirPropietariosAuxiliar(editor_.Contexto(), this);
    if (elegido > 0) editor_.Elegir(TCatalogoVehiculo::Propietario, elegido);
    // Runs even when nothing was picked, so the combo is filled again from the editor's current
    // options and the labels follow the current data.
    MostrarDatos();
    Refrescar();
  });
  h->addWidget(combo, 1);
  h->addWidget(auxiliar);
  h->addWidget(borrar_propietario_);
  f->addRow(QStringLiteral("Propietario:"), fila);
  // These texts are also the keys of propietario_. MostrarDatos repeats them and looks them up
  // with at(), which throws if the two lists differ.
  for (const char* etiqueta : {"Dirección:", "Teléfono:", "Movil:", "Población:", "Provincia:", "Cod. Postal:",
                               "C.I.F./N.I.F.:", "E - Mail:", "P. Residencia:", "Pasaporte:"}) {
    auto* texto = new QLabel(pagina);
    propietario_[QString::fromUtf8(etiqueta)] = texto;
    f->addRow(QString::fromUtf8(etiqueta), texto);
  }
  return pagina;
}

QWidget* TFormEdVehiculo::CrearImagenes() {
  auto* pagina = new QWidget(pestanas_);
  // The popup of the slots acts on the slot the pointer moved over last.
  menu_imagenes_ = new QMenu(this);
  menu_imagenes_->setObjectName(QStringLiteral("PmImagenes"));
  connect(menu_imagenes_->addAction(QStringLiteral("Ampliar Imágen")), &QAction::triggered, this, [this] {
    if (imagen_raton_ > 0) AmpliarImagen(imagen_raton_);
  });
  connect(menu_imagenes_->addAction(QStringLiteral("Eliminar Imágen")), &QAction::triggered, this, [this] {
    if (imagen_raton_ > 0) EliminarImagen(imagen_raton_);
  });
  auto* g = new QGridLayout(pagina);
  // Starts at 1 because slot 0 was made in CrearVehiculo.
  for (int i = 1; i < kFotosVehiculo; ++i) {
    auto* imagen = new QLabel(pagina);
    imagen->setObjectName(QStringLiteral("Imagen%1").arg(i));
    imagen->setFixedSize(140, 105);
    imagen->setScaledContents(true);
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setToolTip(QStringLiteral("Doble CLICK para añadir Imagen"));
    // An empty slot shows its frame and how to fill it, not a blank pane.
    imagen->setFrameShape(QFrame::StyledPanel);
    imagen->setWordWrap(true);
    imagen->installEventFilter(this);
    imagenes_[i] = imagen;
    // Five pictures to a row: slot 7 gives 6 / 5 = 1 and 6 % 5 = 1, the second row and second
    // column.
    g->addWidget(imagen, (i - 1) / 5, (i - 1) % 5);
  }
  return pagina;
}

// ---- Showing the values ---------------------------------------------------------

void TFormEdVehiculo::LlenarCombo(TCatalogoVehiculo catalogo) {
  QComboBox* combo = combos_.at(catalogo);
  // The earlier value is restored at the end instead of false, because MostrarDatos calls this in
  // the middle of its own fill and the flag must stay set until that one finishes.
  const bool antes = cargando_;
  cargando_ = true;
  combo->clear();
  for (const TValorCatalogo& v : editor_.Opciones(catalogo)) combo->addItem(v.texto, v.codigo);
  // The selection comes from the editor and not from what the combo showed before clear(). A code
  // of 0 or less selects nothing.
  const int codigo = editor_.CodigoValor(catalogo);
  // A stored value missing from its catalogue shows an empty combo.
  combo->setCurrentIndex(codigo > 0 ? combo->findData(codigo) : -1);
  cargando_ = antes;
}

void TFormEdVehiculo::MostrarDatos() {
  // Set for the whole fill: the text boxes and date edits report changes made by code too, and the
  // first of them would call its handler with the other controls still half filled. It ends as
  // false regardless of its earlier value, so this method is not meant to run inside another fill.
  cargando_ = true;
  const TDatosVehiculo& d = editor_.Datos();
  // at() throws for a name that was not registered by NuevoEdit, so renaming an edit means
  // changing its name here too.
  auto poner = [this](const char* nombre, const QString& texto) { edits_.at(QString::fromUtf8(nombre))->setText(texto); };
  poner("Codigo", d.cod_unidad);
  poner("Matricula", d.matricula);
  poner("KmInicio", Entero(d.km_inicio));
  poner("KmTotales", Entero(d.kilometros));
  poner("HorasInicio", common::FormatearImporte(d.horas_inicio));
  poner("HorasTotales", common::FormatearImporte(d.total_horas));
  common::PonerFechaEnEdit(edits_.at(QStringLiteral("FechaMatricula")), d.fecha_matricula);
  common::PonerFechaEnEdit(edits_.at(QStringLiteral("FechaAlta")), d.fecha_alta);
  common::PonerFechaEnEdit(edits_.at(QStringLiteral("FechaBaja")), d.fecha_baja);
  poner("Precio", common::FormatearImporte(d.precio_compra));
  poner("PrecioTec", common::FormatearImporte(d.precio_compra));
  poner("CarpetaDoc", d.carpeta_doc);
  poner("NumChasis", d.num_chasis);
  poner("Carroceria", d.carroceria);
  poner("NumRuedas", Entero(d.num_ruedas));
  poner("Capacidad", common::FormatearImporte(d.capacidad));
  poner("AnosVida", common::FormatearImporte(d.anos_vida));
  poner("KmAno", common::FormatearImporte(d.km_ano));
  poner("HorasAno", common::FormatearImporte(d.horas_ano));
  poner("VidaUtil", common::FormatearImporte(d.vida_util));
  poner("Anverso", d.anverso);
  descripcion_->setPlainText(d.descrip_car);
  datos_tec_->setPlainText(d.datos_tec);
  notas_->setPlainText(d.observaciones);
  for (const auto& [catalogo, combo] : combos_) {
    // The model is skipped here and filled after the loop, once the make and the other combos are
    // done.
    if (catalogo != TCatalogoVehiculo::Modelo) LlenarCombo(catalogo);
  }
  LlenarCombo(TCatalogoVehiculo::Modelo);
  const TPropietarioVehiculo& p = d.propietario;
  const std::pair<const char*, QString> filas[] = {
      {"Dirección:", p.direccion},   {"Teléfono:", p.telefono},   {"Movil:", p.movil},
      {"Población:", p.poblacion},   {"Provincia:", p.provincia}, {"Cod. Postal:", p.codpostal},
      {"C.I.F./N.I.F.:", p.cif_nif}, {"E - Mail:", p.email},      {"P. Residencia:", p.per_residencia},
      {"Pasaporte:", p.pasaporte}};
  for (const auto& [etiqueta, valor] : filas) {
    propietario_.at(QString::fromUtf8(etiqueta))->setText(valor);
  }
  for (int i = 0; i < kFotosVehiculo; ++i) MostrarImagen(i);
  cargando_ = false;
}

void TFormEdVehiculo::CentrarImagen() {
  // The label keeps its fixed size, so only its position depends on the panel; eventFilter calls
  // this at each resize.
  const TPosicionFoto p = PosicionCentrada(panel_imagen_->width(), panel_imagen_->height(), imagenes_[0]->width(),
                                           imagenes_[0]->height());
  imagenes_[0]->move(p.izquierda, p.arriba);
}

void TFormEdVehiculo::MostrarImagen(int slot) {
  const QString fichero =
      FicheroMostrado(editor_.Datos().fotos[slot], editor_.Contexto().estado->RutaImagenes());
  // No file and a file that cannot be read both end as a null pixmap, so they look the same to the
  // user.
  const QPixmap imagen = fichero.isEmpty() ? QPixmap() : QPixmap(fichero);
  // An empty numbered slot shows the hint, and setText also drops the picture it had. The main
  // picture just goes blank, since its tooltip already carries the hint.
  if (imagen.isNull() && slot > 0) {
    imagenes_[slot]->setText(QStringLiteral("Doble CLICK para añadir Imagen"));
  } else {
    imagenes_[slot]->setPixmap(imagen);
  }
}

void TFormEdVehiculo::FormShow() {
  setWindowTitle(editor_.Titulo());
  const bool empresas = editor_.Contexto().Config().Empre_Activa;
  for (QWidget* w : empresa_) {
    // labelForField may give no label, hence the null test.
    if (w != nullptr) w->setVisible(empresas);
  }
  // The controls are filled before Refrescar at the end, because MostrarDatos does not update what
  // is enabled.
  MostrarDatos();
  pestanas_->setCurrentIndex(0);
  (empresas ? static_cast<QWidget*>(combos_.at(TCatalogoVehiculo::Empresa))
            : static_cast<QWidget*>(edits_.at(QStringLiteral("Codigo"))))
      ->setFocus();
  Refrescar();
}

// Brings the controls into line with the editor's rules and data without storing anything, so it
// can be called after any change. Handlers must update the editor first, or this would show the
// old state again.
void TFormEdVehiculo::Refrescar() {
  const TDatosVehiculo& d = editor_.Datos();
  aceptar_->setEnabled(editor_.AceptarHabilitado());
  const bool baja = editor_.FechaBajaHabilitada();
  edits_.at(QStringLiteral("FechaBaja"))->setEnabled(baja);
  for (const char* n : {"KmInicio", "KmTotales"}) edits_.at(QString::fromUtf8(n))->setEnabled(editor_.KmHabilitados());
  for (const char* n : {"HorasInicio", "HorasTotales"}) {
    edits_.at(QString::fromUtf8(n))->setEnabled(editor_.HorasHabilitadas());
  }
  // button() returns null for an id outside the group, so a value with no button leaves the group
  // as it was.
  if (QAbstractButton* b = remolque_->button(d.remolque ? 0 : 1)) b->setChecked(true);
  // Text that is not a number becomes 0 and selects the first state.
  if (QAbstractButton* b = estado_->button(d.estado.toInt())) b->setChecked(true);
  if (QAbstractButton* b = control_->button(d.control_mantto)) b->setChecked(true);
  borrar_propietario_->setEnabled(editor_.BorrarPropietarioHabilitado());
  // The price shows in two tabs.
  for (const char* n : {"Precio", "PrecioTec"}) {
    QLineEdit* e = edits_.at(QString::fromUtf8(n));
    // The edit being typed in is left alone, as reformatting it would move the cursor and change
    // the text under the user. Typing a price in one tab therefore updates only its twin. setText
    // does not emit textEdited, so nothing is written back.
    if (!e->hasFocus()) e->setText(common::FormatearImporte(d.precio_compra));
  }
}

// Gives null for an unknown name instead of throwing. eventFilter relies on this, because events
// can arrive while the tabs are still being built.
QLineEdit* TFormEdVehiculo::Edit(const QString& nombre) const {
  const auto it = edits_.find(nombre);
  return it == edits_.end() ? nullptr : it->second;
}

// Null until NuevoCombo has made the combo: the company already has its event filter when the type
// combo does not exist yet.
QComboBox* TFormEdVehiculo::Combo(TCatalogoVehiculo catalogo) const {
  const auto it = combos_.find(catalogo);
  return it == combos_.end() ? nullptr : it->second;
}

// Null until the tab has been chosen and its window created.
QWidget* TFormEdVehiculo::VentanaPestana(const QString& titulo) const {
  const auto it = ventanas_lineas_.find(titulo);
  return it == ventanas_lineas_.end() ? nullptr : it->second;
}

// ---- Line tabs ------------------------------------------------------------------

void TFormEdVehiculo::PestanaElegida(int indice) {
  // Runs for each tab, including those that return early below.
  Refrescar();
  const QString titulo = pestanas_->tabText(indice);
  if (titulo == QStringLiteral("Datos Técnicos")) {
    edits_.at(QStringLiteral("NumChasis"))->setFocus();
    return;
  }
  const auto pagina = paginas_lineas_.find(titulo);
  // Tabs without a line page have nothing more to do.
  if (pagina == paginas_lineas_.end()) return;
  // A new window each time the tab is chosen.
  if (QWidget* anterior = VentanaPestana(titulo)) {
    // The entry is removed before the window is destroyed, so VentanaPestana cannot return a dying
    // window, and no stale pointer remains if the new one fails to be created.
    ventanas_lineas_.erase(titulo);
    delete anterior;
  }
  const TFabricaPestanaVehiculo* fabrica = FabricaPestanaVehiculo(titulo);
  // Without a factory for this title the page stays empty.
  if (fabrica == nullptr) return;
  try {
    // The page goes in as the parent, and the callback lets the line window ask for Refrescar when
    // its changes affect the editor.
    QWidget* ventana = (*fabrica)(pagina->second, {editor_.Contexto(), editor_.Etapas(), editor_.VehiculoAbierto(),
                                                   [this] { Refrescar(); }});
    if (ventana == nullptr) return;
    // Windows derived from tFormBase embed themselves; any other widget is placed in the page's
    // layout and shown here.
    if (auto* forma = qobject_cast<common::tFormBase*>(ventana)) {
      forma->IncrustarEn(pagina->second);
      // With the editor not on screen (a modal answered without showing
      // it, a picture taken of it) the window fills now, as showing it
      // would.
      if (!forma->isVisible()) forma->Refrescar();
    } else {
      pagina->second->layout()->addWidget(ventana);
      ventana->show();
    }
    // Recorded only after it has been embedded; the next choice of this tab deletes it through
    // this entry.
    ventanas_lineas_[titulo] = ventana;
  } catch (...) {
    // Nothing leaves this slot as an exception. Two tabs have a fixed message of their own, and
    // for the others the exception itself goes to the common handler.
    if (titulo == QStringLiteral("Dotación")) {
      common::MostrarMensaje(QStringLiteral("Dotación de Vehículos"),
                             QStringLiteral("No se ha podido crear el diálogo de Dotación de Vehículos"),
                             common::TipoMensaje::Error);
    } else if (titulo == QStringLiteral("Repuestos")) {
      common::MostrarMensaje(QStringLiteral("Repuestos Vehículo"),
                             QStringLiteral("No se ha podido crear el diálogo de Repuestos Vehículo"),
                             common::TipoMensaje::Error);
    } else {
      common::tExcepcion::Procesar(std::current_exception(), QString());
    }
  }
}

// ---- Pictures and documents -----------------------------------------------------

void TFormEdVehiculo::PonerTexto(const QString& nombre, const QString& texto) {
  // The editor already holds this value when the callers get here, so only the display is brought
  // up to date, with the handlers kept quiet meanwhile.
  const bool antes = cargando_;
  cargando_ = true;
  edits_.at(nombre)->setText(texto);
  cargando_ = antes;
  Refrescar();
}

void TFormEdVehiculo::ElegirImagen(int slot) {
  const QString fichero = ElegirFichero(QStringLiteral("Imagen"), editor_.Contexto().estado->RutaImagenes(),
                                          kFiltroImagenes);
  // The result is not needed: accepted, refused or cancelled, the slot is drawn again from what
  // the editor holds.
  if (!fichero.isEmpty()) Rechazado(editor_.ElegirFoto(slot, fichero));
  MostrarImagen(slot);
  Refrescar();
}

void TFormEdVehiculo::AmpliarImagen(int slot) {
  // An empty name means there is no file to open, and the user is told so instead of calling
  // AbrirDocumento.
  const QString fichero = FicheroAmpliar(editor_.Datos().fotos[slot]);
  if (fichero.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el fichero"),
                           common::TipoMensaje::Atencion);
    return;
  }
  common::AbrirDocumento(fichero);
}

void TFormEdVehiculo::EliminarImagen(int slot) {
  // The slot is removed in the editor first, since MostrarImagen reads the file name from there.
  editor_.EliminarFoto(slot);
  MostrarImagen(slot);
  Refrescar();
}

void TFormEdVehiculo::ElegirDocumento() {
  const QString carpeta = editor_.Contexto().estado->CarpetaPrograma + QStringLiteral("/Documentos");
  const QString fichero = ElegirFichero(QStringLiteral("Documento"), carpeta, kit::FiltroDocumentosEscaneados());
  // Cancelled picks stop at the first test and are not offered to the editor; after a refusal the
  // edit keeps its earlier text.
  if (fichero.isEmpty() || Rechazado(editor_.ElegirDocumento(fichero))) return;
  PonerTexto(QStringLiteral("Anverso"), fichero);
}

void TFormEdVehiculo::ElegirCarpeta() {
  platform::TdfsBrowseDirectoryDlg dialogo;
  dialogo.Caption = QStringLiteral("Carpeta de documentos");
  dialogo.StatusText = QStringLiteral("Seleccionar la carpeta de Documentos");
  dialogo.Root = QString();
  // Selection is both the folder where the dialog starts and, after Execute, the folder chosen. It
  // is read only when Execute returned true.
  dialogo.Selection = editor_.Contexto().estado->CarpetaPrograma;
  if (!dialogo.Execute(this) || Rechazado(editor_.ElegirCarpetaDocumentos(dialogo.Selection))) return;
  PonerTexto(QStringLiteral("CarpetaDoc"), dialogo.Selection);
}

bool TFormEdVehiculo::eventFilter(QObject* objeto, QEvent* evento) {
  // The Delete key empties the company and the type.
  for (TCatalogoVehiculo catalogo : {TCatalogoVehiculo::Empresa, TCatalogoVehiculo::Tipo}) {
    if (objeto != Combo(catalogo) || evento->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Delete) {
      continue;
    }
    // setCurrentIndex does not emit activated, so the handler in NuevoCombo does not run and the
    // editor must be told directly that the value is now 0.
    editor_.Elegir(catalogo, 0);
    Combo(catalogo)->setCurrentIndex(-1);
    Refrescar();
    // The key is used up here, so the combo does not act on it as well.
    return true;
  }
  if (objeto == Edit(QStringLiteral("HorasAno")) && evento->type() == QEvent::FocusOut) {
    // The result is computed from the stored data, which already has the hours because they are
    // written at each change. Only the useful life edit needs new text.
    editor_.CalcularVidaUtil();
    edits_.at(QStringLiteral("VidaUtil"))->setText(common::FormatearImporte(editor_.Datos().vida_util));
    Refrescar();
    // False lets the edit handle its own loss of focus, which it needs in order to finish editing.
    return false;
  }
  if (objeto == panel_imagen_) {
    // The filter is installed before the label is made, hence the null test. The event is not
    // consumed, so the panel still handles its resize.
    if (evento->type() == QEvent::Resize && imagenes_[0] != nullptr) CentrarImagen();
    if (evento->type() == QEvent::MouseButtonDblClick) {
      ElegirImagen(0);
      return true;
    }
  }
  for (int slot = 0; slot < kFotosVehiculo; ++slot) {
    if (objeto != imagenes_[slot]) continue;
    if (evento->type() == QEvent::MouseButtonDblClick) {
      ElegirImagen(slot);
      // Consumed here so that a double click on the main picture does not go on to its panel,
      // which would open the file dialog a second time.
      return true;
    }
    // Entering a slot records it for the menu; slot 0 is excluded here and below, so it can
    // neither be enlarged nor deleted from the menu.
    if (evento->type() == QEvent::Enter && slot > 0) imagen_raton_ = slot;
    if (evento->type() == QEvent::ContextMenu && slot > 0) {
      // Set again because a menu can be asked for without the pointer entering the slot. It must
      // precede exec, which runs the chosen action before it returns.
      imagen_raton_ = slot;
      menu_imagenes_->exec(static_cast<QContextMenuEvent*>(evento)->globalPos());
      return true;
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

// ---- Accept, Cancel, Escape -----------------------------------------------------

void TFormEdVehiculo::Aceptar() {
  try {
    // False from the editor keeps the window open with the data as they are.
    if (editor_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    common::tExcepcion::Procesar(std::current_exception(), QString::fromUtf8(e.what()));
    // After EErrorAceptar the window closes as rejected instead of staying open for another try.
    // Other exceptions are not caught here.
    reject();
  }
}

void TFormEdVehiculo::Cancelar() {
  // The editor has the last word: if it returns false, the window stays open.
  if (editor_.Cancelar()) reject();
}

void TFormEdVehiculo::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    // Escape has its own rule in the editor, separate from the Cancel button. Returning without
    // calling the base class keeps any default handling of the key from closing the window against
    // the editor's answer.
    if (editor_.Escape()) reject();
    return;
  }
  tFormBase::keyPressEvent(evento);
}

// Mode 1 adds a vehicle and any other value edits the one with the given code. If the editor
// cannot be opened the error is registered and the default result goes back, the same one the
// caller gets when no editor is returned.
TResultadoEditorVehiculo AbrirEditorVehiculo(const calc::CalcContext& ctx, int modo, int codigo, QWidget* parent) {
  TResultadoEditorVehiculo resultado;
  std::unique_ptr<TEditorVehiculo> editor;
  try {
    editor = AbrirEdicionVehiculo(ctx, modo == 1 ? TModoVehiculo::Anadir : TModoVehiculo::Editar, codigo);
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(),
                                  modo == 1 ? QStringLiteral("Error al intentar AÑADIR registro.")
                                            : QStringLiteral("Error al intentar EDITAR registro."));
    return resultado;
  }
  if (!editor) return resultado;
  {
    // The block destroys the window before the results are read, and well before the editor it
    // refers to is released.
    TFormEdVehiculo ventana(*editor, parent);
    ventana.ShowModal();
  }
  // Read from the editor and not from how the window closed, so the values are filled in after a
  // cancel too; aceptado tells the two cases apart.
  resultado.aceptado = editor->Aceptado();
  resultado.codigo = editor->Codigo();
  resultado.km_anteriores = editor->KmAnteriores();
  resultado.km_actuales = editor->KmActuales();
  return resultado;
}

}  // namespace vehicles
