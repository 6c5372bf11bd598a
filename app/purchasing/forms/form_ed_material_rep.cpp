/*
 * Edits one material line of a document in a window whose names and captions come from a row
 * chosen by the line's table. The controls write into the data held by the controller editor_, and
 * Mostrar copies that data back with mostrando_ raised, so its own changes are not taken for
 * typing. Mostrar then runs Disposicion, which lays out a warehouse or a typed line, and
 * Actualizar, which refreshes the amounts and the accept buttons. FormShow fills the lists before
 * it calls Mostrar. Aceptar and Continuar record what was done in cambios_, which the caller reads
 * after the window closes.
 */
#include "app/purchasing/forms/form_ed_material_rep.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/stock_repuestos.h"
#include "app/kit/forms/abrir_ficha.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/moneda.h"
#include "app/warehouse/salidas.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using warehouse::TextoImporte;

// What differs in the window from one line table to another. The two name controls swap names
// between rows: "EditArticulo" is the warehouse name for RepuMantto but the typed name for
// RepuManttoEqui, so a control has to be found through its row and not by one fixed name.
struct TVentanaMiembro {
  const char* tabla;
  const char* clase;
  const char* nombre_almacen;  // the warehouse name control
  const char* boton_almacen;
  const char* nombre_escrito;  // the typed name control
  // Selects the tool wording: the caption "Herramienta" for the article row and "Dotación de
  // Herramientas" in the title.
  bool dotacion;
};
constexpr TVentanaMiembro kVentanas[] = {
    {"RepuMantto", "TFormEdMaterialMantto", "EditArticulo", "BtnEditArticulo", "EditRepuesto", false},
    {"RepuManttoEqui", "TFormEdMatManttoEqui", "EditRepuesto", "BtnEditRepuesto", "EditArticulo", false},
    {"Dotacion", "TFormEdDotacion", "EditRepuesto", "BtnEditRepuesto", "EditHerramienta", true},
    {"RepuAccidentes", "TFormEdRepuAcci", "EditRepuesto", "BtnEditRepuesto", "EditArticulo", false},
    {"RepuAveriasEqui", "TFormEdRepuAverEqui", "EditRepuesto", "BtnEditRepuesto", "EditArticulo", false},
    {"RepuRuedas", "TFormEdRepuRuedas", "EditRepuesto", "BtnEditRepuesto", "EditArticulo", false},
    {"RepuAverias", "TFormEdRepuAverias", "EditRepuesto", "BtnEditRepuesto", "EditArticulo", false},
};

// Finds the row by exact table name. A member whose table has no row throws std::out_of_range, and
// as the constructor calls this too, its window cannot be built. A new line table therefore needs
// a row in kVentanas first.
const TVentanaMiembro& Ventana(const TMiembroMaterial& m) {
  for (const TVentanaMiembro& v : kVentanas) {
    if (m.tabla == v.tabla) return v;
  }
  throw std::out_of_range("no window for " + m.tabla);
}

}  // namespace

QString ClaseVentanaMaterial(const TMiembroMaterial& miembro) { return Ventana(miembro).clase; }

// The document and the member are kept by reference, so both must outlive the window. The
// controller is built from padre_ and not from padre, which has been moved from by then; this
// relies on padre_ being declared before editor_ in the class.
TFormEdMaterialRep::TFormEdMaterialRep(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                       const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                       TDocumentoLinea padre, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      documento_(documento),
      miembro_(miembro),
      modo_(modo),
      padre_(std::move(padre)),
      editor_(std::make_unique<TEdicionLineaMaterial>(ctx, documento, miembro, modo, linea, padre_)) {
  const TVentanaMiembro& v = Ventana(miembro_);
  setObjectName(v.clase);
  // A new line starts typed ("NO"); "SI" draws it from the warehouse.
  if (modo_ == TModoEdicion::Anadir) editor_->Datos().almacen = false;
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  descontar_ = new QGroupBox(" Descontar de Almacén ", datos_);
  descontar_->setObjectName("RgDescontarAlmacen");
  auto* radios = new QHBoxLayout(descontar_);
  descontar_grupo_ = new QButtonGroup(descontar_);
  // The button ids are the contract with the rest of the window: 0 is "SI" and 1 is "NO", both in
  // the idClicked handler and where Mostrar checks a button.
  for (const auto& [id, texto] : {std::pair{0, "SI"}, std::pair{1, "NO"}}) {
    auto* r = new QRadioButton(texto, descontar_);
    descontar_grupo_->addButton(r, id);
    radios->addWidget(r);
  }
  f->addRow(descontar_);
  cod_barras_ = new QLineEdit(datos_);
  cod_barras_->setObjectName("EditCodBarras");
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. Barras", cod_barras_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  f->addRow("Fecha", fecha_);
  familia_ = new QComboBox(datos_);
  familia_->setObjectName("CbFamilia");
  f->addRow("Familia", familia_);
  auto* fila_art = new QHBoxLayout;
  nombre_almacen_ = new QLineEdit(datos_);
  nombre_almacen_->setObjectName(v.nombre_almacen);
  // Read-only because the name comes from the picker. The event filter installed below turns Enter
  // or a click on it into a call to ElegirArticulo.
  nombre_almacen_->setReadOnly(true);
  nombre_almacen_->installEventFilter(this);
  btn_articulo_ = new QToolButton(datos_);
  btn_articulo_->setObjectName(v.boton_almacen);
  btn_articulo_->setText("...");
  nombre_escrito_ = new QLineEdit(datos_);
  nombre_escrito_->setObjectName(v.nombre_escrito);
  fila_art->addWidget(nombre_almacen_, 1);
  fila_art->addWidget(btn_articulo_);
  fila_art->addWidget(nombre_escrito_, 1);
  f->addRow(v.dotacion ? "Herramienta" : "Artículo", fila_art);
  // The stock box: the article drawn from, as the warehouse holds it.
  info_ = new QGroupBox(datos_);
  info_->setObjectName("GbInfo");
  auto* caja = new QFormLayout(info_);
  // Adds one captioned figure to the stock box and hands back its label, which Disposicion fills
  // later.
  const auto cifra = [this, caja](const char* nombre, const QString& titulo) {
    auto* l = new QLabel(info_);
    l->setObjectName(nombre);
    caja->addRow(titulo, l);
    return l;
  };
  info_precio_ = cifra("DBTPrecio", "Precio:");
  // Two labels share the "Stock:" row. Disposicion gives both the same figure, and FormShow leaves
  // just one visible, according to the mode.
  lbl_cantidad_ = new QLabel(info_);
  lbl_cantidad_->setObjectName("LblCantidad");
  info_stock_ = new QLabel(info_);
  info_stock_->setObjectName("DBTCantidad");
  auto* fila_stock = new QHBoxLayout;
  fila_stock->addWidget(lbl_cantidad_);
  fila_stock->addWidget(info_stock_);
  caja->addRow("Stock:", fila_stock);
  info_impuesto_ = cifra("DBTImpuesto", TituloImpuestoCaja(miembro_));
  info_descuento_ = cifra("DBTDescuento", "% Dcto:");
  f->addRow(info_);
  referencia_ = new QLineEdit(datos_);
  referencia_->setObjectName("EditReferencia");
  tipo_ = new QLineEdit(datos_);
  tipo_->setObjectName("EditTipo");
  medida_ = new QLineEdit(datos_);
  medida_->setObjectName("EditMedida");
  f->addRow("Referencia", referencia_);
  f->addRow("Tipo", tipo_);
  f->addRow("Medida", medida_);
  // A tyre job's line takes its size from the tyre sizes catalogue.
  if (miembro_.tabla == "RepuRuedas") {
    medida_->setObjectName("EditMedidaNeu");
    // The text comes from the size chosen in the list below, through ElegirMedidaNeu, so that the
    // code and the text in the line agree.
    medida_->setReadOnly(true);
    medida_neu_ = new QComboBox(datos_);
    medida_neu_->setObjectName("CbMedidaNeu");
    f->addRow("Medida Neumático",
              kit::ListaConBoton(medida_neu_, "BtnBdAuxMedidasNeu", this, [this] {
                // The catalogue may have changed while it was open, so the list is filled again
                // before a size is selected in it. The last Mostrar puts the line's own size back
                // in the refilled list when nothing was picked.
                const int elegida = warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogos::TCatalogo::MedidasNeu, this);
                app::lists::LlenarComboCodigos(*medida_neu_, ctx_, "Neumaticos", "MEDIDA");
                if (elegida > 0 && modo_ != TModoEdicion::Eliminar) ElegirMedidaNeu(elegida);
                Mostrar();
              }));
    connect(medida_neu_, &QComboBox::activated, this,
            [this] { ElegirMedidaNeu(app::lists::CodigoCombo(*medida_neu_)); });
  }
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  f->addRow("Proveedor", proveedor_);
  cantidad_ = new QLineEdit(datos_);
  cantidad_->setObjectName("EditCantidad");
  common::PrepararEditNumero(cantidad_, true, true);
  precio_ = new QLineEdit(datos_);
  precio_->setObjectName("EditPrecio");
  app::lists::PrepararEditMoneda(*precio_);
  f->addRow("Cantidad", cantidad_);
  f->addRow("Precio", precio_);
  descuento_ = new QComboBox(datos_);
  impuestos_ = new QComboBox(datos_);
  cifras_ = app::lists::AnadirCifrasImportes(datos_, *f, descuento_, impuestos_);
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmNotas");
  f->addRow("Notas", notas_);
  raiz->addWidget(datos_);
  // The buttons go into the outer layout and not into datos_, so they still work when FormShow
  // disables datos_ for a deletion.
  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(*this, *raiz, {});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  for (auto [edit, miembro_texto] : {std::pair{nombre_escrito_, &TDatosLinea::nombre},
                                     std::pair{referencia_, &TDatosLinea::referencia},
                                     std::pair{tipo_, &TDatosLinea::tipo}, std::pair{medida_, &TDatosLinea::medida},
                                     std::pair{cod_barras_, &TDatosLinea::cod_barras}}) {
    // Each handler asks editor_ for its data when it runs. A reference to the data kept from here
    // would dangle once Continuar replaces the controller.
    connect(edit, &QLineEdit::textChanged, this, [this, m = miembro_texto](const QString& texto) {
      if (mostrando_) return;
      editor_->Datos().*m = texto;
      // Keeps the hidden warehouse name equal to the typed one. That control has no textChanged
      // handler, so the copy does not come back here.
      if (m == &TDatosLinea::nombre) nombre_almacen_->setText(texto);
      Actualizar();
    });
  }
  // editingFinished comes on Enter or when the field loses focus, so the default tax is applied
  // once the name is typed and not at each letter.
  connect(nombre_escrito_, &QLineEdit::editingFinished, this, &TFormEdMaterialRep::ImpuestoPorDefecto);
  for (auto [edit, m] : {std::pair{cantidad_, &TDatosLinea::cantidad}, std::pair{precio_, &TDatosLinea::precio}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, m] {
      if (mostrando_) return;
      editor_->Datos().*m = app::lists::MonedaDeEdit(*edit);
      Actualizar();
    });
  }
  connect(fecha_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_->Datos().fecha = common::FechaDeEdit(fecha_);
    Actualizar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_->Datos().notas = notas_->toPlainText();
    Actualizar();
  });
  // idClicked and the combos' activated signal answer the user and not setChecked or a selection
  // made by code, which is why these handlers do not test mostrando_.
  connect(descontar_grupo_, &QButtonGroup::idClicked, this, [this](int id) { DescontarAlmacen(id == 0); });
  connect(familia_, &QComboBox::activated, this, [this] {
    TDatosLinea& d = editor_->Datos();
    d.familia = app::lists::CodigoCombo(*familia_);
    d.s_familia = app::lists::TextoCombo(*familia_).left(30);
    // A change of family drops the supplier, code and text together, and Mostrar then clears it on
    // screen and enables the article picker if the family now allows it.
    d.proveedor = 0;
    d.s_proveedor.clear();
    Mostrar();
  });
  connect(proveedor_, &QComboBox::activated, this, [this] {
    TDatosLinea& d = editor_->Datos();
    d.proveedor = app::lists::CodigoCombo(*proveedor_);
    d.s_proveedor = app::lists::TextoCombo(*proveedor_).left(40);
    Actualizar();
  });
  for (auto [combo, m] : {std::pair{descuento_, &TDatosLinea::tipo_descuento},
                          std::pair{impuestos_, &TDatosLinea::tipo_impuesto}}) {
    connect(combo, &QComboBox::activated, this, [this, combo, m] {
      editor_->Datos().*m = app::lists::CodigoCombo(*combo);
      Actualizar();
    });
  }
  connect(btn_articulo_, &QToolButton::clicked, this, &TFormEdMaterialRep::ElegirArticulo);
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdMaterialRep::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdMaterialRep::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdMaterialRep::Cancelar);
}

TFormEdMaterialRep::~TFormEdMaterialRep() = default;

// Prepares the window for the current mode and line. Continuar calls it again for each further
// line, so whatever is set here must also hold on a second run.
void TFormEdMaterialRep::FormShow() {
  const bool dotacion = Ventana(miembro_).dotacion;
  const QString que = dotacion ? "Dotación de Herramientas" : "Repuestos";
  setWindowTitle((modo_ == TModoEdicion::Anadir   ? "Añadir "
                  : modo_ == TModoEdicion::Editar ? "Editar "
                                                  : "Eliminar ") +
                 que);
  // The lists have to be filled before Mostrar, which selects the line's codes in them. Without
  // families in use the family list is left unfilled.
  if (ctx_.Config().Familia_Repu) app::lists::LlenarComboCodigos(*familia_, ctx_, "GruposRepu", "GRUPO");
  app::lists::LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  if (medida_neu_ != nullptr) app::lists::LlenarComboCodigos(*medida_neu_, ctx_, "Neumaticos", "MEDIDA");
  app::lists::LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  app::lists::LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
  // A line stays warehouse or typed once saved.
  descontar_->setEnabled(modo_ == TModoEdicion::Anadir && ctx_.Config().Almacen_Repu);
  datos_->setEnabled(modo_ != TModoEdicion::Eliminar);
  continuar_->setVisible(modo_ == TModoEdicion::Anadir);
  // A new line shows what is still available, a stored one the stock.
  lbl_cantidad_->setVisible(modo_ == TModoEdicion::Anadir);
  info_stock_->setVisible(modo_ != TModoEdicion::Anadir);
  // Removes the figure of the previous line, since Disposicion does not rewrite it while the stock
  // box is hidden.
  lbl_cantidad_->clear();
  Mostrar();
  if (modo_ == TModoEdicion::Eliminar) cancelar_->setFocus();
}

// Shows and enables controls according to the line's data and the configuration. With families in
// use and familia at 0, the article name and its button are disabled until a family is chosen;
// without families they are enabled at once.
void TFormEdMaterialRep::Disposicion() {
  const bool almacen = editor_->Datos().almacen;
  const bool opcion = ctx_.Config().Almacen_Repu;
  const bool familias = ctx_.Config().Familia_Repu;
  cod_barras_->setEnabled(opcion && almacen);
  familia_->setEnabled(opcion && almacen && familias);
  nombre_almacen_->setVisible(almacen);
  btn_articulo_->setVisible(almacen);
  nombre_escrito_->setVisible(!almacen);
  // With families in use the article comes from the chosen family.
  const bool elegir = !familias || editor_->Datos().familia > 0;
  nombre_almacen_->setEnabled(elegir);
  btn_articulo_->setEnabled(elegir);
  const TCajaStock caja = editor_->CajaStock();
  info_->setVisible(caja.visible);
  // The figures are left as they were, since the box that holds them is hidden.
  if (!caja.visible) return;
  info_precio_->setText(TextoImporte(caja.precio));
  info_stock_->setText(TextoImporte(caja.stock));
  lbl_cantidad_->setText(TextoImporte(caja.stock));
  info_impuesto_->setText(TextoImporte(caja.impuesto));
  info_descuento_->setText(TextoImporte(caja.descuento));
}

// Copies the line's data to the controls. While mostrando_ is true the text handlers return at
// once; otherwise setting the first field would run Actualizar with the window half filled and
// write control text back into the line.
void TFormEdMaterialRep::Mostrar() {
  mostrando_ = true;
  const TDatosLinea& d = editor_->Datos();
  descontar_grupo_->button(d.almacen ? 0 : 1)->setChecked(true);
  for (auto [edit, texto] : {std::pair{nombre_almacen_, d.nombre}, std::pair{nombre_escrito_, d.nombre},
                             std::pair{referencia_, d.referencia}, std::pair{tipo_, d.tipo},
                             std::pair{medida_, d.medida}, std::pair{cod_barras_, d.cod_barras}}) {
    // Setting a text moves the cursor to the end, so a field that already agrees is left alone.
    // The date and the notes are treated alike below.
    if (edit->text() != texto) edit->setText(texto);
  }
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  app::lists::PonerMonedaEnEdit(*cantidad_, d.cantidad);
  app::lists::PonerMonedaEnEdit(*precio_, d.precio);
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  app::lists::ElegirCodigo(*familia_, d.familia);
  app::lists::ElegirCodigo(*proveedor_, d.proveedor);
  if (medida_neu_ != nullptr) app::lists::ElegirCodigo(*medida_neu_, d.medida_neu);
  app::lists::ElegirCodigo(*descuento_, d.tipo_descuento);
  app::lists::ElegirCodigo(*impuestos_, d.tipo_impuesto);
  mostrando_ = false;
  // Both calls come after the flag is lowered and the fields are set, since they work from the
  // line's data and not from the controls.
  Disposicion();
  Actualizar();
}

// Runs after each edit: the totals are recomputed and the controller decides whether the line can
// be accepted. Continuar also needs the add mode.
void TFormEdMaterialRep::Actualizar() {
  cifras_.Mostrar(editor_->Importes());
  const bool puede = editor_->PuedeAceptar();
  aceptar_->setEnabled(puede);
  continuar_->setEnabled(modo_ == TModoEdicion::Anadir && puede);
}

// Stores the code and its catalogue text, cut to 20 characters. A code of 0 or less leaves the
// text empty.
void TFormEdMaterialRep::ElegirMedidaNeu(int codigo) {
  TDatosLinea& d = editor_->Datos();
  d.medida_neu = codigo;
  d.medida = codigo > 0 ? app::lists::TextoDeCodigo(ctx_, "Neumaticos", "MEDIDA", codigo).left(20) : QString();
  Mostrar();
}

// "SI" holds only with the warehouse in use; otherwise the line stays typed and Mostrar sets the
// radio back to "NO". Going to "NO" clears the article and family codes but leaves the name and
// reference, which then serve as a starting text.
void TFormEdMaterialRep::DescontarAlmacen(bool si) {
  TDatosLinea& d = editor_->Datos();
  d.almacen = si && ctx_.Config().Almacen_Repu;
  if (!d.almacen) {
    d.articulo = 0;
    d.familia = 0;
    d.s_familia.clear();
    lbl_cantidad_->clear();
  }
  Mostrar();
}

void TFormEdMaterialRep::ElegirArticulo() {
  TDatosLinea& d = editor_->Datos();
  if (!d.almacen || modo_ == TModoEdicion::Eliminar) return;
  // Family 0 is passed to the filter when families are not in use, whatever the line holds.
  const int familia = ctx_.Config().Familia_Repu ? d.familia : 0;
  const int codigo = warehouse::ElegirArticuloRep(ctx_, warehouse::FiltroArticulos(familia), this);
  // A cancelled picker, or an article the controller refuses, leaves the window as it was.
  if (codigo <= 0 || !editor_->ElegirArticulo(codigo)) return;
  Mostrar();
  cantidad_->setFocus();
}

// Puts the configured tax on the line when taxes are in use and a default is set. The selection is
// read back from the combo: if the code is not in the list, the two differ and the line's tax is
// not written.
void TFormEdMaterialRep::ImpuestoPorDefecto() {
  if (!ctx_.Config().F_Impuestos || ctx_.Config().Impuestos <= 0) return;
  app::lists::ElegirCodigo(*impuestos_, ctx_.Config().Impuestos);
  if (app::lists::CodigoCombo(*impuestos_) != ctx_.Config().Impuestos) return;
  editor_->Datos().tipo_impuesto = ctx_.Config().Impuestos;
  Actualizar();
}

// Handles the barcode and warehouse name fields before they see their own events. Returning true
// consumes the event, so Enter does not go on to press a default button and Tab does not move the
// focus a second time.
bool TFormEdMaterialRep::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objeto == cod_barras_ && (intro || tecla == Qt::Key_Tab) && editor_->Datos().almacen) {
      const int codigo = warehouse::ArticuloPorCodBarras(ctx_, cod_barras_->text());
      if (codigo > 0 && editor_->ElegirArticulo(codigo)) Mostrar();
      // The focus goes to the quantity whether or not the barcode was found; an unknown code
      // leaves the line's article unchanged.
      cantidad_->setFocus();
      return true;
    }
    if (objeto == nombre_almacen_ && intro) {
      ElegirArticulo();
      return true;
    }
  }
  // A filter sees mouse events before the widget checks whether it is enabled, so that is tested
  // here; otherwise a click would open the picker with no family chosen.
  if (objeto == nombre_almacen_ && evento->type() == QEvent::MouseButtonRelease && nombre_almacen_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

// Hands the line to the controller, for a deletion too. If it is not accepted, the window stays
// open and cambios_ is untouched.
void TFormEdMaterialRep::Aceptar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_->Aceptar(); })) return;
  cambios_.linea = editor_->Linea();
  switch (modo_) {
    case TModoEdicion::Anadir:
      cambios_.anadida = true;
      break;
    case TModoEdicion::Editar:
      cambios_.modificada = true;
      break;
    case TModoEdicion::Eliminar:
      cambios_.eliminada = true;
      break;
  }
  accept();
}

// Accepts the line and starts another without closing. cambios_ is kept between lines, so after
// adding two lines and cancelling the third, anadida is still true and linea is that of the
// second.
void TFormEdMaterialRep::Continuar() {
  if (modo_ != TModoEdicion::Anadir) return;
  if (!app::lists::AceptarDesdeVentana([this] { return editor_->Aceptar(); })) return;
  cambios_.anadida = true;
  cambios_.linea = editor_->Linea();
  // A new line of the same family.
  const TDatosLinea anterior = editor_->Datos();
  // The data was copied above because this assignment destroys the old controller along with it.
  // Just the warehouse choice and, for a warehouse line, the family pass to the new one.
  editor_ = std::make_unique<TEdicionLineaMaterial>(ctx_, documento_, miembro_, TModoEdicion::Anadir, 0, padre_);
  TDatosLinea& d = editor_->Datos();
  d.almacen = anterior.almacen;
  if (anterior.almacen) {
    d.familia = anterior.familia;
    d.s_familia = anterior.s_familia;
  }
  FormShow();
}

void TFormEdMaterialRep::Cancelar() { reject(); }

// Escape is handled here and not passed to the base class, so answering no keeps the window open.
// The Cancelar button closes without this question.
void TFormEdMaterialRep::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (common::MostrarPregunta("Cerrar diálogo", "¿Desea cerrar el diálogo sin guardar los cambios?", true,
                                common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      reject();
    }
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

// Returns the recorded changes and not the dialog's result, because lines added with Continuar
// count even when the window is then cancelled. If the window could not be opened, the result is
// an empty TCambiosLinea.
TCambiosLinea MostrarEditorMaterial(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                    const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                    TDocumentoLinea padre, QWidget* owner) {
  const auto editor =
      kit::AbrirFicha<TFormEdMaterialRep>(common::tExcepcion::Procesar, warehouse::TextoErrorAbrir(modo), ctx,
                                          documento, miembro, modo, linea, std::move(padre), owner);
  if (!editor) return {};
  editor->ShowModal();
  return editor->Cambios();
}

}  // namespace purchasing
