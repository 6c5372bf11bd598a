/*
 * Builds the order-line dialog, ties its boxes to the fields of TDatosLineaPedido and leaves the
 * rules to editor_. An article arrives from the picker or by barcode; either way editor_ may
 * refuse it, and only an accepted one is shown, with the focus moved on to the quantity.
 * eventFilter turns keys and clicks into those two searches. MostrarEditorLineaPedido runs the
 * dialog modally and learns the outcome from the flag in ctx.estado.
 */
#include "app/purchasing/forms/form_ed_linea_pedido.h"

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
#include <QToolButton>
#include <QVBoxLayout>

#include "app/catalogues/catalogos.h"
#include "app/kit/forms/abrir_ficha.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/purchasing/pedido_rep.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::LlenarComboCodigos;

TFormEdLineaPedido::TFormEdLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                                       QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdMaterialRep", owner, modo, pedido, linea) {
  setWindowTitle("Editar Material");
  using D = TDatosLineaPedido;
  auto* grupo = new QGroupBox("  Datos del Pedido  ", this);
  auto* g = new QVBoxLayout(grupo);
  pedido_ = new QLabel(grupo);
  pedido_->setObjectName("LblPedido");
  g->addWidget(pedido_);
  Raiz().addWidget(grupo);
  QFormLayout* f = &Filas();
  cod_barras_ = new QLineEdit(datos_);
  cod_barras_->setObjectName("EditCodBarras");
  cod_barras_->setToolTip("Código de barras");
  // Lets eventFilter see the keys of this box before the box itself handles them.
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. de Barras", cod_barras_);
  EnlazarTexto(cod_barras_, &D::cod_barras);
  auto* fecha = new QLineEdit(datos_);
  fecha->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha, true);
  f->addRow("Fecha", fecha);
  MostrarFecha(fecha, &D::fecha);
  familia_ = new QComboBox(datos_);
  familia_->setObjectName("CbFamilia");
  // The families' catalogue as a picker; the list is filled again after,
  // keeping the line's family.
  f->addRow("Familia", kit::ListaConBoton(familia_, "BtnGruposRepu", this, [this] {
               warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogos::TCatalogo::GruposRepu, this);
               LlenarListas();
               Mostrar();
             }));
  // The button is made inside ListaConBoton, so it can be fetched only after that call and by the
  // same object name; with another name the pointer would be null on the next line.
  btn_familias_ = findChild<QToolButton*>("BtnGruposRepu");
  btn_familias_->setToolTip("Base de datos auxiliar de Familias");
  EnlazarCodigo(familia_, &D::familia,
                [this](int codigo, const QString& nombre) { editor_.ElegirFamilia(codigo, nombre); });
  auto* fila_art = new QHBoxLayout;
  articulo_ = new QLineEdit(datos_);
  articulo_->setObjectName("EditArticulo");
  // Typing is blocked so that the name changes only along with its article code, through the
  // picker or the barcode.
  articulo_->setReadOnly(true);
  articulo_->installEventFilter(this);
  MostrarTexto(articulo_, &D::nombre_articulo);
  btn_articulo_ = new QToolButton(datos_);
  btn_articulo_->setObjectName("BtnEditArticulo");
  btn_articulo_->setText("...");
  btn_articulos_ = new QToolButton(datos_);
  btn_articulos_->setObjectName("BtnArticulos");
  btn_articulos_->setText("+");
  btn_articulos_->setToolTip("Base de datos de Artículos");
  fila_art->addWidget(articulo_, 1);
  fila_art->addWidget(btn_articulo_);
  fila_art->addWidget(btn_articulos_);
  f->addRow("Artículo", fila_art);
  // These three describe the chosen article, so they are shown but not bound for editing.
  for (auto [nombre, titulo, campo] : {std::tuple{"EditReferencia", "Referencia", &D::referencia},
                                      std::tuple{"EditTipo", "Tipo", &D::tipo},
                                      std::tuple{"EditMedida", "Medida", &D::medida}}) {
    auto* edit = new QLineEdit(datos_);
    edit->setObjectName(nombre);
    edit->setReadOnly(true);
    f->addRow(titulo, edit);
    MostrarTexto(edit, campo);
  }
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *f, "EditCantidad", "Cantidad");
  EnlazarMoneda(cantidad_, &D::cantidad);
  EnlazarMoneda(app::lists::NuevoEditMoneda(datos_, *f, "EditPrecio", "Precio"), &D::precio);
  auto* descuento = new QComboBox(datos_);
  descuento->setObjectName("CbDescuento");
  auto* impuestos = new QComboBox(datos_);
  impuestos->setObjectName("CbImpuestos");
  // The two rate boxes get no row of their own here; their place in the form is left to this call.
  cifras_ = app::lists::AnadirCifrasImportes(datos_, *f, descuento, impuestos);
  // The rate boxes keep what is chosen in them (leaving the quantity
  // changes nothing).
  EnlazarCodigo(descuento, &D::tipo_descuento, [this](int codigo, const QString&) { editor_.ElegirDescuento(codigo); });
  EnlazarCodigo(impuestos, &D::tipo_impuesto, [this](int codigo, const QString&) { editor_.ElegirImpuesto(codigo); });
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmObservaciones");
  f->addRow("Observaciones", notas);
  EnlazarNotas(notas, &D::notas);
  AnadirDatos();
  AnadirPie(app::lists::TPieContinuar{.consejo_continuar = "Acepta los datos y abre nuevo dialogo para continuar",
                                      .consejos = true});
  connect(btn_articulo_, &QToolButton::clicked, this, &TFormEdLineaPedido::ElegirArticulo);
  connect(btn_articulos_, &QToolButton::clicked, this, &TFormEdLineaPedido::NuevoArticulo);
}

void TFormEdLineaPedido::LlenarListas() {
  // With families not in use, the list is neither filled nor enabled, and its catalogue button is
  // disabled too.
  const bool familias = editor_.FamiliasEnUso();
  if (familias) LlenarComboCodigos(*familia_, ctx_, "GruposRepu", "GRUPO");
  familia_->setEnabled(familias);
  btn_familias_->setEnabled(familias);
  // The constructor holds the rate boxes only in local variables, so they are found by object
  // name; these names must match the ones set there.
  LlenarComboCodigos(*findChild<QComboBox*>("CbDescuento"), ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*findChild<QComboBox*>("CbImpuestos"), ctx_, "Impuestos", "IMPUESTOS", true);
  // If the order can no longer be read, the label keeps the text it had.
  if (const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, editor_.Pedido())) {
    // The number is filled in first, then the four texts in a single arg call. That call replaces
    // its markers in one pass, so a reference containing "%5" stays plain text instead of
    // receiving the supplier.
    pedido_->setText(QString("Número: %1   Fecha: %2   Referencia: %3   Denominación: %4   Proveedor: %5")
                         .arg(p->num_pedido)
                         .arg(common::TextoFecha(p->fecha), p->referencia, p->denominacion, p->s_proveedor));
  }
}

void TFormEdLineaPedido::ElegirArticulo() {
  // A click or Enter in the read-only article box arrives here in delete mode too, where there is
  // nothing to choose.
  if (editor_.Modo() == TModoEdicion::Eliminar) return;
  editor_.AvisarArticuloNoEsiste();
  warehouse::TFiltroStock filtro;
  // The picker starts from the family now on the line.
  filtro.familia = editor_.Datos().familia;
  const int codigo = warehouse::ElegirArticuloRep(ctx_, filtro, this);
  // The code is tested first, so a picker closed without a choice never reaches the editor. When
  // the editor refuses the article, the form stays as it was.
  if (codigo > 0 && editor_.ElegirArticulo(codigo)) {
    Mostrar();
    cantidad_->setFocus();
  }
}

void TFormEdLineaPedido::BuscarCodBarras() {
  // The search uses the text in the box at this moment. When it fails, neither the shown data nor
  // the focus is changed from here.
  if (editor_.BuscarCodBarras(cod_barras_->text())) {
    Mostrar();
    cantidad_->setFocus();
  }
}

void TFormEdLineaPedido::NuevoArticulo() {
  using TFirma = warehouse::TFormEdStockRepuFirma;
  // The stock editor is looked up by name in the registry, which avoids a direct dependency on its
  // form. If it is not registered, the button does nothing. The line is not changed afterwards: a
  // new article still has to be chosen.
  if (const auto* abrir = app::shell::Registro().BuscarVentana<TFirma>(warehouse::kFormEdStockRepu)) {
    (*abrir)(ctx_, this);
  }
}

bool TFormEdLineaPedido::eventFilter(QObject* objeto, QEvent* evento) {
  // The type test must come first, since the casts below are valid only for key events.
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool ctrl_k = tecla == Qt::Key_K && (static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ControlModifier);
    if (objeto == cod_barras_ && (intro || tecla == Qt::Key_Tab || ctrl_k)) {
      BuscarCodBarras();
      // Enter is consumed, so it does not travel on to the dialog, where it could press a default
      // button. Tab and Ctrl+K return false and keep their normal handling after the search.
      return intro;
    }
    if (objeto == articulo_ && intro) {
      ElegirArticulo();
      return true;
    }
  }
  // An event filter runs before the widget's own check for being disabled, so that check is
  // repeated here; without it a click on a disabled box would open the picker.
  if (objeto == articulo_ && evento->type() == QEvent::MouseButtonRelease && articulo_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

bool MostrarEditorLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                              QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdLineaPedido>(
      common::tExcepcion::Registrar, warehouse::TextoErrorAbrir(modo), ctx, modo, pedido, linea, owner);
  // Without an editor the answer is false and the shared flag is left untouched.
  if (!editor) return false;
  // The flag is shared through ctx.estado, so a true left by an earlier dialog has to be cleared
  // or a cancelled edit would be reported as accepted.
  ctx.estado->DialogoAceptado = false;
  editor->ShowModal();
  return ctx.estado->DialogoAceptado;
}

}  // namespace purchasing
